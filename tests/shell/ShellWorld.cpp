/*
 * Builds the game on a headless engine, drives it frame by frame and takes it down again. The
 * constructor resets the global state, then makes the runner, the services that use its clock and
 * random source, the resources, the behaviours and the UI driver; the destructor releases them in
 * the opposite order and resets the globals again. Waiting is measured in engine frame time, so
 * limits do not depend on the speed of the machine. A returning player's profile has to be stored
 * before Launch.
 */
#include "tests/shell/ShellWorld.h"

#include "core/GSetting.h"
#include "platform/services/Files.h"
#include "platform/services/Preferences.h"
#include "shell/GameBehaviours.h"
#include "songs/PelContentTool.h"
#include "tests/core/CoreFixture.h"

namespace hr::test {
namespace {

// Runs before a world is built and after it is gone, so neither an earlier test's settings nor
// this one's reach the next.
void ResetShellState() {
    ResetGlobalSettings();
    GSetting::IsGodMode = false;
    GSetting::IsDebugGodMode = false;
    GSetting::IsInitContentTool = false;
    GSetting::IsActiveAds = false;
    GSetting::IsActiveFacebook = false;
    GSetting::TopPos = GSetting::BottomPos = GSetting::LeftPos = GSetting::RightPos = glm::vec3(0.0f);
    PelContentTool::Reset();
}

} // namespace

ShellWorld::ShellWorld(const std::string &dataFolder) {
    Log::SetConsoleLevel(LogLevel::Warning); // the capture still sees every line
    ResetShellState();
    HeadlessOptions options;
    options.assetsFolder = Files::DefaultAssetsFolder();
    run_ = std::make_unique<HeadlessRunner>(options);
    services_ = std::make_unique<ServiceSet>(ServiceSetDef{.dataFolder = dataFolder,
                                                           .assetsFolder = options.assetsFolder,
                                                           .clock = &run_->clock(),
                                                           .random = &run_->random()});
    services_->Install();
    services_->AttachTo(run_->engine());
    resources_ = std::make_unique<Resources::Scope>(options.assetsFolder);
    RegisterGameBehaviours(run_->engine().Behaviours());
    ui_ = std::make_unique<UiDriver>(run_->engine(), [this] { run_->Step(); });
}

ShellWorld::~ShellWorld() {
    ui_.reset();
    resources_.reset();
    services_.reset(); // before the engine it is attached to
    run_.reset();
    ResetShellState();
    Log::SetConsoleLevel(LogLevel::Info);
}

bool ShellWorld::StepUntil(const std::function<bool()> &done, double maxSeconds) {
    const double end = Seconds() + maxSeconds;
    // The frame comes before the check, so a condition that already holds still costs one step.
    // With a limit of zero nothing is stepped and the result is false.
    while (Seconds() < end) {
        run_->Step();
        if (done())
            return true;
    }
    return false;
}

double ShellWorld::Seconds() const { return run_->engine().TimeValues().unscaledTime; }

void ShellWorld::MakeReturningPlayer() { services_->preferences().SetString("OKIE", "0"); }

bool ShellWorld::Launch() {
    engine().LoadScene(std::string(kLaunchScene));
    run_->Step();
    if (!StepUntil([this] { return engine().CurrentSceneName() != kLaunchScene; }, 20.0))
        return false;
    run_->Step(); // the new scene's first frame (its Start)
    return true;
}

std::string ShellWorld::Errors() const {
    std::string all;
    for (const LogLine &line : log_.Lines())
        if (line.level == LogLevel::Error)
            all += line.text + "\n";
    return all;
}

} // namespace hr::test
