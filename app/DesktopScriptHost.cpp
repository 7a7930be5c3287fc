/*
 * Runs one launch of the game in a desktop window and steps it for a script. Open builds the host
 * and calls Launch, which makes a fresh Game, joins services, window and behaviours to its engine
 * and ends by loading the launch scene. Relaunch drops that Game and calls Launch again with the
 * same options. The other calls reach straight through game_, so they need a Launch that
 * succeeded: after a failed one the pointer is empty.
 */
#include "app/DesktopScriptHost.h"

#include "app/HeadlessGame.h"
#include "platform/desktop/DesktopApp.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/Files.h"
#include "platform/services/ServiceSet.h"
#include "platform/ui/UiComponents.h"
#include "shell/GameBehaviours.h"

namespace {
constexpr float kFrameSeconds = 1.0f / 60.0f;
}

// One launch of the game; members in the order they are built (and the reverse of their end).
struct DesktopScriptHost::Game {
    // The engine and the services hold pointers to the clock and the random source, so these two
    // must be built before them and outlive them.
    hr::SystemClock clock;
    hr::Random random;
    hr::Engine engine;
    hr::ServiceSet services;
    std::unique_ptr<hr::DesktopApp> desktop;

    Game(const Options &options, const std::string &assets)
        : random(options.seed), engine({.assetsFolder = assets, .clock = &clock, .random = &random, .seed = options.seed}),
          services({.dataFolder = options.dataFolder,
                    .assetsFolder = assets,
                    .clock = &clock,
                    .random = &random,
                    .attachLogFile = true}) {}

    ~Game() {
        // The window goes before the services it swapped its own into.
        desktop.reset();
    }
};

hr::Result<std::unique_ptr<DesktopScriptHost>> DesktopScriptHost::Open(Options options) {
    // The constructor is private, which std::make_unique cannot reach, hence the plain new.
    std::unique_ptr<DesktopScriptHost> host(new DesktopScriptHost(std::move(options)));
    if (hr::Status launched = host->Launch(); !launched)
        return launched.GetError();
    return host;
}

DesktopScriptHost::DesktopScriptHost(Options options) : options_(std::move(options)) {}

DesktopScriptHost::~DesktopScriptHost() = default;

hr::Status DesktopScriptHost::Launch() {
    const std::string assets = hr::Files::DefaultAssetsFolder();
    game_ = std::make_unique<Game>(options_, assets);
    game_->services.Install();
    game_->services.AttachTo(game_->engine);
    auto desktop = hr::DesktopApp::Open({.windowSize = options_.windowSize, .assetsFolder = assets});
    if (!desktop) {
        game_.reset();
        return desktop.GetError();
    }
    game_->desktop = std::move(*desktop);
    game_->desktop->Attach(game_->engine, game_->services);
    hr::RegisterRenderComponents(game_->engine.Behaviours());
    hr::RegisterUiComponents(game_->engine.Behaviours());
    RegisterGameBehaviours(game_->engine.Behaviours());
    // Runs before LoadScene, so what it stores is in place when the first scene starts.
    if (options_.beforeLaunch) {
        options_.beforeLaunch(game_->services);
        options_.beforeLaunch = {}; // stored once, not again at each relaunch
    }
    hr::Log::Info("hueroll: script in a window {}x{}, data folder '{}'", options_.windowSize.x, options_.windowSize.y,
                  options_.dataFolder);
    game_->engine.LoadScene(std::string(HeadlessGame::kLaunchScene));
    return {};
}

hr::Engine &DesktopScriptHost::engine() { return game_->engine; }

bool DesktopScriptHost::StepFrame() { return game_->desktop->StepFrame(kFrameSeconds); }

hr::Status DesktopScriptHost::Relaunch() {
    if (!game_->engine.QuitRequested())
        game_->engine.Quit();
    // Reset before Launch: make_unique there builds the new Game before the assignment frees the
    // old one, so two games would exist at once.
    game_.reset();
    return Launch();
}

hr::Status DesktopScriptHost::Screenshot(const std::string &path) { return game_->desktop->WriteScreenshot(path); }
