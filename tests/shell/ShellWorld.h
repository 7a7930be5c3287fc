#pragma once
// The whole game on the headless engine for the shell's tests: the packed assets, the local
// service set on a data folder of the test's own (preferences in SQLite there, so a second
// launch on the same folder sees what the first one stored), the game's behaviours, a UI driver
// and a log capture. Global settings and class-wide state start fresh and are put back after.
//
//     TempFolder data;
//     ShellWorld world(data.Path());
//     world.Launch();                                   // the launch scene, stepped to its end
//     ASSERT_TRUE(world.ui().Click("Head/BtnPlay"));

#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Resources.h"
#include "platform/services/ServiceSet.h"
#include "platform/ui/UiDriver.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace hr::test {

class ShellWorld {
public:
    static constexpr std::string_view kLaunchScene = "0.Init";

    explicit ShellWorld(const std::string &dataFolder);
    ~ShellWorld();
    ShellWorld(const ShellWorld &) = delete;
    ShellWorld &operator=(const ShellWorld &) = delete;

    HeadlessRunner &run() { return *run_; }
    Engine &engine() { return run_->engine(); }
    ServiceSet &services() { return *services_; }
    UiDriver &ui() { return *ui_; }
    LogCapture &log() { return log_; }

    void Step(int frames = 1) { run_->Step(frames); }
    // Steps until `done` holds (checked after each frame); false when `maxSeconds` of frames
    // passed first.
    bool StepUntil(const std::function<bool()> &done, double maxSeconds);
    // Seconds of frame time stepped since this world was made.
    double Seconds() const;

    // Stores a profile, so the launch is not the first one (no tutorial run).
    void MakeReturningPlayer();
    // Loads the launch scene and steps until a scene other than it is up (at most 20 s), and
    // through that scene's first frame.
    bool Launch();
    // Error lines of the log, one per line, for a failure message.
    std::string Errors() const;

private:
    LogCapture log_;
    std::unique_ptr<HeadlessRunner> run_;
    std::unique_ptr<ServiceSet> services_;
    std::unique_ptr<Resources::Scope> resources_;
    std::unique_ptr<UiDriver> ui_;
};

} // namespace hr::test
