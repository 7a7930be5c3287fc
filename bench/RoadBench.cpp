// The road of a five-minute song with 3,000 notes: the three segments with their meshes, the
// level layout and the colour plan, and the first items spawned. Goal: under 20 ms.

#include "core/AchievementData.h"
#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/ServiceSet.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "shell/GameBehaviours.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "tests/run/road/NoteGroups.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

std::string AssetsFolder() {
    if (const char *env = std::getenv("HUEROLL_ASSETS"); env && *env)
        return env;
    return HUEROLL_BENCH_ASSETS;
}

struct Song {
    std::vector<NoteData> easy, normal, advance;
};

// 300 s, a note group every 0.1 s spread over the three tracks: 3,000 notes, breaks at 100 s
// and 200 s.
Song FiveMinuteSong() {
    hr::Random random(7);
    Song song;
    int notes = 0;
    for (int slot = 5; notes < 3000; ++slot) {
        const float t = static_cast<float>(slot) / 10;
        if (slot == 1000 || slot == 2000) {
            AddGroup(song.easy, t, {4});
            ++notes;
            continue;
        }
        const float r = notes > 2997 ? 0 : random.Value(); // the last notes one at a time: 3,000 exactly
        const int lane = random.Range(0, 4);
        if (r < 0.45f) {
            AddGroup(song.easy, t, {lane});
            notes += 1;
        } else if (r < 0.55f) {
            AddGroup(song.easy, t, {lane, 4});
            notes += 2;
        } else if (r < 0.58f) {
            AddGroup(song.easy, t, {0, 1, 2});
            notes += 3;
        } else if (r < 0.80f) {
            AddGroup(song.normal, t, {lane});
            notes += 1;
        } else {
            AddGroup(song.advance, t, {lane});
            notes += 1;
        }
    }
    return song;
}

class Scene {
public:
    Scene()
        : run_(hr::HeadlessOptions{.assetsFolder = AssetsFolder()}),
          data_(std::filesystem::temp_directory_path() / "hueroll_road_bench"),
          services_({.dataFolder = data_.string(),
                     .assetsFolder = AssetsFolder(),
                     .clock = &run_.clock(),
                     .random = &run_.random(),
                     .memoryPreferences = true}) {
        services_.Install();
        services_.AttachTo(run_.engine());
        GSetting::Init();
        remote_ = std::make_unique<RemoteCfg>();
        achievements_ = std::make_unique<AchievementData>();
        ui_ = std::make_unique<UISupport>();
        music_ = std::make_unique<SuperpoweredSDK>();
        registry_ = std::make_unique<PrefabSupport>();
        hr::Engine &engine = run_.engine();
        RegisterGameBehaviours(engine.Behaviours());
        engine.CreateNode("GameController")->AddComponent<GameController>();
        hr::Node *node = engine.Instantiate("Prefabs/Road/InfiniteRun");
        road_ = node ? node->GetComponent<InfiniteRun>() : nullptr;
    }
    ~Scene() { std::filesystem::remove_all(data_); }

    InfiniteRun *road() { return road_; }
    hr::HeadlessRunner &run() { return run_; }

private:
    hr::HeadlessRunner run_;
    std::filesystem::path data_;
    hr::ServiceSet services_;
    std::unique_ptr<RemoteCfg> remote_;
    std::unique_ptr<AchievementData> achievements_;
    std::unique_ptr<UISupport> ui_;
    std::unique_ptr<SuperpoweredSDK> music_;
    std::unique_ptr<PrefabSupport> registry_;
    InfiniteRun *road_ = nullptr;
};

void BM_RoadOfAFiveMinuteSong(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    Scene scene;
    if (!scene.road()) {
        state.SkipWithError("the road template does not load");
        return;
    }
    const Song song = FiveMinuteSong();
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
