#pragma once
// A colour zone: from `Distance` on (road distance) the ball has Colors[0]; the other colours are
// those of the zone's decoys. `isSwitched` marks a zone already applied by a segment restart.

#include <glm/vec4.hpp>
#include <vector>

struct SwitchColor {
    float Distance = 0;
    std::vector<glm::vec4> Colors;
    bool isSwitched = false;
};
