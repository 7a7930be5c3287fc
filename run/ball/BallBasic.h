#pragma once
// Keeps a ball model's flat sprite and camera-facing overlay turned to the viewpoint: on every
// ball template, the player's model and the road balls alike.

#include "platform/engine/Component.h"

class BallBasic : public hr::Component {
public:
    hr::Node *ball = nullptr;    // "BallSprite"
    hr::Node *uvTrans = nullptr; // "UVFake"

    void Update(float dt) override;

private:
    bool found_ = false;
};
