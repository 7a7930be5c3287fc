// Run progression: the run clock and its road distance, jumps, the end of the road, endless
// rounds at a growing tempo, revive and replay placement, progress, the prize-song try and the
// end of the tutorial.

#include "core/GSetting.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/services/RecordingAnalyticsSink.h"
#include "platform/ui/Image.h"
#include "run/ball/StaticBall.h"
#include "tests/run/road/RoadScene.h"

#include <algorithm>
#include <glm/geometric.hpp>
#include <gtest/gtest.h>

namespace {

// Breaks at 10 s and 20 s, the song ends at 60 s: segments 0-430, 470-830, 870-2730.
std::vector<NoteData> TenTwentySixty() { return Notes({{5, {1}}, {10, {4}}, {15, {0}}, {20, {4}}, {60, {2}}}); }

// Breaks at 2 s and 4 s, the last note at 6 s: the end of the road is at 290 + 20.
std::vector<NoteData> ShortSong() { return Notes({{1, {1}}, {2, {4}}, {3, {0}}, {4, {4}}, {6, {2}}}); }

// One frame without a physics step.
void FrameWithoutStep(RoadScene &scene) { scene.run.engine().Frame(0.0f); }

// Puts the runner as a death at road distance `distance` on segment `segment` would leave it.
void DieAt(RoadScene &scene, int segment, float distance) {
    InfiniteRun &road = *scene.road;
    scene.gc->isPlaying = false;
    road.CurrSpline = &road.ListSplines[static_cast<size_t>(segment)];
    scene.runner->SetSpline(road.CurrSpline);
    scene.runner->SetPosition(distance - road.ListSplineSettings[static_cast<size_t>(segment)].StartDistance);
    road.currPosition = distance;
    for (int k = 0; k < segment; ++k)
        road.isSetRoadScores[static_cast<size_t>(k)] = true;
}

// Whether an item of road point `id` is on the road.
bool HasItem(const InfiniteRun &road, int id) {
    const std::string prefix = std::to_string(id) + "-";
    for (int k = 0; k < road.obstascleParent->ChildCount(); ++k)
        if (road.obstascleParent->Child(k)->Name().rfind(prefix, 0) == 0)
            return true;
    return false;
}

// A try-play of the song at `path` while the music event runs, for the life of the object.
struct TryPlayOf {
    explicit TryPlayOf(const char *path) {
        GSetting::IsTryPlay = true;
        GSetting::isEventNote = true;
        GSetting::ListSong.assign(1, Song{});
        GSetting::ListSong[0].Path = path;
    }
    ~TryPlayOf() {
        GSetting::IsTryPlay = false;
        GSetting::isEventNote = false;
        GSetting::IsGodMode = false; // the try's end turns it on
        GSetting::ListSong.clear();
    }
    TryPlayOf(const TryPlayOf &) = delete;
    TryPlayOf &operator=(const TryPlayOf &) = delete;
};

// The try-end popups the run controller opened.
int TryEnds(const RoadScene &scene) {
    return static_cast<int>(std::count(scene.ui->popups.begin(), scene.ui->popups.end(), "NoteEventTry"));
}

int IndexAt(const InfiniteRun &road, float distance) {
    for (size_t k = 0; k < road.listObstasclePos.size(); ++k)
        if (road.listObstasclePos[k].distance == distance)
            return static_cast<int>(k);
    return -1;
}

} // namespace

TEST(RunProgression, TheClockGivesTheRoadDistanceStepByStep) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    InfiniteRun &road = *scene.road;
    EXPECT_FLOAT_EQ(road.currPosition, 50);
    scene.Play();
    // With no music playing there is nothing to keep time with: the clock is its own steps.
    scene.source().Pause();
    const uint64_t start = scene.FixedSteps();
    for (int n : {1, 10, 100, 400}) {
        SCOPED_TRACE(n);
        scene.StepFixed(n - static_cast<int>(scene.FixedSteps() - start));
        EXPECT_NEAR(road.positionTimer, 0.02 * n, 1e-5);
        EXPECT_NEAR(road.currPosition, 50 + 40 * 0.02f * static_cast<float>(n), 1e-3);
        // The runner moves in the same steps: on the first segment its distance is the clock's.
        EXPECT_NEAR(scene.runner->Position(), road.currPosition, 1e-3);
        // Its node is drawn between its last two steps: on the road, less than a step behind.
        const float drawnAt = road.currPosition - 40 * 0.02f *
                                                      (1.0f - static_cast<float>(scene.run.engine().TimeValues().accumulator / 0.02));
        const glm::vec3 onRoad = road.ListSplines[0].PositionAtDistance(drawnAt);
        EXPECT_NEAR(glm::length(scene.runner->node().Position() - onRoad), 0, 1e-2);
    }
    // A frame without a physics step leaves the clock where it was; so does a stopped run.
    const float at = road.currPosition;
    FrameWithoutStep(scene);
    EXPECT_FLOAT_EQ(road.currPosition, at);
    scene.gc->isPlaying = false;
    scene.StepFixed(10);
    EXPECT_FLOAT_EQ(road.currPosition, at);
    EXPECT_FALSE(scene.runner->IsPlaying());
}

TEST(RunProgression, EachJumpFiresOncePerPassAndKeepsTheScoreAtTheSegmentEnd) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    InfiniteRun &road = *scene.road;
    scene.gc->totalScore = 7;
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return road.isSetRoadScores[0]; }, 60 * 12));
    scene.gc->totalScore = 11;
    ASSERT_TRUE(scene.StepUntil([&] { return road.isSetRoadScores[1] && !road.isJumping; }, 60 * 12));
    EXPECT_EQ(road.roadScores[0], 7);
    EXPECT_EQ(road.roadScores[1], 11);
    EXPECT_EQ(road.GetCurrSplineId(), 2);
    scene.run.Step(120);
    EXPECT_EQ(road.GetCurrSplineId(), 2);
    EXPECT_FALSE(road.isJumping);
    EXPECT_NEAR(scene.runner->Position() + road.ListSplineSettings[2].StartDistance, road.currPosition, 1e-2);
}

TEST(RunProgression, TheEndOfTheRoadIsHandledOnceAndSlowsTheRunToAStop) {
    RoadScene scene;
    GSetting::IsDisableEndlessMode = true;
    ASSERT_TRUE(scene.Build(ShortSong()));
    InfiniteRun &road = *scene.road;
    EXPECT_FLOAT_EQ(road.endPosition, 290);
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() > 0; }, 60 * 10));
    EXPECT_GE(road.currPosition, 310);
    // Frames without a physics step see the clock still past the end: nothing starts again.
    FrameWithoutStep(scene);
    FrameWithoutStep(scene);
    scene.run.Step(5 * 60);
    EXPECT_EQ(scene.Wins(), 1);
    EXPECT_TRUE(scene.gc->isWin);
    EXPECT_EQ(scene.music->smoothStopCalls, 1);
    // Four seconds to a stop; the clock's distance falls back with the speed.
    EXPECT_FLOAT_EQ(scene.runner->Speed(), 0);
    EXPECT_FLOAT_EQ(road.currPosition, 50);
    EXPECT_EQ(road.currSpeedStep, 0);
    GSetting::IsDisableEndlessMode = false;
}

TEST(RunProgression, TheSlowDownTakesFourSeconds) {
    RoadScene scene;
    GSetting::IsDisableEndlessMode = true;
    ASSERT_TRUE(scene.Build(ShortSong()));
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() > 0; }, 60 * 10));
    int frames = 0;
    float volumeHalfway = -1;
    while (scene.runner->Speed() > 0 && frames < 400) {
        scene.run.Step();
        ++frames;
        if (frames == 75)
            volumeHalfway = scene.music->GetVolume();
    }
    EXPECT_NEAR(frames, 4 * 60, 2);
    // The music fades out over 2.5 s.
    EXPECT_NEAR(volumeHalfway, 0.5f, 0.02f);
    EXPECT_FLOAT_EQ(scene.music->GetVolume(), 0);
    GSetting::IsDisableEndlessMode = false;
}

TEST(RunProgression, AnEndlessRoundChangeFollowsItsTimeline) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(ShortSong()));
    InfiniteRun &road = *scene.road;
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() > 0; }, 60 * 10));
    // At tempo 1: the music fades over 1 s, the camera pulls back over 1.75 s.
    EXPECT_EQ(scene.music->smoothStopCalls, 1);
    FrameWithoutStep(scene);
    int coverDarkens = -1, coverDark = -1, nextRound = -1, plays = -1;
    for (int frame = 1; frame <= 400 && plays < 0; ++frame) {
        scene.run.Step();
        if (frame == 30) {
            EXPECT_NEAR(scene.music->GetVolume(), 0.5f, 0.02f);
        }
        if (coverDarkens < 0 && road.roundSupportColor.a > 0)
            coverDarkens = frame;
        if (coverDark < 0 && road.roundSupportColor.a >= 1)
            coverDark = frame;
        if (nextRound < 0 && road.currSpeedStep == 1) {
            nextRound = frame;
            // The round is set while the cover is up: the runner back at the start, at the new speed.
            EXPECT_FALSE(scene.gc->isPlaying);
            EXPECT_TRUE(road.isPrepareRound);
            EXPECT_TRUE(road.roundSupport->ActiveSelf());
            EXPECT_FLOAT_EQ(road.currPosition, 50);
            EXPECT_FLOAT_EQ(scene.runner->Speed(), 48);
            EXPECT_NEAR(scene.runner->Position(), 50, 1e-4);
        }
        if (plays < 0 && nextRound > 0 && scene.gc->isPlaying)
            plays = frame;
    }
    EXPECT_NEAR(coverDarkens, 2.0 * 60, 2);
    EXPECT_NEAR(coverDark, 2.5 * 60, 2);
    EXPECT_NEAR(nextRound, 2.5 * 60, 2);
    EXPECT_NEAR(plays, 5.0 * 60, 3);
    EXPECT_FALSE(road.isPrepareRound);
    EXPECT_FALSE(road.roundSupport->ActiveSelf());
    EXPECT_FLOAT_EQ(road.roundSupportColor.a, 0);
    ASSERT_EQ(road.roundSupport, &scene.roundCover->node()) << "the game interface's cover";
    EXPECT_FLOAT_EQ(scene.roundCover->color.a, 0) << "the cover's image took the fade";
    // The next round's music from its start at the round's tempo, started by the Play.
    EXPECT_FLOAT_EQ(scene.source().Speed(), 1.2f);
    EXPECT_TRUE(scene.source().IsPlaying());
    EXPECT_LT(scene.source().PositionSeconds(), 0.05);
    EXPECT_FLOAT_EQ(road.GetProgress(), 1);
}

TEST(RunProgression, EndlessRoundsRaiseTheTempoAndTheMusicStopsAtThree) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(ShortSong()));
    InfiniteRun &road = *scene.road;
    scene.Play();
    for (int round = 1; round <= 11; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() == round; }, 60 * 20));
        // Frames without a physics step right after the end start no second round.
        FrameWithoutStep(scene);
        FrameWithoutStep(scene);
        ASSERT_TRUE(scene.StepUntil([&] { return road.currSpeedStep == round && scene.gc->isPlaying; }, 60 * 20));
        EXPECT_EQ(road.currSpeedStep, round);
        EXPECT_EQ(scene.Wins(), round);
        const float f = 1 + 0.2f * static_cast<float>(round);
        EXPECT_NEAR(road.TempoFactor(), f, 1e-5);
        EXPECT_NEAR(scene.runner->Speed(), 40 * f, 1e-3);
        EXPECT_NEAR(scene.source().Speed(), std::min(f, 3.0f), 1e-5);
        EXPECT_LT(scene.source().PositionSeconds(), 0.1) << "the round's music from its start";
    }
}

TEST(RunProgression, DirectContinueGoesBackBehindThePointOfDeath) {
    struct Case {
        int segment;
        float death, back, local, music;
    } cases[] = {
        {1, 700, 680, 210, 15.75f},
        // 865 would lie within 20 of the third segment's start: only 8 back.
        {2, 885, 877, 7, 20.675f},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.death);
        RoadScene scene;
        // A decoy right at each death.
        ASSERT_TRUE(scene.Build(TenTwentySixty(), Notes({{16.25f, {1}}, {20.875f, {2}}})));
        InfiniteRun &road = *scene.road;
        road.currPosition = 1200;
        road.LoadColorTrap(); // everything up to 1500 spawned before the death
        DieAt(scene, c.segment, c.death);
        road.ContinuePlay();
        EXPECT_TRUE(scene.ball->isUndead); // briefly invulnerable after a direct continue
        EXPECT_NEAR(road.currPosition, c.back, 1e-3);
        EXPECT_NEAR(scene.runner->Position(), c.local, 1e-3);
        EXPECT_EQ(scene.runner->GetSpline(), &road.ListSplines[static_cast<size_t>(c.segment)]);
        EXPECT_NEAR(road.positionTimer, c.music, 1e-4);
        // The music waits at the place for the Play tap.
        EXPECT_NEAR(scene.source().PositionSeconds(), c.music, 1e-4);
        EXPECT_FALSE(scene.source().IsPlaying());
        // The item at the death is there again, and nothing before it.
        const int k = IndexAt(road, c.death);
        ASSERT_GE(k, 0);
        EXPECT_NE(road.obstascleParent->Find(std::to_string(k) + "-staticball"), nullptr);
        EXPECT_FALSE(HasItem(road, k - 1));
        EXPECT_EQ(scene.Readies(), 2);
        // Playing on, the clock runs from the new place.
        scene.Play();
        EXPECT_TRUE(scene.source().IsPlaying());
        EXPECT_NEAR(scene.source().PositionSeconds(), c.music, 0.05);
        scene.StepFixed(10);
        // Ten steps on, less what keeping time with the music took back: the steps began part of a
        // step before the music did (at most one step's distance).
        EXPECT_NEAR(road.currPosition, c.back + 8, 40 * 0.02f);
        EXPECT_LE(road.currPosition, c.back + 8 + 1e-3f);
    }
}

TEST(RunProgression, AReviveWithNoPointNearTheDeathStillSpawnsTheRoadAhead) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(Notes({{5, {1}}, {10, {4}}, {15, {0}}, {17, {1}}, {18, {2}}, {20, {4}}, {60, {2}}})));
    InfiniteRun &road = *scene.road;
    road.currPosition = 1000;
    road.LoadColorTrap();
    ASSERT_EQ(road.loadedObstascleId, 3);
    DieAt(scene, 1, 700);
    road.ContinuePlay();
    // Nothing lies within 5 of 700; the points at 730 and 770 come back all the same.
    EXPECT_EQ(road.loadedObstascleId, 3);
    EXPECT_NE(road.obstascleParent->Find("2-colorball"), nullptr);
    EXPECT_NE(road.obstascleParent->Find("3-colorball"), nullptr);
    EXPECT_EQ(road.obstascleParent->Find("1-colorball"), nullptr);
}

TEST(RunProgression, SegmentRestartGoesBackToTheSegmentStart) {
    struct Case {
        const char *name;
        int segment;
        int speedStep;
        float death;
        double clock;
        float position, local, music;
        int score;
    } cases[] = {
        {"third segment at speed step 1", 2, 1, 1000, 15.0 / 48 + 20.5 / 1.2, 885, 15, 20.875f, 42},
        {"second segment", 1, 0, 700, 15.0 / 40 + 10.5, 485, 15, 10.875f, 17},
        {"first segment", 0, 0, 300, 0, 50, 50, 0, 99},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        scene.SetRemote(RemoteKey::ActiveDirectContinue, 0);
        ASSERT_TRUE(scene.Build(TenTwentySixty()));
        InfiniteRun &road = *scene.road;
        road.currSpeedStep = c.speedStep;
        scene.runner->SetSpeed(40 * road.TempoFactor());
        road.roadScores = {17, 42};
        scene.gc->totalScore = 99;
        scene.ball->SetColor(GSetting::Colors[3]);
        DieAt(scene, c.segment, c.death);
        road.ContinuePlay();
        EXPECT_NEAR(road.positionTimer, c.clock, 1e-4);
        EXPECT_NEAR(road.currPosition, c.position, 1e-3);
        EXPECT_NEAR(scene.runner->Position(), c.local, 1e-4);
        EXPECT_NEAR(scene.source().PositionSeconds(), c.music, 1e-4);
        EXPECT_FALSE(scene.source().IsPlaying());
        EXPECT_FALSE(scene.ball->isUndead);
        EXPECT_EQ(scene.gc->totalScore, c.score);
        // No colour gate on this road: the ball takes the first zone's colour.
        EXPECT_EQ(scene.ball->currColor, road.listStartColor[0]);
    }
}

TEST(RunProgression, SegmentRestartGivesTheBallTheColourOfTheZoneItRestartsIn) {
    struct Case {
        const char *name;
        float gateTime; // the road's only colour gate
        int zone;       // of the restart point, 885
    } cases[] = {{"gate before the restart", 15, 1}, {"gate after the restart", 22, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        scene.SetRemote(RemoteKey::ActiveDirectContinue, 0);
        ASSERT_TRUE(scene.Build(Notes({{5, {1}}, {10, {4}}, {c.gateTime, {0, 1, 2}}, {20, {4}}, {60, {2}}})));
        InfiniteRun &road = *scene.road;
        ASSERT_EQ(road.listSwitchColor.size(), 2u);
        // The ball took the gate's colour before it died further on.
        scene.ball->SetColor(road.listSwitchColor[1].Colors[0]);
        DieAt(scene, 2, 1000);
        road.ContinuePlay();
        EXPECT_EQ(scene.ball->currColor, road.listSwitchColor[static_cast<size_t>(c.zone)].Colors[0]);
    }
}

TEST(RunProgression, ReplayPlacesTheRunAtTheStartAndEndsTheSlowDown) {
    RoadScene scene;
    GSetting::IsDisableEndlessMode = true;
    ASSERT_TRUE(scene.Build(ShortSong()));
    InfiniteRun &road = *scene.road;
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() > 0; }, 60 * 10));
    scene.run.Step(30); // slowing down
    scene.gc->isPlaying = false;
    road.currSpeedStep = 3;
    road.Replay();
    EXPECT_FALSE(scene.ball->isUndead);
    EXPECT_EQ(road.currSpeedStep, 0);
    EXPECT_FLOAT_EQ(road.currPosition, 50);
    EXPECT_EQ(road.positionTimer, 0);
    EXPECT_EQ(road.CurrSpline, &road.ListSplines[0]);
    EXPECT_FLOAT_EQ(scene.source().Speed(), 1);
    EXPECT_EQ(scene.Readies(), 2);
    EXPECT_EQ(scene.ball->currColor, road.listStartColor[0]);
    // The last pass's slow-down does not reach into the new one.
    scene.run.Step(60);
    EXPECT_FLOAT_EQ(scene.runner->Speed(), 40);
    // And the new pass ends its road once more.
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.Wins() == 2; }, 60 * 10));
    GSetting::IsDisableEndlessMode = false;
}

TEST(RunProgression, ProgressIsTheClockAgainstTheSongOnTheFirstPass) {
    RoadScene scene;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    InfiniteRun &road = *scene.road;
    road.positionTimer = 30;
    EXPECT_FLOAT_EQ(road.GetProgress(), 0.5f);
    road.currSpeedStep = 1;
    EXPECT_FLOAT_EQ(road.GetProgress(), 1);
    road.currSpeedStep = 0;
    GSetting::SongLength = 0;
    EXPECT_FLOAT_EQ(road.GetProgress(), 0);
}

TEST(RunProgression, ATryOfThePrizeSongEndsBeforeTheFirstJumpAndStopsAtTheLanding) {
    struct Case {
        const char *name;
        const char *path;
        bool prize;
    } cases[] = {{"prize song", "winter_waltz.mp3", true}, {"another song", "first_song.mp3", false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        RoadScene scene;
        TryPlayOf tryPlay(c.path);
        ASSERT_TRUE(scene.Build(TenTwentySixty()));
        InfiniteRun &road = *scene.road;
        scene.Play();
        ASSERT_TRUE(scene.StepUntil([&] { return road.isCheckNoteEventTryDone; }, 60 * 12));
        EXPECT_GE(road.currPosition, 390);
        EXPECT_LT(road.currPosition, 391);
        EXPECT_EQ(TryEnds(scene), c.prize ? 1 : 0);
        ASSERT_TRUE(scene.StepUntil([&] { return road.isSetRoadScores[0] && !road.isJumping; }, 60 * 5));
        const double clock = road.positionTimer;
        scene.run.Step(30);
        // The prize song's runner stays stopped at the landing; the run itself goes on.
        EXPECT_TRUE(scene.gc->isPlaying);
        EXPECT_EQ(road.isTryStopped, c.prize);
        EXPECT_EQ(scene.runner->IsPlaying(), !c.prize);
        EXPECT_EQ(TryEnds(scene), c.prize ? 1 : 0);
        EXPECT_GT(road.positionTimer, clock + 0.4);
    }
}

TEST(RunProgression, AMusicEventTextThatDoesNotReadIsLoggedAndTheTryGoesOn) {
    RoadScene scene;
    TryPlayOf tryPlay("winter_waltz.mp3");
    scene.SetRemote(RemoteKey::NoteEvent, std::string("[{\"count\": 3}"));
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    hr::LogCapture log;
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return scene.road->isSetRoadScores[0] && !scene.road->isJumping; }, 60 * 15));
    EXPECT_EQ(TryEnds(scene), 0);
    EXPECT_TRUE(scene.gc->isPlaying);
    EXPECT_TRUE(log.Contains("NoteEvent", hr::LogLevel::Warning));
}

TEST(RunProgression, TheTutorialEndsWhenTheRunPassesTheFirstSegment) {
    RoadScene scene;
    GSetting::IsFirstPlay = true;
    ASSERT_TRUE(scene.Build(TenTwentySixty()));
    scene.Play();
    ASSERT_TRUE(scene.StepUntil([&] { return !GSetting::IsFirstPlay; }, 60 * 12));
    EXPECT_GT(scene.road->currPosition, 430);
    EXPECT_LT(scene.road->currPosition, 432);
    scene.run.Step(60);
    const auto &events = scene.services.analytics().Events();
    EXPECT_EQ(std::count_if(events.begin(), events.end(), [](const auto &e) { return e.name == "tutorial_finish"; }),
              1);
}
