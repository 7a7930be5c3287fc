// The profile's load, first load and persistence.

#include "core/PlayerData.h"

#include "core/AchievementData.h"
#include "core/ConfigString.h"
#include "core/GSetting.h"
#include "platform/services/SqlitePreferences.h"
#include "tests/core/CoreFixture.h"

#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace hr::test {
namespace {

// Loads nothing by itself. Each test fills the store first and then picks the way in: FirstLoad
// for a new profile, NormalLoad for a stored one, or LoadAllValue, which chooses between them and
// starts the other services.
class PlayerDataTest : public CoreFixture {
protected:
    PlayerDataTest() : game(Game()), profile(game.profile) {}
    GameServices &game;
    PlayerData &profile;
};

} // namespace

TEST_F(PlayerDataTest, AFreshInstallGetsTheOpeningProfile) {
    struct Case {
        bool release;
        // The opening balances differ by build: a development build starts with far more of
        // everything.
        int gold, diamonds, lives;
    } cases[] = {{true, 150, 5, 15}, {false, 8999, 8999, 899}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.release ? "release" : "development");
        // The first case leaves a profile behind, so the store is emptied to make the second a
        // fresh install as well.
        prefs->DeleteAll();
        GSetting::IsRelease = c.release;
        // A false result means that no profile is stored; it is the caller who must then make one
        // with FirstLoad.
        ASSERT_FALSE(profile.NormalLoad());
        profile.FirstLoad();
        EXPECT_EQ(profile.Gold, c.gold);
        EXPECT_EQ(profile.Diamond, c.diamonds);
        EXPECT_EQ(profile.Live, c.lives);
        // The balances are checked in the store as well as in memory, since a value that was only
        // set in the object would be lost at the next launch.
        EXPECT_EQ(prefs->GetInt("PlayerGold", -1), c.gold);
        EXPECT_EQ(prefs->GetInt("PlayerLive", -1), c.lives);
        EXPECT_EQ(prefs->GetString("UnlockedRoad", ""), "1");
        EXPECT_EQ(prefs->GetString("UnlockedBall", ""), "") << "the default ball comes from the shop";
        EXPECT_EQ(profile.CurrBall, 1);
        EXPECT_EQ(profile.CurrRoad, 1);
        EXPECT_TRUE(profile.IsSoundOn && profile.IsMusicOn && profile.IsAdsOn && profile.IsVibrate);
        EXPECT_EQ(prefs->GetInt("SoundOn", 0), 1);
        EXPECT_EQ(profile.Language, Language::English);
        EXPECT_EQ(prefs->GetInt("PlayerDataVersion", 0), 3);
        EXPECT_EQ(prefs->GetString("OKIE", ""), "0");
        EXPECT_EQ(profile.DailyGiftReceived, -1);
        // The daily gift counts from the start of the local day, while the timer for new lives
        // starts at the present moment.
        EXPECT_DOUBLE_EQ(profile.CheckDailyGiftTime, Clock::LocalMidnight(LocalNow()));
        EXPECT_DOUBLE_EQ(profile.LastTimeAddLive, LocalNow());
        EXPECT_EQ(prefs->GetString("Infinite24hLive", ""), "0");
        EXPECT_EQ(profile.CurrentFolderPath, files->DataFolder());
        // The first load also creates the achievement counters, stored under "achi-" and the name
        // of the counter.
        EXPECT_EQ(prefs->GetInt("achi-PLAY_COUNT", -1), 0);
        EXPECT_TRUE(GSetting::IsFirstPlay);
    }
}

// Shows that the first profile is written as one unit. One full run lists the keys it writes; then
// the child is killed at write 1, 2, 3 and so on, and each time the store must hold all of those
// keys or none.
TEST_F(PlayerDataTest, AKillAtAnyWriteOfTheFirstProfileLeavesAWholeProfileOrNone) {
    const std::string path = DataFile("first-start.db");
    // Both codes differ from the 1 of a store that does not open and from the -1 of a child that
    // did not exit normally, so neither of these can be taken for a result.
    constexpr int kKilled = 40, kFinished = 41;
    // A child process makes the first profile on a store on disk and dies at write `killAt`
    // (0: never); the exit code says which.
    auto run = [&](int killAt) {
        // SQLite keeps its write-ahead log and shared memory in files beside the database. All
        // three are removed, so no run sees data of the one before.
        for (const char *suffix : {"", "-wal", "-shm"})
            std::filesystem::remove(path + suffix);
        // Output still in the buffers would be copied into the child by the fork and could then be
        // printed twice.
        std::fflush(nullptr);
        // The child works on its own copy of the memory, so the FirstLoad in it leaves this
        // process's profile and preferences as they were. Only the file on disk is shared.
        const pid_t child = ::fork();
        if (child == 0) {
            auto store = SqlitePreferences::Open(path);
            if (!store)
                ::_exit(1);
            int writes = 0;
            (*store)->SetWriteHook([&writes, killAt] {
                // The count is 1 at the first write, so a killAt of 0 never matches. Leaving with
                // _exit runs no destructors, so the store gets no chance to finish or undo its
                // work, much as when the process is killed.
                if (++writes == killAt)
                    ::_exit(kKilled);
            });
            // From here the profile writes to the store on disk instead of the fixture's own.
            UsePreferences(std::move(store).Value());
            profile.FirstLoad();
            ::_exit(kFinished);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        // A child ended by a signal has no exit code; the -1 makes the assertions on the result
        // fail.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    ASSERT_EQ(run(0), kFinished);
    // The keys a complete first profile holds, taken from a real run; profile keys that a first
    // load does not write are left out.
    std::vector<std::string> whole;
    {
        // Opened in a block of its own, so the database is closed before the next run removes its
        // files.
        auto finished = SqlitePreferences::Open(path).Value();
        for (std::string_view key : ConfigString::kProfileKeys)
            if (finished->HasKey(key))
                whole.emplace_back(key);
        ASSERT_TRUE(finished->HasKey("achi-PLAY_COUNT"));
        whole.emplace_back("achi-PLAY_COUNT");
    }
    // A nearly empty list would let the all-or-none check pass without proving much, so its size
    // and its main keys are checked first.
    ASSERT_GE(whole.size(), 20u);
    for (std::string_view key : {"OKIE", "UnlockedRoad", "PlayerDiamond", "PlayerGold", "PlayerDataVersion"})
        EXPECT_NE(std::find(whole.begin(), whole.end(), key), whole.end()) << key;

    int kills = 0;
    // There is no upper bound because the number of writes is not known. With 30 writes, runs 1 to
    // 30 would be killed and run 31 would finish and end the loop.
    for (int killAt = 1;; ++killAt) {
        SCOPED_TRACE(killAt);
        const int code = run(killAt);
        ASSERT_TRUE(code == kKilled || code == kFinished) << "exit code " << code;
        // Opening the store again is what the next launch would do, including SQLite's own
        // recovery of an unfinished transaction.
        auto after = SqlitePreferences::Open(path);
        ASSERT_TRUE(after) << after.ErrorMessage();
        const auto present =
            std::count_if(whole.begin(), whole.end(), [&](const std::string &key) { return (*after)->HasKey(key); });
        // Any count in between is half a profile, which a later launch could neither load whole
        // nor create anew.
        EXPECT_TRUE(present == 0 || present == static_cast<long>(whole.size()))
            << present << " of the profile's " << whole.size() << " keys";
        if (code == kFinished)
            break;
        ++kills;
    }
    // At least one kill for each key shows that the hook really fired during the writes; if it
    // never did, the loop would end at once with nothing tested.
    EXPECT_GE(kills, static_cast<int>(whole.size())) << "every write of the profile was a kill point";
}

// Making a new profile clears the profile's own keys only. Wiping the whole store instead would
// lose what other services wrote earlier in the same launch.
TEST_F(PlayerDataTest, AFirstLoadLeavesTheKeysOfOtherServices) {
    // Written moments before the profile loads: the first-game flag and session by the end of
    // the remote load, a fetched override, the rate prompt.
    prefs->SetInt("IsFirstGame", 1);
    prefs->SetInt("Session_ID", 1);
    prefs->SetInt("rc_MaxLive", 12);
    prefs->SetInt("RateLater", 1);
    prefs->SetString("UnlockedLevel", "stale.mp3"); // a profile key without a profile: cleared
    profile.LoadAllValue();
    EXPECT_TRUE(GSetting::IsFirstPlay);
    EXPECT_EQ(prefs->GetInt("IsFirstGame", 0), 1);
    EXPECT_EQ(prefs->GetInt("Session_ID", 0), 1);
    EXPECT_EQ(prefs->GetInt("rc_MaxLive", 0), 12);
    EXPECT_EQ(prefs->GetInt("RateLater", 0), 1);
    EXPECT_FALSE(prefs->HasKey("UnlockedLevel"));
}

// The marker alone must not decide whether a profile exists. Gold and the data version are stored
// here, so even without the marker the load keeps them, unlike the lone "UnlockedLevel" in the
// test before.
TEST_F(PlayerDataTest, ADamagedMarkerNeverWipesTheProfile) {
    struct Case {
        const char *what;
        // A plain function pointer is enough, since the lambdas below capture nothing.
        void (*damage)(Preferences &);
    } cases[] = {
        {"marker not an integer", [](Preferences &p) { p.SetString("OKIE", "abc"); }},
        {"marker stored as an integer", [](Preferences &p) { p.SetInt("OKIE", 0); }},
        {"marker lost", [](Preferences &p) { p.DeleteKey("OKIE"); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prefs->DeleteAll();
        prefs->SetString("OKIE", "0");
        prefs->SetInt("PlayerGold", 777);
        prefs->SetString("UnlockedLevel", "a.mp3|b.mp3");
        prefs->SetInt("PlayerDataVersion", 3);
        c.damage(*prefs);
        log.Clear();
        // Set to true beforehand, so the false expected below must come from the load.
        GSetting::IsFirstPlay = true;
        profile.LoadAllValue();
        EXPECT_FALSE(GSetting::IsFirstPlay) << "no new profile";
        EXPECT_EQ(profile.Gold, 777);
        EXPECT_EQ(prefs->GetInt("PlayerGold", 0), 777);
        // The stored unlocks come first; the load may add the catalogue's free songs after them.
        ASSERT_GE(profile.UnlockedLevel.size(), 2u);
        EXPECT_EQ(profile.UnlockedLevel[0], "a.mp3");
        EXPECT_EQ(profile.UnlockedLevel[1], "b.mp3");
        // A missing marker is not an unreadable one, so the error is expected only in the other
        // two cases. The text is wrapped in a string because comparing two char pointers would
        // compare addresses.
        if (std::string(c.what) != "marker lost") {
            EXPECT_TRUE(log.Contains("does not hold an integer", LogLevel::Error));
        }
    }
}

// Writes through the profile's own methods, then loads a second PlayerData from the same store.
// The second object shares nothing else with the first, so whatever it holds was truly saved.
TEST_F(PlayerDataTest, EverythingWrittenReadsBackInANewLoad) {
    profile.FirstLoad();
    profile.SetIntValue("PlayerGold", 1234);
    profile.SetIntValue("PlayerDiamond", 56);
    profile.SetIntValue("DailyGiftUnlocked", 2);
    profile.UnlockLevel("a.mp3");
    // Unlocking also adds an unplayed score record, which is why b.mp3 reads back with a best
    // score of -1 though no score was set for it.
    profile.UnlockLevel("b.mp3");
    profile.UnlockBall(4);
    profile.UnlockRoad(3);
    profile.UnlockAchievement(7);
    profile.ReceiveAchievement(7);
    profile.SetSongScore("a.mp3", 0.75f, 2, 900);
    profile.SetSoundOn(false);
    profile.SetMusicOn(false);
    profile.SetVibrate(false);
    profile.SetAutoPlayOn(true);
    profile.SetABTest(true);
    profile.SetLanguage(Language::Japanese);
    profile.SetLastSongId("b.mp3");
    profile.SetCurrentFolderPath("/music/My%20Songs");
    profile.SetCurrBall(4);
    profile.SetCurrRoad(3);
    profile.SetVIP(true);
    profile.SetInfinite24hLive();
    // Assigning the list changes memory only; SaveChallenged is what stores it.
    profile.ListChallenged = {Challenge{"a.mp3", 2, 1, true, 3, 1}};
    profile.SaveChallenged();
    AchievementData::SetInt(AchievementType::REVIVE, 3);

    PlayerData again;
    ASSERT_TRUE(again.NormalLoad());
    EXPECT_EQ(again.Gold, 1234);
    EXPECT_EQ(again.Diamond, 56);
    // The lives were not touched above, so this is still the opening balance of a development
    // build.
    EXPECT_EQ(again.Live, 899);
    EXPECT_EQ(again.DailyGiftUnlocked, 2);
    EXPECT_EQ(again.UnlockedLevel, (std::vector<std::string>{"a.mp3", "b.mp3"}));
    // Only the unlocked ball is listed, as the first load stores no default ball. Road 1, in
    // contrast, is stored from the start and comes before road 3 in the next check.
    EXPECT_EQ(again.UnlockedBall, (std::vector<int>{4}));
    EXPECT_EQ(again.UnlockedRoad, (std::vector<int>{1, 3}));
    EXPECT_EQ(again.UnlockedAchievement, (std::vector<int>{7}));
    EXPECT_EQ(again.ReceivedAchievement, (std::vector<int>{7}));
    ASSERT_EQ(again.ListSongScore.size(), 2u);
    EXPECT_EQ(again.GetSongBestScore("a.mp3"), 900);
    EXPECT_FLOAT_EQ(again.GetSongPercent("a.mp3"), 0.75f);
    EXPECT_EQ(again.GetSongBestScore("b.mp3"), -1);
    EXPECT_FALSE(again.IsSoundOn);
    EXPECT_FALSE(again.IsMusicOn);
    EXPECT_FALSE(again.IsVibrate);
    EXPECT_FALSE(again.IsAdsOn) << "VIP switched adverts off";
    EXPECT_TRUE(again.IsAutoPlayOn);
    EXPECT_TRUE(again.IsABTest);
    EXPECT_TRUE(again.IsVIP);
    EXPECT_EQ(again.Language, Language::Japanese);
    EXPECT_EQ(again.LastSongId, "b.mp3");
    EXPECT_EQ(again.CurrentFolderPath, "/music/My Songs");
    EXPECT_EQ(again.CurrBall, 4);
    EXPECT_EQ(again.CurrRoad, 3);
    // Infinite lives last 86400 seconds, 24 hours, from the moment they were set.
    EXPECT_DOUBLE_EQ(again.Infinite24hLive, LocalNow() + 86400);
    ASSERT_EQ(again.ListChallenged.size(), 1u);
    EXPECT_EQ(again.ListChallenged[0].ScoreStep, 2);
    EXPECT_TRUE(again.ListChallenged[0].IsDone);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 3);
    // Each record holds the path, the percentage, the stars and the best score, with commas
    // between the fields and bars between the records.
    EXPECT_EQ(prefs->GetString("SongScore", ""), "a.mp3,0.75,2,900|b.mp3,0,0,-1");
    EXPECT_EQ(prefs->GetString("Chanllenged", ""), "a.mp3,2,1,True,3,1");
}

// A bad value costs only itself: a single value falls back to its default, a bad list item is
// skipped, and the load still succeeds.
TEST_F(PlayerDataTest, StoredValuesThatDoNotReadGiveDefaultsAndKeepTheRest) {
    prefs->SetString("OKIE", "0");
    prefs->SetString("PlayerGold", "lots"); // a text where a number belongs
    prefs->SetInt("PlayerDiamond", 12);
    prefs->SetFloat("SoundOn", 0.0f); // a float where a flag belongs
    prefs->SetString("PlayerLastTimeAddLive", "yesterday");
    prefs->SetInt("Infinite24hLive", 5); // an integer where a time text belongs
    prefs->SetString("UnlockedBall", "1|two|3");
    // Only the first score survives: the second has a word for its percentage and the third has
    // three fields instead of four. The challenges below lose their second and third item in the
    // same way, to a flag that is neither True nor False and to missing fields.
    prefs->SetString("SongScore", "a.mp3,0.5,1,10|b.mp3,half,0,0|c.mp3,1,3");
    prefs->SetString("Chanllenged", "a.mp3,0,0,False,0,0|b.mp3,0,0,Maybe,0,0|c.mp3,1");
    prefs->SetString("UnlockedEventSong", "Song,x.mp3,2|broken");
    prefs->SetInt("Language", 42);
    ASSERT_TRUE(profile.NormalLoad());
    EXPECT_EQ(profile.Gold, 0);
    EXPECT_EQ(profile.Diamond, 12);
    // The stored float is 0, yet the sound is on: a value of the wrong type is not converted, the
    // default is used.
    EXPECT_TRUE(profile.IsSoundOn);
    EXPECT_DOUBLE_EQ(profile.LastTimeAddLive, 0);
    EXPECT_DOUBLE_EQ(profile.Infinite24hLive, 0);
    EXPECT_DOUBLE_EQ(profile.TimeResetFreeGold, 0);
    EXPECT_EQ(profile.UnlockedBall, (std::vector<int>{1, 3}));
    ASSERT_EQ(profile.ListSongScore.size(), 1u);
    EXPECT_EQ(profile.ListSongScore[0].Path, "a.mp3");
    ASSERT_EQ(profile.ListChallenged.size(), 1u);
    // The song need not be in SongEvent to keep its entry; only the item without its fields is
    // dropped.
    EXPECT_EQ(profile.UnlockedEventSong.size(), 1u);
    EXPECT_EQ(profile.Language, Language::English);
    EXPECT_TRUE(log.Contains("'yesterday' is not a number", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("item 'two' cannot be read", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("stored language 42", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("stored PlayerGold is not an integer", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("stored SoundOn is not an integer", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("stored Infinite24hLive is not a text", LogLevel::Warning));
}

TEST_F(PlayerDataTest, AStoredBallThePlayerDoesNotOwnFallsBackToTheDefaultBall) {
    struct Case {
        const char *what;
        int stored;
        // The ball expected after the load. Ball 1 is the default and the fallback for any number
        // the player does not own, even one far below zero.
        int current;
    } cases[] = {{"an owned ball", 3, 3}, {"the default ball", 1, 1}, {"a ball not owned", 9, 1},
                 {"a ball that does not exist", -2147483647, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        prefs->SetString("OKIE", "0");
        prefs->SetString("UnlockedBall", "1|3");
        prefs->SetInt("CurrBall", c.stored);
        ASSERT_TRUE(profile.NormalLoad());
        EXPECT_EQ(profile.CurrBall, c.current);
    }
    // The log is not cleared between the cases, so the warning for ball 9 can still be found after
    // the loop.
    EXPECT_TRUE(log.Contains("the current ball 9 is not one the player owns", LogLevel::Warning));
}

// The correction must also reach the store, or the negative balance would be found again at each
// launch.
TEST_F(PlayerDataTest, NegativeBalancesFoundAtLoadBecomeZero) {
    prefs->SetString("OKIE", "0");
    prefs->SetInt("PlayerGold", -5);
    prefs->SetInt("PlayerDiamond", -1);
    prefs->SetInt("PlayerLive", -2);
    ASSERT_TRUE(profile.NormalLoad());
    EXPECT_EQ(profile.Gold, 0);
    EXPECT_EQ(profile.Diamond, 0);
    EXPECT_EQ(profile.Live, 0);
    // The fallback of -9 tells a stored 0 from a key that has gone.
    EXPECT_EQ(prefs->GetInt("PlayerGold", -9), 0);
    EXPECT_EQ(prefs->GetInt("PlayerLive", -9), 0);
}

// SetIntValue takes the new total, not the difference. VIP or infinite lives cancel a loss of
// lives but not a gain, and the display is refreshed even when the loss was cancelled.
TEST_F(PlayerDataTest, BalancesChangeOnlyThroughSetIntValue) {
    profile.FirstLoad(); // 899 lives, no VIP
    struct Case {
        const char *what;
        const char *key;
        int delta; // value = current + delta
        bool vip;
        bool infinite; // within 24 hours of infinite lives
        int liveChange;
        int spent;
        // Whether the currency display must be refreshed; it is for each of the life cases and not
        // for an unknown key.
        bool refresh;
    } cases[] = {
        {"spend a life", "PlayerLive", -1, false, false, -1, 1, true},
        {"spend while VIP", "PlayerLive", -1, true, false, 0, 0, true},
        {"spend within infinite lives", "PlayerLive", -1, false, true, 0, 0, true},
        {"gain lives", "PlayerLive", +3, true, true, +3, 0, true},
        {"another key", "Other", +5, false, false, 0, 0, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Set directly, because SetVIP would also switch the adverts.
        profile.IsVIP = c.vip;
        profile.Infinite24hLive = c.infinite ? LocalNow() + 3600 : 0;
        // Read anew for each case, as the lives change from one to the next: 899 becomes 898 after
        // the first and is still 898 when the three lives are gained.
        int lives = profile.Live;
        int spent = AchievementData::GetInt(AchievementType::SPEND_LIVE);
        int refreshes = game.ui.showCurrencyCalls;
        profile.SetIntValue(c.key, profile.Live + c.delta);
        EXPECT_EQ(profile.Live, lives + c.liveChange);
        EXPECT_EQ(prefs->GetInt("PlayerLive", -1), profile.Live);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::SPEND_LIVE), spent + c.spent);
        EXPECT_EQ(game.ui.showCurrencyCalls, refreshes + (c.refresh ? 1 : 0));
    }
    EXPECT_FALSE(prefs->HasKey("Other"));
}

TEST_F(PlayerDataTest, NoBalanceGoesBelowZero) {
    profile.FirstLoad();
    // VIP would cancel a loss of lives anyway, so it is switched off to make sure the refusal
    // comes from the lower limit.
    profile.IsVIP = false;
    // Brings the lives to 0, which is itself allowed, so the -1 below would be an ordinary loss of
    // one life.
    profile.SetIntValue("PlayerLive", 0);
    for (const char *key : {"PlayerGold", "PlayerDiamond", "PlayerLive"}) {
        SCOPED_TRACE(key);
        int before = prefs->GetInt(key, -99);
        profile.SetIntValue(key, -1);
        // A negative total is refused, not cut to 0: the gold and the diamonds keep their full
        // opening balance.
        EXPECT_EQ(prefs->GetInt(key, -99), before);
    }
    EXPECT_EQ(profile.Live, 0);
    EXPECT_TRUE(log.Contains("PlayerLive cannot go below 0", LogLevel::Warning));
}

TEST_F(PlayerDataTest, UnlockingSongsBallsAndRoads) {
    profile.FirstLoad();
    // Scored before it is unlocked, to show that unlocking does not replace a record that is
    // already there.
    profile.SetSongScore("b.mp3", 0.5f, 1, 300);
    profile.UnlockLevel("a.mp3");
    profile.UnlockLevel("a.mp3");
    profile.UnlockLevel("b.mp3");
    EXPECT_EQ(profile.UnlockedLevel, (std::vector<std::string>{"a.mp3", "b.mp3"}));
    EXPECT_EQ(profile.GetSongBestScore("a.mp3"), -1) << "a new song gets an unplayed record";
    EXPECT_EQ(profile.GetSongBestScore("b.mp3"), 300) << "an existing record is kept";
    // Two songs are unlocked at this point, one short of the three that start the challenges.
    EXPECT_EQ(AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE), 0);

    // Creating the controller is enough for the profile to find it. From here on, unlocking can
    // reach a home screen.
    HomeController home;
    profile.UnlockLevel("c.mp3");
    EXPECT_EQ(AchievementData::GetInt(AchievementType::ACTIVE_CHALLENGE), 1) << "the third song starts challenges";
    EXPECT_EQ(home.loadChallengeCalls, 1);
    profile.UnlockLevel("d.mp3");
    EXPECT_EQ(home.loadChallengeCalls, 1) << "only once";

    // The second call finds the ball already owned, so it neither stores it again nor shows
    // another popup.
    profile.UnlockBall(5);
    profile.UnlockBall(5);
    ASSERT_EQ(game.ui.receiveSpecials.size(), 1u) << "the reward popup shows on the home screen, once";
    EXPECT_EQ(game.ui.receiveSpecials[0].type, Currency::BALL);
    EXPECT_EQ(prefs->GetString("UnlockedBall", ""), "5");
}

// SetSongScore returns the index of the song's record, so the second score of a.mp3 gives 0 again.
// It keeps no maximum: 1000 becomes 5, and a caller who wants the best score kept must compare
// before calling.
TEST_F(PlayerDataTest, ScoresAreReplacedEvenByLowerValues) {
    profile.FirstLoad();
    EXPECT_EQ(prefs->GetString("SongScore", ""), "");
    EXPECT_EQ(profile.SetSongScore("a.mp3", 0.9f, 3, 1000), 0);
    EXPECT_EQ(profile.SetSongScore("b.mp3", 0.5f, 2, 100), 1);
    EXPECT_EQ(profile.SetSongScore("a.mp3", 0.1f, 0, 5), 0);
    EXPECT_EQ(profile.GetSongStar("a.mp3"), 0);
    EXPECT_EQ(profile.GetSongBestScore("a.mp3"), 5);
    EXPECT_EQ(profile.GetSongStar("missing.mp3"), 0);
    EXPECT_EQ(prefs->GetString("SongScore", ""), "a.mp3,0.1,0,5|b.mp3,0.5,2,100");
}

// Stored lists put ',' between fields and '|' between items, without escaping. A name holding one
// of them would be split in the wrong place at the next load, so it is refused when it is written.
TEST_F(PlayerDataTest, NamesHoldingListSeparatorsAreRefusedSoEveryListStillLoads) {
    profile.FirstLoad();
    game.remote.MergePreKeys({{"SongEvent", R"([{"path":"snow.mp3","name":"Snow, Parade","difficulty":"easy","theme":2},
                                             {"path":"rain.mp3","name":"Rain","difficulty":"hard","theme":3}])"}},
                             "");
    profile.UnlockEventSong("Snow, Parade", "snow.mp3");
    profile.UnlockEventSong("Rain", "rain.mp3");
    profile.UnlockEventSong("Rain", "rain.mp3");
    profile.UnlockLevel("bad|name.mp3");
    // The -1 is no index, so the caller can tell that no record was made.
    EXPECT_EQ(profile.SetSongScore("a,b.mp3", 1, 1, 1), -1);
    EXPECT_TRUE(log.Contains("'Snow, Parade' holds ',' or '|'", LogLevel::Warning));
    EXPECT_EQ(prefs->GetString("UnlockedEventSong", ""), "Rain,rain.mp3,0");

    PlayerData again;
    ASSERT_TRUE(again.NormalLoad());
    ASSERT_EQ(again.UnlockedEventSong.size(), 1u);
    EXPECT_EQ(again.UnlockedEventSong[0].Name, "Rain");
    // SongEvent gives the difficulty in small letters; the loaded song has it in capitals.
    EXPECT_EQ(again.UnlockedEventSong[0].Difficulty, "HARD");
    EXPECT_EQ(again.UnlockedEventSong[0].PriceType, Currency::NOTE);
    EXPECT_EQ(again.UnlockedLevel.size(), 0u);
    EXPECT_EQ(again.ListSongScore.size(), 1u) << "only rain.mp3's record";
    // Neither the refused song nor the second win of the same song is reported.
    ASSERT_EQ(analytics.Events().size(), 1u);
    EXPECT_EQ(analytics.Events()[0].name, "music_event_unlock_song");
}

// Covers the setters that change more than their own field, such as VIP turning the adverts off,
// and the folder path being decoded before it is kept.
TEST_F(PlayerDataTest, SwitchesWithSideEffects) {
    profile.FirstLoad();
    profile.SetVIP(true);
    EXPECT_FALSE(profile.IsAdsOn);
    EXPECT_EQ(prefs->GetInt("ADSOn", 1), 0);
    profile.SetVIP(false);
    EXPECT_FALSE(profile.IsAdsOn) << "leaving VIP does not bring adverts back";
    EXPECT_EQ(prefs->GetInt("VIP", 1), 0);
    // Each %20 becomes a space, two in a row become two, and the unfinished %2 at the end stays as
    // it is.
    profile.SetCurrentFolderPath("/a%20b%20%20c%2");
    EXPECT_EQ(profile.CurrentFolderPath, "/a b  c%2");
    // Balls count from 1 and their files from 0, so ball 3 loads the four looks of ball_2.
    profile.SetCurrBall(3);
    EXPECT_EQ(game.prefabs.ballTextures,
              (std::vector<std::string>{"Textures/Ball/ball_2_0", "Textures/Ball/ball_2_1", "Textures/Ball/ball_2_2",
                                        "Textures/Ball/ball_2_3"}));
    EXPECT_EQ(game.prefabs.sprBallL[3], "Textures/BallSprite/ball_2_3_l");
    // Ball 0 would lead to index -1, so the textures of the first ball are used instead.
    profile.SetBallTexture(0);
    EXPECT_EQ(game.prefabs.sprBallF[0], "Textures/BallSprite/ball_0_0_f") << "no ball 0: ball 1's looks";
    profile.SetMusicOn(false);
    // The test calls this after each change to bring the switches to the players. Music plays at 1
    // or 0, while sound effects have a volume of 0.3 when they are on.
    profile.LoadSoundConfig();
    EXPECT_FLOAT_EQ(game.music.GetVolume(), 0);
    EXPECT_FLOAT_EQ(game.sounds.soundVolume, 0.3f);
    profile.SetMusicOn(true);
    profile.SetSoundOn(false);
    profile.LoadSoundConfig();
    EXPECT_FLOAT_EQ(game.music.GetVolume(), 1);
    EXPECT_FLOAT_EQ(game.sounds.soundVolume, 0);
}

// Of the three packs, the second has a start that is no date and the third writes its earn type as
// "Gold" where the name must be "GOLD". Each is skipped with a warning that names the member,
// without losing the first.
TEST_F(PlayerDataTest, SalePacksAreReadOneByOne) {
    game.remote.MergePreKeys({{"GlobalSales", R"([
            {"StartTime":"2026-03-01T00:00:00+07:00","EndTime":"2026-03-20T00:00:00Z","PackName":"Spring",
             "SalePercent":50.9,"PriceOld":9.99,"PriceIdOld":"old","PriceNew":4.99,"PriceIdNew":"new",
             "EarnType":"GOLD","Earn":5000,"BonusType":"BALL","Bonus":7,"Hours":0},
            {"StartTime":"soon","EndTime":"2026-03-20T00:00:00Z","PackName":"Broken"},
            {"StartTime":"2026-04-01T00:00:00Z","EndTime":"2026-04-02T00:00:00Z","PackName":"Gold","SalePercent":10,
             "PriceOld":1,"PriceIdOld":"a","PriceNew":1,"PriceIdNew":"b","EarnType":"Gold","Earn":1,
             "BonusType":"NONE","Bonus":0,"Hours":0}])"},
                              {"SpecialOffers", R"([{"LoginDay":2,"PackName":"Day two","SalePercent":30,"PriceOld":4.99,
             "PriceIdOld":"o","PriceNew":2.99,"PriceIdNew":"n","EarnType":"DIAMOND","Earn":50,
             "BonusType":"NONE","Bonus":0,"Hours":24}])"}},
                             "");
    profile.LoadAllValue();
    ASSERT_EQ(GSetting::ListGlobalSale.size(), 1u) << "bad packs are skipped, the good one kept";
    const GlobalSaleItem &spring = GSetting::ListGlobalSale[0];
    EXPECT_EQ(spring.PackName, "Spring");
    // The 50.9 is cut to a whole number, not rounded to 51.
    EXPECT_EQ(spring.SalePercent, 50);
    EXPECT_EQ(spring.BonusType, Currency::BALL);
    // Moves the clock to the expected start, so the local time serves as the number to compare
    // with.
    SetLocal(2026, 3, 1, 0, 0, 0);
    EXPECT_DOUBLE_EQ(spring.StartTime, LocalNow()) << "the written time, its offset not applied";
    ASSERT_EQ(GSetting::ListSpecialOffer.size(), 1u);
    EXPECT_EQ(GSetting::ListSpecialOffer[0].LoginDay, 2);
    EXPECT_EQ(GSetting::ListSpecialOffer[0].Hours, 24);
    EXPECT_TRUE(log.Contains("member 'StartTime'", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("member 'EarnType' names no Currency ('Gold')", LogLevel::Warning));
}

// Checks one visible trace for each service that LoadAllValue has to start, so a call dropped from
// the start-up path is noticed here.
TEST_F(PlayerDataTest, TheStartUpLoadReachesEveryService) {
    profile.LoadAllValue();
    EXPECT_TRUE(game.localization.localizedText.has_value());
    EXPECT_EQ(LocalizationManager::GetString("Day"), "Day");
    EXPECT_EQ(notifications->Scheduled().size(), 4u) << "the reminders";
    EXPECT_TRUE(game.init.loadedAchievementData);
    EXPECT_TRUE(game.init.loadedShopData);
    EXPECT_TRUE(game.init.loadedSongData);
    EXPECT_EQ(game.songs.loadDataCalls, 1);
    EXPECT_EQ(social.InitialiseCalls(), 1);
    EXPECT_TRUE(profile.isStartCountDown);
    EXPECT_FALSE(GSetting::ListShopItem.empty());
    EXPECT_FALSE(GSetting::ListAchievement.empty());
    EXPECT_TRUE(files->Exists(DataFile("shopconfig.csv")));
    EXPECT_FALSE(log.Contains("", LogLevel::Error));

    // Setting the language stores it, and the new object below knows it only from the store. The
    // profile must therefore be read before the table, or the text would still be English.
    profile.SetLanguage(Language::German);
    PlayerData again;
    again.LoadAllValue();
    EXPECT_EQ(LocalizationManager::GetString("Day"), "Tag") << "the table is read in the profile's language";
}

// The same call is made with the switch off and then on, so the wipe can only come from the
// switch.
TEST_F(PlayerDataTest, TheTestSwitchWipesTheStoreOnTheFirstFrame) {
    prefs->SetInt("PlayerGold", 5);
    profile.Start();
    EXPECT_TRUE(prefs->HasKey("PlayerGold"));
    GSetting::IsTest = true;
    profile.Start();
    EXPECT_FALSE(prefs->HasKey("PlayerGold"));
}

} // namespace hr::test
