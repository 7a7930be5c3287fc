#pragma once
// Skybox: the sky drawn behind everything by a camera that clears to its skybox. A Skybox
// component on a camera's node overrides the scene's sky (RenderSettings::skybox). A sky is a
// material with six face textures in the slots named below.

#include "platform/engine/Component.h"

#include <array>
#include <memory>
#include <string_view>

namespace hr {

class Material;
class Texture;

enum class SkyboxFace : uint8_t { Front = 0, Back = 1, Left = 2, Right = 3, Up = 4, Down = 5 };

class Skybox : public Component {
public:
    static constexpr int kFaceCount = 6;
    // The material slot of each face, in SkyboxFace order.
    static constexpr std::array<std::string_view, kFaceCount> kFaceSlots = {"_FrontTex", "_BackTex", "_LeftTex",
                                                                            "_RightTex", "_UpTex",   "_DownTex"};
    using Faces = std::array<std::shared_ptr<Texture>, kFaceCount>;

    std::shared_ptr<Material> material;

    // The six face textures of a sky material, in SkyboxFace order; empty entries for missing
    // faces (and all empty for a null material).
    static Faces FacesOf(const Material *material);
};

} // namespace hr
