#pragma once
// Keeps its object (the root above it) across scene changes from the moment it is created.

#include "platform/engine/Component.h"

class DontDestroy : public hr::Component {
public:
    void Awake() override;
};
