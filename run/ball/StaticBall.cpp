/*
 * Places the ball through InitBall, and only when that succeeds lines the shadow and arrow up with
 * it.
 */
#include "run/ball/StaticBall.h"

#include "platform/engine/Node.h"

void StaticBall::Init(int line, bool fakeBall) {
    if (!InitBall(line, fakeBall, {{0, 90, 0}, {2.5f, 1.4f, 1.4f}, BallSpriteSet::F, false}))
        return;
    glm::vec3 at = ball->LocalPosition();
    if (shadow)
        shadow->SetLocalPosition({at.x, 0.12f, -1.35f});
    if (arrow)
        arrow->SetLocalPosition(at);
}
