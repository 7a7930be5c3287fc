#pragma once
// A ball sliding across the road, of the zone colour or a decoy (template "Prefabs/Road/MoveBall").
// Stand-in: the spawner's calls are recorded; the item's behaviour comes with the road items.

#include "platform/engine/Component.h"
#include "run/road/CSplinePoint.h"

class MoveBall : public hr::Component {
public:
    CSplinePoint *point = nullptr; // set by the spawner before Init

    int initCalls = 0;
    int initLine = -1;
    bool isFakeBall = false;
    bool arrowEnabled = false;
    void Init(int line, bool fakeBall) {
        ++initCalls;
        initLine = line;
        isFakeBall = fakeBall;
    }
    void EnableArrow() { arrowEnabled = true; }
};
