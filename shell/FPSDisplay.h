#pragma once
// The frame-time overlay of development builds (the launch scene's isRelease switch off): the
// smoothed frame time and its frame rate, written into the Text on its object as
// "12.3 ms (81 fps)". Hidden while IsRelease is set, whatever the compiler's build type.

#include "platform/engine/Component.h"

namespace hr {
class Text;
}

class FPSDisplay : public hr::Component {
public:
    float deltaTime = 0; // smoothed frame time, seconds

    void Awake() override;
    // Decided on the first frame, once the launch controller has copied its switches.
    void Start() override;
    void Update(float deltaTime) override;

private:
    hr::Text *label_ = nullptr;
};
