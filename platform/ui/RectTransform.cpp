/*
 * Keeps a node's local position in step with its anchors, pivot and size as the parent's rectangle
 * changes. The anchored position is not stored as such: it is the local position minus the
 * reference point last applied. Measuring calls and setters go through Refresh, which fits the
 * root canvas to the screen and reanchors this node. A setter then changes its field and calls
 * Reanchor, which moves the node by the shift of its reference point and, when its size or pivot
 * changed, does the same for the children. LocalRectNow and ParentRectNow only compute, without
 * refreshing.
 */
#include "platform/ui/RectTransform.h"

#include "platform/engine/Check.h"
#include "platform/engine/Node.h"
#include "platform/ui/Canvas.h"

#include <cmath>
#include <glm/common.hpp>
#include <glm/mat3x3.hpp>
#include <glm/matrix.hpp>
#include <glm/vec4.hpp>

namespace hr {
namespace {

// Guards the setters: Reanchor adds differences to the local position, so a NaN let in once would
// stay there.
bool Finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

} // namespace

RectTransform &RectTransform::Of(Node &node) {
    if (RectTransform *existing = node.GetComponent<RectTransform>())
        return *existing;
    return *node.AddComponent<RectTransform>();
}

void RectTransform::Awake() {
    Refresh();
    // Descendants may have been measured while this node had no rectangle; the walk binds them to
    // it.
    MeasureSubtree();
}

// --- measuring against the parent

RectTransform *RectTransform::ParentRect() const {
    // Only the direct parent counts: a plain node in between makes this a top rectangle.
    Node *parent = node().Parent();
    return parent ? parent->GetComponent<RectTransform>() : nullptr;
}

UiRect RectTransform::ParentRectNow() const {
    const RectTransform *parent = ParentRect();
    return parent ? parent->LocalRectNow() : UiRect{};
}

// The point the anchored position is measured from: the pivot's place between the two anchor
// points. With a parent from -540 to 540, anchors 0.5 and 1 and pivot 0.25, the points are 0 and
// 540 and the reference is 135.
glm::vec2 RectTransform::ReferencePoint(const UiRect &parentRect) const {
    const glm::vec2 minPoint = parentRect.min + state_.anchorMin * parentRect.Size();
    const glm::vec2 maxPoint = parentRect.min + state_.anchorMax * parentRect.Size();
    return minPoint + (maxPoint - minPoint) * state_.pivot;
}

// With equal anchors sizeDelta is the size itself; with anchors 0 and 1 in a parent 1080 wide, a
// sizeDelta of -40 gives 1040.
glm::vec2 RectTransform::SizeIn(const UiRect &parentRect) const {
    return (state_.anchorMax - state_.anchorMin) * parentRect.Size() + state_.sizeDelta;
}

// The node's origin is the pivot: a size of 200 with pivot 0.25 runs from -50 to 150. The parent's
// size is worked out the same way, up to the top rectangle.
UiRect RectTransform::LocalRectNow() const {
    const glm::vec2 size = SizeIn(ParentRectNow());
    return UiRect::FromPositionSize(-state_.pivot * size, size);
}

const RectTransform &RectTransform::TopRect() const {
    const RectTransform *top = this;
    while (const RectTransform *parent = top->ParentRect())
        top = parent;
    return *top;
}

void RectTransform::Reanchor() const {
    Node &self = node();
    Node *parent = self.Parent();
    RectTransform *parentRect = ParentRect();
    const UiRect parentBox = parentRect ? parentRect->LocalRectNow() : UiRect{};
    const glm::vec2 reference = ReferencePoint(parentBox);
    State &s = state_;
    // Both are compared, because a parent can gain a rectangle while the node stays under it.
    if (!s.bound || !(s.appliedParent == Ref<Node>(parent)) ||
        !(s.appliedParentRect == Ref<RectTransform>(parentRect))) {
        // New to this parent: whatever local position the node has is where it stands, unless an
        // anchored position was set while it had no parent and nothing moved it since.
        s.bound = true;
        s.appliedParent = parent;
        s.appliedParentRect = parentRect;
        s.appliedReference = reference;
        if (parent && s.pendingAnchored) {
            const glm::vec3 local = self.LocalPosition();
            if (local.x == s.pendingLocal.x && local.y == s.pendingLocal.y) {
                // Replaces the position worked out while detached: an anchored x of 10 under a
                // reference of -540 puts the node at -530.
                const glm::vec2 placed = reference + *s.pendingAnchored;
                self.SetLocalPosition({placed.x, placed.y, local.z});
            }
            s.pendingAnchored.reset();
        }
    } else if (reference != s.appliedReference) {
        // Moving by the shift keeps the anchored position: a node at 500 with its reference at 540
        // goes to 560 when the reference goes to 600, still 40 short of it.
        const glm::vec2 moved = reference - s.appliedReference;
        s.appliedReference = reference;
        const glm::vec3 local = self.LocalPosition();
        self.SetLocalPosition({local.x + moved.x, local.y + moved.y, local.z});
    }
    const glm::vec2 size = SizeIn(parentBox);
    // Children depend on this rectangle only through its size and pivot, so the pass down the tree
    // stops where neither changed.
    if (size != s.appliedSize || s.pivot != s.appliedPivot) {
        s.appliedSize = size;
        s.appliedPivot = s.pivot;
        ReanchorChildren();
    }
}

void RectTransform::ReanchorChildren() const {
    const Node &self = node();
    for (int i = 0; i < self.ChildCount(); ++i)
        if (const RectTransform *child = self.Child(i)->GetComponent<RectTransform>())
            child->Reanchor();
}

// Unlike ReanchorChildren, goes on down even where a size stayed the same, so that deeper nodes
// get bound too.
void RectTransform::MeasureSubtree() const {
    const Node &self = node();
    for (int i = 0; i < self.ChildCount(); ++i) {
        const Node &child = *self.Child(i);
        if (const RectTransform *rect = child.GetComponent<RectTransform>()) {
            rect->Reanchor();
            rect->MeasureSubtree();
        }
    }
}

void RectTransform::Refresh() const {
    // The canvas comes first: fitting it to a new screen size changes what this node is measured
    // against.
    const RectTransform &top = TopRect();
    if (Canvas *canvas = top.node().GetComponent<Canvas>())
        canvas->SyncToScreen();
    Reanchor();
}

// Called from Canvas::SyncToScreen, so it goes straight to Reanchor; Refresh would call back into
// the canvas. Equal anchors make sizeDelta the full size.
void RectTransform::DriveRoot(glm::vec2 size) {
    state_.anchorMin = state_.anchorMax = state_.pivot = glm::vec2(0.5f);
    state_.sizeDelta = size;
    Reanchor();
}

// --- setters

void RectTransform::SetAnchorMin(glm::vec2 anchor) { SetAnchors(anchor, state_.anchorMax); }
void RectTransform::SetAnchorMax(glm::vec2 anchor) { SetAnchors(state_.anchorMin, anchor); }

void RectTransform::SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax) {
    HR_CHECK_VOID(Finite(anchorMin) && Finite(anchorMax),
                  "RectTransform::SetAnchors: refused non-finite anchors for '{}'", node().Path());
    // Settles the node under its old anchors, so that Reanchor sees only the change of anchors and
    // keeps the anchored position. A node new to its parent would otherwise bind with the new
    // anchors and stay where it was.
    Refresh();
    state_.anchorMin = anchorMin;
    state_.anchorMax = anchorMax;
    Reanchor();
}

// With equal anchors the node stays put and the rectangle shifts around it: at width 100, going
// from pivot 0.5 to 0 turns -50..50 into 0..100. Between stretched anchors the reference point
// moves too.
void RectTransform::SetPivot(glm::vec2 pivot) {
    HR_CHECK_VOID(Finite(pivot), "RectTransform::SetPivot: refused non-finite pivot for '{}'", node().Path());
    Refresh();
    state_.pivot = pivot;
    Reanchor();
}

// The reference point does not depend on sizeDelta, so the node stays in place and the rectangle
// grows about its pivot.
void RectTransform::SetSizeDelta(glm::vec2 sizeDelta) {
    HR_CHECK_VOID(Finite(sizeDelta), "RectTransform::SetSizeDelta: refused non-finite size for '{}'", node().Path());
    Refresh();
    state_.sizeDelta = sizeDelta;
    Reanchor();
}

// Being derived, it also reflects moves made directly on the node.
glm::vec2 RectTransform::AnchoredPosition() const {
    Refresh();
    const glm::vec3 local = node().LocalPosition();
    return glm::vec2(local.x, local.y) - state_.appliedReference;
}

void RectTransform::SetAnchoredPosition(glm::vec2 position) {
    HR_CHECK_VOID(Finite(position), "RectTransform::SetAnchoredPosition: refused non-finite position for '{}'",
                  node().Path());
    Refresh();
    const glm::vec2 local = state_.appliedReference + position;
    node().SetLocalPosition({local.x, local.y, node().LocalPosition().z});
    if (node().Parent()) {
        state_.pendingAnchored.reset();
    } else {
        // Kept for the first parent, along with the local position that shows whether the node has
        // been moved since.
        state_.pendingAnchored = position;
        state_.pendingLocal = local;
    }
}

// The stretched part of the size cancels out, which leaves the distance from the lower left anchor
// point to the rectangle's lower left corner.
glm::vec2 RectTransform::OffsetMin() const { return AnchoredPosition() - state_.sizeDelta * state_.pivot; }

glm::vec2 RectTransform::OffsetMax() const {
    return AnchoredPosition() + state_.sizeDelta * (glm::vec2(1.0f) - state_.pivot);
}

// Moves the lower left corner and keeps the upper right. With pivot 0.5, anchored 0 and sizeDelta
// -40 the offsets are 20 and -20; setting 50 is a change of 30, so anchored becomes 15 and
// sizeDelta -70, giving 50 and -20.
void RectTransform::SetOffsetMin(glm::vec2 offset) {
    HR_CHECK_VOID(Finite(offset), "RectTransform::SetOffsetMin: refused non-finite offset for '{}'", node().Path());
    const glm::vec2 change = offset - OffsetMin();
    const glm::vec2 anchored = AnchoredPosition() + change * (glm::vec2(1.0f) - state_.pivot);
    SetSizeDelta(state_.sizeDelta - change);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetOffsetMax(glm::vec2 offset) {
    HR_CHECK_VOID(Finite(offset), "RectTransform::SetOffsetMax: refused non-finite offset for '{}'", node().Path());
    const glm::vec2 change = offset - OffsetMax();
    // The lower left corner stays, so the pivot moves by its own share of the change: not at all
    // at pivot 0, fully at pivot 1.
    const glm::vec2 anchored = AnchoredPosition() + change * state_.pivot;
    SetSizeDelta(state_.sizeDelta + change);
    SetAnchoredPosition(anchored);
}

void RectTransform::SetWidth(float width) {
    HR_CHECK_VOID(std::isfinite(width), "RectTransform::SetWidth: refused non-finite width for '{}'", node().Path());
    Refresh();
    // Takes off what the anchors already give: a width of 1000 between anchors 0 and 1 in a parent
    // of 1080 stores -80. The width still follows later changes of the parent.
    const float stretched = (state_.anchorMax.x - state_.anchorMin.x) * ParentRectNow().Width();
    SetSizeDelta({width - stretched, state_.sizeDelta.y});
}

void RectTransform::SetHeight(float height) {
    HR_CHECK_VOID(std::isfinite(height), "RectTransform::SetHeight: refused non-finite height for '{}'", node().Path());
    Refresh();
    const float stretched = (state_.anchorMax.y - state_.anchorMin.y) * ParentRectNow().Height();
    SetSizeDelta({state_.sizeDelta.x, height - stretched});
}

// The anchored position is left alone: at zero the node covers its parent exactly, otherwise it is
// shifted by that much.
void RectTransform::StretchToParent() {
    SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    SetSizeDelta({0.0f, 0.0f});
}

void RectTransform::StretchWidth(float height) {
    HR_CHECK_VOID(std::isfinite(height), "RectTransform::StretchWidth: refused non-finite height for '{}'",
                  node().Path());
    SetAnchors({0.0f, 0.5f}, {1.0f, 0.5f});
    SetSizeDelta({0.0f, height});
}

void RectTransform::StretchHeight(float width) {
    HR_CHECK_VOID(std::isfinite(width), "RectTransform::StretchHeight: refused non-finite width for '{}'",
                  node().Path());
    SetAnchors({0.5f, 0.0f}, {0.5f, 1.0f});
    SetSizeDelta({width, 0.0f});
}

// --- computed

glm::vec2 RectTransform::Size() const {
    Refresh();
    return SizeIn(ParentRectNow());
}

UiRect RectTransform::LocalRect() const {
    Refresh();
    return LocalRectNow();
}

std::array<glm::vec3, 4> RectTransform::WorldCorners() const {
    const UiRect r = LocalRect();
    const Node &self = node();
    // Lower left, upper left, upper right, lower right, as seen in the node's own space.
    return {self.TransformPoint({r.min.x, r.min.y, 0.0f}), self.TransformPoint({r.min.x, r.max.y, 0.0f}),
            self.TransformPoint({r.max.x, r.max.y, 0.0f}), self.TransformPoint({r.max.x, r.min.y, 0.0f})};
}

// The upright box around the corners, in the top rectangle's units from its lower left; a square
// of 100 turned by 45 degrees gives about 141 each way.
UiRect RectTransform::CanvasRect() const {
    const std::array<glm::vec3, 4> corners = WorldCorners();
    const RectTransform &top = TopRect();
    const glm::mat4 toTop = top.node().WorldToLocalMatrix();
    const glm::vec2 origin = top.LocalRectNow().min;
    // Starts inside out, so the first corner sets both ends.
    UiRect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3 &c : corners) {
        const glm::vec2 p = glm::vec2(toTop * glm::vec4(c, 1.0f)) - origin;
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
    }
    return bounds;
}

glm::vec2 RectTransform::ScreenPosition() const {
    Refresh();
    const glm::vec3 world = node().Position();
    return {world.x, world.y};
}

std::optional<glm::vec2> RectTransform::ScreenPointToLocal(glm::vec2 pixels) const {
    Refresh();
    const glm::mat4 &toWorld = node().LocalToWorldMatrix();
    const float det = glm::determinant(glm::mat3(toWorld));
    // Checked before inverting: a zero determinant has no inverse, and a non-finite one gives no
    // usable result.
    if (!(std::abs(det) > 0.0f) || !std::isfinite(det))
        return std::nullopt; // scaled to nothing: it covers no pixel
    const glm::mat4 toLocal = glm::inverse(toWorld);
    // The screen looks along +z: follow the ray through the pixel to the node's plane (z = 0).
    const glm::vec4 origin = toLocal * glm::vec4(pixels, 0.0f, 1.0f);
    // With w = 0 the translation drops out, as it must for a direction.
    const glm::vec4 direction = toLocal * glm::vec4(0.0f, 0.0f, 1.0f, 0.0f);
    // The node is seen edge-on: the ray runs along its plane and meets it at no single point.
    if (std::abs(direction.z) < 1e-6f)
        return std::nullopt;
    // Solves origin.z + t * direction.z = 0; with 6 and 2, t is -3. A negative t counts, so a node
    // on either side of z = 0 can be hit.
    const float t = -origin.z / direction.z;
    const glm::vec2 p{origin.x + t * direction.x, origin.y + t * direction.y};
    if (!Finite(p))
        return std::nullopt;
    return p;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 pixels) const {
    const std::optional<glm::vec2> local = ScreenPointToLocal(pixels);
    // ScreenPointToLocal has already refreshed the layout. Testing in local space follows the
    // node's rotation, unlike the box from CanvasRect.
    return local && LocalRectNow().Contains(*local);
}

} // namespace hr
