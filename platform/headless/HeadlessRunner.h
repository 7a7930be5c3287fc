#pragma once
// The headless back end: an Engine on a manual wall clock and a seeded random source, stepped
// with fixed 1/60 s frames and no renderer. Tests and `--headless` drive the game through it:
// step frames, tap a screen point, read the scene. It registers the render and interface
// components with the engine, so templates can name them.

#include "platform/engine/Clock.h"
#include "platform/engine/Engine.h"

#include <cstdint>
#include <glm/vec2.hpp>
#include <string>

namespace hr {

struct HeadlessOptions {
    std::string assetsFolder = "assets";
    uint64_t seed = 1;
    double startUtcSeconds = 1'800'000'000.0;
    long localOffsetSeconds = 0;
    // Moves the wall clock on by each frame's length, as a real clock would.
    bool advanceClockWithFrames = true;
};

class HeadlessRunner {
public:
    static constexpr float kFrameSeconds = 1.0f / 60.0f;

    explicit HeadlessRunner(HeadlessOptions options = {});
    HeadlessRunner(const HeadlessRunner &) = delete;
    HeadlessRunner &operator=(const HeadlessRunner &) = delete;

    Engine &engine() { return engine_; }
    ManualClock &clock() { return clock_; }
    Random &random() { return random_; }
    Input &input() { return engine_.GetInput(); }

    // Runs `frames` frames of 1/60 s.
    void Step(int frames = 1);
    // Runs whole frames until at least `seconds` of frame time have passed.
    void StepSeconds(double seconds);
    // A finger down at `screenPixels` for one frame, then up there for one frame.
    void Tap(glm::vec2 screenPixels);

private:
    HeadlessOptions options_;
    ManualClock clock_;
    Random random_;
    Engine engine_; // after the clock and the random source it borrows
};

} // namespace hr
