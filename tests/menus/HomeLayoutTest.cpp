// The home screen and the run on screens of other shapes than the design's: every button of the
// home panel, its tabs and the currency head lies whole on the screen, and a tap on it reaches
// it; the run's buttons (Play, the tutorial's Go, the results' row) lie whole on the screen.

#include "menus/HomeController.h"
#include "run/GameController.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellWorld.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hr::test {
namespace {

// The active buttons under `node`, skipping the panels parked beside the screen.
void CollectButtons(Node &node, std::vector<Node *> &out) {
    if (!node.ActiveInHierarchy() || node.Name() == "ShopPanel" || node.Name() == "SettingPanel")
        return;
    if (node.GetComponent<Button>())
        out.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
        if (Node *child = node.Child(i))
            CollectButtons(*child, out);
}

bool InsideList(const Node &node) {
    for (const Node *n = &node; n; n = n->Parent())
        if (n->Name() == "Content")
            return true;
    return false;
}

TEST(HomeLayout, EveryHomeButtonLiesOnTheScreenAndTakesItsTap) {
    struct Case {
        int width, height;
    } cases[] = {{360, 800}, {1080, 1920}, {1280, 720}};
    for (const Case &c : cases) {
        SCOPED_TRACE(fmt::format("{} x {}", c.width, c.height));
        TempFolder data;
        ShellWorld world(data.Path());
        Screen screen(c.width, c.height);
        ScopedScreen scoped(screen);
        world.MakeReturningPlayer();
        ASSERT_TRUE(world.Launch()) << world.Errors();
        ASSERT_NE(HomeController::Instance, nullptr);
        world.Step(3); // before the popups of the day

        std::vector<Node *> buttons;
        for (const char *root : {"Home/HomePanel", "Home/Tabs", "UISupport/Header"}) {
            Node *n = world.engine().FindNode(root);
            ASSERT_NE(n, nullptr) << root;
            CollectButtons(*n, buttons);
        }
        ASSERT_GT(buttons.size(), 5u);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height), slack = 0.5f;
        for (Node *button : buttons) {
            SCOPED_TRACE(button->Path());
            const auto corners = RectTransform::Of(*button).WorldCorners();
            // A row of the list may be scrolled out at the top or the bottom, never at the sides.
            const bool rowOfList = InsideList(*button);
            for (const glm::vec3 &p : corners) {
                EXPECT_GE(p.x, -slack);
                EXPECT_LE(p.x, w + slack);
                if (!rowOfList) {
                    EXPECT_GE(p.y, -slack);
                    EXPECT_LE(p.y, h + slack);
                }
            }
            if (rowOfList && !world.ui().IsVisible(button->Path()))
                continue;
            std::optional<glm::vec2> tap = world.ui().TapPoint(button->Path());
            ASSERT_TRUE(tap.has_value());
            const auto lowest = corners[0], highest = corners[2];
            // The whole button is on screen, so its tap point is its centre.
            EXPECT_NEAR(tap->x, (lowest.x + highest.x) / 2, 1.0f);
            if (!rowOfList) {
                EXPECT_NEAR(tap->y, (lowest.y + highest.y) / 2, 1.0f);
            }
        }
    }
}

TEST(RunLayout, TheRunsButtonsLieOnTheScreen) {
    for (glm::ivec2 size : {glm::ivec2(360, 800), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(fmt::format("{} x {}", size.x, size.y));
        TempFolder data;
        ShellWorld world(data.Path());
        Screen screen(size.x, size.y);
        ScopedScreen scoped(screen);
        ASSERT_TRUE(world.Launch()) << world.Errors(); // a first launch goes into the tutorial run
        ASSERT_TRUE(world.StepUntil([] { return GameController::Instance && GameController::Instance->IsPlayShown(); }, 10))
            << world.Errors();
        for (const char *path : {"GameController/HUD/btnPlay", "GameController/HUD/Tutorial/btnGo",
                                 "EndGame/Window/Buttons/BtnHome", "EndGame/Window/Buttons/BtnReplay",
                                 "EndGame/Window/Buttons/BtnReplayAds", "EndGame/Window/Buttons/BtnShare"}) {
            SCOPED_TRACE(path);
            Node *button = world.engine().FindNode(path);
            ASSERT_NE(button, nullptr);
            ASSERT_NE(button->GetComponent<Button>(), nullptr);
            for (const glm::vec3 &p : RectTransform::Of(*button).WorldCorners()) {
                EXPECT_GE(p.x, -0.5f);
                EXPECT_LE(p.x, static_cast<float>(size.x) + 0.5f);
                EXPECT_GE(p.y, -0.5f);
                EXPECT_LE(p.y, static_cast<float>(size.y) + 0.5f);
            }
        }
    }
}

} // namespace
} // namespace hr::test
