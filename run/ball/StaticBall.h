#pragma once
// One road ball standing on one lane.

#include "run/ball/RoadBall.h"

class StaticBall : public RoadBall {
public:
    void Init(int line, bool fakeBall);
};
