/*
 * Reads the installed service set afresh on each call, and swaps only its cache pointer for a
 * Scope's lifetime.
 */
#include "platform/render/Resources.h"

#include "platform/engine/Log.h"

namespace hr {

ResourceCache *Resources::CacheFor(std::string_view path) {
    ResourceCache *cache = Current();
    if (!cache)
        Log::Error("Resources::Load: '{}': no resource cache is installed (make a Resources::Scope first)", path);
    return cache;
}

int Resources::UnloadUnusedAssets() {
    ResourceCache *cache = Current();
    return cache ? cache->UnloadUnused() : 0;
}

Resources::Scope::Scope(std::string assetsFolder) : cache_(std::move(assetsFolder)) {
    Services set = Services::Get();
    previous_ = set.resources;
    set.resources = &cache_;
    Services::Install(set);
}

Resources::Scope::~Scope() {
    // The set is read again rather than saved by the constructor, so other services installed
    // during the scope's lifetime survive when the cache pointer goes back.
    Services set = Services::Get();
    // Another scope made later and still alive keeps its own cache installed.
    if (set.resources == &cache_) {
        set.resources = previous_;
        Services::Install(set);
    }
}

} // namespace hr
