// The songs of the catalogue after the first, checked against what the run makes of their notes
// (two breaks, nothing within 0.75 s of a jump, three lanes, a mystery box in each segment, note
// groups the layout knows), against each other (each its own tempo, the busier ones busier), and
// as the build put them in the content folder (the encrypted score, the audio's length).

#include "tools/songtools/CatalogueSong.h"

#include "platform/services/Files.h"
#include "songs/catalogue/Song.h"
#include "songs/content/CryptoHelper.h"
#include "tests/songs/content/RoadContent.h"
#include "tools/songtools/SongContent.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <sndfile.h>
#include <sstream>
#include <string>

#ifndef HUEROLL_TEST_CONTENT_DIR
#error "HUEROLL_TEST_CONTENT_DIR comes from tests/songs/content/CMakeLists.txt"
#endif

namespace {

using road_content::Breaks;
using road_content::Groups;
using road_content::IsLane;
using road_content::Lists;
using road_content::ListsOf;

// A note exactly 0.75 s from a break fails, since the comparison is strict; the same margin trims
// the ends of the three segments.
constexpr float kBreakMargin = 0.75f;

// Easy road items (rows, gold, gates) per second of the song.
double EasyRate(const Lists &lists) {
    // Notes at one time make one group, so a gold (a lane plus string 4) counts once. The list
    // must not be empty, because back() is read, and the last note's time stands for the song's
    // length.
    return static_cast<double>(Groups(lists.easy).size()) / lists.easy.back().timeAppear;
}

} // namespace

TEST(CatalogueSong, EveryStyleMakesContentThatSuitsTheRoad) {
    for (const CatalogueSong::Style &style : CatalogueSong::Styles()) {
        SCOPED_TRACE(std::string(style.stem));
        hr::Result<SongScore> score = CatalogueSong::Compose(style);
        ASSERT_TRUE(score) << score.ErrorMessage();
        EXPECT_EQ(score->bpm, style.bpm);
        EXPECT_GE(score->LengthSeconds(), 40.0);
        EXPECT_LE(score->LengthSeconds(), 90.0);
        const Lists lists = ListsOf(SongContent::ToMidi(*score));
        ASSERT_FALSE(lists.easy.empty());
        ASSERT_FALSE(lists.normal.empty());
        ASSERT_FALSE(lists.advanced.empty());

        const std::vector<float> breaks = Breaks(lists.easy);
        ASSERT_EQ(breaks.size(), 2u);
        EXPECT_NE(lists.easy.front().stringIndex, 4);
        const float songLength = lists.easy.back().timeAppear;
        EXPECT_GT(songLength, breaks[1] + 10);
        // A break's own notes are skipped by exact comparison of their time, so breaks must hold
        // the very floats of the notes, not recomputed ones.
        for (const std::vector<NoteData> *list : {&lists.easy, &lists.normal, &lists.advanced})
            for (const NoteData &n : *list)
                for (float b : breaks)
                    if (n.timeAppear != b) {
                        SCOPED_TRACE(testing::Message() << "note " << n.nodeID << " at " << n.timeAppear);
                        EXPECT_GT(std::abs(n.timeAppear - b), kBreakMargin);
                    }

        // The vector comparisons need each group's indices in ascending order: a gold in lane 2
        // must come as {2, 4}. A kind that never occurs reads as 0 below, since operator[] creates
        // it.
        std::map<std::string, int> kinds;
        for (const auto &[time, idx] : Groups(lists.easy)) {
            SCOPED_TRACE(testing::Message() << "Easy group at " << time);
            if (idx.size() == 1 && IsLane(idx[0]))
                ++kinds["row"];
            else if (idx.size() == 2 && IsLane(idx[0]) && idx[1] == 4)
                ++kinds["gold"];
            else if (idx == std::vector<int>{0, 1, 2})
                ++kinds["gate"];
            else if (idx == std::vector<int>{0, 1, 2, 3})
                ++kinds["troll"];
            else if (idx == std::vector<int>{4})
                ++kinds["break"];
            else
                ADD_FAILURE() << "a group the layout makes nothing of";
        }
        EXPECT_GT(kinds["row"], 60);
        EXPECT_GT(kinds["gold"], 5);
        EXPECT_EQ(kinds["gate"], 5);
        EXPECT_EQ(kinds["troll"], 2);
        EXPECT_EQ(kinds["break"], 2);
        // The rows follow the tune over all three lanes.
        std::set<int> lanes;
        for (const NoteData &n : lists.easy)
            if (IsLane(n.stringIndex))
                lanes.insert(n.stringIndex);
        EXPECT_EQ(lanes.size(), 3u);

        // Gates, trolls and breaks belong to the Easy list: in the Normal one a group is a row or
        // a gold, nothing else.
        for (const auto &[time, idx] : Groups(lists.normal)) {
            SCOPED_TRACE(testing::Message() << "Normal group at " << time);
            EXPECT_TRUE((idx.size() == 1 && IsLane(idx[0])) || (idx.size() == 2 && IsLane(idx[0]) && idx[1] == 4));
        }
        // With breaks at 20 and 45 s and the last Easy note at 70 s, the segments are 0 to 19.25,
        // 20.75 to 44.25 and 45.75 to 77. The 7 s past the last Easy note let a late box still
        // count.
        const float segments[3][2] = {{0, breaks[0] - kBreakMargin},
                                      {breaks[0] + kBreakMargin, breaks[1] - kBreakMargin},
                                      {breaks[1] + kBreakMargin, songLength + 7}};
        int boxes[3] = {0, 0, 0};
        for (const auto &[time, idx] : Groups(lists.advanced)) {
            SCOPED_TRACE(testing::Message() << "Advanced group at " << time);
            // A lone 4 is a mystery box here, while in the Easy list it is a break. One that falls
            // in no segment adds to no count.
            if (idx == std::vector<int>{4}) {
                for (int s = 0; s < 3; ++s)
                    if (time > segments[s][0] && time < segments[s][1])
                        ++boxes[s];
            } else {
                EXPECT_NE(idx, (std::vector<int>{0, 1}));
                EXPECT_NE(idx, (std::vector<int>{0, 2}));
                EXPECT_TRUE((idx.size() == 1 && IsLane(idx[0])) ||
                            (idx.size() == 2 && IsLane(idx[0]) && idx[1] == 4));
            }
        }
        EXPECT_EQ(boxes[0], 1);
        EXPECT_EQ(boxes[1], 1);
        EXPECT_EQ(boxes[2], 1);
    }
}

TEST(CatalogueSong, SongsDifferInTempoAndTheBusierOnesComeFaster) {
    std::set<double> tempos;
    std::map<int, std::vector<double>> ratesByDensity;
    for (const CatalogueSong::Style &style : CatalogueSong::Styles()) {
        tempos.insert(style.bpm);
        ratesByDensity[style.density].push_back(EasyRate(ListsOf(SongContent::ToMidi(*CatalogueSong::Compose(style)))));
    }
    EXPECT_EQ(tempos.size(), CatalogueSong::Styles().size());
    ASSERT_EQ(ratesByDensity.size(), 3u);
    // Each song of density 3 meets each of density 1, so the slowest busy one must beat the
    // fastest easy one: against 1.5 items per second it needs more than 2.1.
    for (double easy : ratesByDensity[1])
        for (double busy : ratesByDensity[3])
            EXPECT_GT(busy, 1.4 * easy);
}

TEST(CatalogueSong, StylesOutsideWhatTheRoadTakesAreRefused) {
    // Each case starts from a style of the catalogue and changes one field, so the refusal can
    // only come from that field.
    CatalogueSong::Style style = CatalogueSong::Styles()[0];
    style.bpm = 200; // two beats would come nearer than 0.75 s to a jump
    EXPECT_FALSE(CatalogueSong::Compose(style));
    style = CatalogueSong::Styles()[0];
    style.density = 4;
    EXPECT_FALSE(CatalogueSong::Compose(style));
    // A null result, not an error, marks an unknown stem; the content folder test below uses it to
    // tell the packed song from the composed ones.
    EXPECT_EQ(CatalogueSong::Find("no_such_song"), nullptr);
}

// Every song of both packed catalogues is in the content folder as the mirrors serve it: the
// first song as packed, the others as their composition encrypted with the build's key, with
// audio of the score's length.
TEST(CatalogueSong, ContentFolderHoldsEverySongOfThePackedCatalogues) {
    const std::string content = HUEROLL_TEST_CONTENT_DIR;
    hr::Files assets(hr::Files::DefaultAssetsFolder(), hr::Files::DefaultAssetsFolder());
    hr::Files store(content, content);
    int checked = 0;
    for (const char *catalogue : {"songconfig.csv", "songconfig_coins.csv"}) {
        hr::Result<std::string> text = assets.ReadText(assets.AssetPath(catalogue));
        ASSERT_TRUE(text) << text.ErrorMessage();
        std::istringstream rows(*text);
        std::string row;
        std::getline(rows, row); // the header
        while (std::getline(rows, row)) {
            if (row.empty())
                continue;
            // Catalogue rows have no quoting: split at "," directly.
            std::vector<std::string_view> fields;
            // The fields are views into row, valid until the next getline overwrites it. Empty
            // fields are kept: "a,,b" gives "a", "" and "b".
            for (size_t from = 0;;) {
                const size_t comma = row.find(',', from);
                // Without a further comma, comma is npos and the length stays larger than what is
                // left, so substr clamps it and takes the rest of the row.
                fields.push_back(std::string_view(row).substr(from, comma - from));
                if (comma == std::string::npos)
                    break;
                from = comma + 1;
            }
            hr::Result<Song> song = Song::FromRow(fields);
            ASSERT_TRUE(song) << row << ": " << song.ErrorMessage();
            // Cuts a four-character ending, so "tune.mid" becomes "tune"; the stem then names the
            // .bin, the .mp3 and the style to look up.
            const std::string stem = song->Path.substr(0, song->Path.size() - 4);
            SCOPED_TRACE(stem);
            hr::Result<std::vector<uint8_t>> bin = store.ReadBytes(store.DataPath("Qir/Anime/" + stem + ".bin"));
            ASSERT_TRUE(bin) << bin.ErrorMessage();
            hr::Result<hr::Bytes> midi = CryptoHelper::DeCryptContentFile(*bin);
            ASSERT_TRUE(midi) << midi.ErrorMessage();
            const std::string mp3 = store.DataPath("Qir/Anime/" + stem + ".mp3");
            // libsndfile wants format to be 0 when a file is opened for reading, hence the zeroed
            // struct.
            SF_INFO info{};
            SNDFILE *sf = sf_open(mp3.c_str(), SFM_READ, &info);
            ASSERT_NE(sf, nullptr) << mp3 << ": " << sf_strerror(nullptr);
            sf_close(sf);
            // Frames count one sample per channel, so stereo and mono give the same length. info
            // is the caller's own struct and stays filled after sf_close.
            const double seconds = static_cast<double>(info.frames) / info.samplerate;
            if (const CatalogueSong::Style *style = CatalogueSong::Find(stem)) {
                const SongScore score = CatalogueSong::Compose(*style).Value();
                // Byte equality needs Compose and ToMidi to be deterministic: the build's run and
                // this one must agree to the last byte.
                EXPECT_EQ(*midi, SongContent::ToMidi(score));
                EXPECT_NEAR(seconds, score.LengthSeconds(), 0.2);
            } else {
                // Only the packed first song is made another way: the store serves the packed files.
                hr::Result<std::vector<uint8_t>> packed = assets.ReadBytes(assets.AssetPath("Songs/" + stem + ".bin"));
                ASSERT_TRUE(packed) << stem << " is neither composed nor packed";
                EXPECT_EQ(*bin, *packed);
            }
            ++checked;
        }
    }
    // Fails if both catalogues hold nothing but a header, when the loops above would have checked
    // nothing.
    EXPECT_GT(checked, 0);
}
