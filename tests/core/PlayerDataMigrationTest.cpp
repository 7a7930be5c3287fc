// Older stored profiles brought to data version 3.

#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {
namespace {

// Fills the catalogue with levels 0, 1, 2 and 4. Level 3 is left out, so level 4 sits at index 3
// and a lookup by position instead of by level number would give the wrong song.
class PlayerDataMigrationTest : public CoreFixture {
protected:
    PlayerDataMigrationTest() : game(Game()), profile(game.profile) {
        for (int level : {0, 1, 2, 4}) {
            Song song;
            song.Level = level;
            song.Path = "level" + std::to_string(level) + ".mp3";
            GSetting::ListSong.push_back(song);
        }
        // The marker by which NormalLoad recognises a stored profile.
        prefs->SetString("OKIE", "0");
        prefs->SetInt("PlayerGold", 10);
    }
    // Loads the stored profile as the launch does, then migrates it.
    void LoadAndMigrate() {
        // A failed assertion ends only this helper, not the test that called it; the migration is
        // then skipped and the later checks fail as well.
        ASSERT_TRUE(profile.NormalLoad());
        profile.MigrateToCurrentVersion();
    }
    GameServices &game;
    PlayerData &profile;
};

} // namespace

// No PlayerDataVersion is stored, which counts as version 0. The repeated level 2 is kept once,
// and levels 9 and 7, unknown to the catalogue, are dropped with a warning.
TEST_F(PlayerDataMigrationTest, Version0RunsEveryStepInOrder) {
    // A version-0 profile: unlocked levels as numbers, the score list under "Language", the
    // last song as a level number, challenges with raised steps.
    prefs->SetString("UnlockedLevel", "0|2|2|9");
    prefs->SetString("Language", "0,0.5,2,300|4,1,3,900|7,1,1,1");
    prefs->SetInt("LastSongId", 4);
    prefs->SetString("Chanllenged", "level0.mp3,3,1,True,3,3|level2.mp3,2,1,False,1,0");
    LoadAndMigrate();
    EXPECT_EQ(profile.UnlockedLevel, (std::vector<std::string>{"level0.mp3", "level2.mp3"}));
    EXPECT_EQ(prefs->GetString("UnlockedLevel", ""), "level0.mp3|level2.mp3");
    EXPECT_EQ(prefs->GetString("SongScore", ""), "level0.mp3,0.5,2,300|level4.mp3,1,3,900");
    // Once the scores have moved to "SongScore", the key holds an integer and can serve for the
    // language.
    EXPECT_EQ(prefs->GetInt("Language", -1), 0);
    EXPECT_EQ(profile.LastSongId, "level4.mp3");
    // The steps 3 and 2 become 0, while the round, the done flag and the last two numbers stay.
    EXPECT_EQ(prefs->GetString("Chanllenged", ""), "level0.mp3,0,1,True,3,3|level2.mp3,0,1,False,1,0");
    EXPECT_EQ(prefs->GetInt("PlayerDataVersion", 0), 3);
    EXPECT_TRUE(log.Contains("unlocked song: level 9 is not in the song catalogue", LogLevel::Warning));
    EXPECT_TRUE(log.Contains("score: level 7", LogLevel::Warning));
}

TEST_F(PlayerDataMigrationTest, AStoredLanguageIsThePlayersAndTheirScoresStay) {
    // "Language" holds an integer: the player's language, not an old score list. The scores of
    // "SongScore" are the player's and must survive.
    prefs->SetInt("PlayerDataVersion", 0);
    // The type of the stored value decides: a text is an old score list to be moved, an integer
    // must be left alone.
    prefs->SetInt("Language", static_cast<int>(Language::Korean));
    // Paths and level numbers may be mixed in one list; only the 2 is turned into a path.
    prefs->SetString("SongScore", "level1.mp3,0.8,3,1200|2,0.5,1,100");
    LoadAndMigrate();
    EXPECT_EQ(prefs->GetString("SongScore", ""), "level1.mp3,0.8,3,1200|level2.mp3,0.5,1,100");
    EXPECT_EQ(profile.Language, Language::Korean);
    EXPECT_EQ(prefs->GetInt("Language", -1), static_cast<int>(Language::Korean));
}

// A profile of version 1 runs steps 2 and 3, one of version 2 only step 3, and one of version 3
// none.
TEST_F(PlayerDataMigrationTest, EachStoredVersionRunsOnlyTheStepsAfterIt) {
    struct Case {
        int version;
        bool levelsMapped;   // step 1
        bool lastSongMapped; // step 2
        bool stepsCleared;   // step 3
    } cases[] = {
        {1, false, true, true},
        {2, false, false, true},
        {3, false, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        prefs->SetInt("PlayerDataVersion", c.version);
        // The values are written anew for each case, because the pass before may have migrated
        // them.
        prefs->SetString("UnlockedLevel", "1");
        prefs->SetString("LastSongId", "2");
        prefs->SetString("Chanllenged", "level1.mp3,4,0,False,0,0");
        LoadAndMigrate();
        // Comparing the match with the flag checks both ways: a step that should run did, and one
        // that should not left its value alone.
        EXPECT_EQ(prefs->GetString("UnlockedLevel", "") == "level1.mp3", c.levelsMapped);
        EXPECT_EQ(prefs->GetString("LastSongId", "") == "level2.mp3", c.lastSongMapped);
        EXPECT_EQ(prefs->GetString("Chanllenged", "") == "level1.mp3,0,0,False,0,0", c.stepsCleared);
        EXPECT_EQ(prefs->GetInt("PlayerDataVersion", 0), 3);
    }
}

// An entry that is no number is taken for a path, even custom.mp3, which the catalogue does not
// know. The 1 becomes level1.mp3, which is already in the list, so two songs remain.
TEST_F(PlayerDataMigrationTest, PathsAlreadyMigratedAreKeptAsTheyAre) {
    prefs->SetInt("PlayerDataVersion", 0);
    prefs->SetString("UnlockedLevel", "level1.mp3|1|custom.mp3");
    prefs->SetString("LastSongId", "custom.mp3");
    LoadAndMigrate();
    EXPECT_EQ(profile.UnlockedLevel, (std::vector<std::string>{"level1.mp3", "custom.mp3"}));
    EXPECT_EQ(profile.LastSongId, "custom.mp3");
}

TEST_F(PlayerDataMigrationTest, AMissingLastSongIsTheFirstLevel) {
    // Version 1 makes step 2 run, the one that turns the last song into a path, here with no last
    // song stored.
    prefs->SetInt("PlayerDataVersion", 1);
    LoadAndMigrate();
    EXPECT_EQ(profile.LastSongId, "level0.mp3");
}

} // namespace hr::test
