#include "platform/ui/ScrollView.h"

#include "platform/engine/Time.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <vector>

using namespace hr;
using hr::test::MakeRect;
using hr::test::SongList;
using hr::test::UiWorld;

namespace {

constexpr float kTop = 400.0f;     // content y with its top at the viewport's top
constexpr float kBottom = 1600.0f; // content y with its bottom at the viewport's bottom

glm::vec2 Px(float x, float y) { return {540.0f + x, 960.0f + y}; }

// Steps frames and writes down the content's y after each.
std::vector<float> Track(UiWorld &world, const SongList &list, int frames) {
    std::vector<float> ys;
    for (int i = 0; i < frames; ++i) {
        world.run.Step();
        ys.push_back(list.ContentY());
    }
    return ys;
}

} // namespace

TEST(ScrollView, AFlingCoastsPastTheEndSpringsBackAndComesToRest) {
    UiWorld world;
    SongList list(world);
    int events = 0;
    int eventsAtRest = 0;
    list.scroll->onValueChanged.AddListener([&](glm::vec2) { ++events; });
    world.run.Step();
    world.Swipe(Px(0, -350), Px(0, 350), 2); // a hard flick towards the last rows
    const std::vector<float> ys = Track(world, list, 180);
    EXPECT_GT(*std::max_element(ys.begin(), ys.end()), kBottom + 10.0f);  // it went past the end...
    EXPECT_LT(*std::max_element(ys.begin(), ys.end()), kBottom + 800.0f); // ...by less than a viewport
    EXPECT_NEAR(ys.back(), kBottom, 0.01f);                               // and came back to it
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0.0f));
    EXPECT_GT(events, 10);
    eventsAtRest = events;
    world.run.Step(30);
    EXPECT_EQ(list.ContentY(), ys.back()); // at rest, and quiet
    EXPECT_EQ(events, eventsAtRest);
    EXPECT_NEAR(list.scroll->VerticalNormalizedPosition(), 0.0f, 1e-4f);
}

TEST(ScrollView, AClampedListNeverPassesItsEnds) {
    UiWorld world;
    SongList list(world, ScrollMovement::Clamped);
    world.run.Step();
    world.Swipe(Px(0, -350), Px(0, 350), 2);
    std::vector<float> ys = Track(world, list, 120);
    EXPECT_LE(*std::max_element(ys.begin(), ys.end()), kBottom + 0.01f);
    EXPECT_NEAR(ys.back(), kBottom, 0.01f);
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0.0f));
    // Pulled down past the top: it stays at the top while the finger pulls.
    list.scroll->SetVerticalNormalizedPosition(1.0f);
    world.run.Step();
    EXPECT_NEAR(list.ContentY(), kTop, 0.01f);
    world.run.input().TouchBegan(Px(0, 300));
    world.run.Step();
    ys.clear();
    for (int i = 1; i <= 20; ++i) {
        world.run.input().TouchMoved(Px(0, 300 - 40.0f * i));
        world.run.Step();
        ys.push_back(list.ContentY());
    }
    world.run.input().TouchEnded(Px(0, -500));
    world.run.Step();
    EXPECT_GE(*std::min_element(ys.begin(), ys.end()), kTop - 0.01f);
}

TEST(ScrollView, PullingPastAnEndResistsTheFingerAndSpringsBackAfterTheRelease) {
    UiWorld world;
    SongList list(world);
    world.run.Step();
    Input &in = world.run.input();
    in.TouchBegan(Px(0, 300));
    world.run.Step();
    float shownAt600 = 0;
    for (int i = 1; i <= 60; ++i) { // the finger pulls 3000 pixels down, slowly
        in.TouchMoved(Px(0, 300 - 50.0f * i));
        world.run.Step();
        if (i == 12)
            shownAt600 = kTop - list.ContentY();
    }
    const float shownAt3000 = kTop - list.ContentY();
    EXPECT_GT(shownAt600, 100.0f);
    EXPECT_LT(shownAt600, 600.0f - 30.0f); // less than the finger moved (after the threshold)
    EXPECT_GT(shownAt3000, shownAt600);
    EXPECT_LT(shownAt3000, 800.0f); // never more than the viewport's height out
    in.TouchEnded(Px(0, 300 - 3000.0f));
    world.run.Step();
    world.run.StepSeconds(1.0);
    EXPECT_NEAR(list.ContentY(), kTop, 0.01f);
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0.0f));
}

TEST(ScrollView, NormalizedPositionsReadAndSetTheEnds) {
    UiWorld world;
    SongList list(world);
    world.run.Step();
    EXPECT_NEAR(list.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f); // at the top
    EXPECT_EQ(list.scroll->HorizontalNormalizedPosition(), 0.0f);        // fits across: reads 0
    list.scroll->SetVerticalNormalizedPosition(0.0f);
    EXPECT_NEAR(list.ContentY(), kBottom, 0.01f);
    list.scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_NEAR(list.ContentY(), 1000.0f, 0.01f);
    EXPECT_NEAR(list.scroll->VerticalNormalizedPosition(), 0.5f, 1e-4f);
    list.scroll->SetNormalizedPosition({0.7f, 0.5f}); // nothing to move across
    EXPECT_EQ(list.content->node().LocalPosition().x, 0.0f);
}

TEST(ScrollView, AContentShorterThanTheViewportRestsAtItsPivotsSide) {
    UiWorld world;
    SongList list(world);
    list.content->SetHeight(300);
    world.run.Step();
    EXPECT_NEAR(list.scroll->VerticalNormalizedPosition(), 1.0f, 1e-4f);
    list.content->node().SetLocalPosition({0, kTop - 300, 0}); // placed low by code
    world.run.StepSeconds(1.0);
    EXPECT_NEAR(list.ContentY(), kTop, 0.01f);
}

TEST(ScrollView, TellsListenersOfEveryMoveAndScrollsWhileTheGameIsPaused) {
    UiWorld world;
    SongList list(world);
    std::vector<glm::vec2> positions;
    list.scroll->onValueChanged.AddListener([&](glm::vec2 p) { positions.push_back(p); });
    world.run.Step(2);
    EXPECT_TRUE(positions.empty());                      // nothing moved yet
    list.content->node().SetLocalPosition({0, 1000, 0}); // code moves the content
    world.run.Step();
    ASSERT_EQ(positions.size(), 1u);
    EXPECT_NEAR(positions[0].y, 0.5f, 1e-4f);

    Time::SetTimeScale(0.0f);
    world.Swipe(Px(0, 0), Px(0, 200), 5);
    const float released = list.ContentY();
    world.run.Step(10);
    EXPECT_GT(list.ContentY(), released); // inertia runs on unscaled time
    Time::SetTimeScale(1.0f);
}
