#pragma once
// RenderSettings: the look of one scene that is not tied to any object: its fog and its sky. It
// is a component on a root node of the scene, so that a scene template can carry it and a scene
// change replaces it with the next scene's (or with the defaults: no fog, no sky).
//
//     RenderSettings::Current().fog.endDistance = 300;
//     RenderSettings::Current().skybox = skyMaterial;

#include "platform/engine/Component.h"
#include "platform/render/Fog.h"

#include <memory>

namespace hr {

class Material;
class Scene;

class RenderSettings : public Component {
public:
    Fog fog;
    std::shared_ptr<Material> skybox; // null: cameras that clear to a skybox clear to their colour

    // The settings of the current scene: the first RenderSettings on one of its root nodes. When
    // it has none, a root node "RenderSettings" holding the defaults is made for it.
    static RenderSettings &Current();
    // The first RenderSettings on a root node of `scene`; null when it has none.
    static RenderSettings *Find(const Scene &scene);
};

} // namespace hr
