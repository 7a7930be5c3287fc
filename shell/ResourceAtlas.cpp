/*
 * Loads sprites from template values and finds them by name, with a default to fall back on.
 * ReadTemplate fills the list that GetSprite searches from its end.
 */
#include "shell/ResourceAtlas.h"

#include "core/AppService.h"
#include "platform/engine/PropertyReader.h"
#include "platform/render/Resources.h"
#include "platform/render/Sprite.h"

#include <string>

void ResourceAtlas::ReadTemplate(ResourceAtlas &atlas, hr::PropertyReader &values) {
    if (values.Has("defaultSprite"))
        atlas.defaultSprite = hr::Resources::Load<hr::Sprite>(values.String("defaultSprite"));
    if (const nlohmann::json *list = values.Raw("listSprite")) {
        if (!list->is_array()) {
            values.Fail("'listSprite' should be a list of sprite paths");
            return;
        }
        for (const nlohmann::json &path : *list) {
            // A bad entry is reported and skipped while the rest still load.
            if (!path.is_string()) {
                values.Fail("'listSprite' should be a list of sprite paths (" + path.dump() + ")");
                continue;
            }
            // A sprite that does not load adds no entry, so positions here can differ from the
            // template's.
            if (auto sprite = hr::Resources::Load<hr::Sprite>(path.get<std::string>()))
                atlas.listSprite.push_back(std::move(sprite));
        }
    }
}

void ResourceAtlas::Awake() { AppService::KeepOrDestroy(*this, true); }

std::shared_ptr<hr::Sprite> ResourceAtlas::GetSprite(std::string_view name) const {
    for (auto it = listSprite.rbegin(); it != listSprite.rend(); ++it)
        if (*it && (*it)->name == name)
            return *it;
    // Null when no default was loaded.
    return defaultSprite;
}
