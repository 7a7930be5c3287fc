#pragma once
// BehaviourRegistry: every component type a template can name, by its type name. Engine
// components (colliders; the UI and render types) register with a property reader that fills
// them from the template's JSON; game behaviours register without one (they carry no serialised
// fields and find their parts by child name in Awake). Registration is explicit, from one
// function per layer (RegisterGameBehaviours for the game); nothing registers itself.
//
//     registry.Register<BoxCollider>("BoxCollider", [](BoxCollider& c, PropertyReader& p) {
//         c.size = p.Vec3("size", c.size);
//     });
//     registry.Register<PopupNotice>("PopupNotice");
//
// Node-level fields beyond the engine's own (name, tag, active, transform, components, children)
// register with RegisterNodeField, so the UI layer can add its rect fields.

#include "platform/engine/Node.h"
#include "platform/engine/PropertyReader.h"

#include <concepts>
#include <functional>
#include <map>
#include <string>
#include <string_view>

namespace hr {

class Component;
class Node;

class BehaviourRegistry {
public:
    using Factory = std::function<Component *(Node &)>;
    using Reader = std::function<void(Component &, PropertyReader &)>;
    using NodeFieldReader = std::function<void(Node &, PropertyReader &)>;

    struct Entry {
        Factory create;
        Reader read; // empty for behaviours
    };

    template <class T>
    requires std::derived_from<T, Component> && std::default_initializable<T>
    void Register(std::string typeName, std::function<void(T &, PropertyReader &)> reader = nullptr) {
        Entry entry;
        entry.create = [](Node &node) -> Component * { return node.template AddComponent<T>(); };
        if (reader)
            entry.read = [reader](Component &c, PropertyReader &p) { reader(static_cast<T &>(c), p); };
        Add(std::move(typeName), std::move(entry));
    }
    // The entry of a type name; null when nothing registered it.
    const Entry *Find(std::string_view typeName) const;

    void RegisterNodeField(std::string key, NodeFieldReader reader);
    const NodeFieldReader *FindNodeField(std::string_view key) const;

private:
    void Add(std::string typeName, Entry entry);

    std::map<std::string, Entry, std::less<>> types_;
    std::map<std::string, NodeFieldReader, std::less<>> nodeFields_;
};

// The same registry under the name the engine's own layers use for their components.
using ComponentRegistry = BehaviourRegistry;

} // namespace hr
