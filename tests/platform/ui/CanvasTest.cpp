/*
 * Checks how screen pixels map to canvas units, how nested canvases sort, and how a safe area is
 * fitted and validated. Tests that depend on a particular screen size install their own Screen
 * through ScopedScreen before building a UiWorld. Taps go in as screen pixels while layout is read
 * back in canvas units, so a wrong conversion shows up as a missed click or a misplaced rectangle.
 */
#include "platform/ui/Canvas.h"

#include "platform/ui/SafeArea.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace hr;
using hr::test::CountingButton;
using hr::test::MakeButton;
using hr::test::MakeRect;
using hr::test::ScopedScreen;
using hr::test::UiWorld;

// Scale is screen height over 1920, so the canvas is always 1920 units high and only its width
// varies: 2048 x 1536 gives 1536 / 1920 = 0.8 and a width of 2048 / 0.8 = 2560.
TEST(Canvas, MatchesTheScreenByHeight) {
    struct Case {
        int width, height;
        float scale, canvasWidth;
    } cases[] = {{1080, 1920, 1.0f, 1080.0f},
                 {720, 1280, 2.0f / 3.0f, 1080.0f},
                 {1080, 2340, 2340.0f / 1920.0f, 886.1538f},
                 {2048, 1536, 0.8f, 2560.0f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        // Declaration order matters: the world is destroyed first, then the installation, and the
        // screen they refer to last.
        Screen screen(c.width, c.height);
        ScopedScreen installed(screen);
        UiWorld world;
        EXPECT_NEAR(world.canvas->ScaleFactor(), c.scale, 1e-5f);
        EXPECT_NEAR(world.canvas->CanvasSize().x, c.canvasWidth, 0.01f);
        EXPECT_EQ(world.canvas->CanvasSize().y, 1920.0f);
        // A button in the top right corner is tapped where the screen shows it.
        CountingButton close;
        MakeButton(close, world.engine(), "Close", world.canvasNode, {100, 100});
        RectTransform *rect = close.button->node().GetComponent<RectTransform>();
        // Anchored to the corner, the button stays 60 units in from the top and right edges at
        // every canvas width.
        rect->SetAnchors({1, 1});
        rect->SetAnchoredPosition({-60, -60});
        world.run.Step();
        const glm::vec2 pixel = world.canvas->CanvasToScreen({c.canvasWidth - 60, 1920 - 60});
        EXPECT_NEAR(rect->ScreenPosition().x, pixel.x, 0.05f);
        world.run.Tap(pixel);
        EXPECT_EQ(close.clicks, 1);
        EXPECT_NEAR(world.canvas->ScreenToCanvas(pixel).y, 1860.0f, 0.01f);
    }
}

TEST(Canvas, ACanvasDrawnThroughACameraIsHitTheSameWay) {
    UiWorld world;
    Node *cameraNode = world.engine().CreateNode("UICamera");
    world.canvas->renderMode = CanvasRenderMode::Camera;
    world.canvas->uiCamera = cameraNode;
    CountingButton ok;
    MakeButton(ok, world.engine(), "Ok", world.canvasNode, {200, 100});
    world.run.Tap({540, 960});
    EXPECT_EQ(ok.clicks, 1);
    cameraNode->Destroy();
    world.run.Step();
    EXPECT_FALSE(world.canvas->uiCamera); // the camera went first: the reference reads empty
}

TEST(Canvas, NestedCanvasesTakeTheirOrderFromTheirParentUnlessTheyOverrideIt) {
    UiWorld world;
    world.canvas->sortOrder = 3;
    Canvas *inner = MakeRect(world.engine(), "Inner", world.canvasNode, {10, 10})->node().AddComponent<Canvas>();
    EXPECT_FALSE(inner->IsRoot());
    EXPECT_EQ(inner->RootCanvas(), world.canvas);
    EXPECT_EQ(inner->SortingOrder(), 3);
    // The override replaces the inherited order and is not added to it: 9, not 3 + 9.
    inner->overrideSorting = true;
    inner->sortOrder = 9;
    EXPECT_EQ(inner->SortingOrder(), 9);
    EXPECT_EQ(world.canvas->RootCanvas(), world.canvas);
}

TEST(SafeArea, FitsItsRectangleToTheSafeAreaAndFollowsIt) {
    Screen screen(1080, 2340);
    ScopedScreen installed(screen);
    UiWorld world;
    // The size and offset fit no safe area on purpose, so the checks pass only if SafeArea
    // replaces both.
    RectTransform *safe = MakeRect(world.engine(), "Safe", world.canvasNode, {50, 50}, {12, 34});
    safe->node().AddComponent<SafeArea>();
    const float w = 1080.0f / 2340.0f * 1920.0f;
    const float unitsPerPixel = 1920.0f / 2340.0f;
    UiRect r = safe->CanvasRect();
    EXPECT_NEAR(r.min.x, 0.0f, 0.01f); // headless: the whole screen
    EXPECT_NEAR(r.max.x, w, 0.01f);
    EXPECT_NEAR(r.max.y, 1920.0f, 0.01f);

    // The corners are in pixels with y running up, so the bottom edge lands at 60 * 1920 / 2340,
    // about 49.2 units.
    screen.SetSafeArea({{0, 60}, {1080, 2260}}); // an 80-pixel cut-out at the top, a 60-pixel bar below
    world.run.Step();
    r = safe->CanvasRect();
    EXPECT_NEAR(r.min.y, 60 * unitsPerPixel, 0.01f);
    EXPECT_NEAR(r.max.y, 2260 * unitsPerPixel, 0.01f);
    EXPECT_NEAR(r.max.x, w, 0.01f);
    EXPECT_NEAR(screen.SafeArea().min.y, 60.0f, 0.0f);
}

TEST(Screen, RefusesSizesAndSafeAreasThatMakeNoSense) {
    Screen screen(800, 600);
    // Both calls are refused, one for a zero width, the other because its right edge (5) lies left
    // of its left edge (10).
    screen.SetSize(0, 600);
    screen.SetSafeArea({{10, 10}, {5, 20}});
    EXPECT_EQ(screen.Width(), 800);
    EXPECT_EQ(screen.SafeArea(), (UiRect{{0, 0}, {800, 600}}));
    screen.SetSafeArea({{0, 0}, {800, 550}});
    // Clipped, not rescaled: the height becomes min(550, 300) = 300, where halving it would give
    // 275.
    screen.SetSize(400, 300); // the safe area is clipped to the new screen
    EXPECT_EQ(screen.SafeArea(), (UiRect{{0, 0}, {400, 300}}));
}
