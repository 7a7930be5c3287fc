/*
 * Checks how an animator moves through the states of its controller, and how a controller is read
 * from JSON. The animator tests build a fresh rig, choose a state with Play, then step the
 * headless runner and read the normalized time, which is elapsed time divided by the state's
 * length. All expected numbers rest on steps of 1/60 second. The JSON test needs no runner: it
 * parses text straight into a controller and reads back its states or its error.
 */
#include "platform/render/Animator.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/AnimatorController.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

// Three kinds of state cover the cases below: one that loops, one that stops, and one of zero
// length, for which elapsed time over length has no value.
std::shared_ptr<AnimatorController> BoxController() {
    auto controller = std::make_shared<AnimatorController>();
    controller->AddState({.name = "idle", .lengthSeconds = 1.0f, .loop = true});
    controller->AddState({.name = "box_open", .lengthSeconds = 0.5f});
    controller->AddState({.name = "flash", .lengthSeconds = 0.0f});
    controller->SetDefaultState("idle");
    return controller;
}

// The controller is assigned before the node joins the scene, because the first test expects the
// default state without a single step. The scene takes ownership of the node, so the raw pointers
// are good only while the runner lives.
struct Rig {
    HeadlessRunner run;
    Node *node = nullptr;
    Animator *animator = nullptr;
    Rig() {
        auto made = std::make_unique<Node>("Box");
        animator = made->AddComponent<Animator>();
        animator->controller = BoxController();
        node = run.engine().CurrentScene().AddRoot(std::move(made)); // enters active: OnEnable
    }
};

TEST(Animator, StartsInTheDefaultStateAndAdvancesOnGameTime) {
    Rig rig;
    EXPECT_EQ(rig.animator->CurrentState(), "idle");
    EXPECT_EQ(rig.animator->normalizedTime(), 0.0f);
    rig.run.Step(30);
    // 30 steps make 0.5 s, half of the one-second state.
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.5f, 1e-4f);
    // A looping state runs on past its end: the whole part counts the passes.
    rig.run.Step(60);
    EXPECT_NEAR(rig.animator->normalizedTime(), 1.5f, 1e-4f);
    EXPECT_FALSE(rig.animator->HasEnded());
    // A paused game holds it.
    Time::SetTimeScale(0);
    rig.run.Step(30);
    EXPECT_NEAR(rig.animator->normalizedTime(), 1.5f, 1e-4f);
    // The scale is set on Time itself and not on the rig, so it is put back before the test ends.
    Time::SetTimeScale(1);
}

TEST(Animator, PlayEntersAStateFromItsStart) {
    Rig rig;
    rig.run.Step(10);
    rig.animator->Play("box_open");
    EXPECT_TRUE(rig.animator->IsInState("box_open"));
    EXPECT_EQ(rig.animator->normalizedTime(), 0.0f);
    rig.run.Step(15); // a quarter second of a half-second state
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.5f, 1e-4f);
    EXPECT_FALSE(rig.animator->HasEnded());
    rig.run.Step(15);
    EXPECT_NEAR(rig.animator->normalizedTime(), 1.0f, 1e-4f);
    // After 30 steps the time is only near 1, so one more step takes it clearly past the end.
    rig.run.Step(1);
    EXPECT_TRUE(rig.animator->HasEnded());
    // Playing the same state again starts it over; a start time can be given.
    rig.animator->Play("box_open");
    EXPECT_EQ(rig.animator->normalizedTime(), 0.0f);
    rig.animator->Play("box_open", 0.75f);
    EXPECT_EQ(rig.animator->normalizedTime(), 0.75f);
    // A state of no length is at its end from its first update.
    rig.animator->Play("flash");
    rig.run.Step();
    EXPECT_TRUE(rig.animator->HasEnded());
}

TEST(Animator, SpeedScalesTheAdvance) {
    Rig rig;
    rig.animator->speed = 2.0f;
    rig.animator->Play("box_open");
    rig.run.Step(6); // 0.1 s at double speed of a 0.5 s state
    // 6 steps are 0.1 s, doubled to 0.2 s, and 0.2 / 0.5 gives 0.4.
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.4f, 1e-4f);
    rig.animator->SetEnabled(false);
    rig.run.Step(6);
    EXPECT_NEAR(rig.animator->normalizedTime(), 0.4f, 1e-4f); // disabled: holds
}

TEST(Animator, UnknownStateIsRefused) {
    Rig rig;
    rig.run.Step(6);
    // Taken after some steps so that it is not zero; a refused Play that restarted the state would
    // then show.
    const float before = rig.animator->normalizedTime();
    LogCapture log;
    rig.animator->Play("ChallengeCap");
    EXPECT_TRUE(log.Contains("has no state 'ChallengeCap'", LogLevel::Error));
    EXPECT_EQ(rig.animator->CurrentState(), "idle");
    EXPECT_EQ(rig.animator->normalizedTime(), before);
}

TEST(AnimatorController, ReadsStatesFromJson) {
    auto controller = AnimatorController::FromJson(ParseJson(R"({"defaultState": "closed", "states": [
        {"name": "closed", "length": 0}, {"name": "box_open", "length": 0.5, "loop": true, "speed": 2}]})",
                                                             "test")
                                                       .Value(),
                                                   "Animators/Box");
    ASSERT_TRUE(controller) << controller.ErrorMessage();
    EXPECT_EQ(controller->DefaultState(), "closed");
    ASSERT_EQ(controller->States().size(), 2u);
    const AnimatorState *open = controller->FindState("box_open");
    ASSERT_TRUE(open);
    EXPECT_FLOAT_EQ(open->lengthSeconds, 0.5f);
    EXPECT_TRUE(open->loop);
    EXPECT_FLOAT_EQ(open->speed, 2.0f);
    // The loop key is left out for this state, which must read as false.
    EXPECT_FALSE(controller->FindState("closed")->loop);

    // Each text is valid JSON that breaks one rule, so the message can be tied to that rule.
    // States are numbered from 0 in the messages.
    struct Case {
        const char *json, *expected;
    } bad[] = {
        {R"({})", "'states' must be a list"},
        {R"({"states": [{"length": 1}]})", "state 0 has no name"},
        {R"({"states": [{"name": "a", "length": -1}]})", "'length' must be seconds"},
        {R"({"states": [{"name": "a", "loop": 1}]})", "'loop' must be true or false"},
        {R"({"states": [{"name": "a"}], "defaultState": "b"})", "'defaultState' must name one of its states"},
    };
    for (const Case &c : bad) {
        SCOPED_TRACE(c.json);
        auto result = AnimatorController::FromJson(ParseJson(c.json, "test").Value(), "Animators/Box");
        ASSERT_FALSE(result);
        EXPECT_NE(result.ErrorMessage().find(c.expected), std::string::npos) << result.ErrorMessage();
    }
}

} // namespace
} // namespace hr
