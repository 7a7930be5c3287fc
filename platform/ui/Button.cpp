/*
 * Turns the press state fed in by the event system into a tint on the target graphic, and a
 * release into onClick. Each change of state retints at once. LateUpdate retints as well, because
 * interactability also depends on fade groups and on the nodes above, and their changes do not
 * call the button.
 */
#include "platform/ui/Button.h"

#include "platform/engine/Node.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"

namespace hr {

bool Button::IsInteractable() const {
    return interactable && IsActiveAndEnabled() && FadeGroup::InteractableAt(node());
}

void Button::Awake() {
    if (!targetGraphic)
        targetGraphic = node().GetComponent<Graphic>();
    ApplyTint();
}

void Button::LateUpdate(float) { ApplyTint(); }

void Button::OnDisable() {
    state_ = {};
    ApplyTint();
}

void Button::PointerDown() {
    state_.down = true;
    state_.over = true;
    ApplyTint();
}

void Button::PointerOver(bool over) {
    state_.over = over;
    ApplyTint();
}

void Button::PointerUp() {
    state_ = {};
    ApplyTint();
}

// Does not look at the press state; the caller decides whether the release counts.
bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Invoke();
    return true;
}

void Button::ApplyTint() {
    Graphic *graphic = targetGraphic.Get();
    if (!graphic)
        return;
    // Disabled wins over pressed, so a button switched off under the finger shows it.
    graphic->tint = !IsInteractable() ? disabledColor : IsPressed() ? pressedColor : normalColor;
}

} // namespace hr
