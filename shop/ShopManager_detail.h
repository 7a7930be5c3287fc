#pragma once
// Helpers shared by the item shop's files (the page, its tiles and rows, the currency shop).

#include "menus/HomeController.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Pool.h"
#include "platform/render/SpriteAtlas.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "shell/UISupport.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace shop_detail {

inline std::shared_ptr<hr::SpriteAtlas> UiAtlas() {
    return UISupport::Instance ? UISupport::Instance->uiAtlas : nullptr;
}

inline std::shared_ptr<hr::SpriteAtlas> HomeAtlas() {
    return HomeController::Instance ? HomeController::Instance->uiAtlas : nullptr;
}

// The sprite `name` of `atlas` on `image`; a missing atlas or sprite leaves the image as it is.
inline void SetSprite(hr::Image *image, const std::shared_ptr<hr::SpriteAtlas> &atlas, std::string_view name) {
    if (!image || !atlas)
        return;
    if (auto sprite = atlas->GetSprite(name))
        image->sprite = std::move(sprite);
}

inline void Show(hr::Node *node, bool shown) {
    if (node)
        node->SetActive(shown);
}

inline void Show(hr::Button *button, bool shown) {
    if (button)
        button->node().SetActive(shown);
}

inline void Show(hr::Text *text, bool shown) {
    if (text)
        text->node().SetActive(shown);
}

inline void SetText(hr::Text *text, std::string value) {
    if (text)
        text->text = std::move(value);
}

inline void SetWhite(hr::Image *image, float alpha) {
    if (image)
        image->color = glm::vec4(1.0f, 1.0f, 1.0f, alpha);
}

// Every item of `items` back to its pool; the list is emptied.
template <class T> void Recycle(std::vector<T *> &items) {
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (T *item : items)
        pools.Recycle(&item->node());
    items.clear();
}

template <class T> T *ChildOf(hr::Node *node, std::string_view path) {
    hr::Node *child = node ? node->Find(path) : nullptr;
    return child ? child->GetComponent<T>() : nullptr;
}

} // namespace shop_detail
