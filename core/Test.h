#pragma once
// A diagnostic component: logs when its object is enabled and when it is destroyed, to follow an
// object's life in the log.

#include "platform/engine/Component.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"

class Test : public hr::Component {
public:
    void OnEnable() override { hr::Log::Info("Created {}", node().Name()); }
    void OnDestroy() override { hr::Log::Info("Destroy {}", node().Name()); }
};
