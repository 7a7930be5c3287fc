/*
 * Builds the two services in the holder registered as Instance. A later holder returns from Awake
 * with both pointers empty, which is why Update tests contentSwitch_ before passing on the frame
 * time.
 */
#include "shell/LaunchServices.h"

#include "core/AppService.h"
#include "shell/ContentSourceSwitch.h"
#include "shell/PrefabSupport.h"

LaunchServices *LaunchServices::Instance = nullptr;

LaunchServices::LaunchServices() {
    if (!Instance)
        Instance = this;
}

LaunchServices::~LaunchServices() {
    if (Instance == this)
        Instance = nullptr;
}

void LaunchServices::Awake() {
    AppService::KeepOrDestroy(*this, Instance == this);
    if (Instance != this)
        return;
    prefabs_ = std::make_unique<PrefabSupport>();
    contentSwitch_ = std::make_unique<ContentSourceSwitch>();
}

void LaunchServices::Update(float deltaTime) {
    if (contentSwitch_)
        contentSwitch_->Update(deltaTime);
}
