/*
 * Puts a ball's overlay between the ball and the viewpoint, turned along the line of sight.
 */
#include "run/GameCam.h"

#include "platform/engine/Node.h"

#include <glm/geometric.hpp>
#include <glm/gtc/quaternion.hpp>

GameCam *GameCam::Instance = nullptr;

GameCam::GameCam() {
    if (!Instance)
        Instance = this;
}

GameCam::~GameCam() {
    if (Instance == this)
        Instance = nullptr;
}

void GameCam::SetUVPos(hr::Node *uvTran, glm::vec3 ballPos, float distance) {
    if (!uvTran || !Instance)
        return;
    glm::vec3 d = ballPos - Instance->node().Position();
    float length = glm::length(d);
    if (length < 1e-6f)
        return; // the viewpoint inside the ball: no direction to face
    glm::vec3 dir = d / length;
    glm::vec3 up(0, 1, 0);
    // Looking almost straight up or down, world up gives no sideways axis, so the old rotation
    // stays and only the position changes.
    if (std::abs(glm::dot(dir, up)) < 0.9999f)
        uvTran->SetRotation(glm::quatLookAtLH(dir, up));
    uvTran->SetPosition(ballPos - dir * distance);
}
