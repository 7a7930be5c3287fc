#include "platform/engine/BehaviourRegistry.h"

#include "platform/engine/Log.h"

namespace hr {

void BehaviourRegistry::Add(std::string typeName, Entry entry) {
    auto [it, added] = types_.insert_or_assign(std::move(typeName), std::move(entry));
    if (!added)
        Log::Warning("BehaviourRegistry::Register: '{}' was registered before; the later registration wins", it->first);
}

const BehaviourRegistry::Entry *BehaviourRegistry::Find(std::string_view typeName) const {
    auto it = types_.find(typeName);
    return it == types_.end() ? nullptr : &it->second;
}

void BehaviourRegistry::RegisterNodeField(std::string key, NodeFieldReader reader) {
    auto [it, added] = nodeFields_.insert_or_assign(std::move(key), std::move(reader));
    if (!added)
        Log::Warning("BehaviourRegistry::RegisterNodeField: '{}' was registered before; the later one wins", it->first);
}

const BehaviourRegistry::NodeFieldReader *BehaviourRegistry::FindNodeField(std::string_view key) const {
    auto it = nodeFields_.find(key);
    return it == nodeFields_.end() ? nullptr : &it->second;
}

} // namespace hr
