#pragma once
// One road ball sliding from side to side across the road, turning at +-4. It keeps the way it
// last went across reuse from its pool.

#include "run/ball/RoadBall.h"

#include <glm/vec3.hpp>

class RotateObject;

class MoveBall : public RoadBall {
public:
    glm::vec3 shadowPos{0.0f};
    RotateObject *rotateObj = nullptr;
    bool isMoveRight = true;

    void Init(int line, bool fakeBall);
    void Update(float dt) override;

protected:
    hr::Node *ArrowXSource() const override { return ball; }
};
