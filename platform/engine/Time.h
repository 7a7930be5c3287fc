#pragma once
// Time: the clocks of the loop, read by game code (Time::deltaTime()). Game time advances by the
// frame time times the time scale; unscaled time by the frame time alone. Inside FixedUpdate,
// deltaTime() is the physics step and time() the physics time, so code reads the same whether
// it runs per frame or per step. All values come from the running Engine.

#include <cstdint>

namespace hr {

// Physics step in seconds of game time; a time scale of 0 stops the steps.
constexpr float kFixedStepSeconds = 0.02f;

// The values behind Time, kept by the Engine.
struct TimeState {
    float deltaTime = 0;         // seconds of game time this frame (capped, scaled)
    float unscaledDeltaTime = 0; // seconds of frame time
    float timeScale = 1;
    double time = 0;             // game seconds since the start, at the start of this frame
    double unscaledTime = 0;     // unscaled seconds since the start, at the start of this frame
    double fixedTime = 0;        // game seconds at the start of the last physics step
    double accumulator = 0;      // game seconds not yet covered by physics steps
    uint64_t frameCount = 0;     // frames started so far (the first frame is 1)
    uint64_t fixedStepCount = 0; // physics steps started so far
    bool inFixedStep = false;
};

class Time {
public:
    static float deltaTime();
    static float unscaledDeltaTime();
    static float fixedDeltaTime() { return kFixedStepSeconds; }
    static float timeScale();
    // Refused (logged) unless finite and >= 0.
    static void SetTimeScale(float scale);
    static double time();
    static double unscaledTime();
    // Unscaled seconds since the engine started (the sum of frame times: deterministic headless).
    static double realtimeSinceStartup();
    static uint64_t frameCount();
    static double fixedTime();
};

} // namespace hr
