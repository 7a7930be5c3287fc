// A whole run of a five-minute song on the headless engine: the game scene, the road of 3,000
// notes, the scripted finger steering toward its own colour, frame by frame to the end of the
// road. The ball cannot lose here (the developer's invulnerability), so every run covers the whole
// song. Goals: the median frame under 0.2 ms, the whole run over 200 times faster than real time
// (a mean frame of about 80 us), and peak memory under 150 MB.

#include "app/Autoplay.h"
#include "bench/BenchWorld.h"
#include "bench/FiveMinuteSong.h"
#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "songs/catalogue/Song.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <numeric>
#include <sys/resource.h>
#include <vector>

namespace {

// Twelve minutes of frames: the run must be over long before.
constexpr int kFrameCap = 60 * 60 * 12;

double PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0; // kilobytes on Linux
}

void BM_WholeRunOfAFiveMinuteSong(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    const FiveMinuteSong song = FiveMinuteSong::Make();
    std::vector<double> frameMicros;
    double wallSeconds = 0;
    bool reachedEnd = false;
    for (auto _ : state) {
        BenchWorld world("hueroll_run_bench");
        GSetting::IsRelease = false;
        GSetting::IsGodMode = true;
        GSetting::IsFirstPlay = false;
        GSetting::IsDisableEndlessMode = true;
        GSetting::ListSong.assign(1, Song{});
        GSetting::ListSong[0].Path = "five_minutes.mp3";
        GSetting::ListSong[0].Name = "Five Minutes";
        GSetting::SelectedId = 0;
        world.engine().LoadScene("2.Game");
        // The notes are handed to the run below; the song loader would look for files that the
        // benchmark does not write (the run's clock then goes on game time, as without music).
        if (hr::Node *loader = world.engine().FindNode("SongController"))
            loader->SetActive(false);
        world.run().Step();
        GameController *game = GameController::Instance;
        if (!game || !game->PrepareGamePlay(song.easy, song.normal, song.advance)) {
            state.SkipWithError("the game scene or the song did not load");
            return;
        }
        const Autoplay *autoplay = &Autoplay::Start(world.engine());

        frameMicros.clear();
        frameMicros.reserve(kFrameCap);
        const auto start = std::chrono::steady_clock::now();
        for (int frame = 0; frame < kFrameCap && !autoplay->finished; ++frame) {
            const auto before = std::chrono::steady_clock::now();
            world.run().Step(1);
            frameMicros.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - before).count());
        }
        wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        reachedEnd = autoplay->finished && autoplay->outcome.reachedEnd;
        // Only the frames count: making and tearing down the scene is not the run.
        state.SetIterationTime(wallSeconds);
    }
    if (!reachedEnd)
        state.SkipWithError("the run did not reach the end of the road");
    if (frameMicros.empty())
        return;
    const double gameSeconds = static_cast<double>(frameMicros.size()) * hr::HeadlessRunner::kFrameSeconds;
    const double mean = std::accumulate(frameMicros.begin(), frameMicros.end(), 0.0) / frameMicros.size();
    std::vector<double> sorted = frameMicros;
    std::nth_element(sorted.begin(), sorted.begin() + sorted.size() / 2, sorted.end());
    const double median = sorted[sorted.size() / 2];
    const double worst = *std::max_element(frameMicros.begin(), frameMicros.end());
    state.counters["song_s"] = song.LengthSeconds();
    state.counters["frames"] = static_cast<double>(frameMicros.size());
    state.counters["median_us"] = median;
    state.counters["mean_us"] = mean;
    state.counters["worst_us"] = worst;
    state.counters["x_realtime"] = gameSeconds / wallSeconds;
    state.counters["peak_MB"] = PeakMegabytes();
    hr::Log::SetConsoleLevel(hr::LogLevel::Info);
}
BENCHMARK(BM_WholeRunOfAFiveMinuteSong)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace
