#pragma once
// ResourceCache: the packed files of the game loaded by path, once each. A path is "/"-separated,
// relative to the assets folder, without its ending; the kind decides the file:
//   Texture             <path>.png
//   Sprite              <path>.png, as one sprite over the whole texture
//   Material            <path>.json (Material.h)
//   SpriteAtlas         <path>.json + <path>.png (SpriteAtlas.h)
//   TextAsset           <path>.csv, <path>.json or <path>.txt, the first that exists
//   AnimatorController  <path>.json (AnimatorController.h)
//
// Rules:
// - Handles are shared and identity-comparable: two loads of one path give the same object for
//   as long as anyone holds it, so comparing two textures by pointer tells whether they are the
//   same picture (the game's colour rule relies on it). A sprite loaded by path shares the
//   texture loaded by the same path; a material shares the textures it names.
// - A resource that is missing or does not read comes back null and is logged once per kind and
//   path; a later load tries the file again (it may have been written since).
// - A path that could leave the assets folder (empty, absolute, with a ".." or "." part, a
//   backslash or a NUL) is refused the same way: paths come from data files too.
// - UnloadUnused drops what only the cache holds. Something still held elsewhere stays cached,
//   so it keeps its identity.
//
// The game reaches the program's cache through Resources (Resources.h).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>

namespace hr {

class AnimatorController;
class Material;
class Sprite;
class SpriteAtlas;
class Texture;
struct TextAsset;

class ResourceCache {
public:
    // Files are read from `assetsFolder`; empty: from the running engine's assets folder
    // (EngineConfig::assetsFolder), read at each load.
    explicit ResourceCache(std::string assetsFolder = {});
    ~ResourceCache();
    ResourceCache(const ResourceCache &) = delete;
    ResourceCache &operator=(const ResourceCache &) = delete;

    std::shared_ptr<Texture> LoadTexture(std::string_view path);
    std::shared_ptr<Sprite> LoadSprite(std::string_view path);
    std::shared_ptr<Material> LoadMaterial(std::string_view path);
    std::shared_ptr<SpriteAtlas> LoadAtlas(std::string_view path);
    std::shared_ptr<TextAsset> LoadText(std::string_view path);
    std::shared_ptr<AnimatorController> LoadAnimatorController(std::string_view path);

    // Load<Texture>("Textures/Ball/ball_0"): the loader of the kind T.
    template <class T> std::shared_ptr<T> Load(std::string_view path) {
        if constexpr (std::is_same_v<T, Texture>)
            return LoadTexture(path);
        else if constexpr (std::is_same_v<T, Sprite>)
            return LoadSprite(path);
        else if constexpr (std::is_same_v<T, Material>)
            return LoadMaterial(path);
        else if constexpr (std::is_same_v<T, SpriteAtlas>)
            return LoadAtlas(path);
        else if constexpr (std::is_same_v<T, TextAsset>)
            return LoadText(path);
        else if constexpr (std::is_same_v<T, AnimatorController>)
            return LoadAnimatorController(path);
        else
            static_assert(sizeof(T) == 0, "ResourceCache::Load: not a kind of resource");
    }

    // Drops every resource nobody but the cache holds; returns how many went.
    int UnloadUnused();
    // Resources held by the cache (every kind).
    int CachedCount() const;
    // The folder files are read from now.
    std::string AssetsFolder() const;

private:
    template <class T> using Table = std::map<std::string, std::shared_ptr<T>, std::less<>>;
    template <class T> Table<T> &TableOf() { return std::get<Table<T>>(tables_); }

    // The cached object of `path`, or the result of `load(path)` cached; null (logged once) when
    // the path is unsafe or the load fails.
    template <class T, class LoadFn>
    std::shared_ptr<T> Cached(std::string_view kind, std::string_view path, LoadFn load);
    void ReportOnce(std::string_view kind, std::string_view path, std::string_view why);

    std::string assetsFolder_;
    std::tuple<Table<AnimatorController>, Table<TextAsset>, Table<Material>, Table<SpriteAtlas>, Table<Sprite>,
               Table<Texture>>
        tables_;
    // "kind:path" of every failure already logged.
    std::set<std::string, std::less<>> reported_;
};

} // namespace hr
