/*
 * Keeps two separate name tables, one for behaviour types and one for node field readers, which
 * share the same insert and lookup helpers.
 */
#include "platform/engine/BehaviourRegistry.h"

#include "platform/engine/Log.h"

namespace hr {
namespace {

// Both tables replace an earlier entry of the same name, and say so.
template <class Map, class Value> void InsertReplacing(Map &map, std::string key, Value value, const char *what) {
    auto [it, added] = map.insert_or_assign(std::move(key), std::move(value));
    // The key has been moved into the map by now, so the message takes the name from the stored
    // entry.
    if (!added)
        Log::Warning("BehaviourRegistry::{}: '{}' was registered before; the later registration wins", what, it->first);
}

template <class Map> const typename Map::mapped_type *FindIn(const Map &map, std::string_view key) {
    // An unknown name gives null. Otherwise the pointer leads into the table itself, so a later
    // registration under the same name changes what it points to.
    auto it = map.find(key);
    return it == map.end() ? nullptr : &it->second;
}

} // namespace

void BehaviourRegistry::Add(std::string typeName, Entry entry) {
    InsertReplacing(types_, std::move(typeName), std::move(entry), "Register");
}

const BehaviourRegistry::Entry *BehaviourRegistry::Find(std::string_view typeName) const {
    return FindIn(types_, typeName);
}

void BehaviourRegistry::RegisterNodeField(std::string key, NodeFieldReader reader) {
    InsertReplacing(nodeFields_, std::move(key), std::move(reader), "RegisterNodeField");
}

const BehaviourRegistry::NodeFieldReader *BehaviourRegistry::FindNodeField(std::string_view key) const {
    return FindIn(nodeFields_, key);
}

} // namespace hr
