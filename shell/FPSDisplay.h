#pragma once
// The frame-time overlay of development builds (IsRelease off): the smoothed frame time and its
// frame rate, written into the Text on its object as "12.3 ms (81 fps)". Hidden in release
// builds.

#include "platform/engine/Component.h"

namespace hr {
class Text;
}

class FPSDisplay : public hr::Component {
public:
    float deltaTime = 0; // smoothed frame time, seconds

    void Awake() override;
    void Update(float deltaTime) override;

private:
    hr::Text *label_ = nullptr;
};
