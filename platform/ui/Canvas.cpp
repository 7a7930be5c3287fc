/*
 * Fits a root canvas to the screen and answers which canvas a node belongs to and in what order it
 * draws. SyncToScreen does the fitting: it poses the node and then hands the canvas size to its
 * RectTransform, which passes it down to the children. Layout reads reach it through
 * RectTransform::Refresh, so it returns at once while the recorded screen size still holds.
 */
#include "platform/ui/Canvas.h"

#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

#include <glm/gtc/quaternion.hpp>

namespace hr {
namespace {

// Brings every rectangle under `node` up to date with its parent, top down: a catch-up for
// changes nothing passed on, such as a stretched node moved under a parent of another size.
void ReanchorTree(const Node &node, bool isTop) {
    if (!isTop)
        if (const RectTransform *rect = node.GetComponent<RectTransform>())
            rect->LocalRect();
    for (int i = 0; i < node.ChildCount(); ++i)
        ReanchorTree(*node.Child(i), false);
}

} // namespace

bool Canvas::IsRoot() const {
    const Node *parent = node().Parent();
    return !parent || !parent->GetComponent<RectTransform>();
}

Canvas *Canvas::RootCanvas() const {
    for (Node *n = &node(); n; n = n->Parent()) {
        Canvas *canvas = n->GetComponent<Canvas>();
        if (canvas && canvas->IsRoot())
            return canvas;
        // The chain of rectangles ends here; a canvas further up does not lay this node out.
        if (!n->GetComponent<RectTransform>())
            return nullptr;
    }
    return nullptr;
}

int Canvas::SortingOrder() const {
    if (IsRoot() || overrideSorting)
        return sortOrder;
    // The nearest canvas above answers for itself, so the search ends at the first one that is a
    // root or overrides.
    for (Node *n = node().Parent(); n; n = n->Parent())
        if (const Canvas *outer = n->GetComponent<Canvas>())
            return outer->SortingOrder();
    return sortOrder;
}

float Canvas::ScaleFactor() const {
    const Screen &screen = Screen::Current();
    return static_cast<float>(screen.Height()) / kDesignHeight;
}

// A 1080 x 2400 screen has a factor of 2400 / 1920 = 1.25 and a canvas of 1080 / 1.25 = 864 by
// 1920 units.
glm::vec2 Canvas::CanvasSize() const {
    const Screen &screen = Screen::Current();
    return {static_cast<float>(screen.Width()) / ScaleFactor(), kDesignHeight};
}

glm::vec2 Canvas::ScreenToCanvas(glm::vec2 pixels) const { return pixels / ScaleFactor(); }
glm::vec2 Canvas::CanvasToScreen(glm::vec2 canvasUnits) const { return canvasUnits * ScaleFactor(); }

void Canvas::SyncToScreen() {
    if (state_.syncing || !IsRoot())
        return;
    const Screen &screen = Screen::Current();
    if (state_.synced && state_.screenWidth == screen.Width() && state_.screenHeight == screen.Height())
        return;
    // Set before the work below, so that a layout read made during it returns instead of starting
    // over.
    state_.syncing = true;
    state_.synced = true;
    state_.screenWidth = screen.Width();
    state_.screenHeight = screen.Height();
    const float scale = ScaleFactor();
    Node &self = node();
    self.SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    self.SetLocalScale(glm::vec3(scale));
    // The centre of the screen, because DriveRoot puts the pivot in the middle of the rectangle.
    self.SetPosition({static_cast<float>(screen.Width()) * 0.5f, static_cast<float>(screen.Height()) * 0.5f, 0.0f});
    RectTransform::Of(self).DriveRoot(CanvasSize());
    state_.syncing = false;
}

void Canvas::Awake() {
    RectTransform::Of(node());
    SyncToScreen();
}

void Canvas::LateUpdate(float) {
    if (!IsRoot())
        return;
    SyncToScreen();
    ReanchorTree(node(), true);
}

} // namespace hr
