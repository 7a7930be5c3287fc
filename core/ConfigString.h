/*
 * Gathers the texts under which a profile's values are stored, together with four names of the
 * remote database, as compile-time constants. No code runs here: other code names a constant
 * instead of spelling the text, so a typing error stops the build instead of opening a second key.
 * kProfileKeys then lists the profile's constants once more, as the set to clear for a new
 * profile, and leaves the DBKey_ names out. A new profile key therefore needs three edits: its
 * constant above the list, its entry in the list, and a larger array size.
 */
#pragma once
// Preference keys of the player profile, each defined once. The texts are stored in players'
// preference stores, misspellings included ("Chanllenged", "ChallegeRound", "TimeResetFreeDiamon"):
// never change one.

#include <array>
#include <string_view>

// Holds static constexpr members only, so no object of it is needed and no .cpp file has to define
// them. The views point at string literals, which live as long as the program, so a view taken
// from here can be kept without copying its text.
class ConfigString {
public:
    // The one profile key whose text differs from its constant's name: the store holds "OKIE", and
    // a search of it for "INIT" finds nothing. The constant can be renamed freely, but with
    // another text the marker of existing profiles would no longer be found.
    static constexpr std::string_view INIT = "OKIE"; // the profile marker
    // From here to LastLoginDay each text repeats its constant's name letter for letter, but
    // nothing in the language ties the two together. When a constant is renamed, the quoted text
    // must stay as it is.
    static constexpr std::string_view PlayerDataVersion = "PlayerDataVersion";
    static constexpr std::string_view PlayerGold = "PlayerGold";
    static constexpr std::string_view PlayerDiamond = "PlayerDiamond";
    static constexpr std::string_view PlayerLive = "PlayerLive";
    static constexpr std::string_view PlayerLastTimeAddLive = "PlayerLastTimeAddLive";
    static constexpr std::string_view DailyGiftReceived = "DailyGiftReceived";
    static constexpr std::string_view DailyGiftUnlocked = "DailyGiftUnlocked";
    static constexpr std::string_view CheckDailyGiftTime = "CheckDailyGiftTime";
    static constexpr std::string_view UnlockedLevel = "UnlockedLevel";
    static constexpr std::string_view UnlockedEventSong = "UnlockedEventSong";
    static constexpr std::string_view UnlockedBall = "UnlockedBall";
    static constexpr std::string_view UnlockedRoad = "UnlockedRoad";
    static constexpr std::string_view UnlockedAchievement = "UnlockedAchievement";
    static constexpr std::string_view ReceivedAchievement = "ReceivedAchievement";
    static constexpr std::string_view SongScore = "SongScore";
    static constexpr std::string_view SoundOn = "SoundOn";
    static constexpr std::string_view MusicOn = "MusicOn";
    static constexpr std::string_view ADSOn = "ADSOn";
    // This text is also the beginning of "LanguageVersion", which belongs to another service and
    // survives a new profile. Keys must therefore be compared whole: clearing by prefix would take
    // that one too.
    static constexpr std::string_view Language = "Language";
    static constexpr std::string_view Infinite24hLive = "Infinite24hLive";
    static constexpr std::string_view AutoPlayOn = "AutoPlayOn";
    static constexpr std::string_view ABTest = "ABTest";
    static constexpr std::string_view LastSongId = "LastSongId";
    static constexpr std::string_view CurrentFolderPath = "CurrentFolderPath";
    static constexpr std::string_view TimeResetFreeDiamon = "TimeResetFreeDiamon";
    static constexpr std::string_view TimeResetFreeGold = "TimeResetFreeGold";
    static constexpr std::string_view CurrBall = "CurrBall";
    static constexpr std::string_view CurrRoad = "CurrRoad";
    static constexpr std::string_view VIP = "VIP";
    static constexpr std::string_view FirstTimeLoginDay = "FirstTimeLoginDay";
    static constexpr std::string_view IsVibrate = "IsVibrate";
    // A corrected spelling would be a different key. A value saved under "Chanllenged" is not
    // found under "Challenged", so the player would seem to have no saved value, and the old entry
    // would stay behind, because kProfileKeys would then name only the new text.
    static constexpr std::string_view Chanllenged = "Chanllenged";
    static constexpr std::string_view ChallegeRound = "ChallegeRound";
    static constexpr std::string_view CurrChallenge = "CurrChallenge";
    // The last of the 36 profile keys; a new one must be declared above kProfileKeys, whose
    // initialiser sees only earlier members. An entry added there without raising the size fails
    // to compile. The opposite slips pass silently: a raised size without an entry leaves an empty
    // key at the end, and a constant missing from the list survives a new profile.
    static constexpr std::string_view LastLoginDay = "LastLoginDay";

    // Keys of the remote leaderboard and profile database (not preferences).
    static constexpr std::string_view DBKey_LeaderBoards = "LeaderBoards";
    // Unlike the profile keys, the constant's prefix is not part of the text: DBKey_Total stands
    // for "Total".
    static constexpr std::string_view DBKey_Total = "Total";
    static constexpr std::string_view DBKey_Users = "Users";
    static constexpr std::string_view DBKey_Links = "Links";

    // Every key the profile itself owns: what a new profile clears. Keys of other services in the
    // same store (the "rc_" overrides, "IsFirstGame", the analytics session keys, "RateLater",
    // "LanguageVersion") are theirs and survive a new profile.
    static constexpr std::array<std::string_view, 36> kProfileKeys = {INIT,
                                                                      PlayerDataVersion,
                                                                      PlayerGold,
                                                                      PlayerDiamond,
                                                                      PlayerLive,
                                                                      PlayerLastTimeAddLive,
                                                                      DailyGiftReceived,
                                                                      DailyGiftUnlocked,
                                                                      CheckDailyGiftTime,
                                                                      UnlockedLevel,
                                                                      UnlockedEventSong,
                                                                      UnlockedBall,
                                                                      UnlockedRoad,
                                                                      UnlockedAchievement,
                                                                      ReceivedAchievement,
                                                                      SongScore,
                                                                      SoundOn,
                                                                      MusicOn,
                                                                      ADSOn,
                                                                      Language,
                                                                      Infinite24hLive,
                                                                      AutoPlayOn,
                                                                      ABTest,
                                                                      LastSongId,
                                                                      CurrentFolderPath,
                                                                      TimeResetFreeDiamon,
                                                                      TimeResetFreeGold,
                                                                      CurrBall,
                                                                      CurrRoad,
                                                                      VIP,
                                                                      FirstTimeLoginDay,
                                                                      IsVibrate,
                                                                      Chanllenged,
                                                                      ChallegeRound,
                                                                      CurrChallenge,
                                                                      LastLoginDay};
};
