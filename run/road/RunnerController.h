#pragma once
// The runner: the spline follower that carries the player's ball along the current road
// segment. All movement is the follower's.

#include "platform/spline/SplineFollower.h"

class RunnerController : public hr::SplineFollower {
public:
    static RunnerController *Instance;

    RunnerController();
    ~RunnerController() override;
};
