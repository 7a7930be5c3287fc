#pragma once
// A white gate across the road: the ball bounces and keeps its colour (template "Prefabs/Road/WhiteGate").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class WhiteGate : public hr::Component {
public:
    CSplinePoint *point = nullptr; // set by the spawner before Init

    int initCalls = 0;
    void Init() { ++initCalls; }
};
