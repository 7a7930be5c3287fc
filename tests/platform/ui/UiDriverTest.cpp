/*
 * Drives small canvases through UiDriver and checks both what a click reaches and the exact error
 * text when it reaches nothing. Each test builds its nodes in its own UiWorld, steps a frame so
 * that they are laid out, and then names nodes by a full path or by the end of one. The driver
 * steps the same runner through the callback UiWorld gives it, so frames can pass inside a driver
 * call. The expected points put the canvas centre at (540, 960), so a node 600 units above it is
 * aimed at (540, 1560).
 */
#include "platform/ui/UiDriver.h"

#include "platform/engine/Log.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Text.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace hr;
using hr::test::CountingButton;
using hr::test::MakeButton;
using hr::test::MakeRect;
using hr::test::SongList;
using hr::test::UiWorld;

namespace {

// A notice popup under a popup layer, the way the popup factory lays one out: stretched over
// the layer, its window in the middle, a close button that destroys the popup.
struct NoticePopup {
    RectTransform *popup = nullptr;
    RectTransform *window = nullptr;
    // The listener added by MakeButton holds a reference to this counter, so the popup object must
    // stay alive and in place for as long as its button can be clicked.
    CountingButton close;

    NoticePopup(UiWorld &world, Node *layer) {
        Engine &e = world.engine();
        popup = MakeRect(e, "NoticeMessage", layer, {0, 0});
        popup->StretchToParent();
        popup->node().AddComponent<Image>()->color.a = 0.6f; // the dark background
        window = MakeRect(e, "Window", &popup->node(), {800, 500});
        MakeButton(close, e, "0.BtnClose", &window->node(), {300, 100}, {0, -150});
        Text *label = MakeRect(e, "Label", &close.button->node(), {300, 100})->node().AddComponent<Text>();
        label->text = "OK";
        // The listener keeps the node pointer by value, because this local is gone once the
        // constructor returns.
        Node *popupNode = &popup->node();
        close.button->onClick.AddListener([popupNode] { popupNode->Destroy(); });
    }
};

} // namespace

TEST(UiDriver, ClicksThroughTheTouchPathByFullOrShortPath) {
    UiWorld world;
    CountingButton play;
    MakeButton(play, world.engine(), "BtnPlay", world.canvasNode, {200, 100}, {0, 600});
    // The layer has no image of its own, and the first click passes through it to the play button.
    // It is the popup's background that takes the touch later.
    Node *layer = &MakeRect(world.engine(), "PopupUI", world.canvasNode, {0, 0})->node(); // over the screen
    layer->GetComponent<RectTransform>()->StretchToParent();
    world.run.Step();
    ASSERT_TRUE(world.ui.Click("Canvas/BtnPlay")) << "full path";
    EXPECT_EQ(play.clicks, 1);

    NoticePopup notice(world, layer);
    world.run.Step();
    EXPECT_TRUE(world.ui.IsVisible("NoticeMessage/Window"));
    // The popup's background covers the play button now.
    Status covered = world.ui.Click("BtnPlay");
    EXPECT_FALSE(covered);
    EXPECT_EQ(covered.ErrorMessage(),
              "UiDriver::Click: 'Canvas/BtnPlay': covered at (540, 1560) by 'Canvas/PopupUI/NoticeMessage'");
    // The label on the close button leads to the button.
    ASSERT_TRUE(world.ui.Click("Window/0.BtnClose/Label"));
    EXPECT_EQ(notice.close.clicks, 1);
    world.run.Step();
    EXPECT_FALSE(world.ui.IsVisible("NoticeMessage/Window"));
    EXPECT_EQ(world.ui.Find("NoticeMessage"), nullptr);
    EXPECT_TRUE(world.ui.Click("BtnPlay"));
    EXPECT_EQ(play.clicks, 2);
}

TEST(UiDriver, SaysWhyAClickCouldNotHappen) {
    UiWorld world;
    CountingButton locked, a1, a2;
    MakeButton(locked, world.engine(), "Locked", world.canvasNode, {200, 100}, {0, 300});
    locked.button->interactable = false;
    MakeRect(world.engine(), "Title", world.canvasNode, {200, 100}, {0, -300})->node().AddComponent<Text>();
    // 1920 units above the centre is a whole screen height, so the node lies fully past the top
    // edge. It has no button either: the expected error shows that being off screen is reported
    // first.
    RectTransform *parked = MakeRect(world.engine(), "Parked", world.canvasNode, {200, 100}, {0, 1920});
    parked->node().AddComponent<Image>();
    // Two parents with a child of the same name make the short path "BtnOk" ambiguous, while
    // "Right/BtnOk" still fits one node.
    RectTransform *left = MakeRect(world.engine(), "Left", world.canvasNode, {10, 10});
    RectTransform *right = MakeRect(world.engine(), "Right", world.canvasNode, {10, 10});
    MakeButton(a1, world.engine(), "BtnOk", &left->node(), {50, 50}, {-300, 0});
    MakeButton(a2, world.engine(), "BtnOk", &right->node(), {50, 50}, {300, 0});
    world.run.Step();
    LogCapture log;
    struct Case {
        const char *path;
        // A path that leads to one node is reported in full ("Parked" becomes "Canvas/Parked");
        // one that leads to none or to several is repeated as it was given.
        const char *error;
    } cases[] = {
        {"Nowhere/BtnX", "UiDriver::Click: 'Nowhere/BtnX': no such node"},
        {"Parked", "UiDriver::Click: 'Canvas/Parked': off screen"},
        {"Title", "UiDriver::Click: 'Canvas/Title': no button at or above it"},
        {"Locked", "UiDriver::Click: 'Canvas/Locked': the tap did not click it (not interactable?)"},
        {"BtnOk", "UiDriver::Click: 'BtnOk': ambiguous: 'Canvas/Left/BtnOk' and 'Canvas/Right/BtnOk' both end with it"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(world.ui.Click(c.path).ErrorMessage(), c.error);
    }
    // Find returns null for an ambiguous path just as for a missing one, so the log is what tells
    // the two apart.
    EXPECT_EQ(world.ui.Find("BtnOk"), nullptr);
    EXPECT_TRUE(log.Contains("UiDriver::Find: 'BtnOk' is ambiguous", LogLevel::Error));
    EXPECT_TRUE(world.ui.Click("Right/BtnOk"));
    EXPECT_EQ(a2.clicks, 1);
    EXPECT_EQ(a1.clicks, 0);
}

TEST(UiDriver, VisibleMeansActiveOnScreenUnfadedAndInsideItsViewport) {
    UiWorld world;
    SongList list(world);
    list.scroll->inertia = false; // the list stays where the finger leaves it
    RectTransform *faded = MakeRect(world.engine(), "Faded", world.canvasNode, {100, 100}, {-400, 800});
    faded->node().AddComponent<Image>();
    FadeGroup *group = faded->node().AddComponent<FadeGroup>();
    world.run.Step();
    EXPECT_TRUE(world.ui.IsVisible("List/Viewport/Content/song-0"));
    EXPECT_TRUE(world.ui.IsVisible("song-3"));
    EXPECT_FALSE(world.ui.IsVisible("song-5")); // below the viewport
    EXPECT_TRUE(world.ui.IsVisible("Faded"));
    // Each way of hiding the node is undone before the next is tried, so every check has a single
    // cause. No frame is stepped in between: the answer follows the node's state at the time of
    // the call.
    group->alpha = 0.0f;
    EXPECT_FALSE(world.ui.IsVisible("Faded"));
    group->alpha = 1.0f;
    faded->node().SetLocalScale(glm::vec3(0.0f));
    EXPECT_FALSE(world.ui.IsVisible("Faded"));
    faded->node().SetLocalScale(glm::vec3(1.0f));
    faded->node().SetActive(false);
    EXPECT_FALSE(world.ui.IsVisible("Canvas/Faded"));

    // Scroll the list up by about three rows: row 5 comes into view, row 0 leaves.
    ASSERT_TRUE(world.ui.Drag("song-3", {0, 640}, 20));
    // Row 5 begins 1005 units below the top of the content and the viewport is 800 tall, so the
    // list has to move more than 205 to show it. Row 0 ends at 195 and is out of view after less
    // than that.
    world.run.StepSeconds(2.0);
    EXPECT_TRUE(world.ui.IsVisible("song-5"));
    EXPECT_FALSE(world.ui.IsVisible("song-0"));
    EXPECT_EQ(list.Clicks(), 0);
    ASSERT_TRUE(world.ui.Click("song-5"));
    EXPECT_EQ(list.rows[5].clicks, 1);
}

namespace {

// Moves its node up by `step` units a frame for `frames` frames (a popup sliding in).
class Slide : public Component {
public:
    // Ten frames of 40 units carry the button of the next test from y = -400 to 0, which is the
    // point (540, 960) in its later error.
    int frames = 10;
    float step = 40.0f;
    void Update(float) override {
        if (frames <= 0)
            return;
        --frames;
        RectTransform &rect = RectTransform::Of(node());
        rect.SetAnchoredPosition(rect.AnchoredPosition() + glm::vec2(0, step));
    }
};

} // namespace

TEST(UiDriver, TapWaitsUntilTheNodeIsStillAndOnTop) {
    UiWorld world;
    CountingButton ok;
    MakeButton(ok, world.engine(), "BtnOk", world.canvasNode, {300, 120}, {0, -400});
    Slide *slide = ok.button->node().AddComponent<Slide>();
    // Stays -1 if the click never comes, which sets that case apart from a click at the end of the
    // slide (0) or during it (above 0).
    int framesLeftAtClick = -1;
    ok.button->onClick.AddListener([&] { framesLeftAtClick = slide->frames; });
    world.run.Step();
    ASSERT_TRUE(world.ui.Tap("BtnOk", 120));
    EXPECT_EQ(ok.clicks, 1);
    EXPECT_EQ(framesLeftAtClick, 0) << "tapped once the slide was over, not on its way";

    // Covered for longer than the wait: the error names the cover and nothing was clicked.
    RectTransform *cover = MakeRect(world.engine(), "Cover", world.canvasNode, {0, 0});
    cover->StretchToParent();
    // A half transparent image still takes the touch, so the button under it counts as covered
    // although it shows through.
    cover->node().AddComponent<Image>()->color.a = 0.5f;
    world.run.Step();
    Status covered = world.ui.Tap("BtnOk", 30);
    EXPECT_EQ(covered.ErrorMessage(), "UiDriver::Tap: 'Canvas/BtnOk': covered at (540, 960) by 'Canvas/Cover'");
    EXPECT_EQ(ok.clicks, 1);
    // A point tap goes where it is told, whatever lies there; off the screen it is refused.
    EXPECT_TRUE(world.ui.TapAt({540, 960}));
    EXPECT_EQ(world.ui.TapAt({1081, 10}).ErrorMessage(), "UiDriver::TapAt: (1081, 10) is off screen");
}
