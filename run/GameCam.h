#pragma once
// The viewpoint the camera-facing overlays of the balls turn to: the position of this component's
// node. One live instance in Instance.

#include "platform/engine/Component.h"

#include <glm/vec3.hpp>

class GameCam : public hr::Component {
public:
    static GameCam *Instance;
    // How far in front of a ball, towards the viewpoint, its "UVFake" overlay sits.
    static constexpr float kOverlayDistance = 1.5f;

    GameCam();
    ~GameCam() override;

    // Turns `uvTran` to look along the ray from the viewpoint to `ballPos` (world up) and puts it
    // `distance` in front of the ball on that ray. Nothing without a live instance.
    static void SetUVPos(hr::Node *uvTran, glm::vec3 ballPos, float distance);
};
