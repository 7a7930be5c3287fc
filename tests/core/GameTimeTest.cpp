// The play-time clock: whole seconds of game time, the part of a frame beyond a full second not
// carried over; paused and continued by the advert flow; held by a stopped game clock.

#include "core/GameTime.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <gtest/gtest.h>

namespace hr::test {

TEST(GameTime, CountsWholeSecondsAndDropsWhatALongFrameHasBeyondOne) {
    GameTime clock;
    GameTime::StartTimer();
    for (int frame = 1; frame <= 6; ++frame)
        clock.Update(0.6f);
    EXPECT_EQ(GameTime::GetTime(), 3) << "0.6 s frames count one second every two frames";
    EXPECT_FLOAT_EQ(clock.timer, 0.0f);

    GameTime::PauseTimer();
    clock.Update(5.0f);
    EXPECT_EQ(GameTime::GetTime(), 3) << "paused";
    GameTime::ContinueTimer();
    clock.Update(1.0f);
    EXPECT_EQ(GameTime::GetTime(), 4);
    GameTime::StartTimer();
    EXPECT_EQ(GameTime::GetTime(), 0) << "a start counts from 0";
}

TEST(GameTime, RunsOnGameTimeAndIsKeptAcrossScenes) {
    HeadlessRunner runner;
    Node *node = runner.engine().CreateNode("Clock");
    node->AddComponent<GameTime>();
    GameTime::StartTimer();
    runner.StepSeconds(2.5);
    EXPECT_EQ(GameTime::GetTime(), 2);
    Time::SetTimeScale(0);
    runner.StepSeconds(3);
    EXPECT_EQ(GameTime::GetTime(), 2) << "a stopped game clock holds it";
    Time::SetTimeScale(1);
    EXPECT_EQ(runner.engine().KeptScene().RootCount(), 1);
    node->Destroy();
    runner.Step();
    EXPECT_EQ(GameTime::Instance, nullptr);
    EXPECT_EQ(GameTime::GetTime(), 0) << "no clock: 0";
}

} // namespace hr::test
