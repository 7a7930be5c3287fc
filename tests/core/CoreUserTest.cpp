// Social login and leaderboard records: the SDK set-up, the ranking of a board, the database
// updates of scores and backups, the backup document, and the saves on pause and quit.

#include "core/CoreUser.h"

#include "core/UserEntry.h"
#include "platform/services/LocalSocialLogin.h"
#include "platform/services/Preferences.h"
#include "tests/core/AppServicesFixture.h"

#include <fmt/format.h>

namespace hr::test {
namespace {

// The fixture's store, counting its saves.
class CountingPreferences final : public Preferences {
public:
    // Keeps a reference, so the wrapped store must outlive this object.
    explicit CountingPreferences(Preferences &inner) : inner_(inner) {}
    int GetInt(std::string_view key, int fallback) const override { return inner_.GetInt(key, fallback); }
    float GetFloat(std::string_view key, float fallback) const override { return inner_.GetFloat(key, fallback); }
    std::string GetString(std::string_view key, std::string_view fallback) const override {
        return inner_.GetString(key, fallback);
    }
    void SetInt(std::string_view key, int value) override { inner_.SetInt(key, value); }
    void SetFloat(std::string_view key, float value) override { inner_.SetFloat(key, value); }
    void SetString(std::string_view key, std::string_view value) override { inner_.SetString(key, value); }
    bool HasKey(std::string_view key) const override { return inner_.HasKey(key); }
    void DeleteKey(std::string_view key) override { inner_.DeleteKey(key); }
    void DeleteAll() override { inner_.DeleteAll(); }
    // Counts and does not pass the call on, so the wrapped store is not saved by the code under
    // test.
    void Save() override { ++saves; }
    int saves = 0;

private:
    Preferences &inner_;
};

class CoreUserTest : public AppServicesFixture {
protected:
    // Sets the name and the scores only; a test that needs database paths fills in auId and
    // profileKey itself.
    static UserEntry Entry(const char *name, std::map<std::string, int> scores) {
        UserEntry e;
        e.name = name;
        e.scores = std::move(scores);
        return e;
    }
};

} // namespace

TEST_F(CoreUserTest, TheSdkIsSetUpWithItsSettingsAndTheTokenIsNeverLogged) {
    // Drops what the fixture's start-up logged, since the test counts the lines below.
    log.Clear();
    CoreUser::InitializeFacebook();
    LocalSocialLogin &social = services->socialLogin();
    EXPECT_EQ(social.InitialiseCalls(), 1);
    EXPECT_EQ(social.Locale(), "en_US");
    EXPECT_FALSE(social.ApplicationId().empty());
    EXPECT_TRUE(social.HasClientToken()) << "the build setting's token is handed to the SDK";
    // The call only starts the set-up; the SDK reports itself ready after the next frame.
    EXPECT_FALSE(social.IsInitialised());
    runner.Step();
    EXPECT_TRUE(social.IsInitialised());
    // The exact count is what proves that no setting is logged; it also guards the two index reads
    // below.
    ASSERT_EQ(log.Lines().size(), 2u) << "only the two steps are logged, never a setting";
    EXPECT_EQ(log.Lines()[0].text, "InitializeFacebook");
    EXPECT_EQ(log.Lines()[1].text, "OnInitFacebookComplete");
}

TEST_F(CoreUserTest, ABoardRanksItsParticipantsByScore) {
    EXPECT_TRUE(coreUser->GetFriendList("city_lights").empty()) << "no user and no friends";

    // On city_lights ann has 70, cat 60, me 50 and dan 50. Bob has a score on another board only,
    // so four of the five entries are ranked.
    coreUser->user = Entry("me", {{"city_lights", 50}});
    coreUser->friendList = {Entry("ann", {{"city_lights", 70}}), Entry("bob", {{"morning_run", 99}}),
                            Entry("cat", {{"city_lights", 60}}), Entry("dan", {{"city_lights", 50}})};
    std::vector<UserEntry> board = coreUser->GetFriendList("city_lights");
    std::vector<std::string> order;
    std::vector<int64_t> ranks;
    for (const UserEntry &e : board) {
        order.push_back(e.name);
        // at() throws if an entry came back without its rank, which fails the test.
        ranks.push_back(e.ranks.at("city_lights"));
    }
    EXPECT_EQ(order, (std::vector<std::string>{"ann", "cat", "me", "dan"})) << "a tie keeps the player first";
    // The tied scores of 50 get ranks 3 and 4, not a shared one.
    EXPECT_EQ(ranks, (std::vector<int64_t>{1, 2, 3, 4}));
    // Read from the user itself and not from the returned list, which could be a mere copy.
    EXPECT_EQ(coreUser->user->ranks.at("city_lights"), 3) << "the ranks are kept on the participants";
    EXPECT_FALSE(coreUser->friendList[1].ranks.contains("city_lights")) << "bob has no score there";
}

TEST_F(CoreUserTest, ScoresBecomeLeaderboardAndProfileUpdates) {
    UserEntry me;
    me.auId = "u42";
    me.profileKey = "/Users/u42";
    // The arguments are the board, its score and the total. One call changes the entry's own
    // scores and returns four updates: song and total, each under the leaderboards (path ending in
    // auId) and under the profile (path starting with profileKey).
    DatabaseUpdates updates = me.SaveScores("song1", 120, 900);
    EXPECT_EQ(me.scores.at("song1"), 120);
    EXPECT_EQ(me.scores.at("Total"), 900);
    EXPECT_EQ(updates, (DatabaseUpdates{{"/LeaderBoards/song1/u42", 120},
                                        {"/LeaderBoards/Total/u42", 900},
                                        {"/Users/u42/score/song1", 120},
                                        {"/Users/u42/score/Total", 900}}));

    // The first two ids contain a slash, which would add a level to the database path, and the
    // third would leave a level empty. All three give no updates.
    for (const char *board : {"../Users", "a/b", ""}) {
        SCOPED_TRACE(board);
        EXPECT_TRUE(me.SaveScores(board, 1, 1).empty()) << "a board id never reaches another path";
    }
    // Still song1 and Total: a refused id adds no entry to the scores either.
    EXPECT_EQ(me.scores.size(), 2u);
}

TEST_F(CoreUserTest, ABackupAddsTheCreationDateOnceAndSavesTheTimeOnA24HourClock) {
    UserEntry me;
    me.profileKey = "/Users/u42";
    me.createdDate = "2026-01-02 08:00:00";
    // 15:04:05 in the afternoon, local time.
    std::tm at{};
    // std::tm counts years from 1900 and months from 0, so 2 is March.
    at.tm_year = 2026 - 1900;
    at.tm_mon = 2;
    at.tm_mday = 10;
    // An afternoon hour, because a 12-hour format would write 03 here and the difference would
    // show.
    at.tm_hour = 15;
    at.tm_min = 4;
    at.tm_sec = 5;
    // Takes the offset off so that the device's local time, not UTC, reads 15:04:05.
    runner.clock().SetUtc(Clock::FromCalendar(at) - runner.clock().LocalOffsetSeconds(0));

    DatabaseUpdates first = me.Backup();
    EXPECT_EQ(first.size(), 4u);
    EXPECT_EQ(first.at("/Users/u42/lastDate"), "2026-03-10 15:04:05");
    EXPECT_EQ(first.at("/Users/u42/version"), "0.1.0");
    EXPECT_EQ(first.at("/Users/u42/createdDate"), "2026-01-02 08:00:00");
    // The document sent is the one kept in gameData, which Backup has just filled.
    EXPECT_EQ(first.at("/Users/u42/gameData"), me.gameData);
    DatabaseUpdates second = me.Backup();
    // The date, the version and the game data go out again; the creation date went with the first
    // backup.
    EXPECT_EQ(second.size(), 3u);
    EXPECT_FALSE(second.contains("/Users/u42/createdDate"));
}

TEST_F(CoreUserTest, TheBackupDocumentHoldsTheProfileInItsOrder) {
    Preferences &prefs = services->preferences();
    // Start-up leaves keys of its own in the store. They are removed so that a field not set below
    // shows its default.
    prefs.DeleteAll();
    prefs.SetInt("PlayerDataVersion", 3);
    prefs.SetInt("PlayerGold", 250);
    prefs.SetString("PlayerLastTimeAddLive", "1780000000");
    prefs.SetString("UnlockedLevel", "hueroll_first.mp3|city_lights.mp3");
    prefs.SetInt("Language", 2);
    prefs.SetString("DataVersion", "7"); // not an integer: reads 0
    prefs.SetInt("RateLater", 1);
    prefs.SetString("Chanllenged", "city_lights.mp3,1,0,False,2,1");
    prefs.SetInt("ChallegeRound", 1);
    AchievementData::SetInt(AchievementType::SHARE_SONG, 2);

    // Taken after the counter above is set, so that the expected text includes it.
    std::string counters = achievements->ToJson();
    // The comparison is of whole strings, so the order of the fields counts as much as their
    // values. Keys that were not set still appear, integers as 0 (PlayerDiamond) and strings as
    // empty (UnlockedBall). The counters are parsed and dumped again, so they are embedded as a
    // JSON array or object and not as a quoted string, in the same layout as the rest.
    const std::string expected =
        R"({"PlayerDataVersion":3,"PlayerGold":250,"PlayerDiamond":0,"PlayerLive":0,)"
        R"("PlayerLastTimeAddLive":"1780000000","DailyGiftReceived":0,"DailyGiftUnlocked":0,"CheckDailyGiftTime":"",)"
        R"("UnlockedLevel":"hueroll_first.mp3|city_lights.mp3","UnlockedBall":"","UnlockedRoad":"",)"
        R"("UnlockedAchievement":"","ReceivedAchievement":"","SoundOn":0,"MusicOn":0,"ADSOn":0,"Language":2,)"
        R"("SongScore":"","DataVersion":0,"LanguageVersion":0,"Infinite24hLive":"","TimeResetFreeDiamon":"",)"
        R"("TimeResetFreeGold":"","CurrBall":0,"CurrRoad":0,"VIP":0,"RateLater":1,"LastLoginDay":"",)"
        R"("Chanllenged":"city_lights.mp3,1,0,False,2,1","ChallegeRound":1,"CurrChallenge":"",)"
        R"("UnlockedEventSong":"","AchievementValue":)" +
        DumpJson(*ParseOrderedJson(counters, "counters")) + "}";
    EXPECT_EQ(UserEntry::GetGameData(), expected);
    // Guards against both sides agreeing on counters that lack the value set above. The value is
    // written as a string, "2", not as a number.
    EXPECT_NE(counters.find(R"({"type":"SHARE_SONG","value":"2"})"), std::string::npos);
}

TEST_F(CoreUserTest, PausingAndQuittingSaveThePreferencesWithNoUser) {
    // Lives on this test's stack while the global set points at it, so the old set has to be back
    // before the test ends. The checks between are EXPECT and not ASSERT, which would return early
    // and skip that.
    CountingPreferences counting(services->preferences());
    // A copy of the running services in which only the preferences differ.
    Services set = services->View();
    set.preferences = &counting;
    Services previous = Services::Install(set);
    runner.engine().SetApplicationPaused(true);
    EXPECT_EQ(counting.saves, 1);
    runner.engine().SetApplicationPaused(false);
    EXPECT_EQ(counting.saves, 1) << "a resume saves nothing";
    // Called directly on the object, while the pauses go through the engine.
    coreUser->OnApplicationQuit();
    EXPECT_EQ(counting.saves, 2);

    // From here on a user with a profile key is logged in, so a pause also builds a backup. The
    // preferences are still saved once per pause, which makes 3.
    coreUser->user = UserEntry{};
    coreUser->user->profileKey = "/Users/u1";
    runner.engine().SetApplicationPaused(true);
    EXPECT_EQ(counting.saves, 3);
    EXPECT_FALSE(coreUser->user->gameData.empty()) << "a user's backup is built";
    Services::Install(previous);
}

} // namespace hr::test
