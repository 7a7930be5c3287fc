// The song that ships inside the game, checked against what the run makes of its notes: the
// road needs two break notes to cut it into three segments, no item within half a second of a
// jump, lanes 0 to 2 (no four-lane zone), a mystery box inside each segment, and note groups
// that the level layout knows. The packed files made at build time are checked too.

#include "tools/songtools/FirstSong.h"

#include "platform/services/Files.h"
#include "songs/content/CryptoHelper.h"
#include "tools/songtools/SongContent.h"
#include "tests/songs/content/RoadContent.h"

#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>
#include <map>
#include <sndfile.h>
#include <string>

namespace {

constexpr const char *kFirstSong = "hueroll_first";
constexpr float kBreakMargin = 0.5f;

using road_content::Breaks;
using road_content::Groups;
using road_content::IsLane;
using road_content::Lists;
using road_content::ListsOf;

} // namespace

TEST(FirstSong, ContentSuitsTheRoad) {
    hr::Result<SongScore> score = FirstSong::Compose();
    ASSERT_TRUE(score) << score.ErrorMessage();
    EXPECT_GE(score->LengthSeconds(), 60.0);
    EXPECT_LE(score->LengthSeconds(), 90.0);
    const Lists lists = ListsOf(SongContent::ToMidi(*score));
    ASSERT_FALSE(lists.easy.empty());
    ASSERT_FALSE(lists.normal.empty());
    ASSERT_FALSE(lists.advanced.empty());

    // Two breaks, where the score puts them; the list does not start with one.
    const std::vector<float> breaks = Breaks(lists.easy);
    ASSERT_EQ(breaks.size(), 2u);
    EXPECT_FLOAT_EQ(breaks[0], 24.0f);
    EXPECT_FLOAT_EQ(breaks[1], 48.0f);
    EXPECT_NE(lists.easy.front().stringIndex, 4);
    // The song length (the last Easy group) lies well after the second segment starts.
    const float songLength = lists.easy.back().timeAppear;
    EXPECT_GE(songLength, 60.0f);

    // No road item within half a second of a jump.
    for (const std::vector<NoteData> *list : {&lists.easy, &lists.normal, &lists.advanced})
        for (const NoteData &n : *list)
            for (float b : breaks)
                if (n.timeAppear != b) {
                    SCOPED_TRACE(testing::Message() << "note " << n.nodeID << " at " << n.timeAppear);
                    EXPECT_GT(std::abs(n.timeAppear - b), kBreakMargin);
                }

    // Every Easy group is a row, gold, a colour gate, a troll gate or a break.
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
    EXPECT_GT(kinds["row"], 100);
    EXPECT_GT(kinds["gold"], 5);
    EXPECT_EQ(kinds["gate"], 5);
    EXPECT_EQ(kinds["troll"], 2);
    EXPECT_EQ(kinds["break"], 2);

    // Normal: decoys, static or moving, in lanes 0 to 2.
    for (const auto &[time, idx] : Groups(lists.normal)) {
        SCOPED_TRACE(testing::Message() << "Normal group at " << time);
        EXPECT_TRUE((idx.size() == 1 && IsLane(idx[0])) || (idx.size() == 2 && IsLane(idx[0]) && idx[1] == 4));
    }

    // Advanced: extra balls in lanes 0 to 2 and one mystery box strictly inside each segment.
    const float segments[3][2] = {{0, breaks[0] - kBreakMargin},
                                  {breaks[0] + kBreakMargin, breaks[1] - kBreakMargin},
                                  {breaks[1] + kBreakMargin, songLength + 7}};
    int boxes[3] = {0, 0, 0};
    for (const auto &[time, idx] : Groups(lists.advanced)) {
        SCOPED_TRACE(testing::Message() << "Advanced group at " << time);
        if (idx == std::vector<int>{4}) {
            for (int s = 0; s < 3; ++s)
                if (time > segments[s][0] && time < segments[s][1])
                    ++boxes[s];
        } else {
            // (0, 1) and (0, 2) would switch the lane count: the song keeps three lanes.
            EXPECT_NE(idx, (std::vector<int>{0, 1}));
            EXPECT_NE(idx, (std::vector<int>{0, 2}));
            EXPECT_TRUE((idx.size() == 1 && IsLane(idx[0])) || (idx.size() == 2 && IsLane(idx[0]) && idx[1] == 4));
        }
    }
    EXPECT_EQ(boxes[0], 1);
    EXPECT_EQ(boxes[1], 1);
    EXPECT_EQ(boxes[2], 1);
}

TEST(FirstSong, PackedContentIsTheScoreEncryptedWithTheBuildKey) {
    hr::Files files(hr::Files::DefaultAssetsFolder(), hr::Files::DefaultAssetsFolder());
    hr::Result<std::vector<uint8_t>> bin =
        files.ReadBytes(files.AssetPath(std::string("Songs/") + kFirstSong + ".bin"));
    ASSERT_TRUE(bin) << bin.ErrorMessage();
    hr::Result<hr::Bytes> midi = CryptoHelper::DeCryptContentFile(*bin);
    ASSERT_TRUE(midi) << midi.ErrorMessage();
    EXPECT_EQ(*midi, SongContent::ToMidi(FirstSong::Compose().Value()));
}

// The beats must be audible where the notes are: a sound starts right at every play note.
TEST(FirstSong, PackedAudioHitsOnTheNotes) {
    hr::Files files(hr::Files::DefaultAssetsFolder(), hr::Files::DefaultAssetsFolder());
    const std::string path = files.AssetPath(std::string("Songs/") + kFirstSong + ".mp3");
    SF_INFO info{};
    SNDFILE *sf = sf_open(path.c_str(), SFM_READ, &info);
    ASSERT_NE(sf, nullptr) << path << ": " << sf_strerror(nullptr);
    EXPECT_EQ(info.format & SF_FORMAT_TYPEMASK, SF_FORMAT_MPEG);
    EXPECT_EQ(info.channels, 2);
    std::vector<float> samples(static_cast<size_t>(info.frames * info.channels));
    const sf_count_t frames = sf_readf_float(sf, samples.data(), info.frames);
    sf_close(sf);
    const double seconds = static_cast<double>(frames) / info.samplerate;
    const SongScore score = FirstSong::Compose().Value();
    EXPECT_NEAR(seconds, score.LengthSeconds(), 0.2);

    // Onsets show in the energy of the signal's change from sample to sample (the highs): a kick's
    // low tail does not hide a clap. The encoder may shift the audio by a few milliseconds, so a
    // window of 60 ms after the note is compared with the 60 ms that end 40 ms before it.
    auto energy = [&](double from, double to) {
        const size_t a = static_cast<size_t>(std::max(0.0, from) * info.samplerate) + 1;
        const size_t b = std::min(static_cast<size_t>(to * info.samplerate), static_cast<size_t>(frames));
        double sum = 0;
        for (size_t i = a; i < b; ++i) {
            const double l = samples[2 * i] - samples[2 * i - 2], r = samples[2 * i + 1] - samples[2 * i - 1];
            sum += l * l + r * r;
        }
        return sum / static_cast<double>(std::max<size_t>(1, b - a));
    };
    const Lists lists = ListsOf(SongContent::ToMidi(score));
    for (const std::vector<NoteData> *list : {&lists.easy, &lists.normal, &lists.advanced})
        for (const NoteData &n : *list) {
            SCOPED_TRACE(testing::Message() << "note " << n.nodeID << " at " << n.timeAppear << " s");
            EXPECT_GT(energy(n.timeAppear, n.timeAppear + 0.06), 1.3 * energy(n.timeAppear - 0.1, n.timeAppear - 0.04));
        }
}
