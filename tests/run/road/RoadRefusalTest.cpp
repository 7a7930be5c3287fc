// Song content that cannot make a road is refused with the read-error notice: never an endless
// load, never a crash.

#include "platform/engine/Log.h"
#include "tests/run/road/RoadScene.h"

#include <gtest/gtest.h>

TEST(RoadRefusal, ContentThatCannotMakeARoadGivesTheReadErrorNotice) {
    struct Case {
        const char *name;
        std::vector<NoteData> easy, normal, advance;
        const char *why;     // in the error and the log
        bool refusedAtStart; // before any segment is built, or only at the layout
    } cases[] = {
        {"no notes at all", {}, {}, {}, "no note group", true},
        {"only decoys", {}, Notes({{5, {1}}, {12, {2}}}), {}, "no note group", true},
        {"one break note", Notes({{5, {1}}, {10, {4}}, {30, {0}}}), {}, {}, "1 break note", true},
        {"no break note", Notes({{5, {1}}, {30, {0}}}), {}, {}, "0 break note", true},
        {"breaks too close", Notes({{5, {1}}, {10, {4}}, {10.8f, {4}}, {30, {0}}}), {}, {}, "segment 2", true},
        {"breaks exactly 1 s apart", Notes({{10, {4}}, {11, {4}}, {30, {0}}}), {}, {}, "segment 2", true},
        {"first break too early", Notes({{0.3f, {4}}, {10, {4}}, {30, {0}}}), {}, {}, "segment 1", true},
        {"no road point",
         Notes({{5, {4, 2}}, {10, {4}}, {20, {4}}, {30, {1, 2}}}),
         Notes({{12, {0, 1}}}),
         {},
         "no note group makes a road point",
         false},
        {"every point in a jump gap",
         Notes({{10, {4}}, {10.2f, {1}}, {19.7f, {2}}, {20, {4}}}),
         {},
         {},
         "no note group makes a road point",
         false},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        hr::LogCapture log;
        hr::Status started = scene.Build(std::move(c.easy), std::move(c.normal), std::move(c.advance));
        EXPECT_EQ(!started, c.refusedAtStart);
        if (!started) {
            EXPECT_NE(started.ErrorMessage().find(c.why), std::string::npos) << started.ErrorMessage();
        }
        EXPECT_TRUE(log.Contains(c.why, hr::LogLevel::Error));
        // The notice is the read-error one (the key itself before any table is read), shown once.
        ASSERT_EQ(scene.ui->noticeMessages.size(), 1u);
        EXPECT_EQ(scene.ui->noticeMessages[0], "READ_ERROR");
        // The run never gets ready, and nothing goes on building behind the notice.
        scene.run.Step(30);
        EXPECT_FALSE(scene.road->IsRoadReady());
        EXPECT_EQ(scene.gc->prepareGamePlayDoneCalls, 0);
        EXPECT_EQ(scene.ui->noticeMessages.size(), 1u);
    }
}

TEST(RoadRefusal, AGoodSongAfterARefusedOneBuildsItsRoad) {
    RoadScene scene;
    EXPECT_FALSE(scene.Build(Notes({{5, {1}}})));
    ASSERT_TRUE(scene.Build(Notes({{5, {1}}, {10, {4}}, {20, {4}}, {30, {0}}})));
    EXPECT_TRUE(scene.road->IsRoadReady());
    EXPECT_EQ(scene.gc->prepareGamePlayDoneCalls, 1);
    EXPECT_EQ(scene.ui->noticeMessages.size(), 1u);
}
