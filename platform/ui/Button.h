#pragma once
// Button: a control that clicks when a touch that pressed it is released over it.
//
// Rules:
// - A touch lands on the topmost graphic under it (UiEventSystem); the button pressed is the
//   nearest enabled Button at or above that graphic's node. The click comes on release, when the
//   finger is still over the same button and it is interactable; releasing elsewhere, or
//   dragging a scroll view around the button, clicks nothing.
// - A button that is not interactable (itself, inactive or disabled, or under a FadeGroup that
//   is not) still takes the touch, so nothing behind it is pressed; it just never clicks.
// - The target graphic (the Graphic on the button's node unless one is set) shows the state
//   through its tint: normalColor, pressedColor while pressed with the finger over it,
//   disabledColor when not interactable. The tint is brought up to date after every Update.
// - onClick listeners run inside the frame's Update (see UiEvent.h).

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiEvent.h"

#include <glm/vec4.hpp>

namespace hr {

class Graphic;

class Button : public Component {
public:
    bool interactable = true;
    UiEvent<> onClick;
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    glm::vec4 disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Ref<Graphic> targetGraphic;

    // interactable, enabled on an active node, and no FadeGroup above says otherwise.
    bool IsInteractable() const;
    // A touch that pressed this button is down and over it.
    bool IsPressed() const { return state_.down && state_.over; }

    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    friend class UiEventSystem;

    // Called by the event system for the touch that pressed this button.
    void PointerDown();
    void PointerOver(bool over);
    void PointerUp();
    // Runs the listeners when interactable; true when it clicked.
    bool Click();
    void ApplyTint();

    struct State {
        bool down = false;
        bool over = false;
    } state_;
};

} // namespace hr
