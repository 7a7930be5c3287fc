#include "platform/ui/ScrollView.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/RectTransform.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/vec4.hpp>

namespace hr {
namespace {

// How hard an over-stretched content resists the finger: the slope of the resistance curve at
// the end, where it starts.
constexpr float kRubberSlope = 0.55f;
// Below these the spring back is done: the content is put exactly at the end.
constexpr float kRestDistance = 0.01f; // viewport units
constexpr float kRestSpeed = 1.0f;     // viewport units per second
// Rounding room at the ends: a content this close to an end is at it. Without it, the float
// error of the round trip through world space would keep an end from ever being reached.
constexpr float kEdgeSlack = 1e-3f; // viewport units
// Time constant of the smoothing of the finger's speed while dragging, in seconds.
constexpr float kSpeedSmoothingSeconds = 0.1f;

// How far a content pulled `over` units past an end is shown past it: close to `over` at
// first, never more than `viewSize`.
float Resisted(float over, float viewSize) {
    if (viewSize <= 0.0f)
        return 0.0f;
    const float pull = kRubberSlope * std::abs(over);
    return std::copysign(viewSize * pull / (viewSize + pull), over);
}

} // namespace

void ScrollView::Awake() {
    if (!content && !contentPath.empty())
        content = Bind<RectTransform>(contentPath);
    if (!viewport && !viewportPath.empty())
        viewport = Bind<RectTransform>(viewportPath);
}

RectTransform *ScrollView::ViewRect() const {
    if (RectTransform *view = viewport.Get())
        return view;
    return node().GetComponent<RectTransform>();
}

UiRect ScrollView::ViewBounds() const {
    const RectTransform *view = ViewRect();
    return view ? view->LocalRect() : UiRect{};
}

UiRect ScrollView::ContentBounds() const {
    const RectTransform *c = content.Get();
    const RectTransform *view = ViewRect();
    if (!c || !view)
        return {};
    const glm::mat4 toView = view->node().WorldToLocalMatrix();
    UiRect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3 &corner : c->WorldCorners()) {
        const glm::vec2 p(toView * glm::vec4(corner, 1.0f));
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

glm::vec2 ScrollView::OffsetToBounds(const UiRect &contentBox, const UiRect &view, glm::vec2 delta) const {
    glm::vec2 offset{0.0f};
    const glm::vec2 mask = AxisMask();
    const glm::vec2 pivot = content ? content->Pivot() : glm::vec2(0.5f);
    for (int axis = 0; axis < 2; ++axis) {
        if (mask[axis] == 0.0f)
            continue;
        float low = contentBox.min[axis] + delta[axis];
        float high = contentBox.max[axis] + delta[axis];
        const float spare = view.Size()[axis] - (high - low);
        if (spare > 0.0f) { // a small content behaves as one the viewport's size, grown away from its pivot
            low -= spare * pivot[axis];
            high += spare * (1.0f - pivot[axis]);
        }
        if (low > view.min[axis] + kEdgeSlack)
            offset[axis] = view.min[axis] - low;
        else if (high < view.max[axis] - kEdgeSlack)
            offset[axis] = view.max[axis] - high;
    }
    return offset;
}

void ScrollView::MoveContent(glm::vec2 delta) {
    RectTransform *c = content.Get();
    const RectTransform *view = ViewRect();
    if (!c || !view || (delta.x == 0.0f && delta.y == 0.0f))
        return;
    Node &moved = c->node();
    glm::vec4 step = view->node().LocalToWorldMatrix() * glm::vec4(delta, 0.0f, 0.0f);
    if (const Node *parent = moved.Parent())
        step = parent->WorldToLocalMatrix() * step;
    if (!std::isfinite(step.x) || !std::isfinite(step.y) || !std::isfinite(step.z))
        return; // the viewport or the content's parent is scaled to nothing: nowhere to move
    moved.SetLocalPosition(moved.LocalPosition() + glm::vec3(step));
}

glm::vec2 ScrollView::NormalizedPosition() const {
    const UiRect c = ContentBounds();
    const UiRect v = ViewBounds();
    glm::vec2 position{0.0f, 1.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.Size()[axis] - v.Size()[axis];
        if (range > 1e-4f)
            position[axis] = (v.min[axis] - c.min[axis]) / range;
    }
    return position;
}

void ScrollView::SetNormalizedPosition(glm::vec2 position) {
    const UiRect c = ContentBounds();
    const UiRect v = ViewBounds();
    glm::vec2 delta{0.0f};
    for (int axis = 0; axis < 2; ++axis) {
        const float range = c.Size()[axis] - v.Size()[axis];
        if (range > 1e-4f && std::isfinite(position[axis]))
            delta[axis] = (v.min[axis] - position[axis] * range) - c.min[axis];
    }
    MoveContent(delta);
}

void ScrollView::SetHorizontalNormalizedPosition(float position) {
    SetNormalizedPosition({position, NormalizedPosition().y});
}

void ScrollView::SetVerticalNormalizedPosition(float position) {
    SetNormalizedPosition({NormalizedPosition().x, position});
}

void ScrollView::BeginDrag(glm::vec2 pixels) {
    const RectTransform *view = ViewRect();
    if (!IsActiveAndEnabled() || !content || !view)
        return;
    const std::optional<glm::vec2> local = view->ScreenPointToLocal(pixels);
    if (!local)
        return;
    state_.dragging = true;
    state_.pointerStart = *local;
    state_.contentStart = ContentBounds().min;
    state_.velocity = glm::vec2(0.0f);
}

void ScrollView::Drag(glm::vec2 pixels) {
    const RectTransform *view = ViewRect();
    if (!state_.dragging || !content || !view)
        return;
    const std::optional<glm::vec2> local = view->ScreenPointToLocal(pixels);
    if (!local)
        return;
    const UiRect c = ContentBounds();
    const UiRect v = ViewBounds();
    const glm::vec2 wanted = state_.contentStart + (*local - state_.pointerStart) * AxisMask();
    glm::vec2 delta = (wanted - c.min) * AxisMask();
    const glm::vec2 offset = OffsetToBounds(c, v, delta);
    for (int axis = 0; axis < 2; ++axis) {
        if (offset[axis] == 0.0f)
            continue;
        if (movementType == ScrollMovement::Clamped)
            delta[axis] += offset[axis];
        else
            delta[axis] += offset[axis] - Resisted(offset[axis], v.Size()[axis]);
    }
    MoveContent(delta);
}

void ScrollView::EndDrag() { state_.dragging = false; }

void ScrollView::OnDisable() {
    state_.dragging = false;
    state_.velocity = glm::vec2(0.0f);
}

void ScrollView::LateUpdate(float) {
    if (!content || !ViewRect())
        return;
    const float dt = Time::unscaledDeltaTime();
    const UiRect view = ViewBounds();
    UiRect box = ContentBounds();
    if (state_.dragging) {
        if (dt > 0.0f && state_.seen) {
            const glm::vec2 speed = (box.min - state_.lastContent.min) / dt;
            const float follow = 1.0f - std::exp(-dt / kSpeedSmoothingSeconds);
            state_.velocity += (speed - state_.velocity) * follow;
        }
    } else if (dt > 0.0f) {
        const glm::vec2 offset = OffsetToBounds(box, view, glm::vec2(0.0f));
        glm::vec2 delta{0.0f};
        for (int axis = 0; axis < 2; ++axis) {
            float &v = state_.velocity[axis];
            if (AxisMask()[axis] == 0.0f) {
                v = 0.0f;
            } else if (movementType == ScrollMovement::Elastic && offset[axis] != 0.0f) {
                if (elasticity <= 0.0f) {
                    delta[axis] = offset[axis];
                    v = 0.0f;
                    continue;
                }
                // A critically damped spring towards the end, solved exactly for this step.
                const float omega = 2.0f / elasticity;
                const float x = -offset[axis];
                const float decay = std::exp(-omega * dt);
                const float drive = v + omega * x;
                float after = (x + drive * dt) * decay;
                v = (v - omega * drive * dt) * decay;
                if (std::abs(after) < kRestDistance && std::abs(v) < kRestSpeed) {
                    after = 0.0f;
                    v = 0.0f;
                }
                delta[axis] = after - x;
            } else if (inertia && v != 0.0f) {
                v *= std::pow(std::max(decelerationRate, 0.0f), dt);
                if (std::abs(v) < kRestSpeed)
                    v = 0.0f;
                delta[axis] = v * dt;
            } else {
                v = 0.0f;
            }
        }
        if (movementType == ScrollMovement::Clamped) {
            const glm::vec2 back = OffsetToBounds(box, view, delta);
            for (int axis = 0; axis < 2; ++axis)
                if (back[axis] != 0.0f) {
                    delta[axis] += back[axis];
                    state_.velocity[axis] = 0.0f;
                }
        }
        MoveContent(delta);
        box = ContentBounds();
    }
    const bool changed = state_.seen && (box != state_.lastContent || view != state_.lastView);
    state_.lastContent = box;
    state_.lastView = view;
    state_.seen = true;
    if (changed)
        onValueChanged.Invoke(NormalizedPosition());
}

} // namespace hr
