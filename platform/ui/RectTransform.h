#pragma once
// RectTransform: the rectangle of an interface node, laid out inside its parent's rectangle by
// anchors, a pivot and a size difference. Every interface node has one (images, texts, buttons,
// canvases add it when missing).
//
// The layout, in the parent's local units (the parent's rectangle has its origin at the
// parent's pivot):
//   anchor points     = parent rect min + anchorMin (or anchorMax) x parent size
//   size              = (anchorMax point - anchorMin point) + sizeDelta
//   reference point   = anchorMin point + (anchorMax point - anchorMin point) x pivot
//   pivot position    = reference point + anchoredPosition
//   offsetMin (offsetMax) = the lower-left (upper-right) corner - the anchorMin (anchorMax) point
// A rectangle with both anchors at one point has sizeDelta as its size; one stretched over its
// parent (anchors (0, 0) and (1, 1), sizeDelta 0) is as big as the parent.
//
// Rules:
// - The node's local position is the pivot position. Moves and tweens of the node's local
//   position, scale and rotation move, scale and turn the rectangle (around its pivot), and
//   AnchoredPosition() reads the move back. The local z is left alone.
// - When a parent's rectangle changes (its size, its pivot, the screen behind a root canvas),
//   each child keeps its anchored position: its local position moves with its anchors and a
//   stretched child changes size with the parent, within the call that made the change. Setting
//   a node's own anchors or pivot keeps its anchored position too.
// - Moving a node to another parent (Node::SetParent) keeps what Node keeps (the local or the
//   world position); the anchored position is from then on measured in the new parent.
// - A node without a parent (a tree being built from a template, children first) has nothing to
//   measure against: an anchored position set then is kept and applied when the node first
//   joins a parent, unless the node's local position was moved in between. When a rectangle
//   wakes up it measures its whole subtree, so a behaviour's Awake reads finished positions.
// - A node whose parent has no RectTransform is laid out in an empty rectangle at the parent's
//   origin: all anchors meet there, so its size is sizeDelta. That is the root of a canvas.
// - World values are the node's: under a root canvas they are screen pixels, origin at the
//   bottom left (Canvas.h). Sizes and positions set here are in canvas units.
// - Setters refuse values that are not finite (logged); nothing is changed then.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"
#include "platform/ui/UiRect.h"

#include <array>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <optional>

namespace hr {

class Canvas;

class RectTransform : public Component {
public:
    // The RectTransform of `node`, added when it has none.
    static RectTransform &Of(Node &node);

    // --- layout values (anchors and pivot as fractions of a rectangle; sizes in canvas units)
    glm::vec2 AnchorMin() const { return state_.anchorMin; }
    glm::vec2 AnchorMax() const { return state_.anchorMax; }
    void SetAnchorMin(glm::vec2 anchor);
    void SetAnchorMax(glm::vec2 anchor);
    void SetAnchors(glm::vec2 anchorMin, glm::vec2 anchorMax);
    // Both anchors at one point of the parent ((1, 0.5): the middle of its right edge).
    void SetAnchors(glm::vec2 point) { SetAnchors(point, point); }
    glm::vec2 Pivot() const { return state_.pivot; }
    void SetPivot(glm::vec2 pivot);
    glm::vec2 SizeDelta() const { return state_.sizeDelta; }
    void SetSizeDelta(glm::vec2 sizeDelta);
    glm::vec2 AnchoredPosition() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 OffsetMin() const;
    glm::vec2 OffsetMax() const;
    // Move one corner and keep the other where it is.
    void SetOffsetMin(glm::vec2 offset);
    void SetOffsetMax(glm::vec2 offset);
    // Size along one axis with the current anchors; the pivot stays where it is.
    void SetWidth(float width);
    void SetHeight(float height);

    // --- stretch helpers (the anchored position is kept)
    // Anchors at the four corners of the parent, size difference 0: as big as the parent.
    void StretchToParent();
    // The parent's full width at its vertical middle, `height` tall.
    void StretchWidth(float height);
    // The parent's full height at its horizontal middle, `width` wide.
    void StretchHeight(float width);

    // --- computed
    glm::vec2 Size() const;
    // The rectangle in this node's own local units: origin at the pivot.
    UiRect LocalRect() const;
    // Corners in world units (screen pixels under a root canvas), in the order bottom left, top
    // left, top right, bottom right.
    std::array<glm::vec3, 4> WorldCorners() const;
    // The rectangle on its canvas, in canvas units with the origin at the canvas's bottom left
    // (a rectangle stretched over a 1080 x 1920 canvas is (0, 0) - (1080, 1920)). A rotated
    // rectangle gives its bounds.
    UiRect CanvasRect() const;
    // The pivot's screen position in pixels (under a root canvas).
    glm::vec2 ScreenPosition() const;
    // The point of this node's plane under a screen point, in local units; none when the node is
    // scaled to nothing or seen edge on.
    std::optional<glm::vec2> ScreenPointToLocal(glm::vec2 pixels) const;
    bool ContainsScreenPoint(glm::vec2 pixels) const;
    // The parent's RectTransform; null for the root of a rectangle tree.
    RectTransform *ParentRect() const;

    void Awake() override;

private:
    friend class Canvas;

    // Canvas: a root canvas's rectangle follows the screen.
    void DriveRoot(glm::vec2 size);
    // Brings the root canvas up to date with the screen and this node's local position up to date
    // with its parent (a lazy catch-up for changes no call propagated, such as a new parent).
    void Refresh() const;
    // Measures this node against its parent: binds to a new parent, or moves the local position
    // by how far the reference point moved; then passes a change of its own rectangle on to the
    // children.
    void Reanchor() const;
    void ReanchorChildren() const;
    void MeasureSubtree() const;
    UiRect ParentRectNow() const;
    glm::vec2 ReferencePoint(const UiRect &parentRect) const;
    glm::vec2 SizeIn(const UiRect &parentRect) const;
    UiRect LocalRectNow() const;
    const RectTransform &TopRect() const;

    struct State {
        glm::vec2 anchorMin{0.5f};
        glm::vec2 anchorMax{0.5f};
        glm::vec2 pivot{0.5f};
        glm::vec2 sizeDelta{100.0f};
        // What the node's local position was last measured against.
        glm::vec2 appliedReference{0.0f};
        glm::vec2 appliedSize{0.0f};
        glm::vec2 appliedPivot{0.5f};
        Ref<Node> appliedParent;
        Ref<RectTransform> appliedParentRect;
        // An anchored position set without a parent, and the local x, y it gave.
        std::optional<glm::vec2> pendingAnchored;
        glm::vec2 pendingLocal{0.0f};
        bool bound = false;
    };
    mutable State state_;
};

} // namespace hr
