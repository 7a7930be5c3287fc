#include "platform/ui/RectTransform.h"

#include "platform/engine/Log.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::ExpectRect;
using hr::test::ExpectVec;
using hr::test::MakeRect;
using hr::test::ScopedScreen;
using hr::test::UiWorld;

TEST(RectTransform, AnchorsPivotAndStretchLayOutOnTheDesignCanvasOfAnyScreen) {
    struct Screenful {
        int width, height;
        float canvasWidth; // W / H x 1920
    } screens[] = {{1080, 1920, 1080.0f}, {1080, 2340, 886.1538f}, {1536, 2048, 1440.0f}};
    struct Case {
        const char *name;
        std::function<void(RectTransform &)> place;
        std::function<UiRect(float)> expected; // of the canvas width
    } cases[] = {
        {"centred",
         [](RectTransform &r) {
             r.SetSizeDelta({200, 100});
         },
         [](float w) {
             return UiRect{{w / 2 - 100, 910}, {w / 2 + 100, 1010}};
         }},
        {"top right corner, inset",
         [](RectTransform &r) {
             r.SetAnchors({1, 1});
             r.SetPivot({1, 1});
             r.SetSizeDelta({100, 50});
             r.SetAnchoredPosition({-10, -20});
         },
         [](float w) {
             return UiRect{{w - 110, 1850}, {w - 10, 1900}};
         }},
        {"bottom left corner, inset",
         [](RectTransform &r) {
             r.SetAnchors({0, 0});
             r.SetPivot({0, 0});
             r.SetAnchoredPosition({30, 40});
         },
         [](float) {
             return UiRect{{30, 40}, {130, 140}};
         }},
        {"top centre with an offset",
         [](RectTransform &r) {
             r.SetAnchors({0.5f, 1});
             r.SetSizeDelta({300, 80});
             r.SetAnchoredPosition({-150, -980});
         },
         [](float w) {
             return UiRect{{w / 2 - 300, 900}, {w / 2, 980}};
         }},
        {"stretched over the parent", [](RectTransform &r) { r.StretchToParent(); },
         [](float w) {
             return UiRect{{0, 0}, {w, 1920}};
         }},
        {"full width at the vertical middle", [](RectTransform &r) { r.StretchWidth(300); },
         [](float w) {
             return UiRect{{0, 810}, {w, 1110}};
         }},
        {"full height at the horizontal middle", [](RectTransform &r) { r.StretchHeight(500); },
         [](float w) {
             return UiRect{{w / 2 - 250, 0}, {w / 2 + 250, 1920}};
         }},
        {"stretched with corner offsets",
         [](RectTransform &r) {
             r.SetAnchors({0, 0}, {1, 1});
             r.SetOffsetMin({10, 20});
             r.SetOffsetMax({-30, -40});
         },
         [](float w) {
             return UiRect{{10, 20}, {w - 30, 1880}};
         }},
    };
    for (const Screenful &s : screens) {
        Screen screen(s.width, s.height);
        ScopedScreen installed(screen);
        UiWorld world;
        EXPECT_NEAR(world.canvas->CanvasSize().x, s.canvasWidth, 0.01f);
        const float scale = static_cast<float>(s.height) / 1920.0f;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height) + ": " + c.name);
            RectTransform *rect = MakeRect(world.engine(), c.name, world.canvasNode, {100, 100});
            c.place(*rect);
            const UiRect expected = c.expected(s.canvasWidth);
            ExpectRect(rect->CanvasRect(), expected);
            // Under a root canvas the world is the screen, in pixels.
            const auto corners = rect->WorldCorners();
            ExpectVec(glm::vec2(corners[0]), expected.min * scale, 0.02f);
            ExpectVec(glm::vec2(corners[2]), expected.max * scale, 0.02f);
        }
    }
}

TEST(RectTransform, ChildrenKeepTheirAnchoredPositionsWhenTheScreenChangesShape) {
    Screen screen(1080, 1920);
    ScopedScreen installed(screen);
    UiWorld world;
    RectTransform *badge = MakeRect(world.engine(), "Badge", world.canvasNode, {100, 50}, {-10, -20}, {1, 1}, {1, 1});
    RectTransform *panel = MakeRect(world.engine(), "Panel", world.canvasNode, {0, 0});
    panel->SetAnchors({0, 0}, {1, 1});
    panel->SetOffsetMin({20, 0});
    panel->SetOffsetMax({-20, 0});
    RectTransform *inPanel = MakeRect(world.engine(), "Pin", &panel->node(), {10, 10}, {0, 5}, {1, 0.5f});
    world.run.Step();
    EXPECT_NEAR(badge->node().LocalPosition().x, 530.0f, 1e-3f);

    screen.SetSize(1080, 2340); // a taller phone: the canvas is 886.15 units wide
    const float w = 1080.0f / 2340.0f * 1920.0f;
    // Read at once: the layout catches up with the screen when it is read.
    ExpectRect(badge->CanvasRect(), {{w - 110, 1850}, {w - 10, 1900}});
    ExpectVec(badge->AnchoredPosition(), {-10, -20});
    EXPECT_NEAR(panel->Size().x, w - 40, 0.01f);
    // And the node's own transform follows within the frame, for code that reads only that.
    world.run.Step();
    EXPECT_NEAR(inPanel->node().LocalPosition().x, (w - 40) / 2, 0.01f);
    EXPECT_NEAR(inPanel->node().LocalPosition().y, 5.0f, 1e-4f);
    const float scale = 2340.0f / 1920.0f;
    EXPECT_NEAR(badge->node().Position().x, (w - 10) * scale, 0.05f); // its pivot: the top right corner
}

TEST(RectTransform, MovesAndTweensOfTheNodesTransformActOnTheRectangle) {
    UiWorld world;
    // A bar anchored at the top left corner, its pivot in the middle.
    RectTransform *bar = MakeRect(world.engine(), "Bar", world.canvasNode, {200, 100}, {150, -100}, {0, 1});
    Node &node = bar->node();
    EXPECT_NEAR(node.LocalPosition().x, 150.0f - 540.0f, 1e-3f); // from the canvas's centre pivot
    EXPECT_NEAR(node.LocalPosition().y, 960.0f - 100.0f, 1e-3f);

    node.SetLocalPosition(node.LocalPosition() + glm::vec3(25, -10, 3));
    ExpectVec(bar->AnchoredPosition(), {175, -110});
    EXPECT_EQ(node.LocalPosition().z, 3.0f); // the rectangle leaves z alone
    ExpectRect(bar->CanvasRect(), {{75, 1760}, {275, 1860}});

    node.SetLocalScale(glm::vec3(0.5f)); // a scale tween: around the pivot
    ExpectRect(bar->CanvasRect(), {{125, 1785}, {225, 1835}});
    node.SetLocalScale(glm::vec3(1.0f));
    node.SetLocalEulerAngles({0, 0, 90}); // a shake turns it about its depth axis
    ExpectRect(bar->CanvasRect(), {{125, 1710}, {225, 1910}});
}

TEST(RectTransform, SettingAnchorsPivotOrOffsetsKeepsWhatWasNotSet) {
    UiWorld world;
    RectTransform *r = MakeRect(world.engine(), "R", world.canvasNode, {200, 100}, {40, 30});
    // Anchors move: the anchored position stays, so the rectangle moves with its anchor.
    r->SetAnchors({1, 0});
    ExpectVec(r->AnchoredPosition(), {40, 30});
    ExpectRect(r->CanvasRect(), {{1080 + 40 - 100, 30 - 50}, {1080 + 40 + 100, 30 + 50}});
    // The pivot moves: the rectangle moves around the point that stays.
    r->SetPivot({0, 0});
    ExpectRect(r->CanvasRect(), {{1120, 30}, {1320, 130}});
    // One corner offset moves one corner only.
    r->SetOffsetMax({300, 200});
    ExpectRect(r->CanvasRect(), {{1120, 30}, {1380, 200}});
    ExpectVec(r->OffsetMin(), {40, 30});
    r->SetWidth(50);
    ExpectRect(r->CanvasRect(), {{1120, 30}, {1170, 200}});

    // A window fitted below a screen cut-out: top edge 90 units below its parent's top.
    RectTransform *window = MakeRect(world.engine(), "Window", world.canvasNode, {0, 0});
    window->StretchToParent();
    window->SetOffsetMax({0, -90});
    window->SetOffsetMin({0, 0});
    ExpectRect(window->CanvasRect(), {{0, 0}, {1080, 1830}});
}

TEST(RectTransform, AChildFollowsItsParentsSizeInTheSameCall) {
    UiWorld world;
    RectTransform *list =
        MakeRect(world.engine(), "Content", world.canvasNode, {1000, 600}, {0, 0}, {0.5f, 1}, {0.5f, 1});
    RectTransform *head = MakeRect(world.engine(), "Head", &list->node(), {1000, 100}, {0, 0}, {0.5f, 1}, {0.5f, 1});
    RectTransform *foot = MakeRect(world.engine(), "Foot", &list->node(), {0, 80}, {0, 0}, {0.5f, 0}, {0.5f, 0});
    foot->SetAnchors({0, 0}, {1, 0});
    foot->SetSizeDelta({-40, 80});
    list->SetHeight(2000);
    // No frame has run: the children's transforms were moved by the call itself.
    EXPECT_NEAR(head->node().LocalPosition().y, 0.0f, 1e-3f); // the list's pivot is its top
    EXPECT_NEAR(foot->node().LocalPosition().y, -2000.0f, 1e-3f);
    EXPECT_NEAR(foot->Size().x, 960.0f, 1e-3f);
    list->SetPivot({0.5f, 0.5f});
    EXPECT_NEAR(head->node().LocalPosition().y, 1000.0f, 1e-3f);
}

TEST(RectTransform, ANodeMovedUnderANewParentIsMeasuredThere) {
    UiWorld world;
    // A popup layer that does not fill the screen, and a popup made elsewhere and moved in.
    RectTransform *layer = MakeRect(world.engine(), "PopupUI", world.canvasNode, {600, 800}, {100, 50});
    RectTransform *popup = MakeRect(world.engine(), "Notice", nullptr, {320, 200}, {7, 9});
    RectTransform *window = MakeRect(world.engine(), "Window", &popup->node(), {300, 200});
    popup->node().SetParent(&layer->node(), false);
    popup->node().SetLocalScale(glm::vec3(0.0f));
    popup->node().SetLocalPosition({0, 0, 0});
    popup->StretchToParent();
    window->node().SetLocalPosition({0, 1920, 0}); // waits above the screen
    EXPECT_TRUE(popup->CanvasRect().Size() == glm::vec2(0.0f));
    popup->node().SetLocalScale(glm::vec3(1.0f));
    ExpectRect(popup->CanvasRect(), layer->CanvasRect());
    EXPECT_GT(window->CanvasRect().min.y, 1920.0f);
    window->node().SetLocalPosition({0, 0, 0});
    ExpectRect(window->CanvasRect(), {{540 + 100 - 150, 960 + 50 - 100}, {540 + 100 + 150, 960 + 50 + 100}});
}

TEST(RectTransform, RefusesValuesThatAreNotFinite) {
    UiWorld world;
    RectTransform *r = MakeRect(world.engine(), "A", world.canvasNode, {200, 100});
    LogCapture log;
    r->SetSizeDelta({NAN, 5});
    r->SetAnchoredPosition({INFINITY, 0});
    r->SetAnchors({0, NAN});
    EXPECT_EQ(r->SizeDelta(), glm::vec2(200, 100));
    ExpectVec(r->AnchoredPosition(), {0, 0});
    EXPECT_EQ(r->AnchorMin(), glm::vec2(0.5f));
    EXPECT_TRUE(log.Contains("RectTransform::SetSizeDelta: refused non-finite size for 'Canvas/A'", LogLevel::Error));
    EXPECT_TRUE(log.Contains("RectTransform::SetAnchoredPosition: refused", LogLevel::Error));
}

TEST(RectTransform, AnAnchoredPositionSetWithoutAParentIsAppliedWhenItJoinsOne) {
    UiWorld world;
    RectTransform *bar = MakeRect(world.engine(), "Bar", world.canvasNode, {1080, 200});
    // Built detached, as a template builds its children before adding them.
    auto make = [&](const std::string &name) {
        auto node = std::make_unique<Node>(name);
        RectTransform *rect = node->AddComponent<RectTransform>();
        rect->SetAnchors({1, 1});
        rect->SetPivot({1, 1});
        rect->SetSizeDelta({100, 50});
        rect->SetAnchoredPosition({-20, -10});
        return node;
    };
    Node *placed = bar->node().AddChild(make("Placed"));
    std::unique_ptr<Node> movedFirst = make("Moved");
    movedFirst->SetLocalPosition({5, 6, 0}); // whoever moved it after the layout was set wins
    Node *moved = bar->node().AddChild(std::move(movedFirst));
    ExpectVec(placed->GetComponent<RectTransform>()->AnchoredPosition(), {-20, -10});
    EXPECT_NEAR(placed->LocalPosition().x, 540.0f - 20.0f, 1e-3f);
    EXPECT_NEAR(placed->LocalPosition().y, 100.0f - 10.0f, 1e-3f);
    EXPECT_EQ(moved->LocalPosition(), glm::vec3(5, 6, 0));
}
