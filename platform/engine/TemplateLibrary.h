#pragma once
// TemplateLibrary: node trees described as JSON under the assets folder, read once and built on
// demand. A template "Prefabs/Popup/PopupNotice" is the file <assets>/Prefabs/Popup/PopupNotice.json:
//
//     { "name": "PopupNotice", "tag": "Untagged", "active": true,
//       "transform": { "position": [0, 0, 0], "rotation": [0, 90, 0], "scale": [1, 1, 1] },
//       "components": [ { "type": "BoxCollider", "size": [1, 2, 1], "isMover": true },
//                       { "type": "PopupNotice", "enabled": true } ],
//       "children": [ { "name": "btnOk" } ] }
//
// Every key but "name" is optional. "rotation" is Euler degrees (Euler.h). A component's "type"
// is a name registered in the BehaviourRegistry, and "enabled" is read for every type; the other
// keys go to the type's property reader. Other node keys must be registered node fields.
//
// Rules:
// - A template path is relative, '/'-separated, with no empty, "." or ".." part: a path that
//   could leave the assets folder is refused.
// - A missing or unreadable template gives null and is logged once. Problems inside a template
//   (an unknown type, a wrong-typed value) are logged once with the template and the node path,
//   and the rest of the tree is built with defaults.
// - Build() gives a detached tree: no lifecycle call has run. Adding it to the scene runs them
//   (parent first), so a behaviour's Awake sees the whole tree with its properties set.

#include "platform/engine/Result.h"

#include <glm/vec3.hpp>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class BehaviourRegistry;
class Node;

class TemplateLibrary {
public:
    TemplateLibrary(std::string assetsFolder, const BehaviourRegistry &registry);
    ~TemplateLibrary();

    // The tree of `path`, detached, its root marked with the path; null when it cannot be read.
    [[nodiscard]] std::unique_ptr<Node> Build(std::string_view path);
    // The subtree of `path` at `partPath` ("Window/Container/Item": names below the root),
    // detached and built afresh from the template, so a copy of a hidden item in a template is
    // the item as the template describes it. Null (logged) when the template or the part is
    // missing. The copy's root is not marked with the template path: it is not a whole template.
    [[nodiscard]] std::unique_ptr<Node> BuildPart(std::string_view path, std::string_view partPath);
    // Reads (and keeps) the template; false when it is missing or unreadable (logged once).
    bool Exists(std::string_view path);
    // Forgets what was read, so edited files are read again.
    void ClearCache() { cache_.clear(); }
    const std::string &AssetsFolder() const { return assetsFolder_; }

    // Relative, '/'-separated, no empty, "." or ".." part, no '\\' or NUL: a path from the game's
    // own constants or checked outside data.
    [[nodiscard]] static Status CheckPath(std::string_view path);

private:
    struct ComponentDesc {
        std::string type;
        bool enabled = true;
        nlohmann::json properties;
    };
    struct NodeDesc {
        std::string name;
        std::string tag = "Untagged";
        bool active = true;
        glm::vec3 position{0.0f};
        glm::vec3 rotation{0.0f}; // Euler degrees
        glm::vec3 scale{1.0f};
        std::vector<ComponentDesc> components;
        std::vector<std::pair<std::string, nlohmann::json>> fields; // registered node fields
        std::vector<NodeDesc> children;
    };
    struct Entry {
        bool ok = false;
        NodeDesc root;
        bool buildReported = false; // build problems are logged on the first build only
    };

    Entry &Load(std::string_view path);
    void ParseNode(const nlohmann::json &value, NodeDesc &out, const std::string &where,
                   std::vector<std::string> &problems) const;
    std::unique_ptr<Node> BuildNode(const NodeDesc &desc, const std::string &where,
                                    std::vector<std::string> &problems) const;

    std::string assetsFolder_;
    const BehaviourRegistry &registry_;
    std::map<std::string, Entry, std::less<>> cache_;
};

} // namespace hr
