#include "shell/GameBehaviours.h"

#include "core/AchievementData.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "platform/engine/BehaviourRegistry.h"
#include "songs/SongController.h"
#include "songs/audio/AudioPlayer.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/SongItemData.h"

void RegisterGameBehaviours(hr::BehaviourRegistry &registry) {
    // Player data and services.
    registry.Register<RemoteCfg>("RemoteCfg");
    registry.Register<LocalizationManager>("LocalizationManager");
    registry.Register<LocalizedText>("LocalizedText");
    registry.Register<AchievementData>("AchievementData");
    registry.Register<ShopData>("ShopData");
    registry.Register<PlayerData>("PlayerData");

    // Songs and audio.
    registry.Register<SuperpoweredSDK>("SuperpoweredSDK");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<AudioPlayer>("AudioPlayer");
    registry.Register<SongItemData>("SongItemData");
    registry.Register<FileDownloader>("FileDownloader");
    registry.Register<SongController>("SongController");
}
