/*
 * Assembles the headless game scene the road tests drive. The constructor sets up services, global
 * settings and the helper objects first, then the node tree with the run controller, the road
 * template and the ball, and steps one frame so that they start. Build then hands notes straight
 * to the road, Play starts the run through the controller, and the stepping helpers move the
 * shared engine forward. Readies and Wins read their results from the play counter and the
 * captured log.
 */
#include "tests/run/road/RoadScene.h"

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/services/Files.h"
#include "platform/ui/Image.h"
#include "shell/GameBehaviours.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {
hr::HeadlessOptions Options(uint64_t seed) {
    hr::HeadlessOptions o;
    o.assetsFolder = hr::Files::DefaultAssetsFolder();
    o.seed = seed;
    return o;
}
} // namespace

// `services` takes the data folder's path and pointers to the clock and random source of `run`, so
// `run` and `data` must stay declared before it in the class.
RoadScene::RoadScene(uint64_t seed)
    : run(Options(seed)), services({.dataFolder = data.Path(),
                                    .assetsFolder = hr::Files::DefaultAssetsFolder(),
                                    .clock = &run.clock(),
                                    .random = &run.random(),
                                    .memoryPreferences = true}) {
    services.Install();
    services.AttachTo(run.engine());
    GSetting::Init();
    // These settings are static and outlive a scene, so each new scene puts them back; a test that
    // turned on IsActiveCgRecord would otherwise change the next one.
    GSetting::IsRelease = true;
    GSetting::IsGodMode = false;
    GSetting::IsDisableEndlessMode = false;
    GSetting::IsActiveSplineRemote = false;
    GSetting::IsActiveCgRecord = false;
    GSetting::isEventNote = false;
    GSetting::ListSong.clear();
    GSetting::SelectedId = 0;
    remote = std::make_unique<RemoteCfg>();
    achievements = std::make_unique<AchievementData>();
    analytics = std::make_unique<AnalyticHelper>();
    ui = std::make_unique<UISupport>();
    registry = std::make_unique<PrefabSupport>();

    hr::Engine &engine = run.engine();
    RegisterGameBehaviours(engine.Behaviours());
    // A clip in the source, so that the music's position can be set and read.
    source().Load(hr::Files::DefaultAssetsFolder() + "/Songs/hueroll_first.mp3");
    EXPECT_TRUE(source().IsReady()) << source().LoadError();
    music = engine.CreateNode("Music")->AddComponent<SuperpoweredSDK>();
    hr::Node *game = engine.CreateNode("GameController");
    endGate = engine.CreateNode("EndGate", game);
    endGate->SetActive(false);
    hr::Node *hud = engine.CreateNode("HUD", game);
    hr::Node *starRow = engine.CreateNode("stars", engine.CreateNode("progressBar", hud));
    // The round cover, as the game scene has it.
    roundCover = engine.CreateNode("RoundSupport", hud)->AddComponent<hr::Image>();
    for (size_t i = 0; i < stars.size(); ++i)
        stars[i] = engine.CreateNode(std::to_string(i), starRow)->AddComponent<hr::Image>();
    gc = game->AddComponent<GameController>();
    hr::Node *roadNode = engine.Instantiate("Prefabs/Road/InfiniteRun");
    // A constructor cannot use ASSERT_*, so a failed load is recorded and the scene is left with
    // `road`, `runner` and `ball` null.
    EXPECT_NE(roadNode, nullptr) << "the road template does not load";
    if (!roadNode)
        return;
    road = roadNode->GetComponent<InfiniteRun>();
    runner = road->Controller;
    hr::Node *ballNode = engine.CreateNode("BallController", &runner->node());
    ballNode->SetLocalPosition({0, 1, 0});
    ball = ballNode->AddComponent<BallController>();
    // The first frame: the run controller and the ball find their parts and start.
    run.Step();
}

int RoadScene::Readies() const { return AchievementData::GetInt(AchievementType::PLAY_COUNT); }

// Counts lines that are exactly "Win"; a longer line containing the word does not count.
int RoadScene::Wins() const {
    return static_cast<int>(
        std::count_if(log.Lines().begin(), log.Lines().end(), [](const hr::LogLine &l) { return l.text == "Win"; }));
}

void RoadScene::Play() {
    gc->Play();
    StepUntil([this] { return gc->isPlaying; }, 5);
}

RoadScene::~RoadScene() = default;

// A refused start steps no frames. Running out of `maxFrames` still returns the successful start,
// so IsRoadReady tells whether the road was finished.
hr::Status RoadScene::Build(std::vector<NoteData> easy, std::vector<NoteData> normal, std::vector<NoteData> advance,
                            int maxFrames) {
    hr::Status started = road->StartGamePlay(std::move(easy), std::move(normal), std::move(advance));
    if (started)
        StepUntil([this] { return road->IsRoadReady(); }, maxFrames);
    return started;
}

// Counts physics steps and not frames, as the two need not match: from a count of 100, 25 steps
// means frames until the count reaches at least 125.
void RoadScene::StepFixed(int steps) {
    const uint64_t until = FixedSteps() + static_cast<uint64_t>(steps);
    while (FixedSteps() < until)
        run.Step();
}
