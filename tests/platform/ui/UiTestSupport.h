#pragma once
// Small builders for interface tests: a headless engine with one root canvas and an event
// system, nodes with rectangles placed in canvas units, and a screen of any size installed for
// the length of a scope.

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/UiDriver.h"
#include "platform/ui/UiEventSystem.h"

#include <glm/vec2.hpp>
#include <gtest/gtest.h>
#include <string>

namespace hr::test {

// Rectangles and points compared to a hundredth of a unit: layouts go through world space and
// back, which rounds.
inline void ExpectRect(const UiRect &actual, const UiRect &expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.min.x, expected.min.x, eps);
    EXPECT_NEAR(actual.min.y, expected.min.y, eps);
    EXPECT_NEAR(actual.max.x, expected.max.x, eps);
    EXPECT_NEAR(actual.max.y, expected.max.y, eps);
}

inline void ExpectVec(glm::vec2 actual, glm::vec2 expected, float eps = 0.01f) {
    EXPECT_NEAR(actual.x, expected.x, eps);
    EXPECT_NEAR(actual.y, expected.y, eps);
}

// Installs `screen` (and optionally text metrics) in the services until the scope ends.
class ScopedScreen {
public:
    explicit ScopedScreen(Screen &screen) {
        Services set = Services::Get();
        set.screen = &screen;
        previous_ = Services::Install(set);
    }
    ~ScopedScreen() { Services::Install(previous_); }
    ScopedScreen(const ScopedScreen &) = delete;
    ScopedScreen &operator=(const ScopedScreen &) = delete;

private:
    Services previous_;
};

// A node with a rectangle: both anchors at `anchor`, the pivot at `pivot`, `size` units, and the
// pivot `position` units from the anchor.
inline RectTransform *MakeRect(Engine &engine, const std::string &name, Node *parent, glm::vec2 size,
                               glm::vec2 position = {0, 0}, glm::vec2 anchor = {0.5f, 0.5f},
                               glm::vec2 pivot = {0.5f, 0.5f}) {
    Node *node = engine.CreateNode(name, parent);
    RectTransform *rect = node->AddComponent<RectTransform>();
    rect->SetAnchors(anchor);
    rect->SetPivot(pivot);
    rect->SetSizeDelta(size);
    rect->SetAnchoredPosition(position);
    return rect;
}

// An image that takes touches, with a button on it that counts its clicks.
struct CountingButton {
    Button *button = nullptr;
    Image *image = nullptr;
    int clicks = 0;
};

inline void MakeButton(CountingButton &out, Engine &engine, const std::string &name, Node *parent, glm::vec2 size,
                       glm::vec2 position = {0, 0}) {
    RectTransform *rect = MakeRect(engine, name, parent, size, position);
    out.image = rect->node().AddComponent<Image>();
    out.button = rect->node().AddComponent<Button>();
    out.button->onClick.AddListener([&out] { ++out.clicks; });
}

// A headless engine with a root canvas "Canvas" and an event system "EventSystem".
struct UiWorld {
    HeadlessRunner run;
    Node *canvasNode = nullptr;
    Canvas *canvas = nullptr;
    UiEventSystem *events = nullptr;
    UiDriver ui{run.engine(), [this] { run.Step(); }};

    UiWorld() {
        canvasNode = run.engine().CreateNode("Canvas");
        canvas = canvasNode->AddComponent<Canvas>();
        events = run.engine().CreateNode("EventSystem")->AddComponent<UiEventSystem>();
    }
    Engine &engine() { return run.engine(); }

    // Finger down at `from`, moved in `frames` even steps to `to`, lifted there in the next
    // frame.
    void Swipe(glm::vec2 from, glm::vec2 to, int frames) {
        run.input().TouchBegan(from);
        run.Step();
        for (int i = 1; i <= frames; ++i) {
            run.input().TouchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames)));
            run.Step();
        }
        run.input().TouchEnded(to);
        run.Step();
    }
};

// A vertical list of ten 600 x 190 rows ("song-0" ...), 200 apart, in a 600 x 800 viewport at the
// centre of the canvas; the content is 2000 tall, its pivot at its top, and starts at the top.
struct SongList {
    ScrollView *scroll = nullptr;
    RectTransform *content = nullptr;
    CountingButton rows[10];

    explicit SongList(UiWorld &world, ScrollMovement movement = ScrollMovement::Elastic) {
        Engine &e = world.engine();
        RectTransform *list = MakeRect(e, "List", world.canvasNode, {600, 800});
        scroll = list->node().AddComponent<ScrollView>();
        scroll->movementType = movement;
        RectTransform *viewport = MakeRect(e, "Viewport", &list->node(), {0, 0});
        viewport->StretchToParent();
        viewport->node().AddComponent<Image>();
        content = MakeRect(e, "Content", &viewport->node(), {600, 2000}, {0, 0}, {0.5f, 1}, {0.5f, 1});
        scroll->content = content;
        scroll->viewport = viewport;
        scroll->horizontal = false;
        for (int i = 0; i < 10; ++i) {
            MakeButton(rows[i], e, "song-" + std::to_string(i), &content->node(), {600, 190});
            RectTransform *row = rows[i].button->node().GetComponent<RectTransform>();
            row->SetAnchors({0.5f, 1});
            row->SetAnchoredPosition({0, -100.0f - 200.0f * static_cast<float>(i)});
        }
    }
    int Clicks() const {
        int sum = 0;
        for (const CountingButton &r : rows)
            sum += r.clicks;
        return sum;
    }
    // The content's local y: 400 at the top end, 1600 at the bottom end.
    float ContentY() const { return content->node().LocalPosition().y; }
};

} // namespace hr::test
