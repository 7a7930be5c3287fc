#pragma once
// The run's asset registry: the templates of a ball and its shadow, the road materials, and the
// selected ball's looks: the resource paths of its four textures and two sets of flat sprites,
// entry i for the colour at position i of GSetting::ListColor.
//
// The road materials are loaded when the registry is made, in the order of kRoadMaterialPaths;
// one that does not load leaves an empty entry.
//
// The looks are loaded by path through the resource cache, whose handles are shared and
// identity-comparable: two balls show the same colour exactly when they hold the same texture
// (or sprite) object, which is how the run tells colours apart.

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace hr {
class Material;
class Sprite;
class Texture;
} // namespace hr

class PrefabSupport {
public:
    static PrefabSupport *Instance;

    static constexpr std::array<std::string_view, 6> kRoadMaterialPaths = {
        "Materials/Road/Road_0", "Materials/Road/Road_1", "Materials/Road/Road_2",
        "Materials/Road/Road_3", "Materials/Road/Road_4", "Materials/Road/RoadCG",
    };

    // Templates: a ball (a root with BallBasic and a box collider; child 0 the 3D ball,
    // "BallSprite" the flat look, "UVFake" the camera-facing overlay) and its ground shadow.
    std::string ballPrefab = "Prefabs/Ball/Ball";
    std::string shadowPrefab = "Prefabs/Ball/Shadow";
    // Road materials, road id k at entry k - 1; the recording look's last.
    std::vector<std::shared_ptr<hr::Material>> roadMaterials;
    std::string blackTexture = "Textures/SkyBox/black";

    std::vector<std::string> ballTextures;
    std::vector<std::string> sprBallF; // static and trap balls
    std::vector<std::string> sprBallL; // moving balls

    PrefabSupport();
    ~PrefabSupport();
    PrefabSupport(const PrefabSupport &) = delete;
    PrefabSupport &operator=(const PrefabSupport &) = delete;

    // Loads the road materials through the installed resource cache.
    void LoadRoadMaterials();

    // The loaded looks of colour index `index`; null for an index out of range or a resource
    // that does not load (logged once by the cache).
    [[nodiscard]] std::shared_ptr<hr::Texture> GetBallTexture(int index) const;
    [[nodiscard]] std::shared_ptr<hr::Sprite> GetSpriteF(int index) const;
    [[nodiscard]] std::shared_ptr<hr::Sprite> GetSpriteL(int index) const;
    // The colour index whose texture (or sprite of either list) is `texture`; -1 when none is,
    // and for null.
    [[nodiscard]] int IndexOfTexture(const hr::Texture *texture) const;
    [[nodiscard]] int IndexOfSprite(const hr::Sprite *sprite) const;
};
