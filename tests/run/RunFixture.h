#pragma once
// The fixture of the run's tests: a headless engine on the packed templates, the local service
// set (memory preferences), ball textures of four different colours written in the test, the
// launch's service objects, and the game scene "2.Game" loaded. Road items are made in the test
// from the ball template, so each case builds exactly what it touches.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/PlayerData.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Resources.h"
#include "platform/services/ServiceSet.h"
#include "run/road/CSplinePoint.h"
#include "shell/PrefabSupport.h"
#include "shell/UISupport.h"
#include "songs/audio/SuperpoweredSDK.h"
#include "songs/content/NoteData.h"
#include "tests/platform/render/AssetFixture.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

class BallController;
class GameController;
class InfiniteRun;

namespace hr::test {

class RunFixture : public ::testing::Test {
public:
    RunFixture();
    ~RunFixture() override;

    // Loads "2.Game" and runs one frame (the scene's first frame: Start of every part).
    void LoadGame();
    // Hands a song to the run controller and steps until the road is built and the run ready;
    // false when the song was refused or the road took too long.
    [[nodiscard]] bool PrepareRoad();
    // A road of three segments (breaks at 10 s and 20 s) whose only item stands 30 s in.
    static std::vector<NoteData> RoadSong();
    // The road point of an item at `distance` ahead of the ball's place, in lane `line`.
    CSplinePoint PointAhead(float distance, int line, glm::vec4 zoneColor) const;
    // A road ball of colour `color` right on the ball (so the next physics step touches it), as
    // the item kind that `suffix` names ("-staticball", "-moveball"); returns the item root.
    Node *PlaceStaticBall(glm::vec4 color, bool fake, float sideways = 0);
    // Runs frames until `done` or `maxFrames` have passed; true when done.
    template <class F> bool StepUntil(F done, int maxFrames = 600) {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            runner.Step();
        }
        return done();
    }
    // A finger down and up at the screen centre: the Play tap.
    void TapPlay();
    Input &input() { return runner.input(); }
    void SetRemote(RemoteKey key, RemoteValue value) { RemoteCfg::instance->RemoteDict[key] = std::move(value); }

    GameController &game() const;
    BallController &ball() const;
    InfiniteRun &road() const;

    LogCapture log;
    TempFolder tmp;
    HeadlessRunner runner;
    std::unique_ptr<ServiceSet> services;
    AssetFolder art;
    std::unique_ptr<Resources::Scope> resources;
    std::unique_ptr<RemoteCfg> remote;
    std::unique_ptr<AnalyticHelper> analytics;
    std::unique_ptr<UISupport> ui;
    std::unique_ptr<PrefabSupport> prefabs;
    std::unique_ptr<AchievementData> achievements;
    std::unique_ptr<PlayerData> profile;
    Node *musicNode = nullptr;
    SuperpoweredSDK *music = nullptr;
};

} // namespace hr::test
