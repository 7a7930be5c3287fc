#pragma once
// What a run needs around it, for the benchmarks: a headless engine on the build's packed assets,
// the local service set (memory preferences, a temporary data folder), global settings, remote
// defaults, the counter store, the profile, the interface shell, the music player and the run's
// asset registry with ball 1's looks. The benchmark adds the road or the game scene itself.

#include "platform/headless/HeadlessRunner.h"
#include "platform/services/ServiceSet.h"

#include <filesystem>
#include <memory>
#include <string>

class AchievementData;
class AnalyticHelper;
class PlayerData;
class PrefabSupport;
class RemoteCfg;
class SuperpoweredSDK;
class UISupport;

class BenchWorld {
public:
    // `name` names the temporary data folder.
    explicit BenchWorld(const std::string &name);
    ~BenchWorld();
    BenchWorld(const BenchWorld &) = delete;
    BenchWorld &operator=(const BenchWorld &) = delete;

    hr::HeadlessRunner &run() { return run_; }
    hr::Engine &engine() { return run_.engine(); }

    // HUEROLL_ASSETS, else the build's packed assets.
    static std::string AssetsFolder();

private:
    hr::HeadlessRunner run_;
    std::filesystem::path data_;
    hr::ServiceSet services_;
    std::unique_ptr<RemoteCfg> remote_;
    std::unique_ptr<AnalyticHelper> analytics_;
    std::unique_ptr<AchievementData> achievements_;
    std::unique_ptr<PlayerData> profile_;
    std::unique_ptr<UISupport> ui_;
    std::unique_ptr<PrefabSupport> registry_;
    hr::Node *musicNode_ = nullptr;
};
