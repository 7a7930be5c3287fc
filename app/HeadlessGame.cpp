#include "app/HeadlessGame.h"

#include "app/Autoplay.h"
#include "platform/engine/Engine.h"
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
    RegisterGameBehaviours(runner_.engine().Behaviours());
    runner_.engine().LoadScene(std::string(kLaunchScene));
}

HeadlessGame::~HeadlessGame() = default;

Autoplay &HeadlessGame::StartAutoplay() { return Autoplay::Start(engine()); }
