#pragma once
// The item shop's hook for a 3-D preview of the chosen ball. It finds its parts, the preview's
// parent "Ball" and the preview camera "Camera", and its show, hide and load operations do
// nothing: the shop offers no preview. The ball receipt sets the camera's depth and shows the
// ring (circleAnimation) all the same.

#include "platform/engine/Component.h"

namespace hr {
class Camera;
}

class View3DBall : public hr::Component {
public:
    static inline View3DBall *Instance = nullptr;
    hr::Node *ball = nullptr;            // the preview's parent
    hr::Camera *camera = nullptr;        // draws the preview; its depth puts it over or under the shop
    hr::Node *circleAnimation = nullptr; // the ring under the ball

    View3DBall() {
        if (!Instance)
            Instance = this;
    }
    ~View3DBall() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Awake() override;

    void Show3DBall() {}
    void Show3DBall(float /*delay*/) {}
    void Hide3DBall() {}
    void LoadBall(int /*Id*/) {}
};
