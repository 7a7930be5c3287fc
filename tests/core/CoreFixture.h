#pragma once
// The fixture of the player-data tests: a fresh service set (memory preferences, a temporary
// data folder, the packed assets or a folder of the test's own, a manual clock, the local
// remote fetch), the global settings reset, and the game's service objects built on demand in
// the order the launch scene builds them.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/Configuration.h"
#include "core/CoreUser.h"
#include "core/GSetting.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "core/ShopData.h"
#include "menus/HomeController.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Files.h"
#include "platform/services/LocalNotifications.h"
#include "platform/services/LocalSocialLogin.h"
#include "platform/services/Preferences.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/RemoteConfigFetch.h"
#include "platform/services/Services.h"
#include "shell/InitController.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "shop/PremiumShop.h"
#include "songs/audio/SoundManager.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/catalogue/SongItemData.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <string>

namespace hr::test {

// Puts the global settings back to a fresh process's values (the build switches off, Init run,
// no catalogues, no selection).
void ResetGlobalSettings();

// The service objects of the launch scene, built in its order and destroyed in reverse.
struct GameServices {
    Configuration configuration;
    RemoteCfg remote;
    LocalizationManager localization;
    AnalyticHelper analytics;
    CoreUser coreUser;
    InitController init;
    UISupport ui;
    PrefabSupport prefabs;
    SuperpoweredSDK music;
    SoundManager sounds;
    SongItemData songs;
    ShopData shop;
    AchievementData achievements;
    PremiumShop premiumShop;
    PlayerData profile;
};

class CoreFixture : public ::testing::Test {
protected:
    CoreFixture();
    ~CoreFixture() override;

    // Replaces the packed assets by a folder of the test's own: path (without the assets folder)
    // -> text.
    void UseAssets(const std::map<std::string, std::string> &assetFiles);
    // Stands the clock at a local date and time.
    void SetLocal(int year, int month, int day, int hour = 12, int minute = 0, int second = 0);
    [[nodiscard]] double LocalNow() const { return clock.NowLocalSeconds(); }
    // Reads time from `external` (a headless runner's clock, which moves with its frames).
    void UseClock(Clock &external);
    // Replaces the preferences store (a store on disk, for tests of what reaches the file).
    void UsePreferences(std::unique_ptr<Preferences> store);
    // Builds the launch scene's services (once).
    GameServices &Game();
    std::string DataFile(const std::string &name) const { return files->DataPath(name); }
    std::string ReadData(const std::string &name) const;
    void WriteData(const std::string &name, const std::string &text);

    TempFolder tmp;
    std::unique_ptr<Files> files;
    std::unique_ptr<Preferences> prefs = MakeMemoryPreferences();
    ManualClock clock{0, 3600}; // a device one hour east of UTC
    Random random{7};
    std::unique_ptr<RemoteConfigFetch> fetch = MakeLocalRemoteConfigFetch();
    RecordingAnalyticsSink analytics;
    LocalSocialLogin social;
    // Rebuilt over `files` whenever that changes (the schedule is kept in the data folder).
    std::unique_ptr<LocalNotifications> notifications;
    LogCapture log;

private:
    void Install();
    Clock *clockInUse_ = nullptr;
    Services previous_;
    int assetSets_ = 0;
    std::unique_ptr<GameServices> game_;
};

} // namespace hr::test
