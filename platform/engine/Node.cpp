/*
 * Keeps the ownership tree of nodes and decides which of them are active. Structural changes go
 * through two private steps: TakeFromOwner cuts a node out of its parent's or scene's list, and
 * AdoptAt links it under a new parent. Neither touches the active flag, so the public methods call
 * RefreshActive once the links are final, and it compares the old flag with the new state and runs
 * component callbacks for the nodes that changed. Callbacks may alter the tree, so those walks
 * hold Refs and test them again before each call.
 */
#include "platform/engine/Node.h"

#include "platform/engine/Check.h"
#include "platform/engine/Component.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Scene.h"

#include <algorithm>

namespace hr {

Node::Node(std::string name) { state_.name = std::move(name); }

// The explicit clears set the order. Left to the compiler, members die in reverse order of
// declaration, which would destroy the components before the children.
Node::~Node() {
    // Children before their parent, as everywhere on the way out.
    state_.children.clear();
    state_.components.clear();
}

const std::string &Node::TemplatePath() const {
    // The result is a reference, so the empty case needs a string that outlives the call.
    static const std::string kNone; // immutable
    for (const Node *n = this; n; n = n->state_.parent)
        if (!n->state_.templatePath.empty())
            return n->state_.templatePath;
    return kNone;
}

// ---------------------------------------------------------------------------- activity

void Node::SetActive(bool active) {
    if (state_.activeSelf == active)
        return;
    state_.activeSelf = active;
    RefreshActive();
}

void Node::RefreshActive() {
    // A root has no parent to ask, so being in a scene stands in for an active parent. A detached
    // root gets false here and its whole tree stays inactive.
    bool parentActive = state_.parent ? state_.parent->state_.activeInHierarchy : state_.scene != nullptr;
    bool now = parentActive && state_.activeSelf;
    if (now == state_.activeInHierarchy)
        return;
    // Every flag of the subtree is set before the first callback, so a callback reads the final
    // state of any node it looks at.
    std::vector<Ref<Node>> changed;
    // The list comes back parents first. It holds Refs because a callback may destroy a node that
    // is still waiting its turn.
    PropagateActive(parentActive, changed);
    std::vector<Ref<Component>> components;
    if (now) {
        for (const Ref<Node> &ref : changed) {
            Node *n = ref.Get();
            if (!n || !n->state_.activeInHierarchy)
                continue; // a callback deactivated it meanwhile
            n->SnapshotComponents(components);
            // The flag is tested before each component, since the previous one's callback may have
            // switched the node off or destroyed a later component.
            for (const Ref<Component> &c : components)
                if (c && n->state_.activeInHierarchy)
                    c->EnterActive();
        }
    } else {
        // Walking the list backwards makes descendants leave before their ancestors, the mirror of
        // entering. Within one node the components still go in the order they were attached.
        for (auto it = changed.rbegin(); it != changed.rend(); ++it) {
            Node *n = it->Get();
            if (!n || n->state_.activeInHierarchy)
                continue; // a callback activated it again
            n->SnapshotComponents(components);
            for (const Ref<Component> &c : components)
                if (c && !n->state_.activeInHierarchy)
                    c->LeaveActive();
        }
    }
}

void Node::PropagateActive(bool parentActive, std::vector<Ref<Node>> &changed) {
    bool now = parentActive && state_.activeSelf;
    // Descendants depend on this value alone from above, so an unchanged node ends the walk. A
    // child switched off by itself, for instance, is already false when its parent goes inactive,
    // and nothing below it is listed.
    if (now == state_.activeInHierarchy)
        return;
    state_.activeInHierarchy = now;
    changed.emplace_back(this);
    for (const auto &child : state_.children)
        child->PropagateActive(now, changed);
}

// Game code may add or remove components while the caller iterates, which would invalidate
// iterators into the live list.
void Node::SnapshotComponents(std::vector<Ref<Component>> &out) const {
    out.clear();
    for (const auto &c : state_.components)
        out.emplace_back(c.get());
}

// ---------------------------------------------------------------------------- hierarchy

Node *Node::Child(int index) const {
    HR_CHECK(index >= 0 && index < ChildCount(), nullptr, "Node::Child: index {} out of range ({} children) in '{}'",
             index, ChildCount(), Path());
    return state_.children[static_cast<size_t>(index)].get();
}

Node *Node::AddChild(std::unique_ptr<Node> child) {
    HR_CHECK(child != nullptr, nullptr, "Node::AddChild: null child for '{}'", Path());
    HR_CHECK(!state_.destroying, nullptr,
             "Node::AddChild: '{}' is being destroyed and cannot take '{}'; add it to a live node", Path(),
             child->Name());
    // The child must come in detached, because a node still linked elsewhere would end up with two
    // owners.
    HR_ASSERT(child->state_.parent == nullptr && child->state_.scene == nullptr);
    Node *borrowed = child.get();
    AdoptAt(std::move(child), state_.children.size());
    // Runs after the link is made, so the enter callbacks can already see the parent and the path.
    borrowed->RefreshActive();
    return borrowed;
}

// Links without running callbacks; the caller must follow with RefreshActive. The scene pointer is
// cleared because it belongs to roots, and an index equal to the list size appends.
void Node::AdoptAt(std::unique_ptr<Node> child, size_t index) {
    child->state_.parent = this;
    child->state_.scene = nullptr;
    child->MarkWorldDirty();
    state_.children.insert(state_.children.begin() + static_cast<std::ptrdiff_t>(index), std::move(child));
}

// Leaves the active flag at its old value on purpose of the next RefreshActive, which needs it for
// comparison. A move between two active parents therefore fires no callbacks. Returns null for a
// detached node.
std::unique_ptr<Node> Node::TakeFromOwner() {
    std::vector<std::unique_ptr<Node>> *list = nullptr;
    if (state_.parent)
        list = &state_.parent->state_.children;
    else if (state_.scene)
        list = &state_.scene->roots_;
    if (!list)
        return nullptr;
    auto it = std::find_if(list->begin(), list->end(), [this](const auto &p) { return p.get() == this; });
    HR_ASSERT(it != list->end());
    std::unique_ptr<Node> self = std::move(*it);
    list->erase(it);
    state_.parent = nullptr;
    state_.scene = nullptr;
    MarkWorldDirty();
    return self;
}

void Node::SetParent(Node *parent, bool worldPositionStays) {
    // A null parent also equals the parent of a detached node, so the scene is tested too; that
    // case goes on to the check below that reports it.
    if (parent == state_.parent && (parent || state_.scene))
        return;
    HR_CHECK_VOID(!state_.destroying, "Node::SetParent: '{}' is being destroyed; it cannot move", Path());
    HR_CHECK_VOID(!parent || !parent->state_.destroying,
                  "Node::SetParent: '{}' is being destroyed and cannot take '{}'", parent ? parent->Path() : "",
                  Path());
    // IsChildOf counts the node itself, so this also refuses to put a node under itself. Either
    // case would make a cycle that the upward walks never leave.
    HR_CHECK_VOID(!parent || !parent->IsChildOf(*this),
                  "Node::SetParent: '{}' cannot go under '{}', which is inside it", Path(),
                  parent ? parent->Path() : "");
    HR_CHECK_VOID(state_.parent || state_.scene,
                  "Node::SetParent: '{}' is detached (no parent or scene owns it); use AddChild or Scene::AddRoot",
                  Path());
    // Looked up before the move, because TakeFromOwner clears the links that lead to the scene.
    Scene *scene = parent ? nullptr : OwnerScene();
    HR_CHECK_VOID(parent || scene,
                  "Node::SetParent: '{}' belongs to a detached tree; there is no scene to make it a root of", Path());

    // World values must be read while the old parent still applies.
    glm::vec3 position = Position();
    glm::quat rotation = Rotation();
    glm::vec3 scale = LossyScale();
    std::unique_ptr<Node> self = TakeFromOwner();
    if (parent) {
        parent->AdoptAt(std::move(self), parent->state_.children.size());
    } else {
        state_.scene = scene;
        MarkWorldDirty();
        scene->roots_.push_back(std::move(self));
    }
    if (worldPositionStays) {
        SetPosition(position);
        SetRotation(rotation);
        // Dividing by the new parent's scale gives the local one: world scale 6 under a parent of
        // scale 2 becomes 3. An axis where the parent's scale is 0 is left undivided.
        glm::vec3 parentScale = parent ? parent->LossyScale() : glm::vec3(1.0f);
        for (int a = 0; a < 3; ++a)
            if (parentScale[a] != 0)
                scale[a] /= parentScale[a];
        SetLocalScale(scale);
    }
    // Comes last, so callbacks see the final place and transform.
    RefreshActive();
}

std::unique_ptr<Node> Node::Detach() {
    HR_CHECK(!state_.destroying, nullptr, "Node::Detach: '{}' is being destroyed", Path());
    HR_CHECK(state_.parent || state_.scene, nullptr, "Node::Detach: '{}' is already detached", Path());
    std::unique_ptr<Node> self = TakeFromOwner();
    // With neither parent nor scene the node turns inactive, and the leave callbacks run while the
    // local pointer still owns it.
    RefreshActive();
    return self;
}

int Node::SiblingIndex() const {
    const std::vector<std::unique_ptr<Node>> *list = state_.parent  ? &state_.parent->state_.children
                                                     : state_.scene ? &state_.scene->roots_
                                                                    : nullptr;
    if (!list)
        return -1;
    for (size_t i = 0; i < list->size(); ++i)
        if ((*list)[i].get() == this)
            return static_cast<int>(i);
    return -1;
}

void Node::SetSiblingIndex(int index) {
    std::vector<std::unique_ptr<Node>> *list = state_.parent  ? &state_.parent->state_.children
                                               : state_.scene ? &state_.scene->roots_
                                                              : nullptr;
    if (!list)
        return;
    int from = SiblingIndex();
    int to = std::clamp(index, 0, static_cast<int>(list->size()) - 1);
    if (from == to)
        return;
    // Rotating shifts the nodes in between by one and keeps their order. In A B C D, moving index
    // 0 to 2 gives B C A D, and moving index 3 to 1 gives A D B C.
    auto begin = list->begin();
    if (from < to)
        std::rotate(begin + from, begin + from + 1, begin + to + 1);
    else
        std::rotate(begin + to, begin + from, begin + from + 1);
}

// The large index is clamped to the last position.
void Node::SetAsLastSibling() { SetSiblingIndex(1 << 30); }

bool Node::IsChildOf(const Node &ancestor) const {
    for (const Node *n = this; n; n = n->state_.parent)
        if (n == &ancestor)
            return true;
    return false;
}

// Consumes one name per round and does not backtrack: among siblings with the same name the first
// is followed, even if only a later one has the rest of the path. A leading or doubled slash gives
// an empty part and null, while a single trailing slash is ignored.
Node *Node::Find(std::string_view path) const {
    const Node *node = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty())
            return nullptr;
        const Node *next = nullptr;
        for (const auto &child : node->state_.children)
            if (child->state_.name == part) {
                next = child.get();
                break;
            }
        if (!next)
            return nullptr;
        node = next;
    }
    return const_cast<Node *>(node);
}

// The walk goes from leaf to root, so the names are gathered first and joined in reverse.
std::string Node::Path() const {
    std::vector<const std::string *> names;
    for (const Node *n = this; n; n = n->state_.parent)
        names.push_back(&n->state_.name);
    std::string path;
    for (auto it = names.rbegin(); it != names.rend(); ++it) {
        if (!path.empty())
            path += '/';
        path += **it;
    }
    return path;
}

Scene *Node::OwnerScene() const {
    const Node *n = this;
    while (n->state_.parent)
        n = n->state_.parent;
    return n->state_.scene;
}

// ---------------------------------------------------------------------------- lifetime

void Node::Destroy() {
    if (state_.destroyQueued)
        return;
    // Set before queueing, so repeated calls cannot queue the node twice. Without an engine the
    // flag is all that changes.
    state_.destroyQueued = true;
    if (Engine *engine = Engine::TryGet())
        engine->QueueDestroy(*this);
}

bool Node::IsDying() const {
    for (const Node *n = this; n; n = n->state_.parent)
        if (n->state_.destroyQueued || n->state_.destroying)
            return true;
    return false;
}

// Appends parents before their descendants, without clearing the list. The pointers are raw and
// hold only while the nodes live.
void Node::CollectSubtree(std::vector<Node *> &out) {
    out.push_back(this);
    for (const auto &child : state_.children)
        child->CollectSubtree(out);
}

void Node::MarkDestroying() {
    // From here on AddChild, SetParent and Detach refuse these nodes, and components attached to
    // them are not entered.
    state_.destroying = true;
    for (const auto &child : state_.children)
        child->MarkDestroying();
}

// ---------------------------------------------------------------------------- components

void Node::AttachComponent(std::unique_ptr<Component> component, uint8_t callbacks) {
    Component *c = component.get();
    // The back pointer, the callback mask and ownership are all in place before EnterActive, which
    // may reach game code. On an inactive node the component waits for RefreshActive.
    c->state_.node = this;
    c->SetCallbacks(callbacks);
    state_.components.push_back(std::move(component));
    if (state_.activeInHierarchy && !state_.destroying)
        c->EnterActive();
}

Component *Node::ComponentAt(int index) const {
    HR_CHECK(index >= 0 && index < ComponentCount(), nullptr,
             "Node::ComponentAt: index {} out of range ({} components) in '{}'", index, ComponentCount(), Path());
    return state_.components[static_cast<size_t>(index)].get();
}

} // namespace hr
