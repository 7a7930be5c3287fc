#pragma once
// One road point: a note group of the song placed on the road. The level layout makes the
// points once per road build (kind, time, road distance, lane, four-lane flag, zone colours); the
// spawner adds the pose on the road's centre line when the point comes within render distance.
// The points live in InfiniteRun::listObstasclePos; spawned items borrow theirs.

#include "run/road/ObstascleType.h"

#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

struct CSplinePoint {
    int32_t roadId = 0;   // index in the sorted road-point list; prefix of the spawned item's name
    int32_t roadType = 0; // always 0
    float timeAppear = 0; // song time of the note group, seconds
    float distance = 0;   // road distance: timeAppear x speedDefault + 50
    glm::vec3 position{0.0f};
    bool isRightSide = false;
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    int32_t line = 0; // lane 0 to 3; for a mystery box the segment (its slot) 0 to 2
    bool isFourBall = false;
    std::vector<glm::vec4> listColor; // the colour zone's colours; entry 0 is the ball's colour there
    ObstascleType obstascleType = ObstascleType::NONE;
};
