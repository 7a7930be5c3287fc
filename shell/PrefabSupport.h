#pragma once
// The run's asset registry: the templates of the road balls and their shadows, the road
// materials, and the selected ball's looks (the resource paths of its four textures and two sets
// of flat sprites, entry i for the colour at position i of GSetting::ListColor).
//
// The road materials are loaded from the packed assets when the registry is made, in the order
// of kRoadMaterialPaths; a material that does not load leaves an empty entry, and the road then
// has no material of that kind. An entry holds the material's resource path until materials are
// loaded as render data.

#include <array>
#include <string>
#include <string_view>
#include <vector>

class PrefabSupport {
public:
    static PrefabSupport *Instance;

    static constexpr std::array<std::string_view, 6> kRoadMaterialPaths = {
        "Materials/Road/Road_0", "Materials/Road/Road_1", "Materials/Road/Road_2",
        "Materials/Road/Road_3", "Materials/Road/Road_4", "Materials/Road/RoadCG",
    };

    std::string ballPrefab = "Prefabs/Ball/Ball";
    std::string shadowPrefab = "Prefabs/Ball/Shadow";
    std::vector<std::string> roadMaterials;

    std::vector<std::string> ballTextures;
    std::vector<std::string> sprBallF;
    std::vector<std::string> sprBallL;

    PrefabSupport();
    ~PrefabSupport();
    PrefabSupport(const PrefabSupport &) = delete;
    PrefabSupport &operator=(const PrefabSupport &) = delete;

    // Reads the road materials from the packed assets (the installed files service).
    void LoadRoadMaterials();
};
