// The popup and window bases and the group fader: how each mode shows and closes, when a closed
// popup goes, what the fader fades and what it does once a fade ends.

#include "shell/PopupUI.h"

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Text.h"
#include "shell/AniFade.h"
#include "shell/InitController.h"
#include "shell/SettingUI.h"
#include "tests/core/CoreFixture.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace hr::test {
namespace {

// An empty UI world with the global screen metrics set, plus helpers to build a popup and to time
// how long it takes to go.
struct BaseWorld : UiWorld {
    BaseWorld() {
        InitController::SetScreenMetrics(1080, 1920); // the side positions
        run.Step();
    }
    // The reset sits in the destructor so that it also runs when a failed assertion leaves a test
    // early.
    ~BaseWorld() { ResetGlobalSettings(); }

    // A popup as the templates lay one out: stretched, its "Window" (an image) with a label and
    // "0.BtnClose".
    template <class T = PopupUI> T *MakePopup(PopUpAnimate animate, float moveTime = 0.3f) {
        RectTransform *root = MakeRect(engine(), "Popup", canvasNode, {0, 0});
        root->StretchToParent();
        RectTransform *window = MakeRect(engine(), "Window", &root->node(), {800, 600});
        window->node().AddComponent<Image>()->color = {0.2f, 0.2f, 0.4f, 1.0f};
        Text *label = MakeRect(engine(), "Label", &window->node(), {600, 100})->node().AddComponent<Text>();
        label->color.a = 0.5f; // a design alpha the shared one replaces
        // The popup wires its close button itself; nothing here outlives this function.
        RectTransform *close = MakeRect(engine(), "0.BtnClose", &window->node(), {200, 100}, {0, -200});
        close->node().AddComponent<Image>();
        close->node().AddComponent<Button>();
        // The popup component goes on last, when the window and the close button it looks for by
        // name are already in place.
        T *popup = root->node().AddComponent<T>();
        // Both settings are written before the caller runs SettingWindow, which prepares the popup
        // according to the chosen mode.
        popup->animate = animate;
        popup->moveTime = moveTime;
        return popup;
    }
    // Frames until `node` is gone (destroyed) or inactive, at most `limit`.
    int FramesUntilGone(const hr::Ref<Node> &node, int limit = 120) {
        for (int i = 1; i <= limit; ++i) {
            run.Step();
            // The reference turns false once the node is destroyed, so it is tested first and a
            // dead node is never asked for its state.
            if (!node || !node->ActiveSelf())
                return i;
        }
        // A popup that never goes yields -1, which fails even the shortest expectation: against 1
        // frame the difference is 2, more than the one frame allowed.
        return -1;
    }
};

constexpr int kMoveFrames = 18; // 0.3 s at 60 frames a second

} // namespace

TEST(PopupUI, AClosedPopupGoesAfterItsWaitByModeAndByTheWayItWasClosed) {
    // Closing without an animation depends on the way taken: Close waits 0 s and the popup is gone
    // after one frame, while the button waits the full moveTime of 0.3 s, which is 18 frames. With
    // an animation both ways take the 18 frames.
    struct Case {
        const char *what;
        PopUpAnimate animate;
        bool viaButton;
        int frames; // until destroyed
    } cases[] = {
        {"slide, Close", PopUpAnimate::SLIDEDOWN, false, kMoveFrames},
        {"slide, button", PopUpAnimate::SLIDEDOWN, true, kMoveFrames},
        {"fade, Close", PopUpAnimate::FADEIN, false, kMoveFrames},
        {"no animation, Close: a wait of 0 s", PopUpAnimate::NONE, false, 1},
        {"no animation, button: moveTime", PopUpAnimate::NONE, true, kMoveFrames},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BaseWorld w;
        PopupUI *popup = w.MakePopup(c.animate);
        popup->SettingWindow();
        popup->ShowPopup();
        // Half a second, so the opening animation has ended and cannot mix with the close.
        w.run.Step(30);
        // Held by reference and not by pointer, because the node is expected to be destroyed while
        // it is watched.
        hr::Ref<Node> node(&popup->node());
        if (c.viaButton)
            popup->BtnClose_Click();
        else
            popup->Close();
        EXPECT_LE(std::abs(w.FramesUntilGone(node) - c.frames), 1);
        EXPECT_FALSE(node) << "destroyed, not only hidden";
    }
}

TEST(PopupUI, ASlidingPopupComesFromTopAndLeavesWithItsBackgroundFadingFromWhereItStands) {
    BaseWorld w;
    PopupUI *popup = w.MakePopup(PopUpAnimate::SLIDEDOWN);
    popup->SettingWindow();
    popup->ShowPopup();
    EXPECT_EQ(popup->node().LocalScale(), glm::vec3(1.0f));
    EXPECT_GT(popup->window->LocalPosition().y, 1800.0f) << "starts near TopPos";
    // Two frames more than the move needs, so rounding in the frame times cannot leave the window
    // short of its place.
    w.run.Step(kMoveFrames + 2);
    EXPECT_EQ(popup->window->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(popup->background->color.a, 1.0f);

    // An alpha the popup would not have by itself here. A close fade that started from a fixed 1
    // would jump up to about 0.94 on its first step, and the next check would catch it.
    popup->background->color.a = 0.6f;
    popup->Close();
    // No frame has run since Close, so the first step is taken inside the call. An even fade over
    // 18 frames loses 0.6 / 18 = 0.033, which leaves about 0.57.
    EXPECT_LT(popup->background->color.a, 0.6f);
    EXPECT_GT(popup->background->color.a, 0.5f) << "the close fade starts from the alpha it found";
    w.run.Step(kMoveFrames - 2);
    EXPECT_GT(popup->window->LocalPosition().y, 1500.0f) << "on its way back to TopPos";
}

TEST(PopupUI, APopupThatIsOnlyHiddenComesBackInactiveAndASecondCloseIsHarmless) {
    BaseWorld w;
    PopupUI *popup = w.MakePopup(PopUpAnimate::SLIDEDOWN);
    popup->destroyOnClose = false;
    popup->SettingWindow();
    popup->ShowPopup();
    w.run.Step(30);
    hr::Ref<Node> node(&popup->node());
    popup->Close();
    w.run.Step(5);
    popup->Close(); // a second wait starts; the first to end hides the popup and ends the other
    // Counted from the second Close: 5 of the first wait's 18 frames have passed, so 13 remain. A
    // wait started over would need 18.
    EXPECT_LE(std::abs(w.FramesUntilGone(node) - (kMoveFrames - 5)), 1);
    ASSERT_TRUE(node);
    EXPECT_FALSE(node->ActiveSelf());
    // Runs well past the point where the second wait would have ended, so a leftover of it would
    // show here.
    w.run.Step(30);
    EXPECT_TRUE(node) << "hidden popups stay";
}

TEST(PopupUI, AFadingPopupFadesEveryPartTogetherToOneAlpha) {
    BaseWorld w;
    PopupUI *popup = w.MakePopup(PopUpAnimate::FADEIN);
    Node *hidden = &MakeRect(w.engine(), "Hidden", popup->node().Find("Window"), {10, 10})->node();
    hidden->AddComponent<Image>()->color.a = 0.25f;
    // Hidden before SettingWindow makes the fader, since the parts to fade are gathered at that
    // moment.
    hidden->SetActive(false);
    popup->SettingWindow();
    ASSERT_NE(popup->aniFade, nullptr);
    popup->ShowPopup();
    Text *label = popup->window->Find("Label")->GetComponent<Text>();
    // The first alpha is applied by ShowPopup itself, so the label does not appear at its design
    // alpha for one frame.
    EXPECT_LT(label->color.a, 0.1f);
    w.run.Step(kMoveFrames + 2);
    EXPECT_EQ(popup->window->LocalPosition(), glm::vec3(0.0f));
    EXPECT_EQ(label->color.a, 1.0f) << "the design alpha 0.5 is replaced by the shared one";
    EXPECT_EQ(popup->background->color.a, 1.0f);
    EXPECT_EQ(hidden->GetComponent<Image>()->color.a, 0.25f) << "a part hidden at Init is never faded";
}

TEST(AniFade, EachActionHappensOnceTheEndAlphaIsSet) {
    // One case for each follow-up. All of them run the same fade, so only the state after its end
    // tells them apart.
    struct Case {
        const char *what;
        ActionAfterFade action;
    } cases[] = {{"disable", ActionAfterFade::DISABLE_OBJECT},
                 {"remove", ActionAfterFade::REMOVE_OBJECT},
                 {"position", ActionAfterFade::SET_POSITION},
                 {"remove parent", ActionAfterFade::REMOVE_PARENT},
                 {"remove component: no step", ActionAfterFade::REMOVE_COMPONENT}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        BaseWorld w;
        Node *parent = w.engine().CreateNode("Parent", w.canvasNode);
        Node *object = &MakeRect(w.engine(), "Faded", parent, {100, 100})->node();
        Image *image = object->AddComponent<Image>();
        AniFade *fader = object->AddComponent<AniFade>()->Init();
        // Both nodes are watched by reference, because depending on the case either may be
        // destroyed before it is looked at.
        hr::Ref<Node> objectRef(object), parentRef(parent);
        // The position is handed over in every case but matters only to SET_POSITION.
        fader->Fade(1.0f, 0.0f, 0.2f, c.action, {5, 6, 7});
        // Six of the twelve frames that 0.2 s takes: halfway, the image must still be partly
        // visible and the object untouched. The ten frames run later bring the total to 16, safely
        // past the end.
        w.run.Step(6);
        ASSERT_TRUE(objectRef);
        EXPECT_TRUE(object->ActiveSelf()) << "nothing before the end";
        EXPECT_GT(image->color.a, 0.0f);
        w.run.Step(10);
        switch (c.action) {
        case ActionAfterFade::DISABLE_OBJECT:
            EXPECT_FALSE(object->ActiveSelf());
            break;
        case ActionAfterFade::REMOVE_OBJECT:
            EXPECT_FALSE(objectRef);
            EXPECT_TRUE(parentRef);
            break;
        case ActionAfterFade::SET_POSITION:
            EXPECT_EQ(object->LocalPosition(), glm::vec3(5, 6, 7));
            break;
        case ActionAfterFade::REMOVE_PARENT:
            EXPECT_FALSE(parentRef);
            break;
        default:
            // For REMOVE_COMPONENT the object stays where it is and active, with the end alpha of
            // 0 reached.
            EXPECT_TRUE(objectRef && object->ActiveSelf());
            EXPECT_EQ(image->color.a, 0.0f);
            break;
        }
    }
}

TEST(AniFade, AFaderWhoseObjectIsHiddenDoesNothingAtAll) {
    BaseWorld w;
    Node *object = &MakeRect(w.engine(), "Faded", w.canvasNode, {100, 100})->node();
    Image *image = object->AddComponent<Image>();
    AniFade *fader = object->AddComponent<AniFade>()->Init();
    // Hidden only after Init, so the fader has its parts and the hidden object is the sole reason
    // why nothing happens.
    object->SetActive(false);
    fader->Fade(0.0f, 1.0f, 0.2f, ActionAfterFade::REMOVE_OBJECT);
    w.run.Step(30);
    EXPECT_EQ(image->color.a, 1.0f) << "not even the first alpha";
    // The same node is still found at its path, so the removal asked for did not take place
    // either.
    EXPECT_EQ(w.engine().FindNode("Canvas/Faded"), object);
}

namespace {

// A window as the scenes hold one: the window base on an active object, its "Window" hidden.
SettingUI *MakeWindow(BaseWorld &w, WAnimation animation, WStartPos side) {
    RectTransform *root = MakeRect(w.engine(), "Shop", w.canvasNode, {0, 0});
    root->StretchToParent();
    RectTransform *window = MakeRect(w.engine(), "Window", &root->node(), {0, 0});
    window->StretchToParent();
    window->node().AddComponent<Image>()->color.a = 0.8f;
    MakeRect(w.engine(), "Background", &window->node(), {1080, 300})->node().AddComponent<Image>();
    // The window base wires its close button itself; nothing here outlives this function.
    RectTransform *close = MakeRect(w.engine(), "0.BtnClose", &window->node(), {100, 100}, {400, 800});
    close->node().AddComponent<Image>();
    close->node().AddComponent<Button>();
    // Hidden once its children are built, while the root stays active. The window base therefore
    // runs from the start although nothing of it is visible.
    window->node().SetActive(false);
    SettingUI *ui = root->node().AddComponent<SettingUI>();
    ui->windowAnimation = animation;
    ui->windowStartPos = side;
    ui->hasBtnClose = true;
    return ui;
}

} // namespace

TEST(SettingUI, AMovingWindowComesFromItsSideAndGoesBackThereHidden) {
    BaseWorld w;
    SettingUI *ui = MakeWindow(w, WAnimation::MOVE, WStartPos::LEFT);
    // The second round repeats the setup on the same window: it has to begin at the side again,
    // and one click must still close it once.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        ui->SettingWindow();
        EXPECT_EQ(ui->window->LocalPosition(), glm::vec3(-2160, 0, 0));
        ui->ShowUI();
        EXPECT_TRUE(ui->IsShown());
        // Fourteen frames are about 0.23 s, by which time the move has to be finished in either
        // direction.
        w.run.Step(14);
        EXPECT_EQ(ui->window->LocalPosition(), glm::vec3(0.0f));
        ASSERT_TRUE(w.ui.Click("Shop/Window/0.BtnClose")) << "the close button is wired once";
        w.run.Step(14);
        EXPECT_EQ(ui->window->LocalPosition(), glm::vec3(-2160, 0, 0));
        EXPECT_FALSE(ui->IsShown());
    }
}

TEST(SettingUI, AFadingWindowFadesInAlthoughItWasHiddenWhenItsFaderWasMade) {
    BaseWorld w;
    SettingUI *ui = MakeWindow(w, WAnimation::FADE, WStartPos::TOP);
    ui->SettingWindow();
    ASSERT_NE(ui->aniFade, nullptr);
    // All three images are gathered although the window above them is inactive. This differs from
    // a popup, where a part hidden inside a visible window is left out.
    EXPECT_EQ(ui->aniFade->listImage.size(), 3u) << "window, background and the button's image";
    ui->ShowUI();
    Image *background = ui->window->Find("Background")->GetComponent<Image>();
    EXPECT_LT(background->color.a, 0.2f);
    w.run.Step(14);
    EXPECT_EQ(background->color.a, 1.0f);
    ui->HideUI();
    w.run.Step(14);
    EXPECT_FALSE(ui->window->ActiveSelf());
    // A repeated close must not start a fade from full alpha, which would make the window's images
    // visible again for a moment.
    ui->HideUI(); // already hidden: stays hidden and keeps its alpha
    w.run.Step(14);
    EXPECT_EQ(background->color.a, 0.0f);
}

TEST(SettingUI, AWindowFitsBelowTheScreensCutOut) {
    // A cut-out of 80 pixels lowers the window's top edge by 90 units, ten more than its own
    // height on this screen of scale 1. The background moves up by half of that, 45, and without a
    // cut-out nothing moves.
    struct Case {
        float topInsetPixels;
        glm::vec2 offsetMax;
        glm::vec3 background;
    } cases[] = {{0, {0, 0}, {0, 0, 0}}, {80, {0, -90}, {0, 45, 0}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.topInsetPixels);
        Screen screen(1080, 1920);
        screen.SetSafeArea(UiRect{{0, 0}, {1080, 1920 - c.topInsetPixels}});
        // Installed before the world is built and removed after it is gone, so the window sees the
        // same safe area throughout its life.
        ScopedScreen installed(screen);
        BaseWorld w;
        SettingUI *ui = MakeWindow(w, WAnimation::FADE_MOVE, WStartPos::TOP);
        ui->needSetBunnyEar = true;
        Node *background = w.canvasNode->Find("Shop/Window/Background");
        // Starts the background at zero, so the position read later is the shift alone.
        background->SetLocalPosition({0, 0, 0});
        ui->SettingWindow();
        const RectTransform &rect = RectTransform::Of(*ui->window);
        EXPECT_NEAR(rect.OffsetMax().x, c.offsetMax.x, 1e-3);
        EXPECT_NEAR(rect.OffsetMax().y, c.offsetMax.y, 1e-3);
        EXPECT_EQ(background->LocalPosition(), c.background);
        if (c.topInsetPixels > 0) {
            EXPECT_EQ(ui->background, background->GetComponent<Image>());
        }
    }
}

} // namespace hr::test
