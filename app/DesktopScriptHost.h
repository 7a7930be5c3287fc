#pragma once
// A script's game in the window: the engine, the services and the desktop back end, stepped a
// fixed 1/60 s a frame (as headless) so a script with a seed plays the same run in both. A
// relaunch closes the window and opens the game again on the same data folder.

#include "app/ScriptPlayer.h"

#include <functional>
#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace hr {
class ServiceSet;
}

class DesktopScriptHost final : public ScriptHost {
public:
    struct Options {
        std::string dataFolder;
        glm::ivec2 windowSize{540, 960};
        uint64_t seed = 1;
        // Runs once, before the first launch scene loads.
        std::function<void(hr::ServiceSet &)> beforeLaunch{};
    };

    // Opens the window and launches the game; fails when no window opens.
    [[nodiscard]] static hr::Result<std::unique_ptr<DesktopScriptHost>> Open(Options options);
    ~DesktopScriptHost() override;

    hr::Engine &engine() override;
    bool StepFrame() override;
    hr::Status Relaunch() override;
    hr::Status Screenshot(const std::string &path) override;

private:
    struct Game;
    explicit DesktopScriptHost(Options options);
    hr::Status Launch();

    Options options_;
    std::unique_ptr<Game> game_;
};
