#pragma once
// A gold coin on a lane of the road (template "Prefabs/Road/GoldItem").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class GoldItem : public hr::Component {
public:
    CSplinePoint *customTrans = nullptr; // set by the spawner before Init

    int initCalls = 0;
    bool arrowEnabled = false;
    void Init() { ++initCalls; }
    void EnableArrow() { arrowEnabled = true; }
};
