#pragma once
// SpriteAtlas: named sprite rectangles over one texture. Resources loads "Atlases/UI" from
// assets/Atlases/UI.json (the list) and assets/Atlases/UI.png (the texture):
//     { "sprites": [
//         { "name": "btnPlay", "rect": [0, 0, 128, 64] },                    x, y, width, height
//         { "name": "panel", "rect": [128, 0, 64, 64], "border": [8, 8, 8, 8],   left, bottom, right, top
//           "pivot": [0.5, 0.5], "pixelsPerUnit": 100 } ] }
// Rectangles are in pixels from the texture's top-left corner and must lie inside it.

#include "platform/engine/Result.h"
#include "platform/services/Json.h"

#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace hr {

class Sprite;
class Texture;

class SpriteAtlas {
public:
    // Reads the sprite list over `texture`. `what` names the atlas in errors ("Atlases/UI"). A
    // sprite of the wrong shape or outside the texture is an error naming it; a name used twice
    // keeps the later sprite and is logged.
    [[nodiscard]] static Result<SpriteAtlas> FromJson(const Json &document, std::string_view what,
                                                      std::shared_ptr<Texture> texture);

    const std::string &name() const { return name_; }
    const std::shared_ptr<Texture> &texture() const { return texture_; }
    // The sprite named `name`; null (logged once per name) when the atlas has none.
    std::shared_ptr<Sprite> GetSprite(std::string_view name) const;
    // Every sprite, in file order (a replaced name keeps its first place).
    const std::vector<std::shared_ptr<Sprite>> &Sprites() const { return sprites_; }
    int SpriteCount() const { return static_cast<int>(sprites_.size()); }

private:
    std::string name_;
    std::shared_ptr<Texture> texture_;
    std::vector<std::shared_ptr<Sprite>> sprites_;
    // Names already reported missing: a lookup in every frame logs once.
    mutable std::set<std::string, std::less<>> reportedMissing_;
};

} // namespace hr
