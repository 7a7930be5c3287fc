/*
 * Loads resources from files under the assets folder and hands out one shared object for each kind
 * and path. The Load methods go through Cached, which looks in the table of the type, checks the
 * path, runs the given loader and stores the result only on success. Sprites, materials and
 * atlases get their textures from LoadTexture, so they share them. A failure comes back as null
 * and is logged once, and UnloadUnused drops what only the tables still hold.
 */
#include "platform/render/ResourceCache.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/AnimatorController.h"
#include "platform/render/Material.h"
#include "platform/render/Sprite.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/render/TextAsset.h"
#include "platform/render/Texture.h"
#include "platform/services/Files.h"
#include "platform/services/Json.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <vector>

namespace hr {
namespace {

// Empty when `path` stays inside the assets folder; otherwise why it does not.
std::string_view UnsafeReason(std::string_view path) {
    if (path.empty())
        return "the path is empty";
    if (path.front() == '/')
        return "the path is absolute";
    for (char c : path)
        if (c == '\\' || c == '\0')
            return "the path holds a backslash or a NUL";
    size_t start = 0;
    // The `<=` gives a trailing slash one more round: for "ui/" the second part starts at 3, the
    // length, and is empty, so the path is refused just like "ui//icon".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        std::string_view part =
            path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        if (part.empty() || part == "." || part == "..")
            return "the path has an empty, '.' or '..' part";
        if (end == std::string_view::npos)
            break;
        start = end + 1;
    }
    return {};
}

bool IsFile(const std::string &file) {
    // With the error code this overload does not throw; a file that cannot be examined counts as
    // not there.
    std::error_code ec;
    return std::filesystem::is_regular_file(file, ec);
}

template <class Bytes> Result<Bytes> ReadWhole(const std::string &file) {
    // Binary mode keeps the bytes as stored; text mode translates line endings on some platforms,
    // which would spoil a PNG.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return MakeError("cannot open '{}': {}", file, std::strerror(errno));
    // The extra parentheses around the first argument are needed: without them the line declares a
    // function instead of a variable.
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad())
        return MakeError("read of '{}' failed", file);
    return bytes;
}

// The object made by `parse(document)` from the JSON file `base`.json, shared.
template <class T, class Parse> Result<std::shared_ptr<T>> FromJsonFile(const std::string &base, Parse parse) {
    const std::string file = base + ".json";
    if (!IsFile(file))
        return MakeError("no file '{}'", file);
    // The first step to fail ends the load, and its error is passed on for Cached to report.
    Result<std::string> text = ReadWhole<std::string>(file);
    if (!text)
        return text.GetError();
    Result<Json> document = ParseJson(*text, file);
    if (!document)
        return document.GetError();
    Result<T> made = parse(*document);
    if (!made)
        return made.GetError();
    return std::make_shared<T>(std::move(*made));
}

} // namespace

ResourceCache::ResourceCache(std::string assetsFolder) : assetsFolder_(std::move(assetsFolder)) {}

ResourceCache::~ResourceCache() = default;

// The folder given to the constructor wins, then the running engine's, then "assets". It is worked
// out at each load that misses the table, so a cache made before the engine still follows the
// engine's configuration.
std::string ResourceCache::AssetsFolder() const {
    if (!assetsFolder_.empty())
        return assetsFolder_;
    if (const Engine *engine = Engine::TryGet())
        return engine->Config().assetsFolder;
    return "assets";
}

void ResourceCache::ReportOnce(std::string_view kind, std::string_view path, std::string_view why) {
    std::string key = std::string(kind) + ":" + std::string(path);
    // insert tells whether the key is new, so a resource asked for every frame logs one line. The
    // kind is part of the key, as in "texture:ui/icon", so the same path can still be reported for
    // another kind.
    if (reported_.insert(std::move(key)).second)
        Log::Warning("Resources::Load: {} '{}' is not available: {}", kind, path, why);
}

template <class T, class LoadFn>
std::shared_ptr<T> ResourceCache::Cached(std::string_view kind, std::string_view path, LoadFn load) {
    Table<T> &table = TableOf<T>();
    // The table can be asked before the path is checked, because only paths that passed the check
    // are ever stored.
    if (auto it = table.find(path); it != table.end())
        return it->second;
    if (std::string_view unsafe = UnsafeReason(path); !unsafe.empty()) {
        ReportOnce(kind, path, unsafe);
        return nullptr;
    }
    const std::string base = AssetsFolder() + "/" + std::string(path);
    Result<std::shared_ptr<T>> loaded = load(base);
    // Failures are not stored: the next call tries the disk again and finds a file that has been
    // added since.
    if (!loaded) {
        // An empty reason: a resource this one is made of failed and has been reported already.
        if (!loaded.ErrorMessage().empty())
            ReportOnce(kind, path, loaded.ErrorMessage());
        return nullptr;
    }
    table.emplace(std::string(path), *loaded);
    return *loaded;
}

std::shared_ptr<Texture> ResourceCache::LoadTexture(std::string_view path) {
    return Cached<Texture>("texture", path, [&](const std::string &base) -> Result<std::shared_ptr<Texture>> {
        const std::string file = base + ".png";
        if (!IsFile(file))
            return MakeError("no file '{}'", file);
        Result<std::vector<uint8_t>> bytes = ReadWhole<std::vector<uint8_t>>(file);
        if (!bytes)
            return bytes.GetError();
        Result<Texture> texture = Texture::DecodePng(*bytes, path);
        if (!texture)
            return texture.GetError();
        texture->SetPath(std::string(path));
        return std::make_shared<Texture>(std::move(*texture));
    });
}

std::shared_ptr<Sprite> ResourceCache::LoadSprite(std::string_view path) {
    // A sprite has no file of its own, so the base name goes unused: the texture at the same path
    // becomes one sprite covering all of it.
    return Cached<Sprite>("sprite", path, [&](const std::string &) -> Result<std::shared_ptr<Sprite>> {
        std::shared_ptr<Texture> texture = LoadTexture(path);
        if (!texture)
            return Error{}; // LoadTexture has said why

        return Sprite::WholeTexture(std::string(Files::LastPathPart(path)), std::move(texture));
    });
}

std::shared_ptr<Material> ResourceCache::LoadMaterial(std::string_view path) {
    return Cached<Material>("material", path, [&](const std::string &base) {
        return FromJsonFile<Material>(base, [&](const Json &document) {
            // Textures named in the document are fetched through this cache, so two materials that
            // ask for the same path share one texture.
            return Material::FromJson(document, path,
                                      [this](std::string_view texturePath) { return LoadTexture(texturePath); });
        });
    });
}

std::shared_ptr<SpriteAtlas> ResourceCache::LoadAtlas(std::string_view path) {
    return Cached<SpriteAtlas>("atlas", path, [&](const std::string &base) {
        // An atlas is a pair of files at one path: "ui/icons" reads ui/icons.json and then
        // ui/icons.png. The texture is loaded only once the JSON has parsed, and it can be null
        // when it is handed over.
        return FromJsonFile<SpriteAtlas>(
            base, [&](const Json &document) { return SpriteAtlas::FromJson(document, path, LoadTexture(path)); });
    });
}

std::shared_ptr<TextAsset> ResourceCache::LoadText(std::string_view path) {
    return Cached<TextAsset>("text", path, [&](const std::string &base) -> Result<std::shared_ptr<TextAsset>> {
        // The order decides when several files share a name: with both data.csv and data.json the
        // .csv is taken. A file that exists but cannot be read ends the search with an error
        // instead of trying the next ending.
        for (const char *ending : {".csv", ".json", ".txt"}) {
            const std::string file = base + ending;
            if (!IsFile(file))
                continue;
            Result<std::string> text = ReadWhole<std::string>(file);
            if (!text)
                return text.GetError();
            return std::make_shared<TextAsset>(
                TextAsset{std::string(Files::LastPathPart(path)), std::string(path), std::move(*text)});
        }
        return MakeError("no file '{}' with the ending .csv, .json or .txt", base);
    });
}

std::shared_ptr<AnimatorController> ResourceCache::LoadAnimatorController(std::string_view path) {
    return Cached<AnimatorController>("animator controller", path, [&](const std::string &base) {
        return FromJsonFile<AnimatorController>(
            base, [&](const Json &document) { return AnimatorController::FromJson(document, path); });
    });
}

int ResourceCache::UnloadUnused() {
    int dropped = 0;
    // Tables are walked from the kinds that hold others (materials, atlases, sprites) to the
    // textures they hold, so one pass frees a texture whose last holder went in the same pass.
    auto sweep = [&dropped](auto &table) {
        for (auto it = table.begin(); it != table.end();) {
            // A count of 1 means the table holds the last reference. erase returns the next entry,
            // so the iterator moves on only in the other branch.
            if (it->second.use_count() == 1) {
                it = table.erase(it);
                ++dropped;
            } else {
                ++it;
            }
        }
    };
    // The fold visits the tables in the order in which tables_ lists them, so that order must keep
    // the holders ahead of the textures. Otherwise a texture freed by its last holder would stay
    // until the next call.
    std::apply([&](auto &...table) { (sweep(table), ...); }, tables_);
    return dropped;
}

int ResourceCache::CachedCount() const {
    size_t count = 0;
    std::apply([&](const auto &...table) { ((count += table.size()), ...); }, tables_);
    return static_cast<int>(count);
}

} // namespace hr
