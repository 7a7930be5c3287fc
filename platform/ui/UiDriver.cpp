/*
 * Drives the interface by feeding touches to the engine's Input and stepping frames, so the event
 * system handles them as it would a finger. A path is first resolved to a node, then TapPointOf
 * finds a visible pixel of it, and TargetOf checks by raycast what lies on top there. TapAndCheck
 * sends the touch and compares the event system's click record from before and after. Looking
 * methods leave the game untouched; the acting ones advance it by whole frames, so node pointers
 * obtained earlier may be stale afterwards.
 */
#include "platform/ui/UiDriver.h"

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
#include "platform/ui/UiEventSystem.h"

#include <algorithm>
#include <glm/common.hpp>
#include <glm/vector_relational.hpp>
#include <vector>

namespace hr {
namespace {

// Gathers the active nodes below `node` whose path ends in `suffix`. An inactive node ends the
// descent, since nothing under it is active in the hierarchy either.
void CollectEndingWith(Node &node, std::string_view suffix, std::vector<Node *> &out) {
    if (!node.ActiveInHierarchy())
        return;
    const std::string path = node.Path();
    // The suffix must start right after a slash, so "btnOk" does not match "Canvas/bigbtnOk".
    // Demanding a strictly longer path keeps the index of that slash in range.
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        path[path.size() - suffix.size() - 1] == '/')
        out.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectEndingWith(*node.Child(i), suffix, out);
}

// The screen bounds of a rectangle.
UiRect ScreenBounds(const RectTransform &rect) {
    // Starts inside out, so the first corner sets both ends. A rotated rectangle gets the upright
    // box around its corners, which is larger than the rectangle itself.
    UiRect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3 &c : rect.WorldCorners()) {
        bounds.min = glm::min(bounds.min, glm::vec2(c));
        bounds.max = glm::max(bounds.max, glm::vec2(c));
    }
    return bounds;
}

// Rectangles that do not overlap give a minimum above the maximum, which callers detect as a width
// or height of zero or less.
UiRect Intersect(const UiRect &a, const UiRect &b) { return {glm::max(a.min, b.min), glm::min(a.max, b.max)}; }

} // namespace

UiDriver::UiDriver(Engine &engine, std::function<void()> stepFrame)
    : engine_(engine), stepFrame_(std::move(stepFrame)) {}

void UiDriver::Step() {
    if (stepFrame_)
        stepFrame_();
    else
        engine_.Frame(1.0f / 60.0f);
}

// Tries the full path first, so an exact match wins even when other nodes end with the same text.
// Only then are both scenes searched by suffix, and exactly one match is accepted.
Node *UiDriver::Resolve(std::string_view path, std::string &why) const {
    if (Node *exact = engine_.FindNode(path))
        return exact;
    std::vector<Node *> matches;
    for (Scene *scene : {&engine_.CurrentScene(), &engine_.KeptScene()})
        for (Node *root : scene->Roots())
            CollectEndingWith(*root, path, matches);
    if (matches.size() == 1)
        return matches.front();
    // Find and Tap compare `why` with the text "no such node", so a change of wording here has to
    // be made there too.
    why = matches.empty()
              ? std::string("no such node")
              : fmt::format("ambiguous: '{}' and '{}' both end with it", matches[0]->Path(), matches[1]->Path());
    return nullptr;
}

Node *UiDriver::Find(std::string_view path) const {
    std::string why;
    Node *node = Resolve(path, why);
    // A missing node is an ordinary answer and stays silent; an ambiguous path is logged, because
    // the null result alone would look the same.
    if (!node && why != "no such node")
        Log::Error("UiDriver::Find: '{}' is {}", path, why);
    return node;
}

Result<Node *> UiDriver::Locate(std::string_view path) const {
    std::string why;
    if (Node *node = Resolve(path, why))
        return node;
    return Error{why};
}

// Applies the visibility tests from cheap to specific and stops at the first that fails, so the
// reason names one cause. It does not look at what covers the node; TargetOf does that.
std::optional<glm::vec2> UiDriver::TapPointOf(const Node &node, std::string *why) const {
    auto fail = [why](const char *reason) -> std::optional<glm::vec2> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (!node.ActiveInHierarchy() || !node.GetComponentInParent<Canvas>())
        return fail("not visible");
    const RectTransform *rect = node.GetComponent<RectTransform>();
    if (!rect || FadeGroup::AlphaAt(node) <= 0.0f)
        return fail("not visible");
    if (const Graphic *graphic = node.GetComponent<Graphic>(); graphic && graphic->color.a <= 0.0f)
        return fail("not visible");
    const glm::vec2 centre = rect->LocalRect().Center();
    if (!rect->ScreenPointToLocal(rect->ScreenPosition())) // scaled to nothing
        return fail("not visible");
    const Screen &screen = Screen::Current();
    UiRect seen = Intersect(ScreenBounds(*rect),
                            {{0.0f, 0.0f}, {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())}});
    if (seen.Width() <= 0.0f || seen.Height() <= 0.0f)
        return fail("off screen");
    // Starts at the parent, so a scroll view does not clip itself. Nested scroll views each narrow
    // the area further.
    for (const Node *n = node.Parent(); n; n = n->Parent())
        if (const ScrollView *scroll = n->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled())
            if (const RectTransform *view = scroll->ViewRect())
                seen = Intersect(seen, ScreenBounds(*view));
    if (seen.Width() <= 0.0f || seen.Height() <= 0.0f)
        return fail("outside the viewport of its scroll view");
    // The node's own middle is preferred. On a screen 1000 wide, a rectangle from x = -50 to 150
    // is tapped at 50; one from -150 to 50 has its middle off screen, so the tap goes to 25, the
    // centre of what is left.
    const glm::vec2 middle = glm::vec2(node.TransformPoint({centre.x, centre.y, 0.0f}));
    return seen.Contains(middle) ? middle : seen.Center();
}

std::optional<glm::vec2> UiDriver::TapPoint(std::string_view path) const {
    const Node *node = Find(path);
    return node ? TapPointOf(*node) : std::nullopt;
}

// An ambiguous path counts as not visible, just like a missing one.
bool UiDriver::IsVisible(std::string_view path) const { return TapPoint(path).has_value(); }

// Suffixes are not tried: a short path that Find would resolve is still reported missing here.
bool UiDriver::IsMissing(std::string_view path) const { return engine_.FindNode(path) == nullptr; }

// Both axes scale by the height alone: on a screen 960 pixels tall, (100, 400) becomes (50, 200).
glm::vec2 UiDriver::CanvasToScreen(glm::vec2 canvasUnits) {
    return canvasUnits * (static_cast<float>(Screen::Current().Height()) / 1920.0f);
}

bool UiDriver::OnScreen(glm::vec2 pixels) const {
    const Screen &screen = Screen::Current();
    return pixels.x >= 0.0f && pixels.y >= 0.0f && pixels.x <= static_cast<float>(screen.Width()) &&
           pixels.y <= static_cast<float>(screen.Height());
}

// Writes `button` only after the point and the event system are found, so callers set it to null
// beforehand.
Result<glm::vec2> UiDriver::TargetOf(const Node &node, Button **button) const {
    std::string why;
    const std::optional<glm::vec2> point = TapPointOf(node, &why);
    if (!point)
        return MakeError("'{}': {}", node.Path(), why);
    UiEventSystem *system = UiEventSystem::Find(engine_);
    if (!system)
        return MakeError("'{}': no UiEventSystem in the scenes", node.Path());
    const Graphic *top = system->Raycast(*point);
    const Node *topNode = top ? &top->node() : nullptr;
    *button = UiEventSystem::ClickHandlerOf(&node);
    bool onTop = false;
    // Comparing click handlers instead of nodes lets a label or icon on the button be the topmost
    // graphic. Without a button, the topmost node must be the node itself or one of its
    // descendants.
    if (*button)
        onTop = UiEventSystem::ClickHandlerOf(topNode) == *button;
    else
        for (const Node *n = topNode; n && !onTop; n = n->Parent())
            onTop = n == &node;
    if (!onTop)
        return MakeError("'{}': covered at ({}, {}) by '{}'", node.Path(), point->x, point->y,
                         topNode ? topNode->Path() : std::string("nothing that takes touches"));
    return *point;
}

Result<glm::vec2> UiDriver::TapTarget(std::string_view path) const {
    std::string why;
    const Node *node = Resolve(path, why);
    if (!node)
        return MakeError("'{}': {}", path, why);
    Button *button = nullptr;
    return TargetOf(*node, &button);
}

// Down and up are sent in separate frames, so the event system sees a press and then a release.
Status UiDriver::TapAndCheck(glm::vec2 point, Button *button, std::string_view who) {
    UiEventSystem *system = UiEventSystem::Find(engine_);
    // Path and id are copied before the tap, as the click may destroy the button; the Ref likewise
    // tells whether the event system is still there.
    const std::string buttonPath = button ? button->node().Path() : std::string();
    const uint64_t buttonId = button ? button->InstanceId() : 0;
    const uint64_t before = system ? system->ClickCount() : 0;
    Ref<UiEventSystem> systemRef = system;
    engine_.GetInput().TouchBegan(point);
    Step();
    engine_.GetInput().TouchEnded(point);
    Step();
    // Both tests are needed: the count alone would accept a click on another button, and the id
    // alone would accept an earlier click on this one.
    if (button && (!systemRef || systemRef->ClickCount() == before || systemRef->LastClickedButtonId() != buttonId))
        return MakeError("UiDriver::{}: '{}': the tap did not click it (not interactable?)", who, buttonPath);
    return {};
}

Status UiDriver::Click(std::string_view path) {
    std::string why;
    Node *node = Resolve(path, why);
    if (!node)
        return MakeError("UiDriver::Click: '{}': {}", path, why);
    // Checked before the button lookup, so a hidden node is reported as hidden and not as lacking
    // a button.
    if (!TapPointOf(*node, &why))
        return MakeError("UiDriver::Click: '{}': {}", node->Path(), why);
    if (!UiEventSystem::ClickHandlerOf(node))
        return MakeError("UiDriver::Click: '{}': no button at or above it", node->Path());
    Button *button = nullptr;
    Result<glm::vec2> point = TargetOf(*node, &button);
    if (!point)
        return MakeError("UiDriver::Click: {}", point.ErrorMessage());
    return TapAndCheck(*point, button, "Click");
}

// Makes one attempt per frame and steps between attempts: `waitFrames` of 3 means up to four looks
// and three steps before giving up. With 0 there is a single look and no step.
Status UiDriver::Tap(std::string_view path, int waitFrames) {
    std::string lastError;
    std::optional<glm::vec2> previous;
    for (int frame = 0;; ++frame) {
        std::string why;
        // Resolved afresh each time, because the node can appear, vanish or be replaced while
        // frames run.
        if (Node *node = Resolve(path, why)) {
            Button *button = nullptr;
            Result<glm::vec2> point = TargetOf(*node, &button);
            if (point) {
                // Still: the same point two frames running (a popup sliding in is not tapped
                // half way); with no wait at all, the first sight is enough.
                if (waitFrames <= 0 || (previous && glm::all(glm::lessThan(glm::abs(*previous - *point), glm::vec2(0.5f)))))
                    return TapAndCheck(*point, button, "Tap");
                previous = *point;
                lastError = fmt::format("'{}': still moving", node->Path());
            } else {
                // Forgetting the point makes the node prove itself still again after any frame in
                // which it could not be tapped.
                previous.reset();
                lastError = point.ErrorMessage();
            }
        } else {
            previous.reset();
            lastError = fmt::format("'{}': {}", path, why == "no such node" ? std::string("missing") : why);
        }
        if (frame >= waitFrames)
            break;
        Step();
    }
    return MakeError("UiDriver::Tap: {}", lastError);
}

Status UiDriver::TapAt(glm::vec2 pixels) {
    if (!OnScreen(pixels))
        return MakeError("UiDriver::TapAt: ({}, {}) is off screen", pixels.x, pixels.y);
    // No button is passed, so success means the touch was sent, not that something was clicked.
    return TapAndCheck(pixels, nullptr, "TapAt");
}

Status UiDriver::Hold(glm::vec2 pixels, int frames) {
    if (!OnScreen(pixels))
        return MakeError("UiDriver::Hold: ({}, {}) is off screen", pixels.x, pixels.y);
    Input &input = engine_.GetInput();
    input.TouchBegan(pixels);
    Step();
    // These frames come on top of the one that delivers the press: `frames` of 3 runs five in all,
    // counting the release.
    for (int i = 0; i < frames; ++i)
        Step();
    input.TouchEnded(pixels);
    Step();
    return {};
}

Status UiDriver::DragBetween(glm::vec2 from, glm::vec2 to, int frames) {
    if (!OnScreen(from))
        return MakeError("UiDriver::DragBetween: ({}, {}) is off screen", from.x, from.y);
    // At least one move is made, which also avoids dividing by zero. From y = 100 to 400 in 3
    // steps the finger visits 200, 300 and 400.
    const int steps = std::max(frames, 1);
    Input &input = engine_.GetInput();
    input.TouchBegan(from);
    Step();
    for (int i = 1; i <= steps; ++i) {
        input.TouchMoved(from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    input.TouchEnded(to);
    Step();
    return {};
}

Status UiDriver::Drag(std::string_view path, glm::vec2 pixels, int frames) {
    std::string why;
    Node *node = Resolve(path, why);
    if (!node)
        return MakeError("UiDriver::Drag: '{}': {}", path, why);
    // Only visibility is required, not being on top, so the touch goes to whatever lies uppermost
    // at that point, such as an item of the list being dragged.
    const std::optional<glm::vec2> start = TapPointOf(*node, &why);
    if (!start)
        return MakeError("UiDriver::Drag: '{}': {}", node->Path(), why);
    return DragBetween(*start, *start + pixels, frames);
}

} // namespace hr
