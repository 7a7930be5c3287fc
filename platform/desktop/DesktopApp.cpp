/*
 * Opens a window, a renderer and, if wanted, sound, then lends them to an engine and the installed
 * services and drives that engine's frames. Open builds what needs no engine; Attach builds the
 * rest, saves the services it finds and puts its own in their place. Run and StepFrame both pump
 * input before the engine's frame and sleep after it, but Run measures the frame time while
 * StepFrame is told it. Both need Attach first, as does WriteScreenshot. The destructor undoes
 * Attach before the members go.
 */
#include "platform/desktop/DesktopApp.h"

#include "platform/desktop/DesktopAudio.h"
#include "platform/desktop/DesktopDevice.h"
#include "platform/desktop/DesktopInput.h"
#include "platform/desktop/DesktopInterfaceSounds.h"
#include "platform/desktop/DesktopRenderer.h"
#include "platform/desktop/DesktopTextMetrics.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/DecodedMusicSource.h"
#include "platform/services/Files.h"
#include "platform/services/MusicSource.h"
#include "platform/services/ServiceSet.h"
#include "platform/ui/Screen.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>

namespace hr {
namespace {

// The counter's tick length depends on the platform, hence the division: at 10,000,000 ticks a
// second, 166,667 ticks are about 0.0167 s.
double TicksToSeconds(Uint64 ticks) { return double(ticks) / double(SDL_GetPerformanceFrequency()); }

} // namespace

DesktopApp::DesktopApp(DesktopDef def) : def_(std::move(def)) {}

// A window or renderer that fails ends the opening with its own error, and the half-built app
// frees what it already had. Sound is optional: audio_ may stay null and the app still opens.
Result<std::unique_ptr<DesktopApp>> DesktopApp::Open(const DesktopDef &def) {
    std::unique_ptr<DesktopApp> app(new DesktopApp(def));
    auto window = DesktopWindow::Open({.size = def.windowSize, .title = def.title});
    if (!window)
        return window.GetError();
    app->window_ = std::move(*window);
    auto renderer = DesktopRenderer::Create(*app->window_);
    if (!renderer)
        return renderer.GetError();
    app->renderer_ = std::move(*renderer);
    if (def.sound)
        app->audio_ = DesktopAudio::Open(def.assetsFolder);
    return app;
}

DesktopApp::~DesktopApp() {
    // The engine may be gone or replaced by now, so the pointer is used only while it is still the
    // current one. The hooks capture `this` and the renderer is owned here, so neither may stay
    // registered.
    if (engine_ && Engine::TryGet() == engine_) {
        engine_->SetRenderBackend(nullptr);
        engine_->RemoveFrameHook(frameHook_);
        engine_->RemoveEndOfFrameHook(endOfFrameHook_);
    }
    if (engine_) {
        // Only what Attach replaced goes back; anything installed since (a resource cache) stays.
        Services set = Services::Get();
        if (set.device == device_.get())
            set.device = previous_.device;
        if (audio_ && set.music == &audio_->music())
            set.music = previous_.music;
        if (audio_ && set.interfaceSounds == &audio_->sounds())
            set.interfaceSounds = previous_.interfaceSounds;
        if (set.screen == screen_.get())
            set.screen = previous_.screen;
        if (set.textMetrics == textMetrics_.get())
            set.textMetrics = previous_.textMetrics;
        Services::Install(set);
    }
    // The audio device stops before the sources it pulls from go (DesktopAudio's destructor).
    audio_.reset();
}

glm::ivec2 DesktopApp::ScreenPixels() const { return renderer_->ScreenPixels(); }

void DesktopApp::Attach(Engine &engine, ServiceSet &services) {
    HR_CHECK_VOID(!engine_, "DesktopApp::Attach: already attached to an engine");
    engine_ = &engine;
    LocalDeviceDef deviceDef = def_.device;
    deviceDef.openUrlsWith = "xdg-open";
    device_ = std::make_unique<DesktopDevice>(services.files(), std::move(deviceDef),
                                              [this] { return renderer_->LastFrame(); });
    const glm::ivec2 pixels = renderer_->ScreenPixels();
    input_ = std::make_unique<DesktopInput>(*window_, engine, pixels);
    screen_ = std::make_unique<Screen>(pixels.x, pixels.y);
    textMetrics_ = std::make_unique<DesktopTextMetrics>(renderer_->Fonts());

    // previous_ is copied before any field changes, because the destructor restores from it.
    // Without audio_, the music and interface sounds already installed stay in use.
    Services view = Services::Get();
    previous_ = view;
    view.device = device_.get();
    view.screen = screen_.get();
    view.textMetrics = textMetrics_.get();
    if (audio_) {
        view.music = &audio_->music();
        view.interfaceSounds = &audio_->sounds();
    }
    Services::Install(view);
    frameHook_ = engine.AddFrameHook([this] { device_->Tick(); });
    endOfFrameHook_ = engine.AddEndOfFrameHook([this] { device_->EndOfFrame(); });
    engine.SetRenderBackend(renderer_.get());
}

int DesktopApp::Run(const DesktopRunLimits &limits) {
    HR_CHECK(engine_ != nullptr, EXIT_FAILURE, "DesktopApp::Run: attach an engine first");
    Engine &engine = *engine_;
    const Uint64 started = SDL_GetPerformanceCounter();
    Uint64 previous = started;
    long frames = 0;
    // With no song limit this starts true, so the check after the loop passes; with one, quitting
    // or reaching the frame limit first counts as a failure.
    bool songReached = limits.songSeconds < 0;
    bool songTimedOut = false;
    while (!engine.QuitRequested()) {
        if (!input_->Pump()) {
            engine.Quit(); // between frames: OnApplicationQuit runs at once
            break;
        }
        const Uint64 now = SDL_GetPerformanceCounter();
        // The first frame has none before it to measure from, so it gets 1/60 s; later ones get
        // the time since the previous reading.
        const double frameSeconds = frames == 0 ? 1.0 / 60.0 : TicksToSeconds(now - previous);
        previous = now;
        engine.Frame(float(frameSeconds));
        ++frames;

        // Tested after the frame, so a limit of 0 still runs one.
        if (limits.frames >= 0 && frames >= limits.frames)
            break;
        if (limits.songSeconds >= 0) {
            const MusicSource *music = Services::Get().music;
            // The position is tested before the timeout, so a song that gets there on the very
            // frame the time runs out still succeeds.
            if (music && music->PositionSeconds() >= limits.songSeconds) {
                songReached = true;
                break;
            }
            if (TicksToSeconds(SDL_GetPerformanceCounter() - started) > limits.songWaitSeconds) {
                songTimedOut = true;
                break;
            }
        }
        // Pace to the game's target: the rest of the frame's time is slept away.
        if (const int target = engine.TargetFrameRate(); target > 0) {
            const double spent = TicksToSeconds(SDL_GetPerformanceCounter() - now);
            // At a target of 60 with 10 ms spent, 6.67 ms remain and SDL_Delay gets 6. Waits of 1
            // ms or less are skipped, which also keeps a negative wait out of the unsigned
            // conversion.
            const double wait = 1.0 / double(target) - spent;
            if (wait > 0.001)
                SDL_Delay(Uint32(wait * 1000.0));
        }
    }

    const double elapsed = TicksToSeconds(SDL_GetPerformanceCounter() - started);
    // At least 1, so a run that drew nothing does not divide by zero.
    const double drawn = std::max(1, renderer_->FramesDrawn());
    Log::Info("DesktopApp: {} frames in {:.2f} s: {:.1f} frames per second, {:.1f} ms drawing a frame, on '{}'", frames,
              elapsed, elapsed > 0 ? double(frames) / elapsed : 0.0, renderer_->SecondsDrawing() / drawn * 1000.0,
              window_->RendererName());

    int status = EXIT_SUCCESS;
    if (songTimedOut || !songReached) {
        const MusicSource *music = Services::Get().music;
        Log::Error("DesktopApp: the song did not reach {:.1f} s within {:.0f} s (it stands at {:.2f} s)",
                   limits.songSeconds, limits.songWaitSeconds, music ? music->PositionSeconds() : 0.0);
        status = EXIT_FAILURE;
    }
    // The capture is tried even when the song limit failed; either failure alone sets the exit
    // status.
    if (!limits.screenshotPath.empty()) {
        if (Status written = device_->WriteCapture(limits.screenshotPath); !written) {
            Log::Error("{}", written.ErrorMessage());
            status = EXIT_FAILURE;
        } else {
            Log::Info("DesktopApp: the last frame is in '{}'", limits.screenshotPath);
        }
    }
    return status;
}

bool DesktopApp::StepFrame(float seconds) {
    HR_CHECK(engine_ != nullptr, false, "DesktopApp::StepFrame: attach an engine first");
    // Read before Pump, so handling events counts towards the step: for 1/60 s with 4 ms spent,
    // 12.67 ms remain and 12 are slept.
    const Uint64 now = SDL_GetPerformanceCounter();
    if (!input_->Pump()) {
        engine_->Quit();
        return false;
    }
    engine_->Frame(seconds);
    // Paced to the step itself, so game time keeps up with the music the device plays.
    const double wait = double(seconds) - TicksToSeconds(SDL_GetPerformanceCounter() - now);
    if (wait > 0.001)
        SDL_Delay(Uint32(wait * 1000.0));
    return true;
}

Status DesktopApp::WriteScreenshot(const std::string &path) {
    HR_CHECK(device_ != nullptr, MakeError("DesktopApp::WriteScreenshot: attach an engine first"),
             "DesktopApp::WriteScreenshot: attach an engine first");
    return device_->WriteCapture(path);
}

} // namespace hr
