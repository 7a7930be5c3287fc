#pragma once
// The run's asset registry. Only the selected ball's looks exist yet: the resource paths of its
// four textures and two sets of flat sprites, entry i for the colour at position i of
// GSetting::ListColor. Loading the resources comes with the app shell.

#include <string>
#include <vector>

class PrefabSupport {
public:
    static PrefabSupport *Instance;

    std::vector<std::string> ballTextures;
    std::vector<std::string> sprBallF;
    std::vector<std::string> sprBallL;

    PrefabSupport();
    ~PrefabSupport();
    PrefabSupport(const PrefabSupport &) = delete;
    PrefabSupport &operator=(const PrefabSupport &) = delete;
};
