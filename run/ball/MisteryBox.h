#pragma once
// A mystery box on the road; its road point's line is the run's box slot (template
// "Prefabs/Road/MisteryBox").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class MisteryBox : public hr::Component {
public:
    CSplinePoint *customTrans = nullptr; // set by the spawner before Init

    int initCalls = 0;
    void Init() { ++initCalls; }
};
