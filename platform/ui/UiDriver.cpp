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
#include <vector>

namespace hr {
namespace {

void CollectEndingWith(Node &node, std::string_view suffix, std::vector<Node *> &out) {
    if (!node.ActiveInHierarchy())
        return;
    const std::string path = node.Path();
    if (path.size() > suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0 &&
        path[path.size() - suffix.size() - 1] == '/')
        out.push_back(&node);
    for (int i = 0; i < node.ChildCount(); ++i)
        CollectEndingWith(*node.Child(i), suffix, out);
}

// The screen bounds of a rectangle.
UiRect ScreenBounds(const RectTransform &rect) {
    UiRect bounds{glm::vec2(INFINITY), glm::vec2(-INFINITY)};
    for (const glm::vec3 &c : rect.WorldCorners()) {
        bounds.min = glm::min(bounds.min, glm::vec2(c));
        bounds.max = glm::max(bounds.max, glm::vec2(c));
    }
    return bounds;
}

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

Node *UiDriver::Resolve(std::string_view path, std::string &why) const {
    if (Node *exact = engine_.FindNode(path))
        return exact;
    std::vector<Node *> matches;
    for (Scene *scene : {&engine_.CurrentScene(), &engine_.KeptScene()})
        for (Node *root : scene->Roots())
            CollectEndingWith(*root, path, matches);
    if (matches.size() == 1)
        return matches.front();
    why = matches.empty()
              ? std::string("no such node")
              : fmt::format("ambiguous: '{}' and '{}' both end with it", matches[0]->Path(), matches[1]->Path());
    return nullptr;
}

Node *UiDriver::Find(std::string_view path) const {
    std::string why;
    Node *node = Resolve(path, why);
    if (!node && why != "no such node")
        Log::Error("UiDriver::Find: '{}' is {}", path, why);
    return node;
}

std::optional<glm::vec2> UiDriver::TapPointOf(const Node &node) const {
    if (!node.ActiveInHierarchy() || !node.GetComponentInParent<Canvas>())
        return std::nullopt;
    const RectTransform *rect = node.GetComponent<RectTransform>();
    if (!rect || FadeGroup::AlphaAt(node) <= 0.0f)
        return std::nullopt;
    if (const Graphic *graphic = node.GetComponent<Graphic>(); graphic && graphic->color.a <= 0.0f)
        return std::nullopt;
    const glm::vec2 centre = rect->LocalRect().Center();
    if (!rect->ScreenPointToLocal(rect->ScreenPosition())) // scaled to nothing
        return std::nullopt;
    const Screen &screen = Screen::Current();
    UiRect seen = Intersect(ScreenBounds(*rect),
                            {{0.0f, 0.0f}, {static_cast<float>(screen.Width()), static_cast<float>(screen.Height())}});
    for (const Node *n = node.Parent(); n; n = n->Parent())
        if (const ScrollView *scroll = n->GetComponent<ScrollView>(); scroll && scroll->IsActiveAndEnabled())
            if (const RectTransform *view = scroll->ViewRect())
                seen = Intersect(seen, ScreenBounds(*view));
    if (seen.Width() <= 0.0f || seen.Height() <= 0.0f)
        return std::nullopt;
    const glm::vec2 middle = glm::vec2(node.TransformPoint({centre.x, centre.y, 0.0f}));
    return seen.Contains(middle) ? middle : seen.Center();
}

std::optional<glm::vec2> UiDriver::TapPoint(std::string_view path) const {
    const Node *node = Find(path);
    return node ? TapPointOf(*node) : std::nullopt;
}

bool UiDriver::IsVisible(std::string_view path) const { return TapPoint(path).has_value(); }

Status UiDriver::Click(std::string_view path) {
    std::string why;
    Node *node = Resolve(path, why);
    if (!node)
        return MakeError("UiDriver::Click: '{}': {}", path, why);
    const std::optional<glm::vec2> point = TapPointOf(*node);
    if (!point)
        return MakeError("UiDriver::Click: '{}': not visible", node->Path());
    Button *button = UiEventSystem::ClickHandlerOf(node);
    if (!button)
        return MakeError("UiDriver::Click: '{}': no button at or above it", node->Path());
    UiEventSystem *system = UiEventSystem::Find(engine_);
    if (!system)
        return MakeError("UiDriver::Click: '{}': no UiEventSystem in the scenes", node->Path());
    const Graphic *top = system->Raycast(*point);
    if (UiEventSystem::ClickHandlerOf(top ? &top->node() : nullptr) != button)
        return MakeError("UiDriver::Click: '{}': covered at ({}, {}) by '{}'", node->Path(), point->x, point->y,
                         top ? top->node().Path() : std::string("nothing that takes touches"));
    const std::string buttonPath = button->node().Path();
    const uint64_t buttonId = button->InstanceId();
    const uint64_t before = system->ClickCount();
    Ref<UiEventSystem> systemRef = system;
    engine_.GetInput().TouchBegan(*point);
    Step();
    engine_.GetInput().TouchEnded(*point);
    Step();
    if (!systemRef || systemRef->ClickCount() == before || systemRef->LastClickedButtonId() != buttonId)
        return MakeError("UiDriver::Click: '{}': the tap did not click it (not interactable?)", buttonPath);
    return {};
}

Status UiDriver::Drag(std::string_view path, glm::vec2 pixels, int frames) {
    std::string why;
    Node *node = Resolve(path, why);
    if (!node)
        return MakeError("UiDriver::Drag: '{}': {}", path, why);
    const std::optional<glm::vec2> start = TapPointOf(*node);
    if (!start)
        return MakeError("UiDriver::Drag: '{}': not visible", node->Path());
    const int steps = std::max(frames, 1);
    Input &input = engine_.GetInput();
    input.TouchBegan(*start);
    Step();
    for (int i = 1; i <= steps; ++i) {
        input.TouchMoved(*start + pixels * (static_cast<float>(i) / static_cast<float>(steps)));
        Step();
    }
    input.TouchEnded(*start + pixels);
    Step();
    return {};
}

} // namespace hr
