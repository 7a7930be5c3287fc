#pragma once
// ScrollView: a content rectangle that the finger drags inside a viewport, with inertia after
// the release and an elastic (or hard) stop at the ends.
//
// Rules:
// - Positions are measured in the viewport's local units. The content is moved through its
//   node's local position, so code that places the content itself (content->node()
//   .SetLocalPosition) and the finger work on the same value.
// - A touch that presses anything inside the scroll view and then moves past the event system's
//   drag threshold becomes a drag of the content: the press is taken away from the button under
//   it, which then does not click. Pressing stops a moving content.
// - While dragging the content follows the finger along the enabled axes. Elastic: past an end
//   it follows with growing resistance (never more than the viewport's size out) and springs
//   back after the release in about `elasticity` seconds. Clamped: it stops at the ends.
// - After the release it goes on at the finger's speed, which falls to decelerationRate of
//   itself per second, and stops below 1 unit per second.
// - A content smaller than the viewport rests at its pivot's side (a top pivot: at the top).
// - Motion runs after Update on unscaled frame time, so lists scroll while the game is paused.
// - onValueChanged gets the normalized position in the LateUpdate of every frame in which the
//   content or the viewport moved or changed size, whoever moved it.
// - Normalized positions: 0 is the left or bottom end, 1 the right or top end; past the ends
//   they run below 0 or above 1. A content that fits the viewport reads 0 across, 1 up.
// - The scroll view clips touches: what lies outside the viewport is not hit.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace hr {

class RectTransform;

enum class ScrollMovement : uint8_t { Elastic = 0, Clamped = 1 };

class ScrollView : public Component {
public:
    Ref<RectTransform> content;
    Ref<RectTransform> viewport; // empty: the scroll view's own rectangle
    // Paths below this node a template gives instead ("Viewport/Content"); looked up at Awake
    // for a reference left empty (a missing node is logged with the template).
    std::string contentPath;
    std::string viewportPath;
    bool horizontal = true;
    bool vertical = true;
    ScrollMovement movementType = ScrollMovement::Elastic;
    float elasticity = 0.1f; // seconds; 0 or less snaps back at once
    bool inertia = true;
    float decelerationRate = 0.135f; // share of the speed left after one second
    UiEvent<glm::vec2> onValueChanged;

    glm::vec2 NormalizedPosition() const;
    void SetNormalizedPosition(glm::vec2 position);
    float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
    void SetHorizontalNormalizedPosition(float position);
    float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
    void SetVerticalNormalizedPosition(float position);

    // Viewport units per second.
    glm::vec2 Velocity() const { return state_.velocity; }
    void StopMovement() { state_.velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return state_.dragging; }

    // The rectangle touches are clipped to: the viewport's, or this node's own.
    RectTransform *ViewRect() const;

    void Awake() override;
    void LateUpdate(float dt) override;
    void OnDisable() override;

private:
    friend class UiEventSystem;

    // Called by the event system with screen pixels.
    void BeginDrag(glm::vec2 pixels);
    void Drag(glm::vec2 pixels);
    void EndDrag();

    UiRect ContentBounds() const;
    UiRect ViewBounds() const;
    // How far the content must move (viewport units) to be back within the ends, were it first
    // moved by `delta`.
    glm::vec2 OffsetToBounds(const UiRect &content, const UiRect &view, glm::vec2 delta) const;
    void MoveContent(glm::vec2 delta);
    glm::vec2 AxisMask() const { return {horizontal ? 1.0f : 0.0f, vertical ? 1.0f : 0.0f}; }

    struct State {
        glm::vec2 velocity{0.0f};
        glm::vec2 pointerStart{0.0f};
        glm::vec2 contentStart{0.0f};
        UiRect lastContent;
        UiRect lastView;
        bool dragging = false;
        bool seen = false; // lastContent and lastView hold a frame's values
    } state_;
};

} // namespace hr
