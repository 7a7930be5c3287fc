#include "shell/GameBehaviours.h"

#include "core/AchievementData.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "platform/engine/BehaviourRegistry.h"

void RegisterGameBehaviours(hr::BehaviourRegistry &registry) {
    // Player data and services.
    registry.Register<RemoteCfg>("RemoteCfg");
    registry.Register<LocalizationManager>("LocalizationManager");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<AchievementData>("AchievementData");
    registry.Register<ShopData>("ShopData");
    registry.Register<PlayerData>("PlayerData");
}
