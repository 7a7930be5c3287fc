#pragma once
// One road point: where on the road an item stands, what it is and the colours of its colour
// zone. Made by the level layout; every spawned item keeps a copy of its own.

#include "run/road/ObstascleType.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

struct CSplinePoint {
    int32_t roadId = 0;       // index in the sorted road-point list; prefix of the item's name
    int32_t roadType = 0;     // nothing reads it
    float timeAppear = 0;     // seconds of song time
    float distance = 0;       // road distance
    glm::vec3 position{0.0f}; // on the road's centre line, set at spawn
    bool isRightSide = false; // nothing reads it
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t line = 0; // lane 0 to 3; a mystery box's segment index
    bool isFourBall = false;
    std::vector<glm::vec4> listColor; // entry 0 is the ball's colour in this zone
    ObstascleType obstascleType = ObstascleType::NONE;
};
