/*
 * Answers the game's clock queries from the running Engine's TimeState, read afresh on each call
 * with nothing cached here. Two getters switch to physics values while a fixed step runs, and the
 * one setter writes the scale straight into the Engine.
 */
#include "platform/engine/Time.h"

#include "platform/engine/Check.h"
#include "platform/engine/Engine.h"

#include <cmath>

namespace hr {
namespace {
const TimeState &State() { return Engine::Get().TimeValues(); }
} // namespace

float Time::deltaTime() {
    const TimeState &t = State();
    return t.inFixedStep ? kFixedStepSeconds : t.deltaTime;
}
float Time::unscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::timeScale() { return State().timeScale; }

void Time::SetTimeScale(float scale) {
    // NaN fails isfinite and is refused like a negative; 0 passes.
    HR_CHECK_VOID(std::isfinite(scale) && scale >= 0, "Time::SetTimeScale: refused {}: must be finite and >= 0", scale);
    Engine::Get().time_.timeScale = scale;
}

double Time::time() {
    const TimeState &t = State();
    return t.inFixedStep ? t.fixedTime : t.time;
}
double Time::unscaledTime() { return State().unscaledTime; }
double Time::realtimeSinceStartup() { return State().unscaledTime; }
uint64_t Time::frameCount() { return State().frameCount; }
double Time::fixedTime() { return State().fixedTime; }

} // namespace hr
