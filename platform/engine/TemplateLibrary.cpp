/*
 * Turns JSON files into node trees in two stages. Load reads a file once and has ParseNode turn it
 * into a NodeDesc tree, kept in the cache; BuildNode then makes new nodes from that description
 * for each Build or BuildPart. Both stages go on past a bad value and collect messages in a
 * `problems` list, which Load and Build log. The cache holds descriptions and no nodes, so
 * changing a built tree leaves later builds as they were.
 */
#include "platform/engine/TemplateLibrary.h"

#include "platform/engine/BehaviourRegistry.h"
#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"

#include <algorithm>
#include <fmt/format.h>
#include <fstream>
#include <sstream>

namespace hr {
namespace {

// Whole numbers count as well as fractions: [0, 90, 0] passes, while [0, 90] and [0, "90", 0] do
// not.
bool IsVector3(const nlohmann::json &v) {
    if (!v.is_array() || v.size() != 3)
        return false;
    for (const auto &e : v)
        if (!e.is_number())
            return false;
    return true;
}

// Call only after IsVector3 has passed: get<float> throws on a string, and ParseNode runs outside
// the try block in Load.
glm::vec3 ToVector3(const nlohmann::json &v) { return {v[0].get<float>(), v[1].get<float>(), v[2].get<float>()}; }

} // namespace

TemplateLibrary::TemplateLibrary(std::string assetsFolder, const BehaviourRegistry &registry)
    : assetsFolder_(std::move(assetsFolder)), registry_(registry) {}

TemplateLibrary::~TemplateLibrary() = default;

Status TemplateLibrary::CheckPath(std::string_view path) {
    if (path.empty())
        return MakeError("TemplateLibrary: refused an empty template path");
    if (path.find('\\') != std::string_view::npos || path.find('\0') != std::string_view::npos)
        return MakeError("TemplateLibrary: refused template path '{}': it holds '\\' or NUL", path);
    size_t start = 0;
    // The test is <= so that a trailing slash is caught: for "A/" the second round starts at 2,
    // the size of the path, and finds an empty part.
    while (start <= path.size()) {
        size_t slash = path.find('/', start);
        std::string_view part = path.substr(start, slash == std::string_view::npos ? slash : slash - start);
        if (part.empty() || part == "." || part == "..")
            return MakeError("TemplateLibrary: refused template path '{}': empty, '.' or '..' part", path);
        if (slash == std::string_view::npos)
            break;
        start = slash + 1;
    }
    return {};
}

TemplateLibrary::Entry &TemplateLibrary::Load(std::string_view path) {
    if (auto it = cache_.find(path); it != cache_.end())
        return it->second;
    // Callers may hold this reference while other templates load, since a std::map does not move
    // its entries. ClearCache ends its life.
    Entry &entry = cache_[std::string(path)]; // a failure is kept too: logged once
    if (Status safe = CheckPath(path); !safe) {
        Log::Error("{}", safe.ErrorMessage());
        return entry;
    }
    std::string file = assetsFolder_ + "/" + std::string(path) + ".json";
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        Log::Error("TemplateLibrary: template '{}' not found ('{}')", path, file);
        return entry;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    // The JSON library reports bad text by throwing. It is caught here, so the entry stays with
    // `ok` false and callers get null.
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception &e) {
        Log::Error("TemplateLibrary: template '{}' is not valid JSON: {}", path, e.what());
        return entry;
    }
    // Checked before ParseNode, which would merely note the problem and return, leaving an empty
    // root to be marked as ok.
    if (!doc.is_object()) {
        Log::Error("TemplateLibrary: template '{}' is not a JSON object", path);
        return entry;
    }
    std::vector<std::string> problems;
    ParseNode(doc, entry.root, "", problems);
    for (const std::string &p : problems)
        Log::Error("TemplateLibrary: template '{}': {}", path, p);
    // Set even when there were problems: `ok` means the file could be read as an object, not that
    // each value in it was right.
    entry.ok = true;
    return entry;
}

// Fills `out`, which comes in with its defaults, so a value of the wrong type is reported and the
// default stays. `where` is the path of the parent, empty for the root, and serves the messages.
void TemplateLibrary::ParseNode(const nlohmann::json &value, NodeDesc &out, const std::string &where,
                                std::vector<std::string> &problems) const {
    if (!value.is_object()) {
        problems.push_back(fmt::format("under '{}': a child is not an object ({})", where, value.dump()));
        return;
    }
    // Read ahead of the loop because the messages need the path. The loop takes keys in sorted
    // order, so "children" and "components" come before "name".
    if (auto it = value.find("name"); it != value.end() && it->is_string())
        out.name = it->get<std::string>();
    else
        problems.push_back(fmt::format("a node under '{}' has no \"name\" string", where));
    std::string path = where.empty() ? out.name : where + "/" + out.name;
    auto nodeProblem = [&](const std::string &what) { problems.push_back(fmt::format("node '{}': {}", path, what)); };

    for (const auto &[key, v] : value.items()) {
        if (key == "name") {
            continue;
        } else if (key == "tag") {
            if (v.is_string())
                out.tag = v.get<std::string>();
            else
                nodeProblem(fmt::format("\"tag\" should be a string ({})", v.dump()));
        } else if (key == "active") {
            if (v.is_boolean())
                out.active = v.get<bool>();
            else
                nodeProblem(fmt::format("\"active\" should be true or false ({})", v.dump()));
        } else if (key == "transform") {
            if (!v.is_object()) {
                nodeProblem("\"transform\" should be an object");
                continue;
            }
            for (const auto &[tk, tv] : v.items()) {
                // Picks the field to write, or null for an unknown key, so the three keys share
                // one check and one assignment.
                glm::vec3 *target = tk == "position"   ? &out.position
                                    : tk == "rotation" ? &out.rotation
                                    : tk == "scale"    ? &out.scale
                                                       : nullptr;
                if (!target)
                    nodeProblem(fmt::format("unknown transform key \"{}\"", tk));
                else if (!IsVector3(tv))
                    nodeProblem(fmt::format("transform \"{}\" should be 3 numbers ({})", tk, tv.dump()));
                else
                    *target = ToVector3(tv);
            }
        } else if (key == "components") {
            if (!v.is_array()) {
                nodeProblem("\"components\" should be an array");
                continue;
            }
            for (const auto &c : v) {
                auto type = c.is_object() ? c.find("type") : c.end();
                // The object test comes first, so `type` is not looked into when the component is,
                // say, a plain string.
                if (!c.is_object() || type == c.end() || !type->is_string()) {
                    nodeProblem(fmt::format("a component has no \"type\" string ({})", c.dump()));
                    continue;
                }
                ComponentDesc desc;
                desc.type = type->get<std::string>();
                // The type's reader gets the keys that remain after "type" and "enabled" are
                // removed: {"type": "BoxCollider", "enabled": false, "size": [1, 2, 1]} leaves
                // {"size": [1, 2, 1]}.
                desc.properties = c;
                desc.properties.erase("type");
                if (auto en = desc.properties.find("enabled"); en != desc.properties.end()) {
                    if (en->is_boolean())
                        desc.enabled = en->get<bool>();
                    else
                        nodeProblem(fmt::format("component '{}': \"enabled\" should be true or false", desc.type));
                    // Removed even when its value was wrong, or it would reach the type's reader
                    // as a property.
                    desc.properties.erase("enabled");
                }
                out.components.push_back(std::move(desc));
            }
        } else if (key == "children") {
            if (!v.is_array()) {
                nodeProblem("\"children\" should be an array");
                continue;
            }
            for (const auto &child : v) {
                // Added first and filled in place. A child that is not an object therefore stays
                // in the list as a nameless node with defaults.
                out.children.emplace_back();
                ParseNode(child, out.children.back(), path, problems);
            }
        } else if (registry_.FindNodeField(key)) {
            // The raw value is kept and read again at each build. Only registered keys get here,
            // and BuildNode relies on that when it calls the result of FindNodeField without a
            // null check.
            out.fields.emplace_back(key, v);
        } else {
            nodeProblem(fmt::format("unknown key \"{}\"", key));
        }
    }
}

// Builds the node, then its fields, its components and last its children, each child by a
// recursive call. Problems go to the list and do not stop the build.
std::unique_ptr<Node> TemplateLibrary::BuildNode(const NodeDesc &desc, const std::string &where,
                                                 std::vector<std::string> &problems) const {
    auto node = std::make_unique<Node>(desc.name);
    std::string path = where.empty() ? desc.name : where + "/" + desc.name;
    node->SetTag(desc.tag);
    node->SetActive(desc.active);
    node->SetLocalPosition(desc.position);
    node->SetLocalEulerAngles(desc.rotation);
    node->SetLocalScale(desc.scale);
    for (const auto &[key, value] : desc.fields) {
        PropertyReader reader(value);
        (*registry_.FindNodeField(key))(*node, reader);
        for (const std::string &e : reader.Errors())
            problems.push_back(fmt::format("node '{}': field \"{}\": {}", path, key, e));
    }
    for (const ComponentDesc &c : desc.components) {
        // Types are looked up here and not while parsing, so an unknown one is reported by the
        // build. That component is left out and the rest are still made.
        const BehaviourRegistry::Entry *type = registry_.Find(c.type);
        if (!type) {
            problems.push_back(fmt::format("node '{}': unknown component type '{}'", path, c.type));
            continue;
        }
        // The node is detached, so no lifecycle call runs before the properties are in.
        Component *component = type->create(*node);
        component->SetEnabled(c.enabled);
        if (type->read) {
            PropertyReader reader(c.properties);
            type->read(*component, reader);
            for (const std::string &e : reader.Errors())
                problems.push_back(fmt::format("node '{}': component '{}': {}", path, c.type, e));
        } else if (!c.properties.empty()) {
            // Without a reader nothing would use these keys, so they are reported instead of being
            // dropped in silence.
            problems.push_back(fmt::format("node '{}': component '{}' takes no properties (got {})", path, c.type,
                                           c.properties.dump()));
        }
    }
    for (const NodeDesc &child : desc.children)
        node->AddChild(BuildNode(child, path, problems));
    return node;
}

std::unique_ptr<Node> TemplateLibrary::Build(std::string_view path) {
    Entry &entry = Load(path);
    if (!entry.ok)
        return nullptr;
    std::vector<std::string> problems;
    std::unique_ptr<Node> root = BuildNode(entry.root, "", problems);
    // Each build collects the same problems again, but only the first one logs them. The flag is
    // part of the cache entry, so after ClearCache they are logged anew.
    if (!entry.buildReported) {
        entry.buildReported = true;
        for (const std::string &p : problems)
            Log::Error("TemplateLibrary: template '{}': {}", path, p);
    }
    root->SetTemplatePath(std::string(path));
    return root;
}

std::unique_ptr<Node> TemplateLibrary::BuildPart(std::string_view path, std::string_view partPath) {
    Entry &entry = Load(path);
    if (!entry.ok)
        return nullptr;
    const NodeDesc *desc = &entry.root;
    // Starts at the root's name, which `partPath` leaves out. An empty `partPath` skips the loop
    // and builds the whole tree.
    std::string where = desc->name;
    std::string_view rest = partPath;
    while (!rest.empty()) {
        const size_t slash = rest.find('/');
        const std::string_view name = rest.substr(0, slash);
        // Takes the first child of that name when several share it.
        const auto child = std::find_if(desc->children.begin(), desc->children.end(),
                                        [name](const NodeDesc &c) { return c.name == name; });
        // An empty name comes from a leading or doubled slash. A trailing one passes: after
        // "Window/" the rest is empty and the loop ends at Window.
        if (name.empty() || child == desc->children.end()) {
            Log::Error("TemplateLibrary::BuildPart: template '{}' has no part '{}'", path, partPath);
            return nullptr;
        }
        desc = &*child;
        rest = slash == std::string_view::npos ? std::string_view() : rest.substr(slash + 1);
        // The last name is left out because BuildNode adds it: for "Window/Item" under the root
        // "Popup", `where` ends as "Popup/Window" and the node's path as "Popup/Window/Item".
        if (!rest.empty())
            where += "/" + desc->name;
    }
    // Problems inside the template were reported with its first whole build.
    std::vector<std::string> problems;
    return BuildNode(*desc, where, problems);
}

// The first call for a path reads and parses the file, and later calls use the cached result, a
// failure included.
bool TemplateLibrary::Exists(std::string_view path) { return Load(path).ok; }

} // namespace hr
