#pragma once
// Scene: the owner of a set of root nodes. The engine keeps two: the scene loaded by name, whose
// roots are replaced on each scene change, and the set of roots kept across scene changes.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Node;

class Scene {
public:
    explicit Scene(std::string name);
    ~Scene();
    Scene(const Scene &) = delete;
    Scene &operator=(const Scene &) = delete;

    const std::string &Name() const { return name_; }
    int RootCount() const { return static_cast<int>(roots_.size()); }
    Node *Root(int index) const;
    // A copy of the root list: safe to hold while callbacks add or remove roots.
    std::vector<Node *> Roots() const;
    // Takes ownership of `node` (detached, or it is detached first) as the last root.
    Node *AddRoot(std::unique_ptr<Node> node);
    // The node at "root/child/..." in this scene (inactive nodes included), or null.
    Node *Find(std::string_view path) const;

private:
    friend class Node;
    friend class Engine;

    std::string name_;
    std::vector<std::unique_ptr<Node>> roots_;
};

} // namespace hr
