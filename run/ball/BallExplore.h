#pragma once
// The colour burst where the ball collected a ball (template "Prefabs/Road/BallExplore").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class BallExplore : public hr::Component {
public:
    CSplinePoint *point = nullptr; // set by the spawner before Init

    int initCalls = 0;
    glm::vec3 initLocalPos{0.0f};
    glm::vec4 initColor{0.0f};
    void Init(glm::vec3 localPos, glm::vec4 color) {
        ++initCalls;
        initLocalPos = localPos;
        initColor = color;
    }
};
