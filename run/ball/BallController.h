#pragma once
// The player's ball. Stand-in: the calls the road controller makes are recorded (colour, revive,
// jump notices); the ball's looks and contact rules come with the ball.

#include "platform/engine/Component.h"

#include <glm/vec4.hpp>
#include <vector>

class BallController : public hr::Component {
public:
    static BallController *Instance;

    glm::vec4 currColor{0.0f};

    // Recorded calls.
    std::vector<bool> revives; // isContinue of each Revive, in order
    int jumpCalls = 0;
    int stopJumpCalls = 0;

    BallController();
    ~BallController() override;

    void SetColor(glm::vec4 color) { currColor = color; }
    void Revive(bool isContinue) { revives.push_back(isContinue); }
    void Jump() { ++jumpCalls; }
    void StopJump() { ++stopJumpCalls; }
};
