// hueroll: argument parsing, the choice of back end, and the start of the launch scene.

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Resources.h"
#include "platform/services/Files.h"
#include "platform/services/ServiceSet.h"
#include "shell/GameBehaviours.h"

#include <CLI/CLI.hpp>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

// The scene the application starts in; it brings everything up and opens the home scene.
constexpr std::string_view kLaunchScene = "0.Init";

struct Options {
    bool headless = false;
    bool autoplay = false;
    std::string dataDir;
    long frames = -1;
    uint64_t seed = 1;
};

int RunHeadless(const Options& options) {
    hr::SystemClock wallClock;
    hr::HeadlessOptions headless;
    headless.assetsFolder = hr::Files::DefaultAssetsFolder();
    headless.seed = options.seed;
    // The simulated clock starts at the real time of day, so the profile's dates are the player's.
    headless.startUtcSeconds = wallClock.NowUtcSeconds();
    headless.localOffsetSeconds = wallClock.LocalOffsetSeconds(headless.startUtcSeconds);
    hr::HeadlessRunner runner(headless);

    hr::ServiceSet services({.dataFolder = options.dataDir,
                             .assetsFolder = headless.assetsFolder,
                             .clock = &runner.clock(),
                             .random = &runner.random(),
                             .attachLogFile = true});
    services.Install();
    services.AttachTo(runner.engine());
    hr::Resources::Scope resources(headless.assetsFolder);
    RegisterGameBehaviours(runner.engine().Behaviours());
    runner.engine().LoadScene(std::string(kLaunchScene));

    hr::Log::Info("hueroll: headless, data folder '{}', assets '{}'", options.dataDir, headless.assetsFolder);
    long frame = 0;
    while (!runner.engine().QuitRequested() && (options.frames < 0 || frame < options.frames)) {
        runner.Step(1);
        ++frame;
        if (options.frames < 0 && frame >= 60 * 60 * 30) {
            hr::Log::Warning("hueroll: stopping after 30 minutes of game time with no quit request");
            break;
        }
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv) {
    CLI::App cli{"hueroll: a colour-ball rhythm runner"};
    Options options;
    cli.add_flag("--headless", options.headless, "Run without a window, on the simulated clock");
    cli.add_flag("--autoplay", options.autoplay, "Play the song with a scripted finger and print the result");
    cli.add_option("--data-dir", options.dataDir, "Persistent data folder (default: $XDG_DATA_HOME/hueroll)");
    cli.add_option("--frames", options.frames, "Headless: run this many frames, then exit")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--seed", options.seed, "Seed of the random source");
    CLI11_PARSE(cli, argc, argv);

    if (options.dataDir.empty())
        options.dataDir = hr::Files::DefaultDataFolder();
    if (!options.headless)
        hr::Log::Warning("hueroll: the window back end is not built yet; running headless");
    return RunHeadless(options);
}
