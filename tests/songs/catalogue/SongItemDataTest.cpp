// The song catalogue store: the cached file, the built-in fallback and its rewrite, the
// completion pass (event songs, the prize song, hidden and repeated rows), saving, lookups, and
// the catalogues that ship with the game.

#include "songs/catalogue/SongItemData.h"

#include "core/AchievementData.h"
#include "core/ListText.h"
#include "core/TextResource.h"
#include "songs/catalogue/SongContainer.h"
#include "tests/songs/SongsFixture.h"

#include <cerrno>
#include <set>

namespace hr::test {
namespace {

// The header has 23 columns and ends in its own line feed, so rows can be appended directly.
// Velocity and ContentPath have no column, which is why a saved song does not get them back.
constexpr const char *kHeader =
    "Level,Path,Name,Price,PriceType,BoxPercent1,BoxPercent2,BoxPercent3,MaxBox,Difficulty,Volume,Theme,Version,"
    "StarBonus1,StarBonus2,StarBonus3,MinChallenge,MaxChallenge,ChallengeStep,TryPlay,Label,LabelEnd,SongUnlock\n";

// A catalogue line with the given level, path and name; the other columns are plain.
std::string Row(int level, const std::string &path, const std::string &name = "Song") {
    // Fields are joined without quoting, so a path or name passed in must not contain a comma.
    // Version is 2, and the three commas at the end stand for an empty Label, LabelEnd and
    // SongUnlock.
    return std::to_string(level) + "," + path + "," + name + ",0,NONE,50,50,50,3,EASY,100,1,2,10,20,30,0,0,0,0,,,\n";
}

// The coin and diamond catalogues share no path, so Paths() alone tells which one was read.
const std::string kCoins = std::string(kHeader) + Row(1, "coin_a.mp3") + Row(2, "coin_b.mp3");
const std::string kDiamonds = std::string(kHeader) + Row(1, "gem_a.mp3");

// The paths come in list order, so comparing them checks the order and the number of songs as
// well.
std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (const Song &s : GSetting::ListSong)
        paths.push_back(s.Path);
    return paths;
}

class SongItemDataTest : public SongsFixture {
protected:
    // These two texts act as the built-in catalogues. The name songconfig.csv has two uses: here
    // it is the built-in diamond catalogue, while in the data folder it is the cached file,
    // whichever catalogue that was copied from.
    SongItemDataTest() : SongsFixture({{"songconfig_coins.csv", kCoins}, {"songconfig.csv", kDiamonds}}) {
        songs = AddRoot<SongItemData>("Songs");
    }
    void Cache(const std::string &text) { WriteData("songconfig.csv", text); }
    SongItemData *songs = nullptr;
};

TEST_F(SongItemDataTest, WithoutACachedFileTheCoinsCatalogueIsCopiedAndRead) {
    songs->LoadData();
    EXPECT_EQ(ReadData("songconfig.csv"), kCoins) << "copied unchanged";
    EXPECT_EQ(Paths(), (std::vector<std::string>{"coin_a.mp3", "coin_b.mp3"}));
    EXPECT_EQ(GSetting::FirstSong, "coin_a.mp3");
    EXPECT_TRUE(profile->UnlockedLevel.empty()) << "the built-in copy does not unlock the first song";
    EXPECT_TRUE(init.loadedSongData);
    EXPECT_TRUE(log.Contains("Loaded 2 songs"));
}

TEST_F(SongItemDataTest, DiamondsOnReadTheDiamondCatalogue) {
    // LoadData chooses the built-in catalogue by this key, so it is merged before the load.
    remote->MergePreKeys({{"ActiveDiamond", "1"}}, "");
    songs->LoadData();
    EXPECT_EQ(ReadData("songconfig.csv"), kDiamonds);
    EXPECT_EQ(Paths(), (std::vector<std::string>{"gem_a.mp3"}));
}

TEST_F(SongItemDataTest, TheCachedCatalogueIsReadAndUnlocksItsFirstSong) {
    // The hidden row, with level -1, stands first on purpose: choosing the first song before
    // hidden rows are dropped would pick hidden.mp3.
    Cache(std::string(kHeader) + Row(-1, "hidden.mp3") + Row(3, "first.mp3", "First") + Row(4, "second.mp3"));
    songs->LoadData();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"first.mp3", "second.mp3"}));
    EXPECT_EQ(GSetting::FirstSong, "first.mp3") << "a hidden row is never the first song";
    EXPECT_EQ(profile->UnlockedLevel, (std::vector<std::string>{"first.mp3"}));
    EXPECT_EQ(GSetting::ListSong[0].Version, 2);
    // The second load reads the same file and finds its first song already unlocked, so the
    // profile must not get a second entry.
    songs->LoadData();
    EXPECT_EQ(profile->UnlockedLevel.size(), 1u) << "unlocked once";
}

TEST_F(SongItemDataTest, ReadingStopsAtTheFirstEmptyLine) {
    // The row for b.mp3 is well formed, so only the empty line before it can keep it out.
    Cache(std::string(kHeader) + Row(1, "a.mp3") + "\n" + Row(2, "b.mp3"));
    songs->LoadData();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3"}));
}

TEST_F(SongItemDataTest, AnUnusableCachedFileIsReplacedByTheBuiltInOne) {
    // One bad row rejects the whole file: the good a.mp3 row beside it is not kept, unlike the
    // JSON form, which skips single songs. The "free" row has exactly the 13 fields needed, so it
    // passes the length check and fails on its price.
    struct Case {
        const char *what;
        std::string cached;
        const char *logged;
    } cases[] = {
        {"price is no number", std::string(kHeader) + Row(1, "a.mp3") + "2,b.mp3,B,free,NONE,50,50,50,3,EASY,100,1,0\n",
         "Price 'free' is not a whole number"},
        {"short row", std::string(kHeader) + "1,a.mp3,A,0,NONE\n", "row has 5 fields, 13 needed"},
        {"path outside the songs folder", std::string(kHeader) + Row(1, "../../profile.bin"), "not a plain file name"},
        {"no row before the first empty line", std::string(kHeader) + "\n" + Row(1, "a.mp3"), "holds no catalogue row"},
        {"header only", std::string(kHeader), "holds no catalogue row"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The log and the flag are reset for each case; otherwise a warning or a finished load
        // from the case before could satisfy the checks below.
        log.Clear();
        init.loadedSongData = false;
        Cache(c.cached);
        songs->LoadData();
        EXPECT_EQ(Paths(), (std::vector<std::string>{"coin_a.mp3", "coin_b.mp3"}));
        EXPECT_EQ(ReadData("songconfig.csv"), kCoins) << "the cached file is overwritten";
        EXPECT_TRUE(log.Contains(c.logged, LogLevel::Warning));
        EXPECT_TRUE(init.loadedSongData) << "a damaged catalogue never holds the launch up";
        // The songs now come from the built-in copy, which unlocks nothing. Only a cached file
        // that reads well unlocks its first song.
        EXPECT_TRUE(profile->UnlockedLevel.empty());
    }
}

TEST_F(SongItemDataTest, ACatalogueThatCannotBeWrittenStillLoads) {
    // ENOSPC is the error of a full disk. The list has to be filled even though the copy does not
    // reach the data folder.
    files().InjectWriteFailure(ENOSPC);
    songs->LoadData();
    EXPECT_FALSE(files().Exists(DataFile("songconfig.csv")));
    EXPECT_EQ(Paths(), (std::vector<std::string>{"coin_a.mp3", "coin_b.mp3"}));
    EXPECT_TRUE(init.loadedSongData);
    EXPECT_TRUE(log.Contains("No space left on device", LogLevel::Error));
}

TEST_F(SongItemDataTest, HiddenRowsGoUnlessPopularSongsAreOn) {
    Cache(std::string(kHeader) + Row(1, "a.mp3") + Row(-1, "b.mp3") + Row(2, "c.mp3"));
    songs->LoadData();
    EXPECT_EQ(GSetting::FirstSong, "a.mp3");
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3", "c.mp3"}));

    // Hidden rows are dropped from the list in memory, not from the cached file. That is why the
    // second load can bring b.mp3 back, at its old place between the other two.
    remote->MergePreKeys({{"ActivePopularSong", "1"}}, "");
    songs->LoadData();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3", "b.mp3", "c.mp3"}));
}

TEST_F(SongItemDataTest, EachPathKeepsItsLastRowOnly) {
    // In the first case x.mp3 is at rows 3 and 7, and the result has it last, so the later row
    // keeps its own place and does not move up to the earlier one. In the third case the hidden
    // row comes later; if repeats were settled before hidden rows were dropped, it would beat the
    // visible row and then go itself, and the path would be lost.
    struct Case {
        const char *what;
        std::string rows;
        std::vector<std::string> paths;
        std::vector<std::string> names;
    } cases[] = {
        {"twice: the later row stays",
         Row(1, "a.mp3") + Row(2, "b.mp3") + Row(3, "x.mp3", "Early") + Row(4, "c.mp3") + Row(5, "d.mp3") +
             Row(6, "e.mp3") + Row(7, "x.mp3", "Late"),
         {"a.mp3", "b.mp3", "c.mp3", "d.mp3", "e.mp3", "x.mp3"},
         {"Song", "Song", "Song", "Song", "Song", "Late"}},
        {"three times: one row is left",
         Row(1, "x.mp3", "One") + Row(2, "x.mp3", "Two") + Row(3, "x.mp3", "Three"),
         {"x.mp3"},
         {"Three"}},
        {"a hidden row never costs the visible row of its path",
         Row(1, "x.mp3", "Visible") + Row(-1, "x.mp3", "Hidden") + Row(2, "y.mp3"),
         {"x.mp3", "y.mp3"},
         {"Visible", "Song"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        Cache(std::string(kHeader) + c.rows);
        songs->LoadData();
        EXPECT_EQ(Paths(), c.paths);
        // Paths alone cannot tell which of the repeated rows was kept, so the names are compared
        // too.
        std::vector<std::string> names;
        for (const Song &s : GSetting::ListSong)
            names.push_back(s.Name);
        EXPECT_EQ(names, c.names);
    }
}

TEST_F(SongItemDataTest, WonEventSongsGoAtTheHeadUnlessTheCatalogueHasThem) {
    Song first;
    first.Path = "ev_one.mp3";
    first.ContentPath = "http://example.invalid/ev_one.mp3";
    Song again;
    again.Path = "coin_b.mp3";
    again.Name = "Event copy";
    Song second;
    second.Path = "ev_two.mp3";
    // The list mixes two paths the catalogue lacks with one it has, coin_b.mp3 in the middle. The
    // two new songs must reach the head in their own order, with no gap or repeat from the one
    // passed over.
    profile->UnlockedEventSong = {first, again, second};
    songs->LoadData();
    EXPECT_EQ(Paths(), (std::vector<std::string>{"ev_one.mp3", "ev_two.mp3", "coin_a.mp3", "coin_b.mp3"}));
    EXPECT_EQ(GSetting::ListSong[3].Name, "Song") << "the catalogue row wins over the event copy";
    // The won song had a ContentPath, but its entry in the list does not carry it.
    EXPECT_EQ(GSetting::ListSong[0].ContentPath, "") << "a copy";
}

TEST_F(SongItemDataTest, ThePrizeSongOfTheMusicEventJoinsWhileTheEventRuns) {
    // The built-in NoteEvent's third step pays 150 notes for "winter_waltz.mp3", which the
    // built-in SongEvent lists as "Winter Waltz", difficulty "normal", theme 4.
    AchievementData achievements;
    // `earned` is how often the prize was taken. At 2 it is still offered and at 3 no longer, so
    // the cases sit on both sides of that limit.
    struct Case {
        const char *what;
        bool event;
        int earned;
        bool contentTool;
        bool inCatalogue;
        bool added;
    } cases[] = {
        {"event on", true, 2, false, false, true},
        {"event off", false, 0, false, false, false},
        {"prize taken three times", true, 3, false, false, false},
        {"content-team mode", true, 0, true, false, false},
        {"already in the catalogue", true, 0, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GSetting::isEventNote = c.event;
        AchievementData::SetInt(AchievementType::NOTE_EVENT_EARN, c.earned);
        // The list is filled directly and OnLoadDataDone is called by hand, so each case runs the
        // completion pass alone and can add its own row in between.
        GSetting::ListSong = SongItemData::LoadDefaultData();
        if (c.inCatalogue) {
            Song mine;
            mine.Path = "winter_waltz.mp3";
            GSetting::ListSong.push_back(mine);
        }
        // The mode is on only around the completion pass. It is set after the list is filled and
        // cleared at once, so that it does not carry over into the next case.
        GSetting::IsUseContentTool = c.contentTool;
        SongItemData::OnLoadDataDone();
        GSetting::IsUseContentTool = false;
        const int index = SongItemData::GetIndexByPath("winter_waltz.mp3");
        if (!c.added) {
            // Not added can mean two things: the path is absent, or it is there as the row the
            // case put in, whose price type is not NOTE. The index is tested first because -1
            // cannot index the list.
            EXPECT_TRUE(index < 0 || GSetting::ListSong[static_cast<size_t>(index)].PriceType != Currency::NOTE);
            continue;
        }
        ASSERT_EQ(index, 0) << "at the head";
        const Song &prize = GSetting::ListSong[0];
        EXPECT_EQ(prize.Name, "Winter Waltz");
        EXPECT_EQ(prize.PriceType, Currency::NOTE);
        EXPECT_EQ(prize.Price, 150);
        // The event gives the difficulty as "normal"; the catalogue entry holds it in upper case.
        EXPECT_EQ(prize.Difficulty, "NORMAL");
        EXPECT_EQ(prize.Theme, 4);
        EXPECT_TRUE(log.Contains("Copy Song NOTE"));
    }
}

TEST_F(SongItemDataTest, AMalformedEventValueAddsNoPrizeAndStillLoads) {
    AchievementData achievements;
    GSetting::isEventNote = true;
    // The prize comes from the third step, so the values fail in three ways: a list without a
    // third step, a third step whose members have the wrong types, and text that is not JSON.
    for (const char *noteEvent : {"[]", R"([{},{},{"count":"many","earn":"x"}])", "not json"}) {
        SCOPED_TRACE(noteEvent);
        // The flag is lowered in each round so that finding it true afterwards proves this load
        // finished.
        init.loadedSongData = false;
        remote->MergePreKeys({{"NoteEvent", noteEvent}}, "");
        songs->LoadData();
        EXPECT_EQ(Paths(), (std::vector<std::string>{"coin_a.mp3", "coin_b.mp3"}));
        EXPECT_TRUE(init.loadedSongData);
    }
}

TEST_F(SongItemDataTest, SavingAndReloadingGivesTheSameSongs) {
    songs->LoadData();
    GSetting::ListSong[1].Version = 9;
    GSetting::ListSong[1].Volume = 87.5f;
    // This value is expected to be lost in the reload because the file has no column for it, while
    // Version 9 and Volume 87.5 have to come back.
    GSetting::ListSong[1].ContentPath = "http://example.invalid/b.mp3";
    // The copy is taken after the edits, so it holds what the file should contain, and it still
    // serves as the reference once the list is cleared below.
    const std::vector<Song> before = GSetting::ListSong;
    SongItemData::SaveData();
    EXPECT_EQ(ReadData("songconfig.csv"), SongItemData::DataToCSV(before));
    songs->LoadData();
    ASSERT_EQ(GSetting::ListSong.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(GSetting::ListSong[i].ToRow(), before[i].ToRow());
        EXPECT_EQ(GSetting::ListSong[i].Velocity, 1.0f);
        EXPECT_EQ(GSetting::ListSong[i].ContentPath, "");
    }
    EXPECT_NE(ReadData("songconfig.csv").find(",87.5,"), std::string::npos);

    // Saving an empty list must leave the file alone. A file with only the header would be refused
    // at the next load and replaced by the built-in catalogue, and the player's saved rows would
    // be gone.
    GSetting::ListSong.clear();
    SongItemData::SaveData();
    EXPECT_EQ(ReadData("songconfig.csv"), SongItemData::DataToCSV(before)) << "an empty catalogue is not saved";
}

TEST_F(SongItemDataTest, DataToCsvWritesTheHeaderAndOneLinePerSong) {
    Song a;
    a.Path = "a.mp3";
    EXPECT_EQ(SongItemData::DataToCSV({}), kHeader);
    // The line spells out the defaults of a new Song: level 0, price type NONE, 50 for the three
    // box percents, 3 boxes, EASY, volume 100, and 0 for theme and version.
    EXPECT_EQ(SongItemData::DataToCSV({a}),
              std::string(kHeader) + "0,a.mp3,,0,NONE,50,50,50,3,EASY,100,0,0,0,0,0,0,0,0,0,,,\n");
}

TEST_F(SongItemDataTest, LookupsAndOrder) {
    auto song = [](int level, const char *path) {
        Song s;
        s.Level = level;
        s.Path = path;
        return s;
    };
    // The list is out of order on purpose. Two songs share level 5 with paths that differ only in
    // case, and the levels lie on both sides of 1000.
    GSetting::ListSong = {song(5, "e.mp3"), song(0, "a.mp3"), song(1200, "own.mp3"), song(999, "z.mp3"),
                          song(5, "E.mp3")};
    // The result is 999 + 1 although level 1200 is in the list, so that level does not count
    // towards the next id. An empty list gives 1, as checked at the end.
    EXPECT_EQ(SongItemData::GetNewAddId(), 1000);
    EXPECT_EQ(SongItemData::GetIndexByPath("E.mp3"), 4) << "case-sensitive";
    EXPECT_EQ(SongItemData::GetIndexByPath("e"), -1) << "exact";
    // Songs 0 and 4 both have level 5, and the first in list order is returned.
    EXPECT_EQ(SongItemData::GetIndexByLevel(5), 0);
    EXPECT_EQ(SongItemData::GetIndexByLevel(7), -1);
    ASSERT_TRUE(SongItemData::GetSongByPath("z.mp3"));
    EXPECT_EQ(SongItemData::GetSongByPath("z.mp3")->Level, 999);
    EXPECT_FALSE(SongItemData::GetSongByPath("missing.mp3"));
    SongItemData::Sort();
    // Songs of equal level keep their order: e.mp3 was ahead of E.mp3 and stays there, though a
    // comparison by bytes would put the capital first.
    EXPECT_EQ(Paths(), (std::vector<std::string>{"a.mp3", "e.mp3", "E.mp3", "z.mp3", "own.mp3"}));

    GSetting::ListSong.clear();
    EXPECT_EQ(SongItemData::GetNewAddId(), 1);
}

// This mode leaves the disk alone as well as the list: the built-in catalogue is not even copied
// to the data folder.
TEST_F(SongItemDataTest, ContentTeamModeLoadsNothing) {
    GSetting::IsUseContentTool = true;
    songs->LoadData();
    EXPECT_TRUE(GSetting::ListSong.empty());
    EXPECT_FALSE(files().Exists(DataFile("songconfig.csv")));
}

// No catalogue texts are passed to the fixture here, so these tests read the ones that ship with
// the game.
class BuiltInSongCatalogueTest : public SongsFixture {};

TEST_F(BuiltInSongCatalogueTest, BothCataloguesReadWholeAndOpenWithThePackedSong) {
    for (const char *diamond : {"0", "1"}) {
        SCOPED_TRACE(diamond);
        remote->MergePreKeys({{"ActiveDiamond", diamond}}, "");
        // File() is asked for after the merge because the key decides which built-in name it
        // gives.
        const CatalogueFile<Song> file = SongItemData::File();
        Result<std::string> text = TextResource::Load(file.BuiltInName());
        ASSERT_TRUE(text) << text.ErrorMessage();
        EXPECT_EQ(text->substr(0, text->find('\n')) + "\n", kHeader);
        Result<std::vector<Song>> rows = file.ParseText(*text, file.BuiltInName());
        ASSERT_TRUE(rows) << rows.ErrorMessage();
        ASSERT_GE(rows->size(), 4u);
        // insert reports false in `second` for a path already in the set, which exposes a repeated
        // row.
        std::set<std::string> paths;
        for (const Song &s : *rows)
            EXPECT_TRUE(paths.insert(s.Path).second) << s.Path << " twice";
        const Song &first = rows->front();
        EXPECT_EQ(first.Path, "hueroll_first.mp3");
        EXPECT_EQ(first.Name, "Sunny Roll");
        EXPECT_EQ(first.PriceType, Currency::NONE);
        // The opening song needs both its audio and its content file among the packed assets.
        EXPECT_TRUE(files().Exists(files().AssetPath("Songs/hueroll_first.mp3")));
        EXPECT_TRUE(files().Exists(files().AssetPath("Songs/hueroll_first.bin")));
        size_t start = 0;
        // Each pass covers one line, the header included, and moves `start` just past its line
        // feed. After the last one `start` equals the size of the text; a final line without a
        // line feed would leave it smaller.
        for (size_t end = text->find('\n'); end != std::string::npos; start = end + 1, end = text->find('\n', start))
            EXPECT_EQ(ListText::Fields(std::string_view(*text).substr(start, end - start)).size(), 23u)
                << text->substr(start, end - start);
        EXPECT_EQ(start, text->size()) << "every line ends in a line feed";
    }
    // The loop leaves the diamond key at 1, so this full load runs on the diamond catalogue.
    SongItemData songs;
    songs.LoadData();
    EXPECT_EQ(GSetting::FirstSong, "hueroll_first.mp3");
    EXPECT_FALSE(log.Contains("", LogLevel::Warning));
}

TEST_F(BuiltInSongCatalogueTest, TheBuiltInRemoteCatalogueReads) {
    Result<std::vector<Song>> songs = SongContainer::JsonDecode(RemoteCfg::GetString(RemoteKey::SongConfig));
    ASSERT_TRUE(songs) << songs.ErrorMessage();
    // JsonDecode skips songs it cannot read and still succeeds, so the count is checked too.
    EXPECT_GE(songs->size(), 2u);
}

} // namespace
} // namespace hr::test
