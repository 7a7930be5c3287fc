#pragma once
// The application-wide services that are plain classes rather than scene components (the run's
// asset registry, the content-source switch). The launch scene holds one on a node kept across
// scene changes, so they live for the whole application like the services that are components.

#include "platform/engine/Component.h"

#include <memory>

class ContentSourceSwitch;
class PrefabSupport;

class LaunchServices : public hr::Component {
public:
    static LaunchServices *Instance;

    LaunchServices();
    ~LaunchServices() override;

    // Makes the services (once) and keeps the node; a later holder destroys its own object.
    void Awake() override;
    // The content-source switch's time-out.
    void Update(float deltaTime) override;

private:
    std::unique_ptr<PrefabSupport> prefabs_;
    std::unique_ptr<ContentSourceSwitch> contentSwitch_;
};
