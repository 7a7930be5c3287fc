#include "shell/LaunchServices.h"

#include "core/AnalyticHelper.h"
#include "core/AppService.h"
#include "core/Configuration.h"
#include "core/CoreUser.h"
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
    analytics_ = std::make_unique<AnalyticHelper>();
    configuration_ = std::make_unique<Configuration>();
    coreUser_ = std::make_unique<CoreUser>();
    prefabs_ = std::make_unique<PrefabSupport>();
}
