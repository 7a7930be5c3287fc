#pragma once
// SafeArea: fits its node's rectangle to the screen's safe area (Screen::SafeArea), so what it
// holds stays clear of camera cut-outs and rounded corners. Put it on a child of a root canvas
// (whose rectangle is the whole screen); it sets the anchors to the safe area's share of the
// screen with no offsets, and follows the safe area when it changes.

#include "platform/engine/Component.h"
#include "platform/ui/UiRect.h"

namespace hr {

class SafeArea : public Component {
public:
    // Fits the rectangle now.
    void Apply();

    void Awake() override { Apply(); }
    void OnEnable() override { Apply(); }
    void Update(float dt) override;

private:
    struct State {
        UiRect applied;
        int screenWidth = 0;
        int screenHeight = 0;
    } state_;
};

} // namespace hr
