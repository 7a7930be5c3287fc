#include "platform/headless/HeadlessRunner.h"

#include "platform/render/RenderComponents.h"
#include "platform/ui/UiComponents.h"

#include <cmath>

namespace hr {
namespace {

EngineConfig MakeConfig(const HeadlessOptions &options, Clock &clock, Random &random) {
    EngineConfig config;
    config.assetsFolder = options.assetsFolder;
    config.clock = &clock;
    config.random = &random;
    config.seed = options.seed;
    return config;
}

} // namespace

HeadlessRunner::HeadlessRunner(HeadlessOptions options)
    : options_(std::move(options)), clock_(options_.startUtcSeconds, options_.localOffsetSeconds),
      random_(options_.seed), engine_(MakeConfig(options_, clock_, random_)) {
    // Templates name the platform's components by type; the back end is where all of them meet.
    RegisterRenderComponents(engine_.Behaviours());
    RegisterUiComponents(engine_.Behaviours());
}

void HeadlessRunner::Step(int frames) {
    for (int i = 0; i < frames; ++i) {
        if (options_.advanceClockWithFrames)
            clock_.Advance(static_cast<double>(kFrameSeconds));
        engine_.Frame(kFrameSeconds);
    }
}

void HeadlessRunner::StepSeconds(double seconds) {
    // Frame times add up in floats: a hair of slack keeps 1 s at exactly 60 frames.
    int frames = static_cast<int>(std::ceil(seconds / static_cast<double>(kFrameSeconds) - 1e-4));
    Step(frames);
}

void HeadlessRunner::Tap(glm::vec2 screenPixels) {
    input().TouchBegan(screenPixels);
    Step();
    input().TouchEnded(screenPixels);
    Step();
}

} // namespace hr
