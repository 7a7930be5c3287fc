#pragma once
// A scene component that sets the advert package up on its first frame.

#include "platform/engine/Component.h"

class inial : public hr::Component {
public:
    void Start() override;
};
