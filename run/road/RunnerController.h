#pragma once
// The runner: the object that carries the player's ball along the current road segment. All of
// its movement is the spline follower's (in the physics step, at its speed); the road controller
// plays, stops, places and switches it.

#include "platform/spline/SplineFollower.h"

class RunnerController : public hr::SplineFollower {
public:
    static RunnerController *Instance;

    RunnerController();
    ~RunnerController() override;
};
