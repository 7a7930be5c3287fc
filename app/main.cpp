// hueroll: argument parsing, the choice of back end, and the start of the launch scene.
//
// The window back end runs where there is a display and it was built; --headless (or no display)
// runs the same game on the simulated clock. For scripts: --frames N stops after N frames,
// --song-seconds S once the song has played S seconds, and --screenshot FILE writes the last
// frame (window only). --script FILE plays a script through the touch path (app/ScriptPlayer.h).
// The console shows warnings and errors (everything with --verbose); the data folder's log file
// holds every line.

#include "app/Autoplay.h"
#include "app/HeadlessGame.h"
#include "app/HeadlessScriptHost.h"
#include "app/ScriptPlayer.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/RenderComponents.h"
#include "platform/services/Files.h"
#include "platform/services/MusicSource.h"
#include "platform/services/Numbers.h"
#include "platform/services/ServiceSet.h"
#include "platform/services/Services.h"
#include "platform/ui/UiComponents.h"
#include "shell/GameBehaviours.h"

#if HUEROLL_HAS_DESKTOP
#include "app/DesktopScriptHost.h"
#include "platform/desktop/DemoScene.h"
#include "platform/desktop/DesktopApp.h"
#endif

#include <CLI/CLI.hpp>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fmt/format.h>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Options {
    bool headless = false;
    bool autoplay = false;
    bool demo = false;
    std::string dataDir;
    long frames = -1;
    double songSeconds = -1;
    std::string screenshot;
    std::string window = "540x960";
    bool windowGiven = false; // headless keeps the 1080 x 1920 design screen unless --window is given
    uint64_t seed = 1;
    bool verbose = false;
    std::string script;
    std::vector<std::string> prefs;
};

// The preferences of --pref, stored once the services are up and before the launch scene loads.
void StorePrefs(const Options &options, hr::ServiceSet &services) {
    for (const std::string &pref : options.prefs)
        ScriptPlayer::StorePreference(services.preferences(), pref);
}

// The one line of a finished --autoplay run, on standard output.
void PrintAutoplayResult(const Autoplay *autoplay) {
    if (autoplay && autoplay->finished) {
        fmt::print("{}\n", autoplay->Summary());
        std::fflush(stdout);
    }
}

// The numeric options as typed, checked by ReadNumbers so a bad value says what was expected.
struct NumberTexts {
    std::string frames;
    std::string songSeconds;
    std::string seed;
};

bool Refuse(std::string_view option, std::string_view expected, const std::string &text) {
    std::fprintf(stderr, "%.*s: %.*s, not '%s'\n", int(option.size()), option.data(), int(expected.size()),
                 expected.data(), text.c_str());
    return false;
}

bool ReadNumbers(const NumberTexts &texts, Options &options) {
    if (!texts.frames.empty()) {
        hr::Result<int64_t> frames = hr::ParseInt64(texts.frames);
        if (!frames || *frames < 0)
            return Refuse("--frames", "a whole number of 0 or more", texts.frames);
        options.frames = static_cast<long>(*frames);
    }
    if (!texts.songSeconds.empty()) {
        hr::Result<double> seconds = hr::ParseDouble(texts.songSeconds);
        if (!seconds || !std::isfinite(*seconds) || *seconds < 0)
            return Refuse("--song-seconds", "a number of seconds of 0 or more", texts.songSeconds);
        options.songSeconds = *seconds;
    }
    if (!texts.seed.empty()) {
        const std::string &t = texts.seed;
        uint64_t seed = 0;
        auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), seed);
        if (error != std::errc() || end != t.data() + t.size())
            return Refuse("--seed", "a whole number of 0 or more", t);
        options.seed = seed;
    }
    return true;
}

// Frames of the headless run with no stop asked for: 30 minutes of game time.
constexpr long kHeadlessFrameCap = 60L * 60 * 30;

// "540x960" -> {540, 960}; false for anything else.
bool ParseWindowSize(const std::string &text, int &width, int &height) {
    char rest = 0;
    return std::sscanf(text.c_str(), "%dx%d%c", &width, &height, &rest) == 2 && width > 0 && height > 0 &&
           width <= 16384 && height <= 16384;
}

bool HasDisplay() {
    const char *x = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    return (x && *x) || (wayland && *wayland);
}

// The headless game of these options (also a script's).
HeadlessGame::Options HeadlessDef(const Options &options) {
    hr::SystemClock wallClock;
    HeadlessGame::Options def;
    def.dataFolder = options.dataDir;
    def.assetsFolder = hr::Files::DefaultAssetsFolder();
    def.seed = options.seed;
    // The simulated clock starts at the real time of day, so the profile's dates are the player's.
    def.startUtcSeconds = wallClock.NowUtcSeconds();
    def.localOffsetSeconds = wallClock.LocalOffsetSeconds(def.startUtcSeconds);
    def.attachLogFile = true;
    def.beforeLaunch = [&options](hr::ServiceSet &services) { StorePrefs(options, services); };
    if (options.windowGiven)
        ParseWindowSize(options.window, def.screenWidth, def.screenHeight);
    return def;
}

int RunHeadless(const Options &options) {
    const HeadlessGame::Options def = HeadlessDef(options);
    HeadlessGame game(def);
    hr::HeadlessRunner &runner = game.runner();
    Autoplay *autoplay = options.autoplay ? &game.StartAutoplay() : nullptr;

    hr::Log::Info("hueroll: headless, data folder '{}', assets '{}'", options.dataDir, def.assetsFolder);
    if (!options.screenshot.empty())
        hr::Log::Warning("hueroll: --screenshot needs the window; the headless run draws nothing");
    long frame = 0;
    while (!runner.engine().QuitRequested()) {
        if (options.frames >= 0 && frame >= options.frames)
            break;
        if (const hr::MusicSource *music = hr::Services::Get().music;
            options.songSeconds >= 0 && music && music->PositionSeconds() >= options.songSeconds)
            break;
        runner.Step(1);
        ++frame;
        if (options.frames < 0 && frame >= kHeadlessFrameCap) {
            hr::Log::Warning("hueroll: stopping after 30 minutes of game time with no quit request");
            return options.songSeconds >= 0 || autoplay ? EXIT_FAILURE : EXIT_SUCCESS;
        }
    }
    PrintAutoplayResult(autoplay);
    if (autoplay)
        return autoplay->finished && autoplay->outcome.reachedEnd ? EXIT_SUCCESS : EXIT_FAILURE;
    return EXIT_SUCCESS;
}

#if HUEROLL_HAS_DESKTOP
// The window back end. Falls back to headless (logged) when no window opens.
int RunDesktop(const Options &options, int width, int height) {
    const std::string assets = hr::Files::DefaultAssetsFolder();
    hr::SystemClock clock;
    hr::Random random(options.seed);
    hr::Engine engine({.assetsFolder = assets, .clock = &clock, .random = &random, .seed = options.seed});
    hr::ServiceSet services({.dataFolder = options.dataDir,
                             .assetsFolder = assets,
                             .clock = &clock,
                             .random = &random,
                             .attachLogFile = true});
    services.Install();
    services.AttachTo(engine);

    auto desktop = hr::DesktopApp::Open({.windowSize = {width, height}, .assetsFolder = assets});
    if (!desktop) {
        hr::Log::Error("hueroll: {}; playing headless instead", desktop.ErrorMessage());
        return -1;
    }
    (*desktop)->Attach(engine, services);
    // Templates name the platform's components by type, as on the headless back end.
    hr::RegisterRenderComponents(engine.Behaviours());
    hr::RegisterUiComponents(engine.Behaviours());
    RegisterGameBehaviours(engine.Behaviours());
    hr::Log::Info("hueroll: window {}x{} ({}x{} pixels), data folder '{}', assets '{}'", width, height,
                  (*desktop)->ScreenPixels().x, (*desktop)->ScreenPixels().y, options.dataDir, assets);
    StorePrefs(options, services);
    if (options.demo)
        hr::DemoScene::Build(engine);
    else
        engine.LoadScene(std::string(HeadlessGame::kLaunchScene));
    Autoplay *autoplay = options.autoplay && !options.demo ? &Autoplay::Start(engine) : nullptr;
    const int status = (*desktop)->Run(
        {.frames = options.frames, .songSeconds = options.songSeconds, .screenshotPath = options.screenshot});
    PrintAutoplayResult(autoplay);
    // A scripted run that finished says by its code whether it reached the end of the road.
    if (status == EXIT_SUCCESS && autoplay && autoplay->finished && !autoplay->outcome.reachedEnd)
        return EXIT_FAILURE;
    return status;
}
#endif

// --script: the host (window or headless) and the play; exit 1 with the failed line.
int RunScript(const Options &options, [[maybe_unused]] int width, [[maybe_unused]] int height) {
    hr::Result<ScriptPlayer> script = ScriptPlayer::Load(options.script);
    if (!script) {
        std::fprintf(stderr, "script: %s\n", script.ErrorMessage().c_str());
        return EXIT_FAILURE;
    }
    std::unique_ptr<ScriptHost> host;
#if HUEROLL_HAS_DESKTOP
    if (!options.headless && HasDisplay()) {
        auto desktop = DesktopScriptHost::Open(
            {.dataFolder = options.dataDir,
             .windowSize = {width, height},
             .seed = options.seed,
             .beforeLaunch = [&options](hr::ServiceSet &services) { StorePrefs(options, services); }});
        if (desktop)
            host = std::move(*desktop);
        else
            hr::Log::Error("hueroll: {}; playing the script headless instead", desktop.ErrorMessage());
    }
#endif
    if (!host)
        host = std::make_unique<HeadlessScriptHost>(HeadlessDef(options));
    if (hr::Status played = script->Play(*host); !played) {
        std::fprintf(stderr, "script: %s\n", played.ErrorMessage().c_str());
        return EXIT_FAILURE;
    }
    fmt::print("{}\n", script->Summary());
    std::fflush(stdout);
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char **argv) {
    CLI::App cli{"hueroll: a colour-ball rhythm runner"};
    Options options;
    NumberTexts numbers;
    cli.set_version_flag("--version", std::string("hueroll ") + HUEROLL_VERSION);
    cli.add_flag("--verbose", options.verbose, "Also show information lines on the console");
    cli.add_flag("--headless", options.headless, "Run without a window, on the simulated clock");
    auto *autoplay =
        cli.add_flag("--autoplay", options.autoplay, "Play the song with a scripted finger and print the result");
    cli.add_option("--data-dir", options.dataDir, "Persistent data folder (default: $XDG_DATA_HOME/hueroll)");
    auto *frames = cli.add_option("--frames", numbers.frames, "Run this many frames, then exit");
    auto *songSeconds =
        cli.add_option("--song-seconds", numbers.songSeconds, "Run until the song has played this many seconds")
            ->excludes(frames);
    cli.add_option("--screenshot", options.screenshot, "Window: write the last frame to this PNG file");
    auto *window = cli.add_option(
        "--window", options.window,
        "Window size in window units, WxH (default 540x960); headless, the screen's size in pixels");
    cli.add_flag("--demo", options.demo, "Window: show the renderer's demo scene instead of the game");
    cli.add_option("--seed", numbers.seed, "Seed of the random source");
    cli.add_option("--script", options.script, "Play this script through the touch path (see the README)")
        ->excludes(autoplay)
        ->excludes(frames)
        ->excludes(songSeconds);
    cli.add_option("--pref", options.prefs, "KEY=VALUE: store this preference before the launch (repeatable)")
        ->check([](const std::string &text) { return ScriptPlayer::CheckPreference(text).ErrorMessage(); });
    CLI11_PARSE(cli, argc, argv);
    options.windowGiven = window->count() > 0;
    if (!ReadNumbers(numbers, options))
        return EXIT_FAILURE;
    hr::Log::SetConsoleLevel(options.verbose ? hr::LogLevel::Info : hr::LogLevel::Warning);

    int width = 0, height = 0;
    if (!ParseWindowSize(options.window, width, height)) {
        std::fprintf(stderr, "--window: '%s' is not a size like 540x960\n", options.window.c_str());
        return EXIT_FAILURE;
    }
    if (options.dataDir.empty())
        options.dataDir = hr::Files::DefaultDataFolder();
    // A second instance on the folder would lose half its writes to the first.
    auto folderLock = hr::FolderLock::Acquire(options.dataDir);
    if (!folderLock) {
        std::fprintf(stderr, "hueroll: %s; stopping\n", folderLock.ErrorMessage().c_str());
        return EXIT_FAILURE;
    }

    if (!options.script.empty())
        return RunScript(options, width, height);
#if HUEROLL_HAS_DESKTOP
    if (!options.headless && HasDisplay())
        if (int status = RunDesktop(options, width, height); status >= 0)
            return status;
#else
    if (!options.headless)
        hr::Log::Warning("hueroll: this build has no window back end; running headless");
#endif
    if (!options.headless && !HasDisplay())
        hr::Log::Info("hueroll: no display; running headless");
    return RunHeadless(options);
}
