/*
 * Builds the environment that service tests share and takes it down again. The constructor clears
 * the static settings, installs a ServiceSet, attaches it to the runner's engine, adds the
 * services to one node and steps once so that they start. The destructor destroys the nodes before
 * the services, then clears the settings again. The remaining functions read the analytics events
 * recorded in between.
 */
#include "tests/core/AppServicesFixture.h"

#include "core/GSetting.h"
#include "platform/services/Files.h"
#include "platform/services/RecordingAnalyticsSink.h"

namespace hr::test {

// These settings are static and outlive a fixture, so both the constructor and the destructor call
// this. Init runs last, on fields that are already cleared.
void ResetAppServiceSettings() {
    GSetting::IsActiveAds = false;
    GSetting::IsTest = false;
    GSetting::isEventNote = false;
    GSetting::SelectedId = 0;
    GSetting::SelectedPath.clear();
    GSetting::ListSong.clear();
    GSetting::ListAchievement.clear();
    GSetting::CurrentChallenge = nullptr;
    GSetting::Init();
}

AppServicesFixture::AppServicesFixture() {
    Log::SetConsoleLevel(LogLevel::Warning); // the capture still sees every line
    ResetAppServiceSettings();
    // The clock and random source are borrowed from the runner, which is declared before services
    // and so outlives it.
    services = std::make_unique<ServiceSet>(ServiceSetDef{.dataFolder = tmp.Path() + "/data",
                                                          .assetsFolder = Files::DefaultAssetsFolder(),
                                                          .clock = &runner.clock(),
                                                          .random = &runner.random(),
                                                          .memoryPreferences = true,
                                                          .adverts = {.countdownSeconds = 0.5}});
    services->Install();
    services->AttachTo(runner.engine());
    app = runner.engine().CreateNode("Services");
    remote = app->AddComponent<RemoteCfg>();
    localization = app->AddComponent<LocalizationManager>();
    configuration = app->AddComponent<Configuration>();
    achievements = app->AddComponent<AchievementData>();
    gameTime = app->AddComponent<GameTime>();
    analytics = app->AddComponent<AnalyticHelper>();
    coreUser = app->AddComponent<CoreUser>();
    ads = app->AddComponent<AdsManager>();
    profile = app->AddComponent<PlayerData>();
    profile->FirstLoad();
    runner.Step(); // the first frame: Start of every service
    GameTime::StartTimer();
}

AppServicesFixture::~AppServicesFixture() {
    for (Node *root : runner.engine().KeptScene().Roots())
        root->Destroy();
    for (Node *root : runner.engine().CurrentScene().Roots())
        root->Destroy();
    // Steps while the service set still exists, so whatever this frame does for the destroyed
    // nodes can still reach it.
    runner.Step();
    services.reset();
    ResetAppServiceSettings();
    Log::SetConsoleLevel(LogLevel::Info);
}

std::string AppServicesFixture::TextParam(const RecordingAnalyticsSink::Event &event, std::string_view name) {
    const AnalyticsValue *value = event.Find(name);
    if (!value || !std::holds_alternative<std::string>(*value))
        return "<missing>";
    return std::get<std::string>(*value);
}

// INT64_MIN stands for both an absent parameter and one of another type, so a number sent as text
// also gives INT64_MIN.
int64_t AppServicesFixture::IntParam(const RecordingAnalyticsSink::Event &event, std::string_view name) {
    const AnalyticsValue *value = event.Find(name);
    if (!value || !std::holds_alternative<int64_t>(*value))
        return INT64_MIN;
    return std::get<int64_t>(*value);
}

const RecordingAnalyticsSink::Event *AppServicesFixture::LastEvent(std::string_view name) const {
    const auto &events = services->analytics().Events();
    for (auto it = events.rbegin(); it != events.rend(); ++it)
        if (it->name == name)
            return &*it;
    return nullptr;
}

} // namespace hr::test
