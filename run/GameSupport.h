#pragma once
// Loads the six sky textures of a theme into the skybox material. Kept across scene changes;
// one instance in Instance.

#include "platform/engine/Component.h"

#include <memory>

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

    GameSupport();
    ~GameSupport() override;

    void Start() override;
    // Loads theme `id` ("Textures/SkyBox/<id>_front" ...); 100 and above counts as id - 100, and
    // a theme above GSetting::MaxThemeId (or below 1) as theme 1. Returns the sky material.
    std::shared_ptr<hr::Material> LoadSkybox(int id);
    // The theme LoadSkybox would load for `id`.
    [[nodiscard]] static int MapSkyId(int id);
};
