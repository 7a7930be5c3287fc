// The preferences store's write-through path and its reads. The store file is made in a fresh
// folder under $TMPDIR (or /tmp); point TMPDIR at the disk the data folder lives on to measure
// that disk.

#include "platform/services/SqlitePreferences.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A fresh store file, removed with its folder at the end of the benchmark.
class BenchStore {
public:
    BenchStore() {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/hueroll-bench-XXXXXX";
        if (mkdtemp(pattern.data()))
            folder_ = pattern;
        auto store = hr::SqlitePreferences::Open(folder_ + "/prefs.db");
        if (store)
            store_ = std::move(store).Value();
    }
    ~BenchStore() {
        store_.reset();
        std::error_code ec;
        std::filesystem::remove_all(folder_, ec);
    }
    hr::SqlitePreferences *operator->() { return store_.get(); }
    explicit operator bool() const { return store_ != nullptr; }

private:
    std::string folder_;
    std::unique_ptr<hr::SqlitePreferences> store_;
};

// One key written again and again: each Set is its own committed transaction.
void BM_SetIntOneKey(benchmark::State &state) {
    BenchStore store;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    int i = 0;
    for (auto _ : state)
        store->SetInt("coins", ++i);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetIntOneKey)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_SetStringManyKeys(benchmark::State &state) {
    BenchStore store;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::string keys[256];
    for (int k = 0; k < 256; ++k)
        keys[k] = "song_" + std::to_string(k) + "_best";
    int i = 0;
    for (auto _ : state) {
        store->SetString(keys[i & 255], "value " + std::to_string(i));
        ++i;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SetStringManyKeys)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_GetInt(benchmark::State &state) {
    BenchStore store;
    if (!store) {
        state.SkipWithError("cannot open the store");
        return;
    }
    std::string keys[256];
    for (int k = 0; k < 256; ++k) {
        keys[k] = "song_" + std::to_string(k) + "_best";
        store->SetInt(keys[k], k);
    }
    int i = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(store->GetInt(keys[i++ & 255], -1));
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetInt);

} // namespace

