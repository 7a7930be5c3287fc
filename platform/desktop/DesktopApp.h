#pragma once
// DesktopApp: the desktop back end as the executable sees it: a window with an OpenGL renderer,
// sound on the audio device, the mouse as the finger and real screen captures. The game runs on
// the same engine and services as headless; Attach swaps in the desktop's music source,
// interface sounds and device, installs the screen (the window's size in pixels, which the game's
// screen metrics are computed from) and the fonts' text metrics, and Run drives the frames with
// the real frame time at the game's frame-rate target.
//
//     auto desktop = DesktopApp::Open({.windowSize = {540, 960}, .assetsFolder = assets});
//     if (!desktop) { Log::Error("{}", desktop.ErrorMessage()); ... }
//     (*desktop)->Attach(engine, services);
//     return (*desktop)->Run({.frames = 300, .screenshotPath = "shot.png"});
//
// This header includes nothing of SDL: only this back end's sources see it.

#include "platform/engine/HookList.h"
#include "platform/engine/Result.h"
#include "platform/services/LocalDevice.h"
#include "platform/services/Services.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

namespace hr {

class DesktopAudio;
class DesktopDevice;
class DesktopInput;
class DesktopRenderer;
class DesktopTextMetrics;
class DesktopWindow;
class Engine;
class Screen;
class ServiceSet;

struct DesktopDef {
    glm::ivec2 windowSize{540, 960}; // window units; portrait, as on a phone
    std::string title = "hueroll";
    std::string assetsFolder{}; // the packed assets (interface sounds are read from it)
    LocalDeviceDef device{};    // the device's answers; openUrlsWith is set to "xdg-open"
    bool sound = true;          // false: no audio device, the silent clock
};

struct DesktopRunLimits {
    long frames = -1;        // stop after this many frames; < 0: until the game quits
    double songSeconds = -1; // stop once the music has played this far; < 0: no such stop
    // Stop with a failure once this much real time has passed without reaching songSeconds.
    double songWaitSeconds = 180;
    std::string screenshotPath{}; // the last frame is written here as PNG; empty: none
};

class DesktopApp {
public:
    [[nodiscard]] static Result<std::unique_ptr<DesktopApp>> Open(const DesktopDef &def);
    // Gives the services back their own music, sounds and device, and the engine its headless
    // frame (no renderer, no hooks).
    ~DesktopApp();
    DesktopApp(const DesktopApp &) = delete;
    DesktopApp &operator=(const DesktopApp &) = delete;

    // The screen in pixels: what the game's screen metrics are computed from.
    glm::ivec2 ScreenPixels() const;
    // Once, before Run.
    void Attach(Engine &engine, ServiceSet &services);
    // Runs frames until the game quits, the window closes or a limit is reached; returns the
    // process's exit status (failure when the song limit was not reached or the capture failed).
    int Run(const DesktopRunLimits &limits);
    // One frame of a fixed `seconds` (the script player's step, the same as headless): the
    // window's events, the frame, then the rest of `seconds` of real time slept away. False once
    // the window asked to close (the engine is told to quit).
    bool StepFrame(float seconds);
    // Writes the last frame drawn to `path` as PNG.
    [[nodiscard]] Status WriteScreenshot(const std::string &path);

private:
    explicit DesktopApp(DesktopDef def);

    DesktopDef def_;
    std::unique_ptr<DesktopWindow> window_;
    std::unique_ptr<DesktopRenderer> renderer_;
    std::unique_ptr<DesktopAudio> audio_;
    std::unique_ptr<DesktopDevice> device_;
    std::unique_ptr<DesktopInput> input_;
    std::unique_ptr<Screen> screen_;
    std::unique_ptr<DesktopTextMetrics> textMetrics_;
    Engine *engine_ = nullptr;
    Services previous_;
    HookId frameHook_;
    HookId endOfFrameHook_;
};

} // namespace hr
