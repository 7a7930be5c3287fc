// The one rule of the interface's timed changes: the start at once, a first step in the starting
// frame, the exact end at the start of the frame after t reached 1, and nothing touched once the
// target is gone.

#include "shell/Tween.h"

#include "platform/engine/Node.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr::test {
namespace {

// The component that owns the tweens of a test.
class TweenOwner : public Component {};

struct TweenWorld : UiWorld {
    TweenOwner *owner = nullptr;
    TweenWorld() {
        owner = engine().CreateNode("Owner")->AddComponent<TweenOwner>();
        run.Step(); // a first frame, so the frame time is 1/60 s
    }
};

constexpr float kFrame = HeadlessRunner::kFrameSeconds;

} // namespace

TEST(Tween, EndsOnItsExactEndValueAtTheStartOfTheFrameAfterTReachedOne) {
    struct Case {
        float seconds;
        int stepFrames; // frames in which t grows, the starting frame included
    } cases[] = {{0.3f, 18}, {0.25f, 15}, {7.5f * kFrame, 8}, {0.5f, 30}};
    const glm::vec3 from(1.0f, -2.0f, 0.5f), to(0.1f, 333.3f, -7.7f);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.seconds);
        TweenWorld w;
        Node *target = w.engine().CreateNode("Target");
        w.owner->StartRoutine(Tween::LocalPosition(target, from, to, c.seconds));
        // The first step is taken in the starting frame.
        EXPECT_NE(target->LocalPosition(), from);
        int frames = 1;
        while (target->LocalPosition() != to && frames < 100) {
            w.run.Step();
            ++frames;
        }
        // t reaches 1 in the last step frame (clamped: the value is on `to` up to rounding), and the
        // exact end value is set at the start of the next one.
        EXPECT_LE(std::abs(frames - (c.stepFrames + 1)), 1);
        EXPECT_EQ(target->LocalPosition(), to) << "exactly, not up to rounding";
        w.run.Step(3);
        EXPECT_EQ(target->LocalPosition(), to) << "the tween has ended";
    }
}

TEST(Tween, ADurationOfZeroOrLessAppliesTheEndAtOnce) {
    TweenWorld w;
    Image *image = w.engine().CreateNode("Image", w.canvasNode)->AddComponent<Image>();
    for (float seconds : {0.0f, -1.0f, std::nanf("")}) {
        SCOPED_TRACE(seconds);
        image->color = {0.2f, 0.4f, 0.6f, 1.0f};
        w.owner->StartRoutine(Tween::Alpha(hr::Ref<Graphic>(image), 1.0f, 0.0f, seconds));
        EXPECT_EQ(image->color, glm::vec4(0.2f, 0.4f, 0.6f, 0.0f)) << "at once, the colour kept";
    }
}

TEST(Tween, ATargetDestroyedMidwayEndsTheTweenWithoutTouchingIt) {
    TweenWorld w;
    Node *target = w.engine().CreateNode("Target");
    int finished = 0;
    hr::Ref<Node> ref(target);
    w.owner->StartRoutine(Tween::Run(
        0.5f,
        [ref](float t) {
            if (ref)
                ref->SetLocalScale(glm::vec3(1.0f + t));
            return static_cast<bool>(ref);
        },
        [&finished] { ++finished; }));
    w.run.Step(5);
    target->Destroy();
    w.run.Step(60);
    EXPECT_EQ(finished, 0) << "the end step never ran for a target that went";
}

TEST(Tween, LerpIsExactAtTheEndAndClampedBelowTheStart) {
    EXPECT_EQ(Tween::Lerp(0.1f, 0.7f, 1.0f), 0.7f);
    EXPECT_EQ(Tween::Lerp(0.1f, 0.7f, 3.0f), 0.7f);
    EXPECT_EQ(Tween::Lerp(0.1f, 0.7f, -1.0f), 0.1f);
    EXPECT_FLOAT_EQ(Tween::Lerp(40.0f, 60.0f, 0.51f), 50.2f);
}

TEST(Tween, AShakeStaysWithinTenDegreesAboutTheDepthAxisAndComesBackToRest) {
    TweenWorld w;
    Node *icon = w.engine().CreateNode("Icon");
    icon->SetLocalEulerAngles({10, 20, 30});
    const glm::quat rest = icon->LocalRotation();
    w.owner->StartRoutine(Tween::Shake(icon, rest, 0.3f));
    bool turned = false;
    for (int i = 0; i < 17; ++i) {
        w.run.Step();
        const glm::quat offset = glm::inverse(rest) * icon->LocalRotation();
        const float degrees = glm::degrees(glm::angle(offset));
        EXPECT_LE(degrees, 10.001f);
        if (degrees > 0.01f)
            turned = true;
        EXPECT_NEAR(offset.x, 0.0f, 1e-5f) << "about the depth axis only";
        EXPECT_NEAR(offset.y, 0.0f, 1e-5f);
    }
    EXPECT_TRUE(turned);
    w.run.Step(3);
    EXPECT_EQ(icon->LocalRotation(), rest);
}

} // namespace hr::test
