/*
 * Finds the graphic under the finger and carries one touch from press to click or drag. Raycast
 * gathers the touchable graphics of both scenes afresh on each call and searches them from the top
 * down. Update chooses among Press, Hold and Release, which share the single TouchState in state_:
 * Press fills it, Hold may turn it into a drag, and Release or Cancel takes it out before acting
 * on it. Targets are held as Refs and fetched again at each step, because a button or scroll view
 * may be destroyed while the finger is down.
 */
#include "platform/ui/UiEventSystem.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <utility>
#include <vector>

namespace hr {
namespace {

// What a touch can land on, in drawing order.
struct Candidate {
    Graphic *graphic;
    std::vector<const RectTransform *> clips; // viewports of the scroll views above it
};

// The graphics that sort together under one order. They are stored in drawing order, so the
// topmost is last and Raycast reads them backwards.
struct Layer {
    int order;
    std::vector<Candidate> candidates;
};

class LayerCollector {
public:
    std::vector<Layer> layers;

    // Descends until it meets an enabled root canvas and hands that whole subtree to Walk. A
    // graphic with no such canvas above it is never collected.
    void FromRoot(const Node &root) {
        if (!root.ActiveInHierarchy())
            return;
        const Canvas *canvas = root.GetComponent<Canvas>();
        if (canvas && canvas->IsActiveAndEnabled() && canvas->IsRoot()) {
            Walk(root, NewLayer(canvas->SortingOrder()), {});
            return;
        }
        for (int i = 0; i < root.ChildCount(); ++i)
            FromRoot(*root.Child(i));
    }

private:
    // Returns an index, not a reference: Walk adds layers for nested canvases while it is still
    // filling this one, and growth of the vector would leave a reference dangling.
    size_t NewLayer(int order) {
        layers.push_back({order, {}});
        return layers.size() - 1;
    }

    // `clips` is taken by value, so a viewport added on one branch does not clip the branches
    // beside it.
    void Walk(const Node &node, size_t layer, std::vector<const RectTransform *> clips) {
        if (!node.ActiveInHierarchy())
            return;
        // Returning here drops the node's own graphic and everything below it, nested canvases
        // included.
        for (const FadeGroup *group : node.GetComponents<FadeGroup>())
            if (group->IsActiveAndEnabled() && !group->blocksRaycasts)
                return;
        // Recorded before this node's viewport is added below, so a scroll view's own graphic is
        // not clipped by its own viewport; only its descendants are.
        if (Graphic *graphic = node.GetComponent<Graphic>())
            if (graphic->raycastTarget && graphic->IsActiveAndEnabled())
                layers[layer].candidates.push_back({graphic, clips});
        if (const ScrollView *scroll = node.GetComponent<ScrollView>())
            if (scroll->IsActiveAndEnabled())
                if (const RectTransform *view = scroll->ViewRect())
                    clips.push_back(view);
        for (int i = 0; i < node.ChildCount(); ++i) {
            const Node &child = *node.Child(i);
            const Canvas *nested = child.GetComponent<Canvas>();
            // Such a canvas sorts on its own but keeps the clips gathered so far, so it is still
            // cut off by the scroll views around it.
            if (nested && nested->IsActiveAndEnabled() && nested->overrideSorting)
                Walk(child, NewLayer(nested->SortingOrder()), clips);
            else
                Walk(child, layer, clips);
        }
    }
};

} // namespace

// The current scene is searched before the kept set, so its system wins if both hold a usable one.
UiEventSystem *UiEventSystem::Find(Engine &engine) {
    for (Scene *scene : {&engine.CurrentScene(), &engine.KeptScene()})
        for (const Node *root : scene->Roots())
            for (UiEventSystem *system : root->GetComponentsInChildren<UiEventSystem>())
                if (!system->IsIdle() && system->IsActiveAndEnabled())
                    return system;
    return nullptr;
}

// A dying system does not count as a rival, so a replacement created before the old one is gone
// still takes over. The idle flag is never cleared here: a system that starts idle stays idle.
void UiEventSystem::Awake() {
    Engine &engine = Engine::Get();
    for (Scene *scene : {&engine.CurrentScene(), &engine.KeptScene()})
        for (const Node *root : scene->Roots())
            for (const UiEventSystem *other : root->GetComponentsInChildren<UiEventSystem>(true))
                if (other != this && !other->IsIdle() && !other->node().IsDying()) {
                    state_.idle = true;
                    Log::Error("UiEventSystem::Awake: '{}' stays idle: '{}' already handles touches", node().Path(),
                               other->node().Path());
                    return;
                }
}

Graphic *UiEventSystem::Raycast(glm::vec2 pixels) const {
    LayerCollector collector;
    Engine &engine = Engine::Get();
    for (Scene *scene : {&engine.CurrentScene(), &engine.KeptScene()})
        for (const Node *root : scene->Roots())
            collector.FromRoot(*root);
    std::vector<Layer> &layers = collector.layers;
    // The sort must be stable: canvases of equal order keep their collection order, and the later
    // one counts as on top. With orders 0, 5, 5 the second 5 is searched first.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer &a, const Layer &b) { return a.order < b.order; });
    for (auto layer = layers.rbegin(); layer != layers.rend(); ++layer)
        for (auto c = layer->candidates.rbegin(); c != layer->candidates.rend(); ++c) {
            if (!c->graphic->Rect().ContainsScreenPoint(pixels))
                continue;
            // A point outside any one viewport rules the graphic out, and the search goes on to
            // what lies beneath it.
            const bool clipped = std::any_of(c->clips.begin(), c->clips.end(), [&](const RectTransform *clip) {
                return !clip->ContainsScreenPoint(pixels);
            });
            if (!clipped)
                return c->graphic;
        }
    return nullptr;
}

// A disabled button is passed over for one further up, but one that is merely not interactable is
// returned and so keeps the touch from its ancestors. A null node gives null.
Button *UiEventSystem::ClickHandlerOf(const Node *node) {
    for (const Node *n = node; n; n = n->Parent())
        for (Button *button : n->GetComponents<Button>())
            if (button->IsActiveAndEnabled())
                return button;
    return nullptr;
}

ScrollView *UiEventSystem::DragHandlerOf(const Node *node) {
    for (const Node *n = node; n; n = n->Parent())
        for (ScrollView *scroll : n->GetComponents<ScrollView>())
            if (scroll->IsActiveAndEnabled())
                return scroll;
    return nullptr;
}

Button *UiEventSystem::ButtonUnder(glm::vec2 pixels) const {
    const Graphic *hit = Raycast(pixels);
    return hit ? ClickHandlerOf(&hit->node()) : nullptr;
}

void UiEventSystem::Update(float) {
    if (state_.idle)
        return;
    const Input &input = Engine::Get().GetInput();
    const glm::vec2 pixels = input.MousePosition();
    // Down and up are tested separately, so if both are reported in one frame the touch is pressed
    // and released in the same Update and can still click.
    if (input.GetMouseButtonDown(0))
        Press(pixels);
    else if (input.GetMouseButton(0) && state_.touch.touching)
        Hold(pixels);
    if (input.GetMouseButtonUp(0) && state_.touch.touching)
        Release(pixels);
}

void UiEventSystem::Press(glm::vec2 pixels) {
    // Ends a touch still in progress, so its button or scroll view is let go before the state is
    // overwritten.
    Cancel();
    TouchState &touch = state_.touch;
    touch.touching = true;
    touch.pressPixels = pixels;
    const Graphic *hit = Raycast(pixels);
    const Node *hitNode = hit ? &hit->node() : nullptr;
    Button *button = ClickHandlerOf(hitNode);
    ScrollView *scroll = DragHandlerOf(hitNode);
    // Kept even when the button is not interactable; Release checks that again, so the state at
    // the end of the touch decides the click.
    touch.pressed = button;
    touch.dragCandidate = scroll;
    if (scroll)
        scroll->StopMovement();
    if (button && button->IsInteractable())
        button->PointerDown();
}

void UiEventSystem::Hold(glm::vec2 pixels) {
    TouchState &touch = state_.touch;
    if (!touch.dragging) {
        ScrollView *scroll = touch.dragCandidate.Get();
        // Converts canvas units to screen pixels: on a screen 960 pixels tall, 10 units of a
        // 1920-unit canvas become 5 pixels.
        const float thresholdPixels =
            dragThreshold * static_cast<float>(Screen::Current().Height()) / Canvas::kDesignHeight;
        if (scroll && glm::distance(pixels, touch.pressPixels) >= thresholdPixels) {
            touch.dragging = true;
            if (Button *button = touch.pressed.Get())
                button->PointerUp();
            // Without this reset, a Cancel during the drag would send the button a second
            // PointerUp.
            touch.pressed.Reset();
            scroll->BeginDrag(pixels);
        }
    }
    // Not an else branch: the frame that begins the drag also moves the content. A drag whose
    // scroll view has been destroyed still ends here and never falls back to a button.
    if (touch.dragging) {
        if (ScrollView *scroll = touch.dragCandidate.Get())
            scroll->Drag(pixels);
        return;
    }
    if (Button *button = touch.pressed.Get())
        if (button->IsInteractable())
            button->PointerOver(ButtonUnder(pixels) == button);
}

void UiEventSystem::Release(glm::vec2 pixels) {
    // Taken first, so a listener that disables this system finds no touch left to cancel.
    const TouchState touch = std::exchange(state_.touch, TouchState{});
    if (touch.dragging) {
        if (ScrollView *scroll = touch.dragCandidate.Get()) {
            // Applies the final finger position before the drag ends, so the last frame's movement
            // is not lost.
            scroll->Drag(pixels);
            scroll->EndDrag();
        }
    } else if (Button *button = touch.pressed.Get()) {
        const bool over = ButtonUnder(pixels) == button;
        button->PointerUp();
        if (over && button->IsInteractable()) {
            // Counted before the listeners run: they may destroy the button or tap again.
            ++state_.clicks;
            state_.lastClicked = button->InstanceId();
            button->Click();
        }
    }
}

// Ends the touch without a click. The state is emptied first, so a call made from within EndDrag
// or PointerUp finds nothing to end twice. With no touch in progress it does nothing.
void UiEventSystem::Cancel() {
    const TouchState touch = std::exchange(state_.touch, TouchState{});
    if (touch.dragging)
        if (ScrollView *scroll = touch.dragCandidate.Get())
            scroll->EndDrag();
    if (Button *button = touch.pressed.Get())
        button->PointerUp();
}

// Keeps a button from staying pressed, or a scroll view in its drag, after the system is switched
// off.
void UiEventSystem::OnDisable() { Cancel(); }

} // namespace hr
