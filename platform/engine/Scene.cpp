/*
 * Owns a list of root nodes and finds nodes in it by path. Roots keep the order in which they were
 * added, which sets both the search order and, reversed, the order of destruction.
 */
#include "platform/engine/Scene.h"

#include "platform/engine/Check.h"
#include "platform/engine/Node.h"

namespace hr {

Scene::Scene(std::string name) : name_(std::move(name)) {}

Scene::~Scene() {
    // Last root first, children before parents: the reverse of how they were made.
    while (!roots_.empty())
        roots_.pop_back();
}

Node *Scene::Root(int index) const {
    HR_CHECK(index >= 0 && index < RootCount(), nullptr, "Scene::Root: index {} out of range ({} roots) in '{}'", index,
             RootCount(), name_);
    return roots_[static_cast<size_t>(index)].get();
}

std::vector<Node *> Scene::Roots() const {
    // These pointers do not own: an entry dangles once its root is destroyed.
    std::vector<Node *> roots;
    roots.reserve(roots_.size());
    for (const auto &r : roots_)
        roots.push_back(r.get());
    return roots;
}

Node *Scene::AddRoot(std::unique_ptr<Node> node) {
    HR_CHECK(node != nullptr, nullptr, "Scene::AddRoot: null node for scene '{}'", name_);
    HR_ASSERT(node->state_.parent == nullptr && node->state_.scene == nullptr);
    // Taken before the move empties `node`. The scene is set and the root listed before
    // RefreshActive, so whatever that runs can find the node here.
    Node *borrowed = node.get();
    node->state_.scene = this;
    node->MarkWorldDirty();
    roots_.push_back(std::move(node));
    borrowed->RefreshActive();
    return borrowed;
}

Node *Scene::Find(std::string_view path) const {
    // "UI/Window/Ok" splits into the root "UI" and the rest "Window/Ok". When roots share a name,
    // the next one is tried if the rest is not found under the first.
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (rootName.empty())
        return nullptr;
    for (const auto &r : roots_)
        if (r->Name() == rootName)
            if (Node *found = r->Find(rest))
                return found;
    return nullptr;
}

} // namespace hr
