#pragma once
// Resources: the program's resource cache, reached from anywhere as
//     std::shared_ptr<Texture> ball = Resources::Load<Texture>("Textures/Ball/ball_0");
// The cache itself is a ResourceCache (ResourceCache.h has the rules: shared handles that compare
// by identity, null and one log line for a missing resource). It is a service: the app, or a test
// fixture, installs one for the program with a Resources::Scope, and every load goes to it.
// Without an installed cache a load is refused with an error line and gives null. A ServiceSet
// owns a cache for its assets folder and installs it with the rest of its services; a Scope made
// after the ServiceSet's Install() replaces it for the Scope's lifetime.

#include "platform/render/ResourceCache.h"
#include "platform/services/Services.h"

#include <memory>
#include <string_view>

namespace hr {

class Resources {
public:
    template <class T> static std::shared_ptr<T> Load(std::string_view path) {
        ResourceCache *cache = CacheFor(path);
        return cache ? cache->template Load<T>(path) : nullptr;
    }
    // Drops what nothing but the cache holds (between scenes); returns how many went.
    static int UnloadUnusedAssets();
    // The installed cache; null when none is.
    static ResourceCache *Current() { return Services::Get().resources; }

    // Owns a ResourceCache and installs it in the services for its lifetime; the set installed
    // before comes back when it ends. `assetsFolder` as ResourceCache's.
    class Scope {
    public:
        explicit Scope(std::string assetsFolder = {});
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;
        ResourceCache &cache() { return cache_; }

    private:
        ResourceCache cache_;
        ResourceCache *previous_ = nullptr;
    };

private:
    // The installed cache, or null with an error line naming the path.
    static ResourceCache *CacheFor(std::string_view path);
};

} // namespace hr
