// A catalogue row: the columns that must read, the fallbacks (alone and by group), and the line
// written back.

#include "songs/catalogue/Song.h"

#include "core/ListText.h"
#include "platform/engine/Log.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The fields are string_views, so the text behind `line` must outlive the call. The tests pass
// literals or a named `row`, not a temporary string.
hr::Result<Song> Read(std::string_view line) {
    const std::vector<std::string_view> fields = ListText::Fields(line);
    return Song::FromRow(fields);
}

// 23 columns, counted from 0: Price is 3, the box columns are 5 to 8, Volume 10, the star bonuses
// 13 to 15, the challenge columns 16 to 19 and SongUnlock 22.
constexpr const char *kFull = "7,a.mp3,A Song,200,GOLD,10,20,30,2,normal,87.5,3,4,5,6,7,100,900,50,1,NEW,"
                              "2026-01-01 00:00:00,b.mp3";

TEST(Song, AFullRowReadsEveryColumn) {
    hr::Result<Song> s = Read(kFull);
    ASSERT_TRUE(s) << s.ErrorMessage();
    EXPECT_EQ(s->Level, 7);
    EXPECT_EQ(s->Path, "a.mp3");
    EXPECT_EQ(s->Name, "A Song");
    EXPECT_EQ(s->Price, 200);
    EXPECT_EQ(s->PriceType, Currency::GOLD);
    // None of the 23 columns sets Velocity, so 1 is what a freshly read song starts with.
    // ContentPath at the end of this test is empty for the same reason.
    EXPECT_EQ(s->Velocity, 1.0f);
    EXPECT_EQ(s->BoxPercent1, 10);
    EXPECT_EQ(s->BoxPercent2, 20);
    EXPECT_EQ(s->BoxPercent3, 30);
    EXPECT_EQ(s->MaxBox, 2);
    EXPECT_EQ(s->Difficulty, "NORMAL") << "upper-cased";
    EXPECT_FLOAT_EQ(s->Volume, 87.5f);
    EXPECT_EQ(s->Theme, 3);
    EXPECT_EQ(s->Version, 4);
    EXPECT_EQ(s->StarBonus1, 5);
    EXPECT_EQ(s->StarBonus2, 6);
    EXPECT_EQ(s->StarBonus3, 7);
    EXPECT_EQ(s->MinChallenge, 100);
    EXPECT_EQ(s->MaxChallenge, 900);
    EXPECT_EQ(s->ChallengeStep, 50);
    EXPECT_TRUE(s->TryPlay);
    EXPECT_EQ(s->Label, "NEW");
    EXPECT_EQ(s->LabelEnd, "2026-01-01 00:00:00");
    EXPECT_EQ(s->SongUnlock, "b.mp3");
    EXPECT_EQ(s->ContentPath, "");
}

// The first 13 columns must be present. Later ones may be missing, but columns that belong
// together fall back together: the box, star and challenge groups are each taken whole or set to
// 0, so no song ends up with half a group.
TEST(Song, FallbacksApplyAloneOrByGroup) {
    struct Case {
        const char *what;
        const char *line;
        // Ten ints filled by position: two values swapped in a case still compile, so keep this
        // order when adding one.
        int level, box1, box2, box3, maxBox, theme, star1, star3, minChallenge, step;
        bool tryPlay;
        const char *label, *songUnlock;
    } cases[] = {
        {"13 columns: the optional groups and texts are empty", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0", 1, 10, 20,
         30, 2, 3, 0, 0, 0, 0, false, "", ""},
        {"column 7 not a number: the whole box group is 0", "1,a.mp3,A,0,NONE,10,20,x,2,EASY,100,3,0,5,6,7", 1, 0, 0, 0,
         0, 3, 5, 7, 0, 0, false, "", ""},
        {"a star column not a number: the star group is 0", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,six,7", 1, 10,
         20, 30, 2, 3, 0, 0, 0, 0, false, "", ""},
        {"theme not a number: theme 1", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,sky,0", 1, 10, 20, 30, 2, 1, 0, 0, 0, 0,
         false, "", ""},
        {"a star column missing: the star group is 0", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,6", 1, 10, 20, 30, 2,
         3, 0, 0, 0, 0, false, "", ""},
        {"TryPlay 2 is not the number 1", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,6,7,100,900,50,2,L,,b.mp3", 1, 10,
         20, 30, 2, 3, 5, 7, 100, 50, false, "L", "b.mp3"},
        {"TryPlay not a number: the challenge group is 0",
         "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,6,7,100,900,50,yes,L", 1, 10, 20, 30, 2, 3, 5, 7, 0, 0, false, "L",
         ""},
        {"challenge step missing: the challenge group is 0", "1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,6,7,100,900",
         1, 10, 20, 30, 2, 3, 5, 7, 0, 0, false, "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        hr::Result<Song> s = Read(c.line);
        ASSERT_TRUE(s) << s.ErrorMessage();
        EXPECT_EQ(s->Level, c.level);
        // With `10,20,x,2` the 10, the 20 and the MaxBox of 2 are readable, yet all four come out
        // as 0.
        EXPECT_EQ(s->BoxPercent1, c.box1);
        EXPECT_EQ(s->BoxPercent2, c.box2);
        EXPECT_EQ(s->BoxPercent3, c.box3);
        EXPECT_EQ(s->MaxBox, c.maxBox);
        // Theme stands alone and falls back to 1, not 0; `sky` leaves the box values of its row at
        // 10, 20 and 30.
        EXPECT_EQ(s->Theme, c.theme);
        EXPECT_EQ(s->StarBonus1, c.star1);
        EXPECT_EQ(s->StarBonus3, c.star3);
        EXPECT_EQ(s->MinChallenge, c.minChallenge);
        EXPECT_EQ(s->ChallengeStep, c.step);
        // A 2 is still a number, so the group holds (100 and 50 are kept) and just the flag is
        // false. `yes` is not a number and takes MinChallenge and the step down to 0 with it.
        EXPECT_EQ(s->TryPlay, c.tryPlay);
        EXPECT_EQ(s->Label, c.label);
        EXPECT_EQ(s->SongUnlock, c.songUnlock);
    }
}

// Apart from the two short rows, each line spoils one column and leaves the others valid, so the
// reason can come from that column alone. Optional columns can refuse a row too: a star bonus of
// `six` zeroes its group, but -60 is an error.
TEST(Song, UnreadableRowsSayWhichColumnFailed) {
    struct Case {
        const char *line;
        // An empty line splits into one empty field, hence `1 fields` and not 0.
        const char *reason;
    } cases[] = {
        {"1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3", "row has 12 fields, 13 needed"},
        {"", "row has 1 fields, 13 needed"},
        {"1,a.mp3,A,free,NONE,10,20,30,2,EASY,100,3,0", "Price 'free' is not a whole number"},
        // Out of range: each would break every run of the catalogue (a first song that can never be
        // played again, a bonus that takes gold away or zeroes the group without a word).
        {"x,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0", "Level 'x' is not a whole number"},
        {"1.5,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0", "Level '1.5' is not a whole number"},
        {"99999999999,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0", "Level '99999999999' is not a whole number"},
        {"1,a.mp3,A,-200,GOLD,10,20,30,2,EASY,100,3,0", "Price '-200' is not a whole number of 0 or more"},
        {"1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,-60,7", "StarBonus '-60' is not a whole number of 0 or more"},
        {"1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0,5,6,99999999999999999999",
         "StarBonus '99999999999999999999' is not a whole number of 0 or more"},
        {"1,a.mp3,A,0,gold,10,20,30,2,EASY,100,3,0", "PriceType 'gold' is not a Currency"},
        {"1,a.mp3,A,0,NONE,10,20,30,2,EASY,loud,3,0", "Volume 'loud' is not a number"},
        {"1,a.mp3,A,0,NONE,10,20,30,2,EASY,100,3,v2", "Version 'v2' is not an integer"},
        {"1,../../x.mp3,A,0,NONE,10,20,30,2,EASY,100,3,0", "Path '../../x.mp3' is not a plain file name"},
        {"1,,A,0,NONE,10,20,30,2,EASY,100,3,0", "Path '' is not a plain file name"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        hr::Result<Song> s = Read(c.line);
        ASSERT_FALSE(s);
        EXPECT_NE(s.ErrorMessage().find(c.reason), std::string::npos) << s.ErrorMessage();
    }
}

TEST(Song, ARowReadsBackAsItWasWritten) {
    Song s = Read(kFull).Value();
    // Both values differ from what a read song starts with; otherwise the `not written` checks
    // below would pass even if the row carried them.
    s.ContentPath = "http://example.invalid/a.mp3";
    s.Velocity = 2;
    const std::string row = s.ToRow();
    EXPECT_EQ(row,
              "7,a.mp3,A Song,200,GOLD,10,20,30,2,NORMAL,87.5,3,4,5,6,7,100,900,50,1,NEW,2026-01-01 00:00:00,b.mp3");
    Song back = Read(row).Value();
    // The first write changed `normal` to `NORMAL`; from here on, reading and writing must leave
    // the row unchanged.
    EXPECT_EQ(back.ToRow(), row);
    EXPECT_EQ(back.ContentPath, "") << "not written";
    EXPECT_EQ(back.Velocity, 1.0f) << "not written";

    // Volumes are written without padding or float noise: 100 has no decimal point, and 0.1f does
    // not become 0.100000001.
    struct Case {
        float volume;
        const char *text;
    } volumes[] = {{100.0f, "100"}, {87.5f, "87.5"}, {0.1f, "0.1"}, {33.333333f, "33.33333"}};
    for (const Case &c : volumes) {
        SCOPED_TRACE(c.text);
        Song v;
        v.Path = "v.mp3";
        v.Volume = c.volume;
        EXPECT_EQ(ListText::Fields(v.ToRow())[10], c.text);
    }
}

TEST(Song, ACommaOrLineBreakInATextIsWrittenAsABlank) {
    // Has to exist before `ToRow`, which logs the warning while it builds the row.
    hr::LogCapture log;
    Song s;
    s.Path = "a.mp3";
    s.Name = "Hello, World\nAgain";
    const std::string row = s.ToRow();
    EXPECT_EQ(row.find('\n'), std::string::npos);
    hr::Result<Song> back = Read(row);
    ASSERT_TRUE(back) << back.ErrorMessage();
    // The comma becomes a blank beside the one already there, hence two; the line break gives one.
    EXPECT_EQ(back->Name, "Hello  World Again");
    // An unreplaced comma would make 24 fields and push Price and all that follows one column to
    // the right.
    EXPECT_EQ(ListText::Fields(row).size(), 23u) << "the columns stay in place";
    EXPECT_TRUE(log.Contains("Name holds a comma or a line break", hr::LogLevel::Warning));
}

// Path and Version show that the copy is a real one and that ContentPath is left out on its own.
TEST(Song, ACopyNeverCarriesAContentTeamAddress) {
    Song s;
    s.Path = "a.mp3";
    s.Version = 3;
    s.ContentPath = "http://example.invalid/a.mp3";
    Song copy = Song::CopyOf(s);
    EXPECT_EQ(copy.Path, "a.mp3");
    EXPECT_EQ(copy.Version, 3);
    EXPECT_EQ(copy.ContentPath, "");
}

} // namespace
