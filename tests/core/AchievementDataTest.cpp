/*
 * Checks how achievement counters, the rows they unlock and the notices on screen work together. A
 * test sets a counter through the static SetInt, which unlocks rows at once, then ends the frame
 * through LateUpdate, which hands a waiting notice to the UI. isShowing stays set while a notice
 * is up and holds back the next, so tests clear it by hand where the screen would have closed. The
 * later tests cover loading and saving counters, the JSON form, and the song events sent when a
 * song counter is set.
 */
#include "core/AchievementData.h"

#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "platform/services/Json.h"
#include "shell/UISupport.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {
namespace {

class AchievementDataTest : public CoreFixture {
protected:
    // Two rows share PLAY_COUNT, at 5 and 10, so that a single change can pass both; the other
    // types have one row each, so that their unlocks come alone.
    AchievementDataTest() : game(Game()) {
        GSetting::ListAchievement = {
            Achievement{1, "Five plays", AchievementType::PLAY_COUNT, 5, Currency::GOLD, 50},
            Achievement{2, "Ten plays", AchievementType::PLAY_COUNT, 10, Currency::GOLD, 100},
            Achievement{3, "First share", AchievementType::SHARE_SONG, 1, Currency::DIAMOND, 5},
            Achievement{4, "Three days", AchievementType::LOGIN_DAY, 3, Currency::GOLD, 200},
        };
    }
    const std::vector<int> &Unlocked() const { return game.profile.UnlockedAchievement; }
    const std::vector<std::optional<Achievement>> &Notices() const { return game.ui.achievementNotices; }
    void EndOfFrame() { game.achievements.LateUpdate(1.0f / 60); }

    GameServices &game;
};

} // namespace

TEST_F(AchievementDataTest, CountersAreKeptInTheirStoredOrder) {
    const auto &all = game.achievements.allAchievement;
    // Stops the test on a wrong size, as the next lines index entries 19 and 20 directly.
    ASSERT_EQ(all.size(), 27u);
    EXPECT_EQ(all[19].first, AchievementType::SONG_START);
    EXPECT_EQ(all[20].first, AchievementType::SONG_END);
    hr::Json json = hr::Json::parse(game.achievements.ToJson());
    ASSERT_EQ(json.size(), 27u);
    // Values are written as text: "0", not the number 0.
    EXPECT_EQ(json[19], (hr::Json{{"type", "SONG_START"}, {"value", "0"}}));
    for (const auto &e : json)
        EXPECT_EQ(e["value"], "0");
}

TEST_F(AchievementDataTest, OneChangeThatPassesTwoThresholdsUnlocksBothAndShowsOneNotice) {
    // From 0 to 10 in one step passes 5 and 10, so rows 1 and 2 unlock in the same call.
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 10);
    EXPECT_EQ(Unlocked(), (std::vector<int>{1, 2})) << "in catalogue order, at once";
    EXPECT_EQ(prefs->GetString("UnlockedAchievement", ""), "1|2");
    EXPECT_EQ(prefs->GetInt("achi-PLAY_COUNT", 0), 10);
    EXPECT_TRUE(Notices().empty()) << "notices wait for the end of the frame";
    EndOfFrame();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_FALSE(Notices()[0].has_value()) << "several achievements: a notice without a name";
    EXPECT_TRUE(game.achievements.needShowAchievement.empty());
    EXPECT_TRUE(game.achievements.isShowing);
}

TEST_F(AchievementDataTest, ThresholdsTable) {
    struct Case {
        const char *what;
        int before; // counter value set first (its notices shown and closed)
        int value;
        std::vector<int> unlocked;
    } cases[] = {
        {"below every threshold", 0, 4, {}}, {"exactly the first", 0, 5, {1}},
        {"between the two", 0, 7, {1}},      {"the second after the first", 5, 10, {1, 2}},
        {"far above both", 0, 1000, {1, 2}}, {"lowered again", 10, 0, {1, 2}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The game object is shared by all the cases, so ids left from the case before must go
        // first, or they would show up in this case's list.
        game.profile.UnlockedAchievement.clear();
        AchievementData::SetInt(AchievementType::PLAY_COUNT, c.before);
        EndOfFrame();
        game.achievements.isShowing = false; // the notice has hidden itself
        // With before = 5, row 1 is unlocked already and 10 adds row 2. With before = 10 both are,
        // and going down to 0 takes neither back.
        AchievementData::SetInt(AchievementType::PLAY_COUNT, c.value);
        EXPECT_EQ(Unlocked(), c.unlocked);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_COUNT), c.value);
        EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), 0) << "other counters untouched";
    }
}

TEST_F(AchievementDataTest, AnUnlockedRowNeverUnlocksAgain) {
    AchievementData::SetInt(AchievementType::SHARE_SONG, 1);
    EndOfFrame();
    game.achievements.isShowing = false;
    for (int shares = 2; shares < 6; ++shares)
        AchievementData::SetInt(AchievementType::SHARE_SONG, shares);
    EndOfFrame();
    EXPECT_EQ(Unlocked(), (std::vector<int>{3}));
    ASSERT_EQ(Notices().size(), 1u);
    ASSERT_TRUE(Notices()[0].has_value());
    EXPECT_EQ(Notices()[0]->Id, 3) << "one achievement: its own notice";
}

TEST_F(AchievementDataTest, NoticesHeldBackDuringARunComeTogetherAfterIt) {
    AchievementData::SetCanShow(false);
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 5);
    AchievementData::SetInt(AchievementType::SHARE_SONG, 1);
    AchievementData::SetInt(AchievementType::LOGIN_DAY, 3);
    // 120 frames are two seconds, so the notices are shown to be held for as long as showing is
    // off, not just for a frame.
    for (int frame = 0; frame < 120; ++frame)
        EndOfFrame();
    EXPECT_TRUE(Notices().empty());
    EXPECT_EQ(Unlocked(), (std::vector<int>{1, 3, 4})) << "unlocks do not wait for the notice";
    AchievementData::SetCanShow(true);
    EndOfFrame();
    ASSERT_EQ(Notices().size(), 1u);
    EXPECT_FALSE(Notices()[0].has_value());
}

TEST_F(AchievementDataTest, ANoticeOnScreenHoldsBackTheNext) {
    AchievementData::SetInt(AchievementType::PLAY_COUNT, 5);
    EndOfFrame();
    // Row 3 unlocks while the notice of row 1 is still up, so it stays queued through the next
    // frame end.
    AchievementData::SetInt(AchievementType::SHARE_SONG, 1);
    EndOfFrame();
    EXPECT_EQ(Notices().size(), 1u);
    game.achievements.isShowing = false;
    EndOfFrame();
    ASSERT_EQ(Notices().size(), 2u);
    // Row 3 waited alone, so its notice carries its own row instead of being the nameless one for
    // several.
    EXPECT_EQ(Notices()[1]->Id, 3);
}

TEST_F(AchievementDataTest, CountersLoadFromTheirPreferencesAndIgnoreWrongTypes) {
    prefs->SetInt("achi-LOGIN_DAY", 7);
    prefs->SetString("achi-PLAY_COUNT", "12"); // a text: not a counter value
    // A float is refused too, even one with a whole value: REVIVE stays 0, not 2.
    prefs->SetFloat("achi-REVIVE", 2.0f);
    game.achievements.Load();
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 7);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_COUNT), 0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 0);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SHARE_SONG), 0);
    EXPECT_TRUE(log.Contains("achi-PLAY_COUNT is not an integer", LogLevel::Warning));
    game.achievements.InitSave();
    // The default of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(prefs->GetInt("achi-NOTE_EVENT_EARN", -1), 0);
    EXPECT_EQ(prefs->GetInt("achi-PLAY_COUNT", -1), 0) << "the wrong-typed value is replaced";
}

TEST_F(AchievementDataTest, SongEventsNeedASelectedSongInTheCatalogue) {
    GSetting::ListSong = {Song{}, Song{}};
    GSetting::ListSong[1].Name = "City Lights";
    GSetting::ListSong[1].Path = "city_lights.mp3";
    // SelectedId is an index into ListSong, so 1 picks the second song.
    GSetting::SelectedId = 1;
    AchievementData::SetInt(AchievementType::SONG_START, 1);
    AchievementData::SetInt(AchievementType::SONG_END, 1);
    ASSERT_EQ(analytics.Events().size(), 2u);
    EXPECT_EQ(analytics.Events()[0].name, "song_start");
    EXPECT_EQ(analytics.Events()[1].name, "song_end");
    ASSERT_NE(analytics.Events()[1].Find("name"), nullptr);
    // The event's name parameter carries the song's Path, not its Name.
    EXPECT_EQ(std::get<std::string>(*analytics.Events()[1].Find("name")), "city_lights.mp3");
    GSetting::SelectedId = 5;
    AchievementData::SetInt(AchievementType::SONG_START, 2);
    EXPECT_EQ(analytics.Events().size(), 2u);
    EXPECT_TRUE(log.Contains("selected song 5 is not in the catalogue", LogLevel::Warning));
    // An empty catalogue: the counter is still set, and no event is sent.
    GSetting::ListSong.clear();
    GSetting::SelectedId = 0;
    AchievementData::SetInt(AchievementType::SONG_START, 3);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::SONG_START), 3);
    EXPECT_EQ(analytics.Events().size(), 2u);
    EXPECT_TRUE(log.Contains("selected song 0 is not in the catalogue (0 songs)", LogLevel::Warning));
}

TEST_F(AchievementDataTest, JsonReadsBackAndSkipsWhatItCannotRead) {
    AchievementData::SetInt(AchievementType::REVIVE, 4);
    std::string json = game.achievements.ToJson();
    AchievementData::SetInt(AchievementType::REVIVE, 0);
    game.achievements.FromJson(json);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 4);
    // Each entry is judged by itself: a value that is no number, an unknown type and a missing
    // type are passed over, and the good LOGIN_DAY entry after them is still read.
    game.achievements.FromJson(R"([{"type":"REVIVE","value":"x"},{"type":"NOPE","value":"1"},{"value":"2"},
                                   {"type":"LOGIN_DAY","value":"9"}])");
    EXPECT_EQ(AchievementData::GetInt(AchievementType::REVIVE), 4);
    EXPECT_EQ(AchievementData::GetInt(AchievementType::LOGIN_DAY), 9);
    game.achievements.FromJson("not json");
    EXPECT_TRUE(log.Contains("not a JSON array", LogLevel::Error));
}

} // namespace hr::test
