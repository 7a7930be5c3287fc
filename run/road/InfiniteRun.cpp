#include "run/road/InfiniteRun.h"

#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/ball/BallExplore.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/RunnerController.h"
#include "shell/PrefabSupport.h"
#include "songs/audio/SuperpoweredSDK.h"

InfiniteRun *InfiniteRun::Instance = nullptr;

namespace {

template <class T> void RecycleAll(std::vector<T *> &items) {
    std::vector<T *> taken;
    taken.swap(items);
    for (T *item : taken)
        if (item)
            hr::Engine::Get().Pools().Recycle(&item->node());
}

} // namespace

InfiniteRun::InfiniteRun() {
    if (!Instance)
        Instance = this;
}

InfiniteRun::~InfiniteRun() {
    if (Instance == this)
        Instance = nullptr;
}

void InfiniteRun::Awake() {
    speedIncrease = RemoteCfg::GetFloat(RemoteKey::EndlessSpeedIncrease);
    hr::Log::Info("speedIncrease: {}", speedIncrease);
    if (hr::Node *runner = node().Find("Runner"))
        Controller = runner->GetComponent<RunnerController>();
    obstascleParent = node().Find("Obstascle");
    hr::Engine::Get().Pools().Prewarm(kBallExploreTemplate, 5);
}

void InfiniteRun::FixedUpdate(float fixedDt) {
    GameController *game = GameController::Instance;
    if (!game || !Controller)
        return;
    if (game->isPlaying) {
        if (!Controller->IsPlaying())
            Controller->Play();
        positionTimer += fixedDt;
        currPosition = Controller->Speed() * positionTimer + initPosition;
    } else if (Controller->IsPlaying()) {
        Controller->Stop();
    }
}

float InfiniteRun::RunnerSpeed() const { return Controller ? Controller->Speed() : speedDefault; }

void InfiniteRun::StartGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                std::vector<NoteData> advance) {
    dataNoteEasy = std::move(easy);
    dataNoteNormal = std::move(normal);
    dataNoteAdvance = std::move(advance);
    ResetValue();
    PrepareData();
}

void InfiniteRun::SetRoad(int roadId) { hr::Log::Info("SetRoad {}", roadId); }

void InfiniteRun::ResetValue() {
    positionTimer = 0;
    currSpeedStep = 0;
    if (Controller)
        Controller->SetSpeed(speedDefault);
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SetSpeed(1);
}

void InfiniteRun::PrepareData() {
    if (!GameController::Instance)
        return;
    currPosition = initPosition;
    if (Controller)
        Controller->SetPosition(initPosition);
    if (BallController *ball = BallController::Instance)
        ball->node().SetLocalPosition({0, 1, 0});
    GameController::Instance->PrepareGamePlayDone();
}

void InfiniteRun::ContinuePlay() {
    if (BallController *ball = BallController::Instance) {
        ball->Revive(true);
        ball->node().SetLocalPosition({0, 1, 0});
    }
    Clear(false);
    // The music waits at the restart point with the road: Play starts it on the player's tap.
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance)
        music->SetPosition((currPosition - initPosition) / speedDefault, true);
    if (GameController *game = GameController::Instance) {
        game->UpdateProgress();
        game->PrepareGamePlayDone();
    }
}

void InfiniteRun::Replay() {
    Clear(true);
    ResetValue();
    if (BallController *ball = BallController::Instance)
        ball->Revive(false);
    PrepareData();
}

void InfiniteRun::StopRun() {
    if (Controller)
        Controller->Stop();
}

void InfiniteRun::Clear(bool isClearNote) {
    RecycleAll(allColorGates);
    RecycleAll(allColorTraps);
    RecycleAll(allStaticBallTraps);
    RecycleAll(allMoveBallTraps);
    RecycleAll(allGoldItems);
    RecycleAll(allMisteryBoxs);
    RecycleAll(allBallExplores);
    RecycleAll(allWhiteGates);
    if (isClearNote) {
        for (hr::Node *note : allNotes)
            if (note)
                note->Destroy();
        allNotes.clear();
    }
}

float InfiniteRun::GetProgress() const {
    if (currSpeedStep > 0)
        return 1;
    float f = 1 + speedIncrease * static_cast<float>(currSpeedStep);
    return GSetting::SongLength > 0 ? positionTimer / GSetting::SongLength * f : 0.0f;
}

BallExplore *InfiniteRun::CreateBallExplore(const CSplinePoint &point, glm::vec3 localPos, glm::vec4 color) {
    hr::Node *burst =
        hr::Engine::Get().Pools().Spawn(kBallExploreTemplate, point.position, point.rotation, obstascleParent);
    auto *explore = burst ? burst->GetComponent<BallExplore>() : nullptr;
    if (!explore)
        return nullptr;
    burst->SetTag("BallExplore");
    burst->SetName(std::to_string(point.roadId) + "-explore");
    burst->SetLocalScale(glm::vec3(1.0f));
    explore->point = point;
    explore->Init(localPos, color);
    allBallExplores.push_back(explore);
    return explore;
}

hr::Node *InfiniteRun::CreateBall(int /*currBall*/, hr::Node *parent) {
    PrefabSupport *registry = PrefabSupport::Instance;
    hr::Node *ball = registry ? hr::Engine::Get().Instantiate(registry->ballPrefab, parent) : nullptr;
    if (!ball)
        return nullptr;
    ball->SetTag("ColorBall");
    ball->SetLocalRotation(hr::QuatFromEuler({0, 90, 0}));
    ball->SetLocalPosition(glm::vec3(0.0f));
    return ball;
}

hr::Node *InfiniteRun::CreateShadow(hr::Node *parent) {
    PrefabSupport *registry = PrefabSupport::Instance;
    hr::Node *shadow = registry ? hr::Engine::Get().Instantiate(registry->shadowPrefab, parent) : nullptr;
    if (!shadow)
        return nullptr;
    shadow->SetName("Shadow");
    shadow->SetLocalScale(glm::vec3(1.0f));
    shadow->SetLocalRotation(hr::QuatFromEuler({90, 0, 0}));
    shadow->SetLocalPosition({1.25f, -0.88f, 0});
    return shadow;
}
