#pragma once
// UiEventSystem: turns the finger (Input) into presses, clicks and drags of the interface. One
// lives for the whole program, on a node kept across scenes; it works on every canvas of the
// current scene and of the kept set.
//
// Each frame, in its Update:
// - Touch down: the topmost graphic under the finger is hit (Raycast). The nearest Button at or
//   above it is pressed, and the nearest ScrollView at or above it stops moving and becomes the
//   drag candidate.
// - Touch held: once the finger is dragThreshold canvas units away from where it pressed and
//   there is a drag candidate, the scroll view takes the touch: the button is released without
//   a click and the content follows the finger until the touch ends. Without a scroll view the
//   press stays, however far the finger goes.
// - Touch up: a pressed button clicks when the graphic under the finger still leads to it.
//
// Topmost: canvases from high to low sorting order (Canvas.h), and within a canvas the graphic
// drawn last (the later sibling, and a child over its parent). A graphic takes part when it is
// a raycast target, enabled on an active node, not under a FadeGroup that lets touches through,
// not scaled to nothing, and the finger is inside its rectangle and inside the viewport of every
// scroll view above it.
//
// A second event system in the scenes stays idle (logged): two would click every button twice.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace hr {

class Button;
class Engine;
class Graphic;
class ScrollView;

class UiEventSystem : public Component {
public:
    // Canvas units (of the 1920-unit-tall canvas) the finger travels before a drag begins.
    float dragThreshold = 10.0f;

    // The event system in the scenes that is not idle; null when there is none.
    static UiEventSystem *Find(Engine &engine);
    // The topmost graphic a touch at `pixels` lands on, or null.
    Graphic *Raycast(glm::vec2 pixels) const;
    // The button a touch on `node` presses: the nearest enabled one at or above it.
    static Button *ClickHandlerOf(const Node *node);
    // The scroll view a drag from `node` moves: the nearest enabled one at or above it.
    static ScrollView *DragHandlerOf(const Node *node);

    // Clicks so far, and the instance id of the button that clicked last (0 before any).
    uint64_t ClickCount() const { return state_.clicks; }
    uint64_t LastClickedButtonId() const { return state_.lastClicked; }
    bool IsIdle() const { return state_.idle; }

    void Awake() override;
    void Update(float dt) override;
    void OnDisable() override;

private:
    void Press(glm::vec2 pixels);
    void Hold(glm::vec2 pixels);
    void Release(glm::vec2 pixels);
    void Cancel();
    Button *ButtonUnder(glm::vec2 pixels) const;

    // The touch in progress; reset when it ends.
    struct TouchState {
        Ref<Button> pressed;
        Ref<ScrollView> dragCandidate;
        glm::vec2 pressPixels{0.0f};
        bool touching = false;
        bool dragging = false;
    };
    struct State {
        TouchState touch;
        bool idle = false;
        uint64_t clicks = 0;
        uint64_t lastClicked = 0;
    } state_;
};

} // namespace hr
