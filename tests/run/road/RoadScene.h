#pragma once
// A game scene with what the road controller works with: the headless engine and services, the
// remote configuration, the counters, the asset registry, the music player with the first song's
// audio in its source, the run controller with only the parts the road reaches (the end gate and
// the progress bar's stars), the player's ball on the runner (no trigger: nothing on the road
// touches it), the UI helper, and the road template. Note lists are written as groups:
// {{10, {4}}, {12.5, {0, 1, 2}}}.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/services/HeadlessMusicSource.h"
#include "platform/services/ServiceSet.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/content/NoteData.h"
#include "tests/run/road/NoteGroups.h"
#include "tests/support/TempFolder.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

namespace hr {
class Image;
}

class RoadScene {
public:
    explicit RoadScene(uint64_t seed = 1);
    ~RoadScene();
    RoadScene(const RoadScene &) = delete;
    RoadScene &operator=(const RoadScene &) = delete;

    hr::LogCapture log;
    hr::HeadlessRunner run;
    hr::test::TempFolder data;
    hr::ServiceSet services;
    std::unique_ptr<RemoteCfg> remote;
    std::unique_ptr<AchievementData> achievements;
    std::unique_ptr<AnalyticHelper> analytics;
    std::unique_ptr<UISupport> ui;
    std::unique_ptr<PrefabSupport> registry;
    SuperpoweredSDK *music = nullptr;
    GameController *gc = nullptr;
    InfiniteRun *road = nullptr;
    BallController *ball = nullptr;
    RunnerController *runner = nullptr;

    void SetRemote(RemoteKey key, RemoteValue value) { remote->RemoteDict[key] = std::move(value); }
    // Starts the road and steps frames until it is ready, at most `maxFrames`; the status of the
    // start.
    hr::Status Build(std::vector<NoteData> easy, std::vector<NoteData> normal = {}, std::vector<NoteData> advance = {},
                     int maxFrames = 30);
    // Frames of 1/60 s until `steps` more physics steps have run.
    void StepFixed(int steps);
    // Frames until `predicate` holds, at most `maxFrames`; whether it held.
    template <class F> bool StepUntil(F predicate, int maxFrames) {
        for (int i = 0; i < maxFrames; ++i) {
            if (predicate())
                return true;
            run.Step();
        }
        return predicate();
    }
    uint64_t FixedSteps() { return run.engine().TimeValues().fixedStepCount; }
    // Preparations finished (each ready state counts a play).
    int Readies() const;
    // Ends of the road seen (the run controller logs "Win" for each).
    int Wins() const;
    // Plays through the run controller and waits for the run to be running.
    void Play();
    hr::Node *endGate = nullptr;
    std::array<hr::Image *, 3> stars{};
    hr::Image *roundCover = nullptr;
    // The music player's source: its position, speed and play state.
    hr::HeadlessMusicSource &source() { return services.music(); }
};
