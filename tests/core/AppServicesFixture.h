#pragma once
// The fixture of the application-wide service tests (adverts, analytics, notifications, social
// login): a headless engine whose wall clock moves only when a test moves it, the local service
// set attached to it (memory preferences, a temporary data folder, the packed assets), the global
// settings reset, and the launch scene's services as components of one kept node, built in the
// launch's order. The UI helper is the shell's recording stand-in.

#include "core/AchievementData.h"
#include "core/AdsManager.h"
#include "core/AnalyticHelper.h"
#include "core/Configuration.h"
#include "core/CoreUser.h"
#include "core/GameTime.h"
#include "core/LocalizationManager.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/services/ServiceSet.h"
#include "shell/UISupport.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>

namespace hr::test {

class AppServicesFixture : public ::testing::Test {
protected:
    AppServicesFixture();
    ~AppServicesFixture() override;

    // The string value of parameter `name` of `event`; "<missing>" when there is none.
    static std::string TextParam(const RecordingAnalyticsSink::Event &event, std::string_view name);
    static int64_t IntParam(const RecordingAnalyticsSink::Event &event, std::string_view name);
    // The latest event named `name`; null when none was sent.
    const RecordingAnalyticsSink::Event *LastEvent(std::string_view name) const;

    TempFolder tmp;
    HeadlessRunner runner{HeadlessOptions{.advanceClockWithFrames = false}};
    std::unique_ptr<ServiceSet> services;
    LogCapture log;
    UISupport ui;
    Node *app = nullptr;
    RemoteCfg *remote = nullptr;
    LocalizationManager *localization = nullptr;
    AchievementData *achievements = nullptr;
    PlayerData *profile = nullptr;
    GameTime *gameTime = nullptr;
    AnalyticHelper *analytics = nullptr;
    AdsManager *ads = nullptr;
    Configuration *configuration = nullptr;
    CoreUser *coreUser = nullptr;
};

// Puts the global settings these services read back to their defaults.
void ResetAppServiceSettings();

} // namespace hr::test
