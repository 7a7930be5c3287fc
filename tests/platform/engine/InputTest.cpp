/*
 * Checks how touch events queued on Input between frames reach components. Events go in through
 * the runner's input, a stepped frame publishes them, and the tests read either Input itself or
 * the strings a Reader component collected. Update sees a press or lift in its own frame, while
 * FixedUpdate sees it in the next physics step, so one event can carry two frame numbers. Each
 * test builds its own runner, so frames count from 1.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace hr;
using ::testing::ElementsAre;

namespace {

// Writes what FixedUpdate and Update read of the finger, with the frame number.
class Reader : public Component {
public:
    std::vector<std::string> fixedSeen;
    std::vector<std::string> frameSeen;

private:
    // The same queries can answer differently within one frame: after a press before frame 1,
    // Update sees it in frame 1, but FixedUpdate sees it in frame 2, when Update no longer does.
    static void Read(std::vector<std::string> &out, const char *where) {
        const Input &in = Engine::Get().GetInput();
        std::string f = std::to_string(Time::frameCount());
        if (in.GetMouseButtonDown(0))
            out.push_back(std::string(where) + " down@" + f);
        if (in.GetMouseButtonUp(0))
            out.push_back(std::string(where) + " up@" + f);
        if (in.BackKeyDown())
            out.push_back(std::string(where) + " back@" + f);
    }
    void FixedUpdate(float) override { Read(fixedSeen, "fixed"); }
    void Update(float) override { Read(frameSeen, "frame"); }
};

} // namespace

TEST(Input, APressIsSeenOnceByTheFirstPhysicsStepAfterItAndByUpdateInItsFrame) {
    // At 1/60 s frames, frames 1, 7, 13... hold no physics step. Press before each of the first
    // seven frames in turn (and lift seven frames later), so the press and the lift both fall on
    // a frame without a step in some rows.
    for (int pressFrame = 1; pressFrame <= 7; ++pressFrame) {
        SCOPED_TRACE(pressFrame);
        HeadlessRunner run;
        Reader *r = run.engine().CreateNode("R")->AddComponent<Reader>();
        run.Step(pressFrame - 1);
        std::vector<int> stepsInFrame;
        auto stepFrame = [&] {
            uint64_t before = run.engine().TimeValues().fixedStepCount;
            run.Step();
            stepsInFrame.push_back(static_cast<int>(run.engine().TimeValues().fixedStepCount - before));
        };
        run.input().TouchBegan({100, 200});
        for (int i = 0; i < 7; ++i)
            stepFrame();
        run.input().TouchEnded({100, 200});
        for (int i = 0; i < 7; ++i)
            stepFrame();
        // Row 6 lifts in frame 13, which holds no step, so FixedUpdate sees that lift in frame 14.
        int liftFrame = pressFrame + 7;
        // The first step at or after a frame: the frame itself when it holds one, else the next.
        auto firstStepFrame = [&](int frame) { return (frame - 1) % 6 == 0 ? frame + 1 : frame; };
        EXPECT_THAT(r->fixedSeen, ElementsAre("fixed down@" + std::to_string(firstStepFrame(pressFrame)),
                                              "fixed up@" + std::to_string(firstStepFrame(liftFrame))));
        EXPECT_THAT(r->frameSeen,
                    ElementsAre("frame down@" + std::to_string(pressFrame), "frame up@" + std::to_string(liftFrame)));
    }
}

TEST(Input, AFrameWithTwoStepsSeesThePressInTheFirstOnly) {
    HeadlessRunner run;
    Reader *r = run.engine().CreateNode("R")->AddComponent<Reader>();
    run.input().TouchBegan({1, 1});
    run.engine().Frame(1.0f / 30.0f); // 1 step
    run.input().TouchEnded({1, 1});
    // The first frame leaves about 0.0133 s unspent; with this one that makes 0.0467 s, enough for
    // two 0.02 s steps. The lift falls here, and just one of the two steps reports it.
    run.engine().Frame(1.0f / 30.0f); // 2 steps
    EXPECT_THAT(r->fixedSeen, ElementsAre("fixed down@1", "fixed up@2"));
}

TEST(Input, ATapBetweenTwoFramesIsSplitSoNothingIsLost) {
    HeadlessRunner run;
    Input &in = run.input();
    // All three events arrive before a single frame. A touch has one phase per frame, so the lift
    // is held back to the following one.
    in.TouchBegan({10, 10});
    in.TouchMoved({20, 10});
    in.TouchEnded({30, 10});
    run.Step();
    EXPECT_EQ(in.TouchCount(), 1);
    Touch t = in.GetTouch();
    EXPECT_EQ(t.phase, TouchPhase::Began);
    EXPECT_EQ(t.position, glm::vec2(20, 10)); // the move before the lift is kept
    run.Step();
    t = in.GetTouch();
    EXPECT_EQ(t.phase, TouchPhase::Ended);
    EXPECT_EQ(t.position, glm::vec2(30, 10));
    // Measured from the position reported in the previous frame, 20 to 30, not from where the
    // finger landed.
    EXPECT_EQ(t.deltaPosition, glm::vec2(10, 0));
    run.Step();
    EXPECT_EQ(in.TouchCount(), 0);
    EXPECT_FALSE(in.GetMouseButton(0));
    EXPECT_EQ(in.MousePosition(), glm::vec2(30, 10));
}

TEST(Input, PhasesMoveAndStayAndTheBackKeyLastsOneFrame) {
    HeadlessRunner run;
    Input &in = run.input();
    in.TouchBegan({0, 0});
    run.Step();
    in.TouchMoved({5, 0});
    in.TouchMoved({7, 0});
    in.PressBack();
    run.Step();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Moved);
    // Moves within a frame merge: 0 to 5 to 7 gives one delta of 7.
    EXPECT_EQ(in.GetTouch().deltaPosition, glm::vec2(7, 0));
    EXPECT_TRUE(in.BackKeyDown());
    EXPECT_TRUE(in.GetMouseButton(0));
    EXPECT_FALSE(in.GetMouseButtonDown(0));
    EXPECT_FALSE(in.GetMouseButton(1));
    run.Step();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Stationary);
    EXPECT_FALSE(in.BackKeyDown());
}

TEST(Input, ABeginWhileDownEndsTheOldTouchFirst) {
    HeadlessRunner run;
    Input &in = run.input();
    in.TouchBegan({0, 0});
    run.Step();
    in.TouchBegan({50, 50}); // the end of the first touch went missing
    run.Step();
    // Input supplies the missing lift and gives it a frame of its own, which delays the new press
    // by one frame.
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Ended);
    run.Step();
    EXPECT_EQ(in.GetTouch().phase, TouchPhase::Began);
    EXPECT_EQ(in.GetTouch().position, glm::vec2(50, 50));
    // An end with no touch down is dropped.
    in.TouchEnded({1, 1});
    // The call above already lifted the touch, so this one finds none down.
    in.TouchEnded({1, 1});
    run.Step();
    run.Step();
    EXPECT_EQ(in.TouchCount(), 0);
}

TEST(Input, HeadlessTapIsAPressThenALiftAtThePoint) {
    HeadlessRunner run;
    Reader *r = run.engine().CreateNode("R")->AddComponent<Reader>();
    // Frame 1 holds no physics step. Passing it puts the tap in frames 2 and 3, which both have
    // one, so the two lists show equal frame numbers.
    run.Step(); // frame 1
    // Tap runs its own frames, so no Step is needed before the checks.
    run.Tap({540, 960});
    EXPECT_THAT(r->frameSeen, ElementsAre("frame down@2", "frame up@3"));
    EXPECT_THAT(r->fixedSeen, ElementsAre("fixed down@2", "fixed up@3"));
    EXPECT_EQ(run.input().MousePosition(), glm::vec2(540, 960));
}
