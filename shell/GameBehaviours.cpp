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
#include "progression/EndGame.h"
#include "run/GameCam.h"
#include "run/GameController.h"
#include "run/GameSupport.h"
#include "run/ball/BallBasic.h"
#include "run/ball/BallController.h"
#include "run/ball/BallExplore.h"
#include "run/ball/Collector.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/RotateObject.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/FlatEffect.h"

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
    // The run.
    registry.Register<GameController>("GameController");
    registry.Register<GameCam>("GameCam");
    registry.Register<GameSupport>("GameSupport");
    registry.Register<InfiniteRun>("InfiniteRun");
    registry.Register<RunnerController>("RunnerController");
    registry.Register<BallController>("BallController");
    registry.Register<BallBasic>("BallBasic");
    registry.Register<RotateObject>("RotateObject");
    registry.Register<ColorGate>("ColorGate");
    registry.Register<WhiteGate>("WhiteGate");
    registry.Register<ColorBallTrap>("ColorBallTrap");
    registry.Register<StaticBall>("StaticBall");
    registry.Register<MoveBall>("MoveBall");
    registry.Register<GoldItem>("GoldItem");
    registry.Register<MisteryBox>("MisteryBox");
    registry.Register<BallExplore>("BallExplore");
    registry.Register<Collector>("Collector");
    registry.Register<EndGame>("EndGame");
    registry.Register<FlatEffect>("FlatEffect");
}
