#pragma once
// A list of sprites kept across scenes, looked up by name. Template values: "defaultSprite" (a
// sprite path) and "listSprite" (sprite paths), loaded through the resource cache.

#include "platform/engine/Component.h"

#include <memory>
#include <string_view>
#include <vector>

namespace hr {
class PropertyReader;
class Sprite;
} // namespace hr

class ResourceAtlas : public hr::Component {
public:
    std::shared_ptr<hr::Sprite> defaultSprite;
    std::vector<std::shared_ptr<hr::Sprite>> listSprite;

    static void ReadTemplate(ResourceAtlas &atlas, hr::PropertyReader &values);

    void Awake() override;
    // The last sprite of listSprite named `name`, else defaultSprite.
    [[nodiscard]] std::shared_ptr<hr::Sprite> GetSprite(std::string_view name) const;
};
