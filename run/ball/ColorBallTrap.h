#pragma once
// A row of balls across the lanes, one in the zone colour (template "Prefabs/Road/ColorBallTrap").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class ColorBallTrap : public hr::Component {
public:
    CSplinePoint *point = nullptr; // set by the spawner before Init

    int initCalls = 0;
    int lineColor = -1; // the lane given the zone colour by SetLineColor
    bool arrowEnabled = false;
    void Init() { ++initCalls; }
    void SetLineColor(int line) { lineColor = line; }
    void EnableArrow() { arrowEnabled = true; }
};
