// The music of a 73-second song (stereo Ogg Vorbis at 44.1 kHz): the time from Load until the
// clip is ready with its first frames, and the memory the source takes while it plays. Goals:
// ready within 20 ms, under 4 MB for a song of any length.

#include "platform/engine/Log.h"
#include "platform/services/DecodedMusicSource.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sndfile.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

constexpr double kSongSeconds = 73.0;
constexpr int kRate = 44100;

// Writes the song once per run: a chord that changes every second, so the encoder has work.
std::string SongPath() {
    static const std::string path = [] {
        const std::string file = (std::filesystem::temp_directory_path() / "hueroll_music_bench.ogg").string();
        SF_INFO info{};
        info.samplerate = kRate;
        info.channels = 2;
        info.format = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        SNDFILE *out = sf_open(file.c_str(), SFM_WRITE, &info);
        if (!out)
            return std::string();
        std::vector<float> block(static_cast<size_t>(kRate) * 2);
        for (int second = 0; second < static_cast<int>(kSongSeconds); ++second) {
            const double base = 220.0 * std::pow(2.0, (second % 12) / 12.0);
            for (int i = 0; i < kRate; ++i) {
                const double t = double(i) / kRate;
                const float v = 0.3f * float(std::sin(2 * std::numbers::pi * base * t) +
                                             0.5 * std::sin(2 * std::numbers::pi * base * 1.5 * t));
                block[2 * static_cast<size_t>(i)] = v;
                block[2 * static_cast<size_t>(i) + 1] = 0.8f * v;
            }
            sf_writef_float(out, block.data(), kRate);
        }
        sf_close(out);
        return file;
    }();
    return path;
}

// The process's resident memory in bytes.
double ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

void BM_MusicLoadToFirstFrames(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    const std::string path = SongPath();
    if (path.empty()) {
        state.SkipWithError("the song cannot be written");
        return;
    }
    std::vector<float> block(512 * 2);
    double worstMs = 0.0;
    for (auto _ : state) {
        hr::DecodedMusicSource music({.outputRate = kRate, .pulledByDevice = true});
        const auto start = std::chrono::steady_clock::now();
        music.Load(path);
        while (!music.IsReady()) {
            if (music.LoadFailed()) {
                state.SkipWithError(music.LoadError().c_str());
                return;
            }
        }
        music.Play();
        music.ReadFrames(block.data(), 512);
        const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
        state.SetIterationTime(ms / 1000.0);
        worstMs = std::max(worstMs, ms);
        benchmark::DoNotOptimize(block.data());
    }
    state.counters["worst_ms"] = worstMs;
}
BENCHMARK(BM_MusicLoadToFirstFrames)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// Loads the song and plays half a minute of it through the device's pulls; the memory is the
// growth of the resident set over the source's life.
void BM_MusicMemoryWhilePlaying(benchmark::State &state) {
    hr::Log::SetConsoleLevel(hr::LogLevel::Error);
    const std::string path = SongPath();
    std::vector<float> block(512 * 2);
    double grownMB = 0.0;
    for (auto _ : state) {
        const double before = ResidentBytes();
        double peak = before;
        {
            hr::DecodedMusicSource music({.outputRate = kRate, .pulledByDevice = true});
            music.Load(path);
            if (!music.WaitForLoad(10.0) || !music.IsReady()) {
                state.SkipWithError("the song does not load");
                return;
            }
            music.Play();
            for (int i = 0; i < 30 * kRate / 512; ++i) {
                music.ReadFrames(block.data(), 512);
                if (i % 256 == 0)
                    peak = std::max(peak, ResidentBytes());
            }
            peak = std::max(peak, ResidentBytes());
        }
        grownMB = (peak - before) / (1024.0 * 1024.0);
    }
    state.counters["music_MB"] = grownMB;
}
BENCHMARK(BM_MusicMemoryWhilePlaying)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
