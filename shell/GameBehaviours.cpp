/*
 * Fills the behaviour registry with the game's component types, each under a string name.
 * RegisterGameBehaviours makes one call per type and has to run before an object that names one of
 * them is built. A type goes in by a plain Register call, by one with a reader that copies
 * template values into its fields, or through one of two helpers that supply a shared base's
 * reader. A new type needs its header included here, since the templates work on complete types,
 * and one line in the fitting form.
 */
#include "shell/GameBehaviours.h"

#include "core/AchievementData.h"
#include "core/AdsManager.h"
#include "core/AnalyticHelper.h"
#include "core/Configuration.h"
#include "core/CoreUser.h"
#include "core/GameTime.h"
#include "core/LeaderboardData.h"
#include "core/LocalizationManager.h"
#include "core/LocalizedText.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "core/inial.h"
#include "menus/ChooseLanguage.h"
#include "menus/Credit.h"
#include "menus/HomeController.h"
#include "menus/SettingManager.h"
#include "menus/SongObject.h"
#include "menus/LeaderboardObject.h"
#include "menus/LeaderboardUI.h"
#include "platform/engine/BehaviourRegistry.h"
#include "progression/AchievementNotice.h"
#include "progression/AchievementObject.h"
#include "progression/AchievementUI.h"
#include "progression/AchievementUnlock.h"
#include "progression/ChallengeUI.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "progression/NoteEventTry.h"
#include "progression/NoteEventUI.h"
#include "progression/UnlockEventSong.h"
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
#include "shell/DontDestroy.h"
#include "shell/EarnGoldEffect.h"
#include "shell/FPSDisplay.h"
#include "shell/FlatEffect.h"
#include "shell/ForceUpdate.h"
#include "shell/InitController.h"
#include "shell/LaunchServices.h"
#include "shell/NoticeMessage.h"
#include "shell/PauseGame.h"
#include "shell/QuitGame.h"
#include "shell/RateUs.h"
#include "shell/ResourceAtlas.h"
#include "shell/ScreenShot.h"
#include "shell/SnowFall.h"
#include "shell/SetScreenRect.h"
#include "shell/SystemMessage.h"
#include "shell/UISupport.h"
#include "shop/BallShopObject.h"
#include "shop/DailyReward.h"
#include "shop/SaleShop.h"
#include "shop/InAppPurchaser.h"
#include "shop/MisteryBoxReward.h"
#include "shop/PremiumShop.h"
#include "shop/ReceiveCurrency.h"
#include "shop/ReceiveSpecial.h"
#include "shop/RemoveADS.h"
#include "shop/RoadShopObject.h"
#include "shop/ShopManager.h"
#include "shop/ShopObject.h"
#include "shop/View3DBall.h"
#include "songs/SongController.h"
#include "songs/audio/AudioPlayer.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/DeleteSong.h"
#include "songs/catalogue/FileDownloader.h"
#include "songs/catalogue/FileObject.h"
#include "songs/catalogue/FileSelector.h"
#include "songs/catalogue/ImportMusic.h"
#include "songs/catalogue/SongItemData.h"

#include <string>
#include <utility>

namespace {

// Popups and windows read their base's template values.
template <class T> void RegisterPopup(hr::BehaviourRegistry &registry, std::string name) {
    // The lambda receives a T but hands it to PopupUI::ReadTemplate, so a type that does not
    // derive from PopupUI fails to compile. The call names the base explicitly, so a ReadTemplate
    // declared in T itself is not reached. A popup with template values of its own therefore needs
    // its own reader, which also calls the base's.
    registry.Register<T>(std::move(name),
                         [](T &popup, hr::PropertyReader &values) { PopupUI::ReadTemplate(popup, values); });
}

template <class T> void RegisterWindow(hr::BehaviourRegistry &registry, std::string name) {
    // Works as RegisterPopup does, with SettingUI as the base. The helper chosen decides which
    // base's fields are filled from the template, so the two cannot be swapped.
    registry.Register<T>(std::move(name),
                         [](T &window, hr::PropertyReader &values) { SettingUI::ReadTemplate(window, values); });
}

} // namespace

void RegisterGameBehaviours(hr::BehaviourRegistry &registry) {
    // Player data and services.
    registry.Register<RemoteCfg>("RemoteCfg");
    // Nothing checks the string against the type: a copied line in which only one of them was
    // changed still compiles and registers the type under the wrong name.
    registry.Register<LocalizationManager>("LocalizationManager");
    // A single value needs no separate reader function. It is read without a fallback, unlike the
    // paths in FlatEffect::ReadTemplate, which pass the field's present value.
    registry.Register<LocalizedText>(
        "LocalizedText", [](LocalizedText &label, hr::PropertyReader &values) { label.key = values.String("key"); });
    registry.Register<AchievementData>("AchievementData");
    registry.Register<ShopData>("ShopData");
    registry.Register<PlayerData>("PlayerData");
    registry.Register<GameTime>("GameTime");
    registry.Register<AnalyticHelper>("AnalyticHelper");
    registry.Register<Configuration>("Configuration");
    registry.Register<CoreUser>("CoreUser");
    registry.Register<AdsManager>("AdsManager");
    // The string repeats the class's own spelling, lower case included.
    registry.Register<inial>("inial");
    registry.Register<LeaderboardData>("LeaderboardData");
    registry.Register<ScreenShot>("ScreenShot");
    registry.Register<InAppPurchaser>("InAppPurchaser");

    // Songs and audio.
    registry.Register<SuperpoweredSDK>("SuperpoweredSDK");
    registry.Register<SoundManager>("SoundManager");
    registry.Register<AudioPlayer>("AudioPlayer");
    registry.Register<SongItemData>("SongItemData");
    registry.Register<FileDownloader>("FileDownloader");
    registry.Register<SongController>("SongController");
    registry.Register<FileObject>("FileObject");
    // A window, while the two song popups after it go through the other helper.
    RegisterWindow<FileSelector>(registry, "FileSelector");
    RegisterPopup<ImportMusic>(registry, "ImportMusic");
    RegisterPopup<DeleteSong>(registry, "DeleteSong");

    // The app shell.
    registry.Register<InitController>("InitController", InitController::ReadTemplate);
    // ContentSourceSwitch, which the launch's services hold, is not a component and so has no line
    // of its own here.
    registry.Register<LaunchServices>("LaunchServices");
    registry.Register<UISupport>("UISupport");
    // This reader already takes a FlatEffect and a PropertyReader, so it is passed as it stands.
    // It has to run before Awake, which prewarms the pool from goldPrefab.
    registry.Register<FlatEffect>("FlatEffect", FlatEffect::ReadTemplate);
    registry.Register<SnowFall>("SnowFall");
    // A type without behaviour still needs its line, so that a template can carry it as a marker.
    registry.Register<EarnGoldEffect>("EarnGoldEffect");
    registry.Register<DontDestroy>("DontDestroy");
    registry.Register<SetScreenRect>("SetScreenRect", SetScreenRect::ReadTemplate);
    registry.Register<ResourceAtlas>("ResourceAtlas", ResourceAtlas::ReadTemplate);
    // Registered whatever the build; the component hides its object itself when IsRelease is set.
    registry.Register<FPSDisplay>("FPSDisplay");
    RegisterPopup<NoticeMessage>(registry, "NoticeMessage");
    RegisterPopup<SystemMessage>(registry, "SystemMessage");
    RegisterPopup<PauseGame>(registry, "PauseGame");
    RegisterPopup<QuitGame>(registry, "QuitGame");
    // The helper covers the base's values only. The two buttons are not template values: Init
    // binds them by their paths in the window.
    RegisterPopup<ForceUpdate>(registry, "ForceUpdate");
    RegisterPopup<RateUs>(registry, "RateUs");

    // The screens of later work (their stand-ins).
    registry.Register<HomeController>("HomeController");
    registry.Register<SettingManager>("SettingManager");
    RegisterPopup<ChooseLanguage>(registry, "ChooseLanguage");
    RegisterPopup<Credit>(registry, "Credit");
    registry.Register<SongObject>("SongObject");
    registry.Register<LeaderboardObject>("LeaderboardObject");
    RegisterWindow<LeaderboardUI>(registry, "LeaderboardUI");
    // Passes its own reader, so PopupUI's or SettingUI's values are read only if that reader does
    // it.
    registry.Register<ContinuePlay>("ContinuePlay", ContinuePlay::ReadTemplate);
    RegisterPopup<NoteEventUI>(registry, "NoteEventUI");
    RegisterPopup<NoteEventTry>(registry, "NoteEventTry");
    RegisterPopup<UnlockEventSong>(registry, "UnlockEventSong");
    registry.Register<AchievementUnlock>("AchievementUnlock");
    registry.Register<AchievementNotice>("AchievementNotice");
    registry.Register<AchievementObject>("AchievementObject");
    RegisterWindow<AchievementUI>(registry, "AchievementUI");
    RegisterWindow<ChallengeUI>(registry, "ChallengeUI");
    registry.Register<EndGame>("EndGame", EndGame::ReadTemplate);
    RegisterWindow<PremiumShop>(registry, "PremiumShop");
    RegisterWindow<DailyReward>(registry, "DailyReward");
    RegisterWindow<SaleShop>(registry, "SaleShop");
    RegisterWindow<MisteryBoxReward>(registry, "MisteryBoxReward");
    // This is the popup class, not the method FlatEffect::ReceiveCurrency, which flies an icon to
    // a bar.
    RegisterPopup<ReceiveCurrency>(registry, "ReceiveCurrency");
    RegisterPopup<ReceiveSpecial>(registry, "ReceiveSpecial");
    RegisterPopup<RemoveADS>(registry, "RemoveADS");
    registry.Register<ShopManager>("ShopManager");
    registry.Register<BallShopObject>("BallShopObject");
    registry.Register<RoadShopObject>("RoadShopObject");
    registry.Register<ShopObject>("ShopObject");
    registry.Register<View3DBall>("View3DBall");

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
}
