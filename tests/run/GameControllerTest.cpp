/*
 * Checks steering, camera follow, death, revive, results, score, stars, music volume and the end
 * effects of a run. Apart from the pure steering table, the tests drive the real game scene
 * through RunFixture: Ready loads the scene and builds the road, Start taps Play and waits for the
 * run, and Die ends it with a decoy ball. They need that order, because the accessors for game,
 * ball and road reach objects that exist only once the scene is loaded. Several tests then write
 * the controller's or road's public fields directly to reach a state without playing up to it.
 */
#include "run/GameController.h"

#include "core/AchievementData.h"
#include "platform/engine/BoxCollider.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "progression/ContinuePlay.h"
#include "progression/EndGame.h"
#include "run/ball/BallController.h"
#include "run/ball/StaticBall.h"
#include "run/road/InfiniteRun.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <glm/geometric.hpp>
#include "tests/run/RunFixture.h"

namespace hr::test {
namespace {

// Each row is one independent call, so a row named "second step" takes the previous row's result
// as its input. The target for a finger at 756 is (756 - 540) / 1080 x 25 = 5, and one call closes
// two thirds of the gap: 0 goes to 3.3333, then 3.3333 to 4.4444. A third call would reach 4.8148,
// so it stops at 4.75 and the 0.0648 left over is added to the anchor.
TEST(GameControllerSteer, FingerDeltaToLanePositionAndEdges) {
    // Screen 1080 px wide, built-in FingerSpeed 25 and sensitivity 1.5, touch-down at 540 with
    // the ball at 0.
    struct Case {
        const char *what;
        float ballX, touchX, anchor;
        float x, newAnchor;
    } cases[] = {
        {"held right: two thirds of the gap", 0, 756, 540, 3.3333f, 540},
        {"held right, second step", 3.3333f, 756, 540, 4.4444f, 540},
        {"past the right edge: clamped, anchor creeps", 4.4444f, 756, 540, 4.75f, 540.0648f},
        {"held left", 0, 324, 540, -3.3333f, 540},
        {"past the left edge: clamped, anchor jumps", -4.4444f, 324, 540, -4.75f, 530.4352f},
        {"finger still on the anchor: back to the centre", 3, 540, 540, 1, 540},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        GameController::SteerStep s = GameController::Steer(c.ballX, c.touchX, c.anchor, 540, 0, 1080, 25, 1.5f);
        EXPECT_NEAR(s.x, c.x, 1e-3);
        EXPECT_NEAR(s.mouseCenterX, c.newAnchor, 1e-3);
    }
    // A remote sensitivity of 0 must not turn the ball's place into NaN.
    EXPECT_TRUE(std::isfinite(GameController::Steer(0, 756, 540, 540, 0, 1080, 25, 0).x));
}

class GameFlow : public RunFixture {
protected:
    // A failed ASSERT in a void helper returns from that helper only, so the test body would still
    // go on after it; the same holds for Start and Die.
    void Ready() {
        LoadGame();
        ASSERT_TRUE(PrepareRoad());
    }
    void Start() {
        // The tap does not start the run on the spot, so up to five frames are allowed for
        // isPlaying to turn true.
        TapPlay();
        ASSERT_TRUE(StepUntil([&] { return game().isPlaying; }, 5));
    }
    void Die() {
        // A decoy of the ball's zone colour shows another colour.
        PlaceStaticBall(ball().currColor, true);
        // The decoy sits right on the ball, but contact is found in a physics step and not in the
        // placing call, hence the frames before the check.
        runner.Step(2);
        ASSERT_FALSE(game().isPlaying);
    }
    // Runs the road on for this long (clock and runner together).
    void RunFor(float roadSeconds) { runner.StepSeconds(roadSeconds); }
};

TEST_F(GameFlow, FingerSteersTheBallThroughTouchInput) {
    Ready();
    Start();
    // The press gets a frame of its own before the move, so that 540 is taken as the anchor. On a
    // screen 1080 px wide the later move to 1080 asks for 540 / 1080 x 25 = 12.5, far past the
    // limit, and 30 frames are ample to settle exactly on it.
    input().TouchBegan({540, 900});
    runner.Step();
    input().TouchMoved({1080, 900});
    runner.Step(30);
    EXPECT_FLOAT_EQ(ball().node().LocalPosition().x, GameController::kSteerLimit);
    input().TouchEnded({1080, 900});
    runner.Step();
}

TEST_F(GameFlow, CameraFollowsTheBallSideways) {
    Ready();
    Start();
    ASSERT_NE(game().mainCamera, nullptr);
    Node &cam = game().mainCamera->node();
    EXPECT_EQ(cam.LocalPosition(), glm::vec3(0, 11, -23));
    EXPECT_FLOAT_EQ(game().mainCamera->fieldOfView, 65);
    ball().node().SetLocalPosition({4, 1, 0});
    runner.Step();
    // 1.25 % of the gap per frame with the built-in follow speed.
    EXPECT_NEAR(cam.LocalPosition().x, 4 * 0.0125f, 1e-4);
    EXPECT_FLOAT_EQ(cam.LocalPosition().y, 11);
    // Clearing the flag by hand, without a death, leaves the ball at x = 4 with most of the gap
    // still open, so a camera that kept following would show up as a changed x.
    game().isPlaying = false;
    float x = cam.LocalPosition().x;
    runner.Step(5);
    EXPECT_FLOAT_EQ(cam.LocalPosition().x, x) << "no follow while not running";
}

TEST_F(GameFlow, PlayDieReviveDieResultsReplay) {
    SetRemote(RemoteKey::ActiveDirectContinue, 1);
    Ready();
    // Read before the first tap, so the later check for plays + 1 proves that the run counted once
    // and that the revive did not add a second play.
    int plays = AchievementData::GetInt(AchievementType::PLAY_COUNT);
    Start();
    EXPECT_FALSE(game().IsPlayShown());

    // Past the first 5 s of road: a death opens the revive offer, 1 s later.
    RunFor(6);
    Die();
    // Stops just short of the one-second delay, to show that the offer does not open early; the
    // wait after it then has 20 frames to see it open.
    runner.StepSeconds(0.9);
    EXPECT_EQ(ContinuePlay::instance, nullptr);
    ASSERT_TRUE(StepUntil([] { return ContinuePlay::instance != nullptr; }, 20));
    EXPECT_FALSE(ContinuePlay::instance->Decided());
    ASSERT_NE(ContinuePlay::instance->window, nullptr) << "the offer opened";

    // The offer's paid revive, made once the offer has closed: the ball is back, the run ready
    // again, the combo gone.
    game().combo = 7;
    ContinuePlay::instance->OnAdsDone();
    EXPECT_EQ(game().GetContinueCount(), 0) << "not before the offer's close time";
    // The revive is applied when the offer closes, so the counter, the combo and the ball are
    // checked only after this wait.
    runner.StepSeconds(0.35);
    EXPECT_EQ(ContinuePlay::instance, nullptr);
    EXPECT_EQ(game().GetContinueCount(), 1);
    EXPECT_EQ(game().combo, 0);
    EXPECT_TRUE(game().IsPlayShown());
    EXPECT_TRUE(ball().collider->enabled());
    EXPECT_TRUE(ball().isUndead) << "a direct continue is briefly invulnerable";
    EXPECT_EQ(AchievementData::GetInt(AchievementType::PLAY_COUNT), plays + 1);
    runner.Step();
    Start();

    // Invulnerability runs out after 2 s of running; then a wrong colour kills again.
    runner.StepSeconds(2.1);
    EXPECT_FALSE(ball().isUndead);
    Die();
    // This time the offer is let run out: the results follow.
    ASSERT_TRUE(StepUntil([] { return ContinuePlay::instance != nullptr; }, 180));
    // Nobody answers the offer here. It has 240 frames to close by itself, and its closing without
    // a revive is what leads to the results.
    ASSERT_TRUE(StepUntil([] { return ContinuePlay::instance == nullptr; }, 60 * 4));
    EXPECT_TRUE(game().isShowEndGame);
    EXPECT_EQ(EndGame::Instance->initCalls, 1);

    // Replay: counters back to zero, the mystery slots restored, ready again.
    game().totalGold = 5;
    // All slots are emptied first, so the comparison with the backup after Replay can tell a
    // restore from slots that were never touched.
    game().misteryBox = {false, false, false};
    game().Replay();
    EXPECT_EQ(game().GetScore(), 0);
    EXPECT_EQ(game().GetGold(), 0);
    EXPECT_EQ(game().GetContinueCount(), 0);
    EXPECT_EQ(game().misteryBox, game().misteryBoxBackup);
    EXPECT_FALSE(game().isShowEndGame);
    EXPECT_TRUE(game().IsPlayShown());
    EXPECT_FALSE(ball().isUndead);
    EXPECT_EQ(EndGame::Instance->showAdsCount, 0);
}

// DecideResults is true for the results and false for a revive. With direct continue, the road
// time and the revives used decide: 6 s with three used still revives, while 4.9 s or four used
// does not. With segment restart, the first segment gives results and a later one a revive. The
// last row has time and revives to spare, so only the win can explain its results.
TEST_F(GameFlow, ReviveOrResultsDecision) {
    struct Case {
        const char *what;
        int directContinue;
        float clock;
        int revivesUsed;
        int segment;
        bool won;
        bool results;
    } cases[] = {
        {"direct continue, 4.9 s of road", 1, 4.9f, 0, 0, false, true},
        {"direct continue, 6 s, revives left", 1, 6, 3, 0, false, false},
        {"direct continue, after the fourth revive", 1, 6, 4, 1, false, true},
        {"segment restart, first segment", 0, 30, 0, 0, false, true},
        {"segment restart, later segment", 0, 30, 0, 1, false, false},
        {"endless off and the end passed", 1, 30, 0, 2, true, true},
    };
    Ready();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetRemote(RemoteKey::ActiveDirectContinue, c.directContinue);
        road().positionTimer = c.clock;
        // CurrSpline points into the road's own list, so the index must exist; the three segments
        // of RoadSong cover the 0 to 2 used here.
        road().CurrSpline = &road().ListSplines[static_cast<size_t>(c.segment)];
        game().continuePlayCount = c.revivesUsed;
        game().isWin = c.won;
        EXPECT_EQ(game().DecideResults(), c.results);
    }
}

TEST_F(GameFlow, ScoreComboCapAndPraise) {
    Ready();
    for (int i = 0; i < 25; ++i)
        game().AddScore(1);
    EXPECT_EQ(game().GetScore(), 310) << "1 + 2 + ... + 20 + 5 x 20";
    EXPECT_EQ(game().combo, 20);
    EXPECT_EQ(game().GetComboMax(), 20);
    // LoadGame gives this label a Text component if its node has none, so the displayed string can
    // be read as well as the number.
    EXPECT_EQ(game().scoreLb->text, "310");
    EXPECT_EQ(game().countScoreStatus, 1) << "praise at hits 4, 8, ... 24; the 25th counts 1";
    game().ShowScoreStatus(0);
    EXPECT_EQ(game().lbScoreStatus->text, "Miss");
    EXPECT_EQ(game().countScoreStatus, 1) << "a miss does not move the praise count";
}

TEST_F(GameFlow, StarsBySegmentReached) {
    Ready();
    const float spans[3][2] = {{0, 9.5f}, {10.5f, 19.5f}, {20.5f, 67}};
    // Replaces the spans of the built road with known ones that leave gaps between them. A clock
    // of 10 or 20 falls in a gap and earns nothing, while 15 lies in the second span and earns 1.
    road().ListSplineSettings.assign(3, SplineSetting{});
    for (size_t i = 0; i < 3; ++i) {
        road().ListSplineSettings[i].StartTime = spans[i][0];
        road().ListSplineSettings[i].EndTime = spans[i][1];
    }
    struct Case {
        float clock;
        int stars;
    } cases[] = {{5, 0}, {10, 0}, {15, 1}, {19.5f, 1}, {20, 0}, {30, 2}, {67, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.clock);
        road().positionTimer = c.clock;
        EXPECT_EQ(game().GetStar(), c.stars);
    }
    // The clock still stands at 67 from the last row, which gave 0 stars, so the 3 comes from the
    // win alone.
    game().isWin = true;
    EXPECT_EQ(game().GetStar(), 3);
}

TEST_F(GameFlow, TheMusicFadesUpToTheSongsOwnVolume) {
    // The song's volume is a percentage, so 40 becomes a player volume of 0.4. It is set before
    // the road is prepared, so that the run starts with it.
    GSetting::ListSong[0].Volume = 40;
    Ready();
    Start();
    runner.StepSeconds(0.6); // past the 0.5 s fade-up
    EXPECT_NEAR(music->GetVolume(), 0.4f, 1e-4);
    // A pause and a resume fade up to the same volume again.
    music->SmoothStop(0);
    game().Play();
    runner.StepSeconds(0.6);
    EXPECT_NEAR(music->GetVolume(), 0.4f, 1e-4);
}

TEST_F(GameFlow, TheWhiteEndCoverClearsOnceTheResultsOpenAndAReplayHidesIt) {
    Ready();
    Start();
    Image *cover = game().fadeEndGameEffect;
    ASSERT_NE(cover, nullptr);
    game().FadeEndGame(0, 1);
    // At 60 frames a second, 70 frames are a little more than the one-second fade, so the check
    // for full white comes right after the results open.
    ASSERT_TRUE(StepUntil([&] { return game().isShowEndGame; }, 70));
    EXPECT_TRUE(cover->node().ActiveSelf());
    EXPECT_FLOAT_EQ(cover->color.a, 1.0f) << "the fade reached white";
    runner.StepSeconds(GameController::kEndFadeClearSeconds / 2);
    EXPECT_GT(cover->color.a, 0.0f);
    EXPECT_LT(cover->color.a, 1.0f);
    // One and a half clear times have passed by now, which leaves a margin over the frame in which
    // the fade ends.
    runner.StepSeconds(GameController::kEndFadeClearSeconds);
    EXPECT_FALSE(cover->node().ActiveSelf()) << "the results can be read";

    // A replay while the white clears hides it at once, and it stays hidden.
    game().Replay();
    ASSERT_TRUE(PrepareRoad());
    Start();
    game().FadeEndGame(0, 1);
    ASSERT_TRUE(StepUntil([&] { return game().isShowEndGame; }, 70));
    // A few frames into the clearing the cover is still visible, so the replay has something to
    // hide.
    runner.Step(3);
    game().Replay();
    EXPECT_FALSE(cover->node().ActiveSelf());
    // Waits a full clear time, since a fade that was still running would touch the cover again
    // within it.
    runner.StepSeconds(GameController::kEndFadeClearSeconds);
    EXPECT_FALSE(cover->node().ActiveSelf());
}

TEST_F(GameFlow, TheEndEffectsStandAtTheGateAndShowBeforeIt) {
    Ready();
    ASSERT_TRUE(game().gateEndGame->ActiveSelf()) << "the road placed its end gate";
    Node *trigger = game().gateEndGame->Find("EndGameEffectCollider");
    ASSERT_NE(trigger, nullptr);
    EXPECT_NE(trigger->GetComponent<BoxCollider>(), nullptr);
    const glm::vec3 gate = game().gateEndGame->Position();
    EXPECT_LT(glm::dot(trigger->Position() - gate, game().gateEndGame->Forward()), 0.0f) << "before the gate";
    for (Node *effect : {game().objEndGameEffect_1, game().objEndGameEffect_2}) {
        ASSERT_NE(effect, nullptr);
        EXPECT_NE(effect->GetComponent<ParticleSystem>(), nullptr) << effect->Name();
        EXPECT_LT(glm::distance(effect->Position(), gate), 10.0f) << effect->Name() << " stands at the gate";
        // The effects must start hidden, or finding them active after the trigger would prove
        // nothing.
        EXPECT_FALSE(effect->ActiveSelf());
    }
    EXPECT_NE(game().uiCamera, nullptr) << "the game scene has its interface camera";

    // The ball running into the trigger shows both effects.
    Start();
    // Moves the gate to the ball instead of running to it. Subtracting the trigger's own offset
    // along the gate's forward axis puts the trigger, not the gate, on the ball: with a local z of
    // -5 the gate would stand 5 units past it.
    game().gateEndGame->SetPosition(ball().node().Position() - game().gateEndGame->Forward() * trigger->LocalPosition().z);
    runner.Step(2);
    for (Node *effect : {game().objEndGameEffect_1, game().objEndGameEffect_2}) {
        EXPECT_TRUE(effect->ActiveSelf()) << effect->Name();
        EXPECT_TRUE(effect->GetComponent<ParticleSystem>()->isPlaying()) << effect->Name();
    }
}

} // namespace
} // namespace hr::test
