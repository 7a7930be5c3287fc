#pragma once
// The item shop's 3-D preview of the chosen ball.
// Until it is built, it keeps the class-wide instance, the camera and ring other screens set, and
// records the calls made to it.

#include "platform/engine/Component.h"

namespace hr {
class Camera;
}

class View3DBall : public hr::Component {
public:
    static inline View3DBall *Instance = nullptr;
    hr::Camera *camera = nullptr;        // draws the preview; its depth puts it over or under the shop
    hr::Node *circleAnimation = nullptr; // the ring under the ball
    int hide3DBallCalls = 0;

    View3DBall() {
        if (!Instance)
            Instance = this;
    }
    ~View3DBall() override {
        if (Instance == this)
            Instance = nullptr;
    }
    void Hide3DBall() { ++hide3DBallCalls; }
};
