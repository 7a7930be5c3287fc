/*
 * Builds a game world for benchmarks on the headless runner and takes it down again. The
 * constructor installs services on the runner's clock and random source, then creates the game's
 * data objects, and last the behaviours and the music node. The destructor goes the other way:
 * nodes, one frame, then the objects in reverse order.
 */
#include "bench/BenchWorld.h"

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "shell/GameBehaviours.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <cstdlib>

std::string BenchWorld::AssetsFolder() {
    // A variable set to nothing counts as unset.
    if (const char *env = std::getenv("HUEROLL_ASSETS"); env && *env)
        return env;
    return HUEROLL_BENCH_ASSETS;
}

BenchWorld::BenchWorld(const std::string &name)
    : run_(hr::HeadlessOptions{.assetsFolder = AssetsFolder()}), data_(std::filesystem::temp_directory_path() / name),
      services_({.dataFolder = data_.string(),
                 .assetsFolder = AssetsFolder(),
                 .clock = &run_.clock(),
                 .random = &run_.random(),
                 .memoryPreferences = true}) {
    services_.Install();
    services_.AttachTo(run_.engine());
    GSetting::Init();
    remote_ = std::make_unique<RemoteCfg>();
    analytics_ = std::make_unique<AnalyticHelper>();
    achievements_ = std::make_unique<AchievementData>();
    profile_ = std::make_unique<PlayerData>();
    ui_ = std::make_unique<UISupport>();
    registry_ = std::make_unique<PrefabSupport>();
    profile_->SetBallTexture(1);
    RegisterGameBehaviours(run_.engine().Behaviours());
    musicNode_ = run_.engine().CreateNode("Music");
    run_.engine().KeepAcrossScenes(musicNode_);
    musicNode_->AddComponent<SuperpoweredSDK>();
}

BenchWorld::~BenchWorld() {
    for (hr::Node *root : run_.engine().CurrentScene().Roots())
        root->Destroy();
    musicNode_->Destroy();
    // Runs while the objects below still exist, so node teardown done in this frame can reach
    // them.
    run_.Step();
    registry_.reset();
    ui_.reset();
    profile_.reset();
    achievements_.reset();
    analytics_.reset();
    remote_.reset();
    // The folder is named by `name` alone, so worlds alive together need different names.
    std::filesystem::remove_all(data_);
}
