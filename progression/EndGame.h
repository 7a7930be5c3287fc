#pragma once
// The results screen, a window of the game scene: one live instance in Instance while its scene
// is up. Init opens it for the run that has just ended (its caller sets
// GameController::isShowEndGame first). It records the song's best score, stars and progress,
// then counts the score up, shows the stars one by one while the gold label grows by the star
// bonus, credits the gold, slides the button row in and hands over to the song's challenge
// window. When the run collected mystery boxes the box window comes first and resumes the screen
// with CheckAchievement.
//
// Rules:
// - The screen counts as up while its window is active (IsShown).
// - Init sets every per-run field afresh: a replay reuses the same instance.
// - The post-results sequence runs once per screen, however often CheckAchievement is called.
// - The run's gold plus the star bonus is credited once per screen: at the end of the last star,
//   at the end of the first wait for a run without stars, or at once when the player leaves the
//   screen or quits the game before then, so leaving early never loses the gold. (A button that
//   leaves the screen calls Leave first.)
// - Achievement notices are held back from the opening until the button row has slid in.
//
// Template: the EndGame node (a canvas) holds "Window" (inactive until the screen opens) with
// "Background", "SongName", "TotalScore", "BestScore", "NewRecord", "Gold" (with "Value"),
// "Note" (with "Value"), "Stars/0".."Stars/2", "Congratulation", "Description", "NewSong" (with
// "Name", "BtnPlay", "BtnUnlock"), "TryPlayTitle", "TryPlayDescription", "BtnBuySong",
// "SongUnlock" (with "BG", "Line/0", "Line/1", "Song1", "Song2"; each song row a button with
// "SongName" and "Level") and "Buttons" (with "BtnHome", "BtnReplay", "BtnReplayAds",
// "BtnShare"; home and share each with an "Icon"). The unlock button "NewSong/BtnUnlock" holds
// "Icon" and "Value". Template values: those of SettingUI, and "bgEndGameWin", "bgEndGameLose":
// UI-atlas sprite names of the window's background for a three-star run and for any other run.
//
// Offers (EndGame_Offers.cpp):
// - Next song: the first locked song of the catalogue the player can pay for now, in gold,
//   diamonds, lives or an advert. A song sold for real money is not offered while no store can
//   sell it.
// - A try of a song shows the try texts and, while the try is not paid for, replay by advert.
// - Songs the run's stars unlock (remote ActiveSongUnlock) are unlocked and offered in two rows.
// - Interstitials: at the start of a screen without boxes or an advert revive, every second
//   such screen of the process; after the box window when no advert was watched there.
// - One grant per advert request: the replay or unlock advert pays once, whether its
//   completion comes directly, through the advert flow, or both; a completion with no request
//   waiting, or after the screen is gone, gives nothing.
// - A play (next song, a star-unlocked row) spends a life unless lives are unlimited, and with
//   no life to spend opens the currency shop on lives.

#include "core/VIDEOREWARD.h"
#include "shell/SettingUI.h"

#include "songs/catalogue/Song.h"

#include <array>
#include <glm/vec3.hpp>
#include <optional>
#include <string>
#include <vector>

namespace hr {
class Button;
class Image;
class Text;
} // namespace hr

class EndGame : public SettingUI {
public:
    static inline EndGame *Instance = nullptr;
    // Results screens of the process on which the interstitial rule reached its pacing step.
    static inline int loadCount = 0;
    // The seconds of the star sequence and the gap between stars.
    static constexpr float kStarSeconds = 0.5f;
    static constexpr float kStarGap = 0.6f;
    static constexpr float kScoreSeconds = 0.75f;
    static constexpr float kButtonSeconds = 0.25f;
    // Top-centre offsets of the gold and note groups.
    static constexpr float kGroupY = -980.0f;
    static constexpr float kGroupSideX = 150.0f;

    hr::Text *lbSongName = nullptr;
    hr::Text *lbTotalScore = nullptr;
    hr::Text *lbBestScore = nullptr;
    hr::Text *lbGold = nullptr;
    hr::Text *lbNote = nullptr;
    hr::Node *objNewRecord = nullptr;
    hr::Node *objGold = nullptr;
    hr::Node *objNote = nullptr;
    std::array<hr::Image *, 3> stars{};
    hr::Button *btnHome = nullptr;
    hr::Button *btnReplay = nullptr;
    hr::Button *btnReplayAds = nullptr;
    hr::Button *btnShare = nullptr;
    hr::Text *lbCongratulation = nullptr;
    hr::Text *lbDescription = nullptr;
    hr::Node *objNewSong = nullptr;
    std::optional<Song> newSong; // the song offered
    bool isPlayClick = false;
    hr::Button *btnNewSongPlay = nullptr;
    hr::Button *btnNewSongUnlock = nullptr;
    hr::Text *lbNewSongName = nullptr;
    bool isNewSong = false; // the stored best was -1: first results screen of an unlocked song
    hr::Node *tranButtons = nullptr;
    glm::vec3 startButtonPos{0.0f, -1300.0f, 0.0f};
    glm::vec3 endButtonPos{0.0f, -770.0f, 0.0f};
    bool isCheckAchievement = true;
    bool isNewRecord = false;
    int showAdsCount = 0; // revives bought with an advert in the current run
    int misteryCount = 0;
    int starCount = 0;
    int goldCount = 0;
    hr::Text *lbTryPlayTitle = nullptr;
    hr::Text *lbTryPlayDescription = nullptr;
    std::string bgEndGameWin = "panel_light";
    std::string bgEndGameLose = "panel";
    std::string iap;
    hr::Button *btnBuySong = nullptr;
    hr::Node *objUnlockedSong = nullptr;
    hr::Node *objUnlockedSong_1 = nullptr;
    hr::Node *objUnlockedSong_2 = nullptr;
    hr::Button *btnUnlockedSong_1 = nullptr;
    hr::Button *btnUnlockedSong_2 = nullptr;
    // Name + "|" + Difficulty + "|" + Path of each song the run's stars unlocked.
    std::vector<std::string> unlockedSong;

    // Results screens opened on this instance.
    int initCalls = 0;
    // Calls that reached the two advert grants (the advert flow's tests read them).
    int tryPlayReplayAdsDoneCalls = 0;
    int newSongUnlockAdsDoneCalls = 0;

    EndGame();
    ~EndGame() override;

    static void ReadTemplate(EndGame &screen, hr::PropertyReader &values);

    // Finds the parts, prepares the window and binds the buttons.
    void Awake() override;
    // Quitting before the gold was credited credits it now.
    void OnApplicationQuit() override;

    void Init();
    void CheckAchievement();
    void SetAdsCount(int value) { showAdsCount = value; }
    [[nodiscard]] int GetAdsCount() const { return showAdsCount; }
    // The selected song's bonus for starCount (one of StarBonus1..3; 0 otherwise).
    [[nodiscard]] int GetGoldBonus() const;
    void CheckShowChallege();
    void ShowButton();

    // --- buttons
    // Back to the home scene (the run's gold is credited first).
    void BtnHome_Click();
    // The same song again in the same scene, for one life.
    void BtnReplay_Click();
    void BtnShare_Click();
    void BtnReplayAds_Click();
    void BtnNewSongUnlock_Click();
    void BtnNewSongPlay_Click();
    void BtnPlayUnlockedSong1_Click();
    void BtnPlayUnlockedSong2_Click();
    void BtnBuySong_Click();

    // --- offers (EndGame_Offers.cpp)
    void repl(bool completed, const std::string &advertiser);
    void unsongnew(bool completed, const std::string &advertiser);
    void OnTryPlayReplayAdsDone();
    void OnNewSongUnlockAdsDone();
    // The purchase of the music event's prize song has completed: the buy button goes and the
    // song plays (EventSongPurchase::Complete).
    void OnBuySongEventDone();
    // The play steps for an unlocked song.
    void PlaySong(const std::string &songPath);
    // The play steps after their checks, from any scene: one life (none while lives are
    // unlimited; the currency shop on lives when none is left), the song selected, notices held
    // back, SONG_START raised, the game scene loaded. False when it went to the shop.
    static bool StartSong(const std::string &songPath);
    // A life can be spent on a play (or lives are unlimited); otherwise the currency shop opens
    // on lives and false.
    static bool LivesAllowPlay();
    [[nodiscard]] static bool isCanPay(const Song &song);
    bool IsUnlockSong();
    void ShowUnlockSong();
    void CheckShowAds(float delay);
    void InterstitialClosed(const std::string &advertiser);
    // The post-box interstitial applies: boxes were collected and no advert was watched for them.
    [[nodiscard]] bool ShowsAdsAfterBoxes() const;

    // Whether the run's gold has been credited by this screen.
    [[nodiscard]] bool GoldCredited() const { return !creditPending_; }

    hr::Routine _CheckAchievement();
    hr::Routine RunAnimation();
    hr::Routine _ShowScore(int score, float timer);
    hr::Routine _ShowStar(int id, float timer, float delay);
    hr::Routine _ShowScore(int startGold, int endGold);
    hr::Routine _ShowButton(float timer);
    hr::Routine _CheckShowAds(float delay);

private:
    void FindParts();
    void LayOutGroups(int notes);
    void WriteRecord(const std::string &path, int score, float progress);
    void UploadScores(const std::string &path, int newBest);
    void RaiseCounters();
    // Results steps 13 to 15: the next-song offer, the replay buttons and try texts, and the
    // songs unlocked by stars.
    void ShowOffers();
    void ShowNewSongOffer();
    void ShowReplayAndTryTexts();
    void ShowStarUnlocks();
    void PlayUnlocked(const std::string &songPath);
    void RequestInterstitial();
    void ShowRewardedFor(VIDEOREWARD kind);
    // Credits the run's gold with the bonus, once per screen.
    void CreditGold();
    // Leaving the screen: its sequences end and the gold is credited.
    void Leave();
    [[nodiscard]] int RunScore() const;
    [[nodiscard]] int RunGold() const;

    hr::Image *windowBackground_ = nullptr; // the window's "Background"
    bool creditPending_ = false;
    // The advert request waiting for its completion (SKIPABLE: none).
    VIDEOREWARD advertWaiting_ = VIDEOREWARD::SKIPABLE;
    int score_ = 0; // as read when the screen opened
};
