#pragma once
// Loads the six sky textures of a theme into the skybox material, and the colour of that sky's
// horizon for the run's fog. Kept across scene changes; one instance in Instance (the launch
// scene holds it, so it lives for the whole program).

#include "platform/engine/Component.h"

#include <glm/vec4.hpp>
#include <memory>
#include <optional>

namespace hr {
class Material;
class Texture;
} // namespace hr

class GameSupport : public hr::Component {
public:
    static GameSupport *Instance;

    int currSkyId = -1;
    std::shared_ptr<hr::Material> matSkyBox;
    std::shared_ptr<hr::Texture> skyFront, skyBack, skyLeft, skyRight, skyUp, skyDown;
    // The mean colour of the front face's middle row (where the road meets the sky); grey until
    // a sky with a front face is loaded.
    glm::vec4 fogColor{0.5f, 0.5f, 0.5f, 1.0f};

    GameSupport();
    ~GameSupport() override;

    void Start() override;
    // Loads theme `id` ("Textures/SkyBox/<id>_front" ...); 100 and above counts as id - 100, and
    // a theme above GSetting::MaxThemeId (or below 1) as theme 1. Returns the sky material.
    std::shared_ptr<hr::Material> LoadSkybox(int id);
    // The theme LoadSkybox would load for `id`.
    [[nodiscard]] static int MapSkyId(int id);
    // The mean colour of the middle row of `face`; null when it has no pixels.
    [[nodiscard]] static std::optional<glm::vec4> HorizonColor(const hr::Texture *face);
};
