/*
 * Builds a whole game on the simulated clock inside one constructor: runner first, then the
 * services on the runner's clock and random source, an optional screen, the caller's hook, the
 * behaviours and last the launch scene. The order matters, since each step uses what the earlier
 * ones set up. The destructor only takes back the screen; the members then end in reverse order.
 */
#include "app/HeadlessGame.h"

#include "app/Autoplay.h"
#include "platform/engine/Engine.h"
#include "platform/services/Services.h"
#include "shell/GameBehaviours.h"

namespace {

hr::HeadlessOptions RunnerOptions(const HeadlessGame::Options &options) {
    hr::HeadlessOptions headless;
    headless.assetsFolder = options.assetsFolder;
    headless.seed = options.seed;
    headless.startUtcSeconds = options.startUtcSeconds;
    headless.localOffsetSeconds = options.localOffsetSeconds;
    return headless;
}

} // namespace

HeadlessGame::HeadlessGame(const Options &options)
    : runner_(RunnerOptions(options)), services_({.dataFolder = options.dataFolder,
                                                  .assetsFolder = options.assetsFolder,
                                                  .clock = &runner_.clock(),
                                                  .random = &runner_.random(),
                                                  .attachLogFile = options.attachLogFile}) {
    services_.Install();
    services_.AttachTo(runner_.engine());
    if (options.screenWidth > 0 && options.screenHeight > 0) {
        screen_ = std::make_unique<hr::Screen>(options.screenWidth, options.screenHeight);
        // Changes a copy of the installed services and installs it again, so the other entries
        // stay as they were.
        hr::Services view = hr::Services::Get();
        view.screen = screen_.get();
        hr::Services::Install(view);
    }
    if (options.beforeLaunch)
        options.beforeLaunch(services_);
    RegisterGameBehaviours(runner_.engine().Behaviours());
    runner_.engine().LoadScene(std::string(kLaunchScene));
}

HeadlessGame::~HeadlessGame() {
    // The screen goes with this game: the services stop naming it first.
    if (screen_ && hr::Services::Get().screen == screen_.get()) {
        hr::Services view = hr::Services::Get();
        view.screen = nullptr;
        hr::Services::Install(view);
    }
}

Autoplay &HeadlessGame::StartAutoplay() { return Autoplay::Start(engine()); }
