// Song content that cannot make a road is refused when the road starts, with the reason, so that
// the song loader ends in the read-error notice (and deletes the content file): never an endless
// load, never a crash.

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "songs/SongController.h"
#include "songs/content/CryptoHelper.h"
#include "tests/run/road/RoadScene.h"
#include "tools/songtools/MidiWriter.h"

#include <gtest/gtest.h>

namespace {

struct RefusedSong {
    const char *name;
    std::vector<NoteData> easy, normal, advance;
    const char *why; // in the error and the log
};

std::vector<RefusedSong> RefusedSongs() {
    return {
        {"no notes at all", {}, {}, {}, "no note group"},
        {"only decoys", {}, Notes({{5, {1}}, {12, {2}}}), {}, "no note group"},
        {"one break note", Notes({{5, {1}}, {10, {4}}, {30, {0}}}), {}, {}, "1 break note"},
        {"no break note", Notes({{5, {1}}, {30, {0}}}), {}, {}, "0 break note"},
        {"breaks too close", Notes({{5, {1}}, {10, {4}}, {10.8f, {4}}, {30, {0}}}), {}, {}, "segment 2"},
        {"breaks exactly 1 s apart", Notes({{10, {4}}, {11, {4}}, {30, {0}}}), {}, {}, "segment 2"},
        {"first break too early", Notes({{0.3f, {4}}, {10, {4}}, {30, {0}}}), {}, {}, "segment 1"},
        {"no road point", Notes({{5, {4, 2}}, {10, {4}}, {20, {4}}, {30, {1, 2}}}), Notes({{12, {0, 1}}}),
         Notes({{25, {0, 2}}}), "no note group makes a road point"},
        {"every point in a jump gap",
         Notes({{10, {4}}, {10.2f, {1}}, {19.7f, {2}}, {20, {4}}}),
         {},
         {},
         "no note group makes a road point"},
        // A box note is a road point only where the run drew a box (no slot here).
        {"only box notes",
         Notes({{10, {4}}, {20, {4}}}),
         {},
         Notes({{5, {4}}, {25, {4}}}),
         "no note group makes a road point"},
    };
}

} // namespace

TEST(RoadRefusal, ContentThatCannotMakeARoadIsRefusedWithTheReason) {
    for (RefusedSong &c : RefusedSongs()) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        hr::LogCapture log;
        // Through the run controller, as the song loader hands a song over.
        hr::Status started = scene.gc->PrepareGamePlay(std::move(c.easy), std::move(c.normal), std::move(c.advance));
        ASSERT_FALSE(started);
        EXPECT_NE(started.ErrorMessage().find(c.why), std::string::npos) << started.ErrorMessage();
        EXPECT_TRUE(log.Contains(c.why, hr::LogLevel::Error));
        // Nothing goes on building behind the refusal.
        scene.run.Step(30);
        EXPECT_FALSE(scene.road->IsRoadReady());
        EXPECT_TRUE(scene.road->roadSections.empty());
        EXPECT_EQ(scene.Readies(), 0);
    }
}

TEST(RoadRefusal, TheSongLoaderShowsTheReadErrorNoticeAndDropsTheContent) {
    RoadScene scene;
    hr::Files &files = scene.services.files();
    GSetting::SongPath = files.DataPath("Songs");
    ASSERT_TRUE(files.CreateFolder(GSetting::SongPath));
    ASSERT_TRUE(files.Copy(files.AssetPath("Songs/hueroll_first.mp3"), files.DataPath("Songs/one_break.mp3")));
    // Easy notes (72 to 76; 76 is the marker): a lane at 1 s, a single break at 5 s, a lane at 10 s.
    MidiWriter writer(480); // 120 beats a minute: 960 ticks a second
    writer.AddTrack().Tempo(0, 500000);
    writer.AddTrack().Note(960, 240, 0, 72, 100).Note(4800, 240, 0, 76, 100).Note(9600, 240, 0, 73, 100);
    const std::string bin = files.DataPath("Songs/one_break.bin");
    ASSERT_TRUE(files.WriteAtomic(bin, CryptoHelper::EnCryptContentFile(writer.Write()).Value()));

    SongController *loader = scene.run.engine().CreateNode("SongController")->AddComponent<SongController>();
    loader->OnLoadResourceDone("one_break");
    ASSERT_TRUE(scene.StepUntil([&] { return !loader->isLoadingMusic && loader->isLoadMusicDone; }, 11 * 60));
    scene.run.Step(30);
    EXPECT_EQ(scene.ui->notices, std::vector<std::string>{"READ_ERROR"});
    EXPECT_FALSE(files.Exists(bin)) << "the next play fetches the content again";
    EXPECT_FALSE(scene.road->IsRoadReady());
    EXPECT_EQ(scene.Readies(), 0);
}

TEST(RoadRefusal, AGoodSongAfterARefusedOneBuildsItsRoad) {
    RoadScene scene;
    EXPECT_FALSE(scene.Build(Notes({{5, {1}}})));
    ASSERT_TRUE(scene.Build(Notes({{5, {1}}, {10, {4}}, {20, {4}}, {30, {0}}})));
    EXPECT_TRUE(scene.road->IsRoadReady());
    EXPECT_EQ(scene.Readies(), 1);
}
