/*
 * Collects a sky material's textures slot by slot, so a face's index in the result is its
 * SkyboxFace value.
 */
#include "platform/render/Skybox.h"

#include "platform/render/Material.h"

namespace hr {

Skybox::Faces Skybox::FacesOf(const Material *material) {
    Faces faces;
    if (!material)
        return faces;
    for (int i = 0; i < kFaceCount; ++i)
        faces[static_cast<size_t>(i)] = material->GetTexture(kFaceSlots[static_cast<size_t>(i)]);
    return faces;
}

} // namespace hr
