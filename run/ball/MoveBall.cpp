/*
 * Slides one road ball across the road, with its shadow following in x only. Init leaves the
 * building to InitBall and stores the shadow's position, which Update then reuses each frame.
 */
#include "run/ball/MoveBall.h"

#include "core/GSetting.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Node.h"
#include "run/ball/RotateObject.h"

void MoveBall::Init(int line, bool fakeBall) {
    if (!InitBall(line, fakeBall, {{0, 0, 0}, {1.4f, 1.4f, 2.5f}, BallSpriteSet::L, true}))
        return;
    rotateObj = ball->GetComponent<RotateObject>();
    if (shadow)
        shadowPos = shadow->LocalPosition();
}

void MoveBall::Update(float dt) {
    if (!ball)
        return;
    glm::vec3 p = ball->LocalPosition();
    p.x += (isMoveRight ? 1.0f : -1.0f) * GSetting::RunColorTrapSpeed * dt;
    ball->SetLocalPosition(p);
    shadowPos.x = p.x;
    if (shadow)
        shadow->SetLocalPosition(shadowPos);
    // The direction is tested too, so a ball that overshoots to 4.1 turns once and is not turned
    // again while it comes back.
    if (p.x >= 4 && isMoveRight) {
        isMoveRight = false;
        ball->SetLocalRotation(hr::QuatFromEuler({0, 0, 0}));
        if (rotateObj)
            rotateObj->rotateType = RotateType::LEFT;
    } else if (p.x <= -4 && !isMoveRight) {
        isMoveRight = true;
        if (rotateObj)
            rotateObj->rotateType = RotateType::RIGHT;
    }
}
