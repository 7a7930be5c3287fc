#include "app/HeadlessScriptHost.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

HeadlessScriptHost::HeadlessScriptHost(HeadlessGame::Options options) : options_(std::move(options)) {
    game_ = std::make_unique<HeadlessGame>(options_);
    // Preferences stored before the launch are stored once, not again at each relaunch.
    options_.beforeLaunch = {};
}

HeadlessScriptHost::~HeadlessScriptHost() = default;

bool HeadlessScriptHost::StepFrame() {
    game_->runner().Step(1);
    return true;
}

hr::Status HeadlessScriptHost::Relaunch() {
    // The game quits as its Exit does (OnApplicationQuit reaches everything), then starts anew.
    if (!game_->engine().QuitRequested())
        game_->engine().Quit();
    options_.startUtcSeconds = game_->runner().clock().NowUtcSeconds();
    game_.reset();
    game_ = std::make_unique<HeadlessGame>(options_);
    return {};
}

hr::Status HeadlessScriptHost::Screenshot(const std::string &path) {
    hr::Log::Info("script: screenshot '{}': the headless run draws nothing; going on", path);
    return {};
}
