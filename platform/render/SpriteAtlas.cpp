/*
 * Turns a JSON sprite list into shared sprites over one texture and finds them by name. FromJson
 * checks the document, then hands its entries one at a time to ReadSprite, which validates them
 * against the texture's size but leaves setting the sprite's texture to its caller. The first bad
 * entry fails the whole atlas, so a partly read one is never returned.
 */
#include "platform/render/SpriteAtlas.h"

#include "platform/engine/JsonShapes.h"
#include "platform/engine/Log.h"
#include "platform/render/Sprite.h"
#include "platform/render/Texture.h"
#include "platform/services/Files.h"

namespace hr {

namespace {

// One entry of "sprites"; `index` names it in errors when it has no name yet.
Result<Sprite> ReadSprite(const Json &entry, size_t index, const Texture &texture) {
    if (!entry.is_object())
        return MakeError("sprite {} must be an object ({})", index, entry.dump());
    Sprite sprite;
    auto name = entry.find("name");
    if (name == entry.end() || !name->is_string() || name->get<std::string>().empty())
        return MakeError("sprite {} has no name", index);
    sprite.name = name->get<std::string>();
    // Puts the sprite's name in front of a JSON reader's message. It captures the sprite by
    // reference, so the name must be set before it is called.
    auto where = [&](const Error &e) { return MakeError("sprite '{}': {}", sprite.name, e.message); };

    auto rect = entry.find("rect");
    if (rect == entry.end())
        return MakeError("sprite '{}' has no 'rect'", sprite.name);
    Result<glm::vec4> r = ReadJsonVec4(*rect, "rect");
    if (!r)
        return where(r.GetError());
    sprite.rect = {r->x, r->y, r->z, r->w};
    // The rect may touch the texture's far edges but not cross them: in a 256x128 texture [128, 0,
    // 128, 128] passes because 128 + 128 equals 256, while a width of 129 is refused. An empty
    // rect is refused too.
    if (r->x < 0 || r->y < 0 || r->z <= 0 || r->w <= 0 || r->x + r->z > static_cast<float>(texture.Width()) ||
        r->y + r->w > static_cast<float>(texture.Height()))
        return MakeError("sprite '{}': rect [{}, {}, {}, {}] does not lie inside the {}x{} texture", sprite.name, r->x,
                         r->y, r->z, r->w, texture.Width(), texture.Height());

    // This key and the two after it are optional; a missing one leaves the default that Sprite
    // gives the field.
    if (auto it = entry.find("pivot"); it != entry.end()) {
        Result<glm::vec2> p = ReadJsonVec2(*it, "pivot");
        if (!p)
            return where(p.GetError());
        sprite.pivot = *p;
    }
    if (auto it = entry.find("border"); it != entry.end()) {
        Result<glm::vec4> b = ReadJsonVec4(*it, "border");
        if (!b)
            return where(b.GetError());
        // Opposite borders may use up the rect but not overlap: on a 64x64 rect, 32 left and 32
        // right pass and leave no centre, while 32 and 33 fail.
        if (b->x < 0 || b->y < 0 || b->z < 0 || b->w < 0 || b->x + b->z > r->z || b->y + b->w > r->w)
            return MakeError("sprite '{}': border [{}, {}, {}, {}] does not fit its {}x{} rect", sprite.name, b->x,
                             b->y, b->z, b->w, r->z, r->w);
        sprite.border = *b;
    }
    if (auto it = entry.find("pixelsPerUnit"); it != entry.end()) {
        Result<float> ppu = ReadJsonFloat(*it, "pixelsPerUnit");
        if (!ppu)
            return where(ppu.GetError());
        if (*ppu <= 0)
            return MakeError("sprite '{}': pixelsPerUnit must be above 0 ({})", sprite.name, *ppu);
        sprite.pixelsPerUnit = *ppu;
    }
    return sprite;
}

} // namespace

Result<SpriteAtlas> SpriteAtlas::FromJson(const Json &document, std::string_view what,
                                          std::shared_ptr<Texture> texture) {
    if (!texture)
        return MakeError("SpriteAtlas: '{}': its texture did not load", what);
    if (!document.is_object())
        return MakeError("SpriteAtlas: '{}': the file must hold a JSON object", what);
    auto list = document.find("sprites");
    if (list == document.end() || !list->is_array())
        return MakeError("SpriteAtlas: '{}': 'sprites' must be a list", what);

    SpriteAtlas atlas;
    atlas.name_ = std::string(Files::LastPathPart(what));
    atlas.texture_ = texture;
    for (size_t i = 0; i < list->size(); ++i) {
        Result<Sprite> sprite = ReadSprite((*list)[i], i, *texture);
        if (!sprite)
            return MakeError("SpriteAtlas: '{}': {}", what, sprite.ErrorMessage());
        sprite->texture = texture;
        auto made = std::make_shared<Sprite>(std::move(*sprite));
        bool replaced = false;
        // Each name is compared with those already kept, so names stay unique and at most one
        // entry matches. A list of a, b, a ends as the second a followed by b.
        for (auto &existing : atlas.sprites_)
            if (existing->name == made->name) {
                Log::Warning("SpriteAtlas: '{}': sprite '{}' is listed twice; the later one is kept", what, made->name);
                existing = made;
                replaced = true;
            }
        if (!replaced)
            atlas.sprites_.push_back(std::move(made));
    }
    return atlas;
}

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view name) const {
    for (const auto &sprite : sprites_)
        if (sprite->name == name)
            return sprite;
    // The insert succeeds only the first time a name is missed, which is what limits the warning
    // to one per name for this atlas object.
    if (reportedMissing_.insert(std::string(name)).second)
        Log::Warning("SpriteAtlas::GetSprite: atlas '{}' has no sprite '{}'", name_, name);
    return nullptr;
}

} // namespace hr
