#include "platform/engine/Log.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiEventSystem.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>

using namespace hr;
using hr::test::CountingButton;
using hr::test::MakeButton;
using hr::test::MakeRect;
using hr::test::SongList;
using hr::test::UiWorld;

namespace {

// On the default 1080 x 1920 screen a canvas unit is a pixel; (0, 0) is the screen's centre.
glm::vec2 Px(float x, float y) { return {540.0f + x, 960.0f + y}; }

Image *MakeImage(Engine &engine, const std::string &name, Node *parent, glm::vec2 size, glm::vec2 position = {0, 0}) {
    return MakeRect(engine, name, parent, size, position)->node().AddComponent<Image>();
}

std::string HitName(const UiWorld &world, glm::vec2 pixels) {
    const Graphic *hit = world.events->Raycast(pixels);
    return hit ? hit->node().Name() : "(none)";
}

void Tap(UiWorld &world, glm::vec2 pixels) { world.run.Tap(pixels); }

} // namespace

TEST(UiEventSystem, ATouchLandsOnTheTopmostTarget) {
    UiWorld world;
    Engine &e = world.engine();
    Node *canvas = world.canvasNode;
    MakeImage(e, "Back", canvas, {0, 0})->Rect().StretchToParent();
    // A nested canvas that sorts itself above its later siblings.
    Node *nested = &MakeRect(e, "Nested", canvas, {300, 100}, {0, -200})->node();
    Canvas *nestedCanvas = nested->AddComponent<Canvas>();
    nestedCanvas->overrideSorting = true;
    nestedCanvas->sortOrder = 20;
    MakeImage(e, "InNested", nested, {300, 100});
    MakeImage(e, "Cover", canvas, {300, 100}, {0, -200});
    Image *a = MakeImage(e, "A", canvas, {200, 200});
    MakeImage(e, "AChild", &a->node(), {50, 50}, {-50, 0});
    MakeImage(e, "B", canvas, {200, 200}, {50, 0});
    MakeImage(e, "NoRay", canvas, {200, 200}, {0, 400})->raycastTarget = false;
    MakeImage(e, "Hidden", canvas, {200, 200}, {0, -400})->node().SetActive(false);
    MakeImage(e, "Shrunk", canvas, {200, 200}, {0, -600})->node().SetLocalScale(glm::vec3(0.0f));
    MakeImage(e, "Tilted", canvas, {200, 20}, {-300, 0})->node().SetLocalEulerAngles({0, 0, 90});
    // Canvases: a higher sort order wins over scene order, and a lower one loses to it.
    Node *high = e.CreateNode("HighCanvas");
    high->AddComponent<Canvas>()->sortOrder = 10;
    MakeImage(e, "OnHigh", high, {200, 100}, {0, 700});
    Node *low = e.CreateNode("LowCanvas");
    low->AddComponent<Canvas>()->sortOrder = -1;
    MakeImage(e, "OnLow", low, {0, 0})->Rect().StretchToParent();
    MakeImage(e, "OnLowOnly", low, {100, 100}, {-450, 850});
    world.run.Step();

    struct Case {
        glm::vec2 pixels;
        const char *expected;
    } cases[] = {
        {Px(-90, 0), "A"},           // A alone
        {Px(70, 0), "B"},            // A and B overlap: the later sibling
        {Px(-60, 0), "AChild"},      // a child is drawn over its parent (B does not reach here)
        {Px(0, 400), "Back"},        // not a raycast target
        {Px(0, -400), "Back"},       // inactive
        {Px(0, -600), "Back"},       // scaled to nothing
        {Px(-300, 80), "Tilted"},    // inside the turned bar
        {Px(-220, 0), "Back"},       // inside its unturned bounds only
        {Px(0, -200), "InNested"},   // the overriding nested canvas beats a later sibling
        {Px(0, 700), "OnHigh"},      // the higher canvas, made after the first
        {Px(-450, 850), "Back"},     // the lower canvas, also made after, stays below
        {{-5.0f, 960.0f}, "(none)"}, // off the screen
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(HitName(world, c.pixels), c.expected);
    }
}

TEST(Button, ClicksOnReleaseOverItselfOnly) {
    UiWorld world;
    CountingButton ok;
    MakeButton(ok, world.engine(), "Ok", world.canvasNode, {200, 100});
    world.run.Step();
    Input &in = world.run.input();

    Tap(world, Px(0, 0));
    EXPECT_EQ(ok.clicks, 1);

    // Pressed: tinted while the finger is down over it.
    in.TouchBegan(Px(10, 10));
    world.run.Step();
    EXPECT_TRUE(ok.button->IsPressed());
    EXPECT_EQ(ok.image->tint, ok.button->pressedColor);
    // Slid off: no longer shown pressed, and releasing there clicks nothing.
    in.TouchMoved(Px(300, 10));
    world.run.Step();
    EXPECT_FALSE(ok.button->IsPressed());
    EXPECT_EQ(ok.image->tint, ok.button->normalColor);
    in.TouchEnded(Px(300, 10));
    world.run.Step();
    EXPECT_EQ(ok.clicks, 1);

    // Off and back on before the release: with no scroll view around it still clicks.
    world.Swipe(Px(0, 0), Px(400, 0), 4);
    EXPECT_EQ(ok.clicks, 1);
    in.TouchBegan(Px(0, 0));
    world.run.Step();
    in.TouchMoved(Px(400, 0));
    world.run.Step();
    in.TouchMoved(Px(20, 0));
    world.run.Step();
    in.TouchEnded(Px(20, 0));
    world.run.Step();
    EXPECT_EQ(ok.clicks, 2);

    // Pressed elsewhere and released over it: not a click of this button.
    world.Swipe(Px(400, 0), Px(0, 0), 4);
    EXPECT_EQ(ok.clicks, 2);
}

TEST(Button, ANotInteractableButtonTakesTheTouchAndNeverClicks) {
    UiWorld world;
    CountingButton behind, front;
    MakeButton(behind, world.engine(), "Behind", world.canvasNode, {600, 600});
    MakeButton(front, world.engine(), "Front", world.canvasNode, {200, 100});
    front.button->interactable = false;
    world.run.Step();
    EXPECT_EQ(front.image->tint, front.button->disabledColor);
    Tap(world, Px(0, 0));
    EXPECT_EQ(front.clicks, 0);
    EXPECT_EQ(behind.clicks, 0);
    front.button->interactable = true;
    Tap(world, Px(0, 0));
    EXPECT_EQ(front.clicks, 1);
    EXPECT_EQ(front.image->tint, front.button->normalColor);
}

TEST(FadeGroup, LetsTouchesThroughOnlyWhenItStopsBlockingThem) {
    UiWorld world;
    Engine &e = world.engine();
    CountingButton play, ok;
    MakeButton(play, e, "Play", world.canvasNode, {200, 100}, {0, -300});
    RectTransform *popup = MakeRect(e, "Popup", world.canvasNode, {0, 0});
    popup->StretchToParent();
    FadeGroup *group = popup->node().AddComponent<FadeGroup>();
    MakeImage(e, "Dim", &popup->node(), {0, 0})->Rect().StretchToParent();
    MakeButton(ok, e, "Ok", &popup->node(), {200, 100}, {0, 200});
    world.run.Step();

    group->alpha = 0.0f; // invisible, but it still takes touches
    Tap(world, Px(0, -300));
    EXPECT_EQ(play.clicks, 0);
    group->blocksRaycasts = false; // now they pass to what lies behind
    Tap(world, Px(0, -300));
    Tap(world, Px(0, 200));
    EXPECT_EQ(play.clicks, 1);
    EXPECT_EQ(ok.clicks, 0);

    group->alpha = 1.0f;
    group->blocksRaycasts = true;
    group->interactable = false; // the popup's buttons refuse clicks; nothing behind is pressed
    Tap(world, Px(0, 200));
    Tap(world, Px(0, -300));
    EXPECT_EQ(ok.clicks, 0);
    EXPECT_EQ(play.clicks, 1);
    EXPECT_FALSE(ok.button->IsInteractable());
    group->interactable = true;
    Tap(world, Px(0, 200));
    EXPECT_EQ(ok.clicks, 1);
}

TEST(FadeGroup, AlphasMultiplyIntoTheShownColourAndLeaveTheColourAlone) {
    UiWorld world;
    RectTransform *outer = MakeRect(world.engine(), "Outer", world.canvasNode, {100, 100});
    RectTransform *inner = MakeRect(world.engine(), "Inner", &outer->node(), {100, 100});
    Image *image = MakeImage(world.engine(), "Image", &inner->node(), {10, 10});
    image->color = {1.0f, 0.5f, 0.25f, 0.8f};
    outer->node().AddComponent<FadeGroup>()->alpha = 0.5f;
    FadeGroup *innerGroup = inner->node().AddComponent<FadeGroup>();
    innerGroup->alpha = 0.5f;
    EXPECT_FLOAT_EQ(image->ShownColor().a, 0.2f);
    EXPECT_FLOAT_EQ(image->ShownColor().g, 0.5f);
    EXPECT_FLOAT_EQ(image->color.a, 0.8f);
    innerGroup->SetEnabled(false); // a disabled group does not count
    EXPECT_FLOAT_EQ(image->ShownColor().a, 0.4f);
}

TEST(ScrollView, ATapOnARowClicksItAndADragScrollsWithoutClicking) {
    UiWorld world;
    SongList list(world);
    world.run.Step();
    const float top = list.ContentY();
    // Row 0 spans 890 to 1080 units up the screen (the list's top is at 1360).
    Tap(world, Px(0, 300));
    EXPECT_EQ(list.rows[0].clicks, 1);
    // A finger that trembles less than the drag threshold still taps.
    world.Swipe(Px(0, 100), Px(4, 106), 3);
    EXPECT_EQ(list.rows[1].clicks, 1);
    EXPECT_EQ(list.ContentY(), top);

    // A swipe up over row 2 moves the list and presses nothing.
    world.Swipe(Px(0, -100), Px(0, 200), 10);
    EXPECT_EQ(list.Clicks(), 2);
    EXPECT_FALSE(list.rows[2].button->IsPressed());
    EXPECT_GT(list.ContentY() - top, 200.0f);
}

TEST(ScrollView, TouchesOutsideTheViewportMissTheRowsScrolledThere) {
    UiWorld world;
    SongList list(world);
    CountingButton header;
    MakeButton(header, world.engine(), "Header", world.canvasNode, {600, 100}, {0, 460}); // just above the list
    header.button->node().SetAsFirstSibling();                                            // drawn below the list
    world.run.Step();
    list.content->node().SetLocalPosition(list.content->node().LocalPosition() + glm::vec3(0, 150, 0));
    world.run.Step();
    // Row 0 now reaches above the viewport, over the header: there the header is hit.
    EXPECT_EQ(HitName(world, Px(0, 460)), "Header");
    EXPECT_EQ(HitName(world, Px(0, 380)), "song-0");
}

TEST(ScrollView, PressingAMovingListStopsIt) {
    UiWorld world;
    SongList list(world);
    world.run.Step();
    world.Swipe(Px(0, -300), Px(0, 100), 4); // a quick flick
    EXPECT_GT(std::abs(list.scroll->Velocity().y), 100.0f);
    world.run.input().TouchBegan(Px(0, 0));
    world.run.Step();
    EXPECT_EQ(list.scroll->Velocity(), glm::vec2(0.0f));
    const float held = list.ContentY();
    world.run.Step(5);
    EXPECT_EQ(list.ContentY(), held);
    world.run.input().TouchEnded(Px(0, 0));
    world.run.Step();
}

TEST(UiEventSystem, ASecondEventSystemStaysIdleSoATapClicksOnce) {
    UiWorld world;
    CountingButton ok;
    MakeButton(ok, world.engine(), "Ok", world.canvasNode, {200, 100});
    LogCapture log;
    UiEventSystem *second = world.engine().CreateNode("EventSystem2")->AddComponent<UiEventSystem>();
    EXPECT_TRUE(second->IsIdle());
    EXPECT_TRUE(log.Contains("UiEventSystem::Awake: 'EventSystem2' stays idle: 'EventSystem' already handles touches",
                             LogLevel::Error));
    Tap(world, Px(0, 0));
    EXPECT_EQ(ok.clicks, 1);
}

namespace {

class Screenlet : public Component {
public:
    int *calls = nullptr;
    void Handle() { ++*calls; }
};

} // namespace

TEST(UiEvent, ListenersOfADestroyedOwnerAreSkippedAndRemovalDuringACallStopsTheRest) {
    UiWorld world;
    CountingButton ok;
    MakeButton(ok, world.engine(), "Ok", world.canvasNode, {200, 100});
    int ownedCalls = 0;
    Node *screenNode = world.engine().CreateNode("Screen");
    Screenlet *screen = screenNode->AddComponent<Screenlet>();
    screen->calls = &ownedCalls;
    ok.button->onClick.AddListener(screen, [screen] { screen->Handle(); });
    Tap(world, Px(0, 0));
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(ok.button->onClick.ListenerCount(), 2);
    screenNode->Destroy();
    world.run.Step();
    EXPECT_EQ(ok.button->onClick.ListenerCount(), 1);
    Tap(world, Px(0, 0)); // would call into the freed component without the owner check
    EXPECT_EQ(ownedCalls, 1);
    EXPECT_EQ(ok.clicks, 2);

    UiEvent<int> event;
    std::vector<int> seen;
    event.AddListener([&](int v) {
        seen.push_back(v);
        event.RemoveAllListeners();
        event.AddListener([&](int w) { seen.push_back(100 + w); });
    });
    event.AddListener([&](int v) { seen.push_back(-v); });
    event.Invoke(1);
    event.Invoke(2);
    EXPECT_EQ(seen, (std::vector<int>{1, 102}));
}
