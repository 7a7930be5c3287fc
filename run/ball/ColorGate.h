#pragma once
// A colour gate across the road, or a troll gate flashing decoys (template "Prefabs/Road/ColorGate").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class ColorGate : public hr::Component {
public:
    CSplinePoint *point = nullptr; // set by the spawner before Init

    int initCalls = 0;
    bool isTrollGate = false;
    float initPlayerDistance = 0; // the run clock's road distance at the spawn
    void Init(bool trollGate, float currentPlayerDistance) {
        ++initCalls;
        isTrollGate = trollGate;
        initPlayerDistance = currentPlayerDistance;
    }
};
