#pragma once
// The game on the simulated clock: the headless engine, the local service set on a data folder,
// the game's behaviours registered and the launch scene loaded. The headless executable and the
// end-to-end tests start the game through this one class, so both go through the same launch.

#include "platform/headless/HeadlessRunner.h"
#include "platform/services/ServiceSet.h"

#include "platform/ui/Screen.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class Autoplay;

class HeadlessGame {
public:
    // The scene the application starts in; it brings everything up and opens the home scene.
    static constexpr std::string_view kLaunchScene = "0.Init";

    struct Options {
        std::string dataFolder;
        std::string assetsFolder;
        uint64_t seed = 1;
        // The simulated clock's start, and the local time zone's offset from UTC.
        double startUtcSeconds = 1'800'000'000.0;
        long localOffsetSeconds = 0;
        // Also write the log to the data folder's log file (the executable does; tests don't).
        bool attachLogFile = false;
        // The screen's size in pixels; 0: the 1080 x 1920 design screen.
        int screenWidth = 0;
        int screenHeight = 0;
        // Runs once the services are installed, before the launch scene loads (preferences a
        // script stores before the launch).
        std::function<void(hr::ServiceSet &)> beforeLaunch{};
    };

    explicit HeadlessGame(const Options &options);
    ~HeadlessGame();
    HeadlessGame(const HeadlessGame &) = delete;
    HeadlessGame &operator=(const HeadlessGame &) = delete;

    // The scripted player (Autoplay::Start).
    Autoplay &StartAutoplay();

    hr::HeadlessRunner &runner() { return runner_; }
    hr::Engine &engine() { return runner_.engine(); }
    hr::ServiceSet &services() { return services_; }

private:
    // The services go first: a service set is destroyed before the engine it is attached to.
    hr::HeadlessRunner runner_;
    hr::ServiceSet services_;
    std::unique_ptr<hr::Screen> screen_;
};
