#include "run/road/InfiniteRun.h"

#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "run/road/RunnerController.h"

#include <algorithm>
#include <cmath>
#include <limits>

InfiniteRun *InfiniteRun::Instance = nullptr;

namespace {

// Copies made when the road controller is created, so the first items cost no build.
struct PoolSize {
    std::string_view templatePath;
    int count;
};
constexpr PoolSize kPoolSizes[] = {
    {InfiniteRun::kGoldItemTemplate, 10},  {InfiniteRun::kColorGateTemplate, 3},   {InfiniteRun::kWhiteGateTemplate, 3},
    {InfiniteRun::kColorTrapTemplate, 5},  {InfiniteRun::kStaticBallTemplate, 5},  {InfiniteRun::kMoveBallTemplate, 5},
    {InfiniteRun::kMisteryBoxTemplate, 3}, {InfiniteRun::kBallExploreTemplate, 5},
};

// Below this the tempo factor would make the flight and the end-of-road sequences last for ever.
constexpr float kMinTempoFactor = 0.1f;

} // namespace

InfiniteRun::InfiniteRun() {
    if (!Instance)
        Instance = this;
}

InfiniteRun::~InfiniteRun() {
    if (Instance == this)
        Instance = nullptr;
}

void InfiniteRun::Start() {
    // The round cover: the road's own, else the full-screen image of the game scene's interface,
    // which the scene may build after the road, so it is looked up once every part of the scene
    // is there. A scene without one changes rounds without a cover.
    roundSupport = node().Find("RoundSupport");
    if (!roundSupport)
        roundSupport = hr::Engine::Get().FindNode("GameController/HUD/RoundSupport");
    if (roundSupport)
        roundSupport->SetActive(false);
    // The runner moves in the physics step: drawn between steps, it moves every frame.
    if (Controller)
        hr::Engine::Get().Interpolation().Add(Controller->node());
}

void InfiniteRun::Awake() {
    Controller = Bind<RunnerController>("Runner");
    obstascleParent = BindNode("Obstascle");
    speedIncrease = RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease);
    hr::Log::Info("speedIncrease: {}", speedIncrease);
    hr::Pool &pools = hr::Engine::Get().Pools();
    for (const PoolSize &p : kPoolSizes)
        pools.Prewarm(p.templatePath, p.count);
}

bool InfiniteRun::Approximately(float a, float b) {
    constexpr float kFloor = 8.0f * std::numeric_limits<float>::denorm_min();
    const float larger = std::max(std::abs(a), std::abs(b));
    return std::abs(b - a) < std::max(1e-6f * larger, kFloor);
}

float InfiniteRun::TempoFactor() const {
    return std::max(1.0f + speedIncrease * static_cast<float>(currSpeedStep), kMinTempoFactor);
}

int InfiniteRun::SplineIndex(const hr::Spline *spline) const {
    for (int i = 0; i < kSegmentCount; ++i)
        if (&ListSplines[static_cast<size_t>(i)] == spline)
            return i;
    return -1;
}

int InfiniteRun::SegmentAt(float distance) const {
    int found = -1;
    for (int j = 0; j < static_cast<int>(ListSplineSettings.size()); ++j) {
        const SplineSetting &s = ListSplineSettings[static_cast<size_t>(j)];
        if (s.StartDistance <= distance && distance <= s.EndDistance)
            found = j;
    }
    return found;
}

hr::Status InfiniteRun::RefuseSong(std::string why) {
    hr::Log::Error("InfiniteRun: the song cannot make a road: {}", why);
    return hr::Error{"InfiniteRun: the song cannot make a road: " + why};
}

float InfiniteRun::RunnerSpeed() const { return Controller ? Controller->Speed() : 0.0f; }
