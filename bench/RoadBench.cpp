// The road of a five-minute song with 3,000 notes: the three segments with their meshes, the
// level layout and the colour plan, and the first items spawned. Goal: under 20 ms.

#include "bench/BenchWorld.h"
#include "bench/FiveMinuteSong.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"

#include <benchmark/benchmark.h>

namespace {

// The road on its own, without the game scene around it.
class Scene {
public:
    Scene() : world_("hueroll_road_bench") {
        world_.engine().CreateNode("GameController")->AddComponent<GameController>();
        hr::Node *node = world_.engine().Instantiate("Prefabs/Road/InfiniteRun");
        road_ = node ? node->GetComponent<InfiniteRun>() : nullptr;
    }

    InfiniteRun *road() { return road_; }
    hr::HeadlessRunner &run() { return world_.run(); }

private:
    BenchWorld world_;
    InfiniteRun *road_ = nullptr;
};

void BM_RoadOfAFiveMinuteSong(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    Scene scene;
    if (!scene.road()) {
        state.SkipWithError("the road template does not load");
        return;
    }
    const FiveMinuteSong song = FiveMinuteSong::Make();
    size_t points = 0;
    for (auto _ : state) {
        if (!scene.road()->StartGamePlay(song.easy, song.normal, song.advance)) {
            state.SkipWithError("the song was refused");
            return;
        }
        int frames = 0;
        while (!scene.road()->IsRoadReady() && frames++ < 30)
            scene.run().Step();
        points = scene.road()->listObstasclePos.size();
        benchmark::DoNotOptimize(points);
    }
    state.counters["road_points"] = static_cast<double>(points);
    state.counters["sections"] = static_cast<double>(scene.road()->roadSections.size());
    hr::Log::SetConsoleLevel(hr::LogLevel::Info);
}
BENCHMARK(BM_RoadOfAFiveMinuteSong)->Unit(benchmark::kMillisecond);

} // namespace
