#pragma once
// The player profile: balances (gold, diamonds, lives), unlocked songs, balls, roads and
// achievements, best scores, settings switches, the current ball and road, the profile clocks
// (lives, infinite lives, free packs, daily gifts, login days) and the challenge records.
//
// Rules:
// - Every change is written to its preference key before the operation returns; there is no
//   save step. Other classes read the fields and change them only through these operations.
// - Balances change only through SetIntValue ("PlayerGold", "PlayerDiamond", "PlayerLive"), which
//   refuses a negative balance and a life spent while lives are infinite.
// - Times are profile seconds (see DateText) read from the hr::Clock service, never the system
//   clock, and stored as decimal text.
// - A stored value that does not read (missing, another type, a damaged list item) gives that
//   field's default with a log line; one damaged key never costs the rest of the profile.
//
// The methods live in files by subject: PlayerData.cpp (load and persistence), PlayerDataTimers.cpp
// (clocks and daily bookkeeping), PlayerDataChallenges.cpp (challenge records, the daily draw,
// the music event and event songs),
// PlayerDataMigration.cpp (older data versions).

#include "core/Language.h"
#include "core/SongScore.h"
#include "platform/engine/Component.h"
#include "progression/Challenge.h"
#include "songs/catalogue/Song.h"

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Preferences;
}

class PlayerData : public hr::Component {
public:
    static PlayerData *Instance;
    static constexpr std::string_view INIT = "OKIE";
    static constexpr int PlayerDataVersion = 3;

    // Balances and daily gifts.
    int Gold = 0;
    int Diamond = 0;
    int Live = 0;
    double LastTimeAddLive = 0; // profile time
    int DailyGiftReceived = 0;
    int DailyGiftUnlocked = 0;
    double CheckDailyGiftTime = 0; // profile time of a local midnight

    // Unlocks and scores.
    std::vector<std::string> UnlockedLevel; // song Paths
    std::vector<Song> UnlockedEventSong;
    std::vector<int> UnlockedBall;
    std::vector<int> UnlockedRoad;
    std::vector<int> UnlockedAchievement;
    std::vector<int> ReceivedAchievement;
    std::vector<SongScore> ListSongScore;

    // Settings and selection.
    bool IsSoundOn = true;
    bool IsMusicOn = true;
    bool IsAdsOn = true;
    ::Language Language = ::Language::English;
    double Infinite24hLive = 0; // profile time until which lives are infinite
    bool IsAutoPlayOn = false;
    bool IsABTest = false;
    std::string LastSongId;
    std::string CurrentFolderPath;
    double TimeResetFreeDiamon = 0; // profile time from which the free pack may be taken again
    double TimeResetFreeGold = 0;
    int CurrBall = 1;
    int CurrRoad = 1;
    bool IsVIP = false;
    double FirstLoginTimeInDay = 0;
    bool IsVibrate = true;

    // Challenges.
    std::vector<Challenge> ListChallenged;
    int ChallengeRound = 0;
    std::string CurrChallenge;

    // The per-second tick.
    bool isStartCountDown = false;
    float liveTimer = 0; // seconds
    std::string liveCountDownStr;

    PlayerData();
    ~PlayerData() override;

    // First frame: the test build switch wipes the preferences store.
    void Start() override;
    // Per frame: the life tick, at most once per accumulated second of `deltaTime`.
    void Update(float deltaTime) override;

    // --- Load and persistence (PlayerData.cpp) ---
    // The start-up load: the profile (or a new one), then localization, notifications, the
    // achievement catalogue, challenges, sound, lives, the song and shop catalogues, the sales.
    void LoadAllValue();
    // Loads the stored profile. Fails only when the store holds no profile marker.
    [[nodiscard]] bool NormalLoad();
    // A new profile with the opening balances; the keys of other services are left alone.
    void FirstLoad();
    [[nodiscard]] int GetVersion() const;
    // One migration step (1, 2 or 3).
    void UpdateVersion(int version);
    // The launch's migration: steps stored version + 1 up to 3, then the version is written.
    void MigrateToCurrentVersion();

    // Why lives go down: a play is free while lives are (VIP, 24-hour lives), but a price in
    // lives is a purchase, taken from the stored lives whatever the player's status.
    enum class LiveUse : uint8_t { Play = 0, Purchase = 1 };

    // The only way a balance changes: "PlayerGold", "PlayerDiamond", "PlayerLive",
    // "DailyGiftReceived", "DailyGiftUnlocked"; any other key changes nothing. A lower
    // "PlayerLive" is refused for a play while lives are free, never for a purchase.
    void SetIntValue(std::string_view key, int value, LiveUse use = LiveUse::Play);
    // "PlayerLastTimeAddLive" or "CheckDailyGiftTime" = the decimal number in `value`.
    void SetStringValue(std::string_view key, std::string_view value);

    void SetSoundOn(bool on);
    void SetMusicOn(bool on);
    void SetADSOn(bool on);
    void SetVibrate(bool on);
    void SetAutoPlayOn(bool on);
    void SetABTest(bool on);
    void SetLanguage(::Language language);
    void SetLastSongId(std::string_view path);
    void SetCurrRoad(int id);
    // VIP also switches adverts off; leaving VIP does not switch them on.
    void SetVIP(bool value);
    // Every "%20" becomes a blank.
    void SetCurrentFolderPath(std::string_view path);
    void SetCurrBall(int id);

    [[nodiscard]] bool GetSoundOn() const;
    [[nodiscard]] bool GetMusicOn() const;
    [[nodiscard]] bool GetADSOn() const;
    [[nodiscard]] bool GetVibrate() const;
    [[nodiscard]] bool GetAutoPlayOn() const;
    [[nodiscard]] bool GetABTest() const;
    [[nodiscard]] bool GetVIP() const;
    // An integer that names no language reads as English (logged).
    [[nodiscard]] ::Language GetLanguage() const;
    [[nodiscard]] std::string GetLastSongId() const;
    [[nodiscard]] std::string GetCurrentFolderPath() const;
    [[nodiscard]] int GetCurrBall() const;
    [[nodiscard]] int GetCurrRoad() const;

    // Music volume and interface-sound volume from the two switches.
    void LoadSoundConfig();

    // Unlocks: an id already in its list changes nothing.
    void UnlockLevel(std::string_view level);
    void UnlockBall(int id);
    void UnlockRoad(int id);
    void UnlockAchievement(int id);
    void ReceiveAchievement(int id);

    // Replaces the record of `level` (or appends one) and returns its index; -1 when `level`
    // cannot be stored.
    int SetSongScore(std::string_view level, float percent, int star, int bestScore);
    [[nodiscard]] int GetSongStar(std::string_view level) const;
    [[nodiscard]] int GetSongBestScore(std::string_view level) const;
    [[nodiscard]] float GetSongPercent(std::string_view level) const;
    [[nodiscard]] std::vector<SongScore> GetSongScore() const;
    [[nodiscard]] std::vector<SongScore> GetSongScoreByStringName(std::string_view key) const;

    // Fills the run asset registry with the textures and sprites of ball `value`.
    void SetBallTexture(int value);

    // --- Clocks and daily bookkeeping (PlayerDataTimers.cpp) ---
    [[nodiscard]] static double DTimeToUTime(const std::tm &localReading);
    [[nodiscard]] static std::tm UTimeToDTime(double profileSeconds);
    // The current profile time and today's local midnight, from the clock service.
    [[nodiscard]] static double Now();
    [[nodiscard]] static double Today();

    void AddLiveByTime();
    [[nodiscard]] std::string GetAddLiveByTimeString() const;
    [[nodiscard]] static std::string TimeToString(int deltaSeconds);
    void SetInfinite24hLive();
    // A day more of infinite lives: from the end of the running period, or from now.
    void ExtendInfinite24hLive();
    [[nodiscard]] double GetInfinite24hLive() const;
    [[nodiscard]] bool isInfiniteLive() const;
    void SetTimeResetFreeDiamon();
    void SetTimeResetFreeGold();
    [[nodiscard]] double GetTimeResetFreeDiamon() const;
    [[nodiscard]] double GetTimeResetFreeGold() const;
    void CheckDailyGift();
    void SetLastLoginDay();
    [[nodiscard]] double GetLastLoginDay() const;
    void SetFirstLoginTimeInDay();
    [[nodiscard]] double GetFirstLoginTimeInDay() const;
    // The countdown of GSetting::saleItem; "00 : 00 : 00" when none is on offer.
    [[nodiscard]] std::string GetSaleTimeString(bool isSalePopup) const;

    // --- Challenge records, the daily draw and event songs (PlayerDataChallenges.cpp) ---
    // The catalogue settings (a text resource): "firstChallengeSong", the Path of the song that
    // the very first challenge is always about.
    static constexpr std::string_view kCatalogueSettings = "Text/CatalogueSettings";
    // Draws the current challenge among the catalogue's challenge songs that are unlocked (or
    // unlocked by an advert) and saves it; with no such song nothing changes. Songs never
    // challenged come first; then a song not yet drawn in the current round; a round ends when
    // every song has been drawn in it. Run on the first launch of a day.
    void CalculateChallenge();
    // The songs of `listSong`, in order, without a record of the current round.
    [[nodiscard]] std::vector<Song> GetListAvaiable(const std::vector<Song> &listSong) const;
    // Picks among songs that had a challenge before: its target rises by one step after a
    // completed challenge (never above the song's maximum), and its milestones start again.
    void HandleChallenge(const std::vector<Song> &listAvaiable);
    void LoadChallenge();
    // The record of CurrChallenge, borrowed from ListChallenged (valid until the list changes);
    // null when there is none.
    [[nodiscard]] Challenge *GetCurrChallenge();
    void LoadChallenged();
    void SaveChallenged();
    // The event song of `path` from the remote SongEvent list; an empty song when none matches.
    [[nodiscard]] Song GetEventSong(std::string_view path) const;
    void LoadUnlockEventSong();
    void UnlockEventSong(std::string_view name, std::string_view path);
    void WriteEventSong();
    // Decides whether the music event runs for this player: enough songs unlocked, now inside
    // the event's window (both ends included), not every step rewarded yet; then prepares the
    // prize song in GSetting::EventSongUnlocking. Outside the window the event's counters go back
    // to 0. A window or document that does not read is logged and ends the decision there.
    void LoadNoteEvent();

private:
    [[nodiscard]] hr::Preferences &Store() const;
    // Typed reads of the store that log a value stored with another type (and give `fallback`).
    [[nodiscard]] int ReadInt(std::string_view key, int fallback) const;
    [[nodiscard]] std::string ReadText(std::string_view key, std::string_view fallback) const;
    void LogOtherType(std::string_view key, std::string_view wanted) const;
    // Reads a profile time text; a missing key gives 0, a text that is no number gives 0 (logged).
    [[nodiscard]] double ReadTime(std::string_view key) const;
    void WriteTime(std::string_view key, double value);
    [[nodiscard]] bool ReadFlag(std::string_view key, bool fallback) const;
    void WriteFlag(std::string_view key, bool value);
    [[nodiscard]] std::vector<int> ReadIdList(std::string_view key, std::string_view logName) const;
    void WriteIdList(std::string_view key, const std::vector<int> &ids);
    // Adds `id` to `list` and writes it when new; logs `logText` + id either way. True when new.
    bool UnlockId(std::vector<int> &list, std::string_view key, std::string_view logText, int id);
    void WriteSongScores();
    void LoadSales();

    mutable std::unique_ptr<hr::Preferences> fallbackStore_;
    // The life timer's stamp has been stored in this stretch of full lives (while lives are full
    // it follows the clock in memory only; it is stored again when a life is spent).
    bool fullLivesStampStored_ = false;
};
