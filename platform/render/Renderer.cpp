/*
 * Keeps two parallel lists: the materials, and flags telling which of them are this renderer's own
 * copies. Both must change together, so that each slot exists in both. OwnCopy sets a flag, and
 * assigning a shared material clears it.
 */
#include "platform/render/Renderer.h"

#include "platform/render/Material.h"

namespace hr {

Renderer::Renderer() = default;
Renderer::~Renderer() = default;

std::shared_ptr<Material> Renderer::sharedMaterial() const { return materials_.empty() ? nullptr : materials_[0]; }

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    if (materials_.empty()) {
        materials_.push_back(std::move(material));
        owned_.push_back(false);
        return;
    }
    materials_[0] = std::move(material);
    owned_[0] = false;
}

void Renderer::SetSharedMaterials(std::vector<std::shared_ptr<Material>> materials) {
    materials_ = std::move(materials);
    owned_.assign(materials_.size(), false);
}

std::shared_ptr<Material> &Renderer::OwnCopy(size_t slot) {
    // The flag makes the copy happen once, so changes made through material() last until a shared
    // material is assigned to the slot again.
    if (!owned_[slot]) {
        materials_[slot] =
            materials_[slot] ? std::make_shared<Material>(*materials_[slot]) : std::make_shared<Material>();
        owned_[slot] = true;
    }
    return materials_[slot];
}

Material &Renderer::material() {
    if (materials_.empty()) {
        materials_.push_back(nullptr);
        owned_.push_back(false);
    }
    return *OwnCopy(0);
}

const std::vector<std::shared_ptr<Material>> &Renderer::materials() {
    for (size_t i = 0; i < materials_.size(); ++i)
        OwnCopy(i);
    return materials_;
}

} // namespace hr
