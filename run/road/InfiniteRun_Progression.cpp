// Run progression: the run clock and its road distance, the jumps it triggers, the end of the
// road, endless rounds at a growing tempo, revive and replay placement, and the run's progress.

#include "core/AchievementData.h"
#include "core/AnalyticHelper.h"
#include "core/GSetting.h"
#include "core/RemoteCfg.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/services/Json.h"
#include "platform/ui/Image.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <algorithm>

namespace {

constexpr float kEndOfRoadMargin = 0.5f;       // x speedDefault after the last note group
constexpr float kReviveMargin = 0.5f;          // x speedDefault behind the point of death
constexpr float kReviveMarginNearStart = 0.2f; // x speedDefault, when the margin would reach a segment start
constexpr float kReviveWindow = 5;             // road units around the point of death
constexpr float kRoundPauseSeconds = 2;
constexpr float kCoverFadeSeconds = 0.5f;
constexpr float kEndRoadMusicFade = 2.5f;
constexpr float kEndRoadCamera = 2.75f;
constexpr float kEndRoadSlowDown = 4;
constexpr glm::vec3 kBallOnRunner{0.0f, 1.0f, 0.0f};
constexpr int kMaxEventNotesForTry = 2;

} // namespace

// Brings the clock, the spawn cursor and the tempo back to their first-round values. The runner
// and currPosition stay where they are until PlaceAtStart moves them, so Replay calls PrepareData
// afterwards.
void InfiniteRun::ResetValue() {
    loadedObstascleId = -1;
    positionTimer = 0;
    if (Controller)
        Controller->SetSpeed(speedDefault);
    currSpeedStep = 0;
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SetSpeed(1);
}

// Takes a distance along the current segment, not a road distance: callers subtract the segment's
// StartDistance first. Without a current segment it falls back to the first, so ListSplines must
// not be empty.
void InfiniteRun::PlaceRunner(float localDistance) {
    CurrSpline = CurrSpline ? CurrSpline : &ListSplines[0];
    if (Controller->GetSpline() != CurrSpline)
        Controller->SetSpline(CurrSpline);
    Controller->SetPosition(localDistance);
}

void InfiniteRun::PlaceAtStart() {
    positionTimer = 0;
    currPosition = initPosition;
    loadedObstascleId = -1;
    // PlaceRunner keeps a segment that is already set, so without this line a replay from a later
    // segment would start there.
    CurrSpline = &ListSplines[0];
    PlaceRunner(initPosition);
    if (!listStartColor.empty())
        PlaceBall(listStartColor[0]);
    LoadColorTrap();
}

void InfiniteRun::PlaceBall(glm::vec4 color) {
    if (BallController *ball = BallController::Instance) {
        ball->node().SetLocalPosition(kBallOnRunner);
        ball->SetColor(color);
    }
}

void InfiniteRun::SetMusicPosition(float seconds, bool andStop) {
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SetPosition(seconds, andStop);
}

// A stopped routine never reaches its own last lines, so the flags and the cover those lines would
// have reset are put back here.
void InfiniteRun::StopPassSequences() {
    if (jumpRoutine_) {
        StopRoutine(jumpRoutine_);
        jumpRoutine_ = {};
        isJumping = false;
        if (BallController::Instance)
            BallController::Instance->StopJump();
    }
    for (hr::RoutineHandle *h : {&endRoadRoutine_, &nextRoundRoutine_, &roundRoutine_}) {
        if (*h)
            StopRoutine(*h);
        *h = {};
    }
    isPrepareRound = false;
    if (roundSupport)
        roundSupport->SetActive(false);
}

// Re-arms what a pass does once: the two segment ends, the colour zones and the end of the road.
// PrepareGamePlayDone comes last, when the road and the runner are in place.
void InfiniteRun::PrepareData() {
    GameController *gc = GameController::Instance;
    if (!gc)
        return;
    hr::Log::Info("initPos: {}", initPosition);
    PlaceAtStart();
    isSetRoadScores = {false, false};
    for (SwitchColor &zone : listSwitchColor)
        zone.isSwitched = false;
    endOfRoadHandled_ = false;
    isTryStopped = false;
    gc->PrepareGamePlayDone();
}

void InfiniteRun::FixedUpdate(float fixedDt) {
    GameController *gc = GameController::Instance;
    if (!gc || !Controller || !roadReady_)
        return;
    // While the game is not playing the clock stands still too, so a pass placed meanwhile keeps
    // its start time.
    if (!gc->isPlaying) {
        if (Controller->IsPlaying())
            Controller->Stop();
        return;
    }
    if (!Controller->IsPlaying() && !isJumping && !isTryStopped)
        Controller->Play();
    positionTimer += fixedDt;
    // The distance is the current speed times the whole clock, not a sum of steps, so a speed
    // change rescales all of it. With speedDefault 10 and tempo 1.2, 5 s give 12 x 5 = 60 units,
    // which is 6 s of song at 10 units each.
    currPosition = static_cast<float>(Controller->Speed() * positionTimer + initPosition);
    if (ListSplineSettings.size() < kSegmentCount)
        return;
    // Each segment end counts once per pass, and at most one per step. The score at the end of
    // segment 0 goes to roadScores[0], where a restart in segment 1 reads it as i - 1.
    for (size_t k = 0; k < isSetRoadScores.size(); ++k) {
        if (currPosition > ListSplineSettings[k].EndDistance && !isSetRoadScores[k]) {
            isSetRoadScores[k] = true;
            roadScores[k] = gc->totalScore;
            SwitchSpline();
            break;
        }
    }
    // One speedDefault before the end of the first segment is one second of song. The flag is set
    // before the check, so a song that is no prize is not asked about again.
    if (GSetting::isEventNote && !isCheckNoteEventTryDone &&
        AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) <= kMaxEventNotesForTry &&
        currPosition >= ListSplineSettings[0].EndDistance - speedDefault) {
        isCheckNoteEventTryDone = true;
        CheckMusicEventTry();
    }
}

void InfiniteRun::LateUpdate(float /*dt*/) {
    // Runs ahead of the guards because it must also notice that the run has stopped and drop its
    // comparison; the end check below then reads the corrected position.
    KeepTimeWithMusic();
    GameController *gc = GameController::Instance;
    if (!gc || !Controller || !roadReady_ || !gc->isPlaying)
        return;
    // The end is seen once per pass: the slow-down pulls the clock's distance back only from the
    // next physics step on, and a frame without one would see the end again.
    if (!endOfRoadHandled_ && !isPrepareRound && currPosition >= endPosition + kEndOfRoadMargin * speedDefault) {
        endOfRoadHandled_ = true;
        gc->OnEndSong();
        endRoadRoutine_ = StartRoutine(GSetting::IsDisableEndlessMode ? _EndRoad() : _EndRoadWithEndlessMode());
    } else {
        LoadColorTrap();
    }
    if (GSetting::IsFirstPlay && !ListSplineSettings.empty() && currPosition > ListSplineSettings[0].EndDistance) {
        AnalyticHelper::Tutorial_Finish();
        GSetting::IsFirstPlay = false;
    }
}

// Ramps the speed down linearly in game time: from 10 over 4 s, it is 7.5 after 1 s. The last
// frame may carry t past 1, so the factor is held at 0 and the runner never moves backwards. A
// zero length stops at once instead of dividing by it.
hr::Routine InfiniteRun::LowerSpeed(float seconds) {
    const float start = Controller->Speed();
    if (!(seconds > 0)) {
        Controller->SetSpeed(0);
        co_return;
    }
    for (float t = 0; t < 1;) {
        t += hr::Time::deltaTime() / seconds;
        Controller->SetSpeed(start * std::max(1.0f - t, 0.0f));
        co_await hr::NextFrame{};
    }
}

void InfiniteRun::SetRoundSupportColor(glm::vec4 color) {
    roundSupportColor = color;
    if (hr::Image *image = roundSupport ? roundSupport->GetComponent<hr::Image>() : nullptr)
        image->color = color;
}

hr::Routine InfiniteRun::FadeRoundSupport(float fromAlpha, float toAlpha, float seconds) {
    SetRoundSupportColor({0.0f, 0.0f, 0.0f, fromAlpha});
    for (float t = 0; t < 1;) {
        t += hr::Time::deltaTime() / seconds;
        SetRoundSupportColor({0.0f, 0.0f, 0.0f, fromAlpha + (toAlpha - fromAlpha) * std::min(t, 1.0f)});
        co_await hr::NextFrame{};
    }
    SetRoundSupportColor({0.0f, 0.0f, 0.0f, toAlpha});
}

hr::Routine InfiniteRun::_EndRoad() {
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SmoothStop(kEndRoadMusicFade);
    if (GameController::Instance)
        GameController::Instance->CameraEndGame(kEndRoadCamera);
    co_await LowerSpeed(kEndRoadSlowDown);
    // Cleared on a normal finish, so StopPassSequences does not try to stop a routine that has
    // already ended.
    endRoadRoutine_ = {};
}

hr::Routine InfiniteRun::_EndRoadWithEndlessMode() {
    // Read before LowerSpeed changes it. At 1.25 times speedDefault s is 0.8, so the slow-down
    // takes 2 s instead of 2.5.
    const float speed = Controller->Speed();
    // Everything at the end of a round runs at the round's tempo.
    const float s = speed > 0 ? speedDefault / speed : 1.0f;
    hr::Log::Info("Rate - {}", s);
    if (SuperpoweredSDK::Instance)
        SuperpoweredSDK::Instance->SmoothStop(s);
    if (GameController::Instance)
        GameController::Instance->CameraEndGame(1.75f * s);
    // Runs beside the slow-down. Its fade is not scaled by s, so at a fast tempo it can end
    // slightly after the slow-down; the pause in InitNextRound leaves it time to finish before the
    // cover fades out again.
    nextRoundRoutine_ = StartRoutine(_NextRound(2 * s));
    co_await LowerSpeed(2.5f * s);
    // Holds off the end check and the music sync until the new round is playing.
    isPrepareRound = true;
    endRoadRoutine_ = {};
    NextRound();
}

hr::Routine InfiniteRun::_NextRound(float timer) {
    co_await hr::Seconds{timer};
    co_await FadeRoundSupport(0, 1, kCoverFadeSeconds);
    nextRoundRoutine_ = {};
}

void InfiniteRun::NextRound() {
    if (GameController::Instance)
        GameController::Instance->isPlaying = false;
    Controller->Stop();
    roundRoutine_ = StartRoutine(InitNextRound());
}

hr::Routine InfiniteRun::InitNextRound() {
    isSetRoadScores = {false, false};
    if (roundSupport)
        roundSupport->SetActive(true);
    ++currSpeedStep;
    // Read after the step is raised. The same factor goes to the runner now and to the music after
    // the pause, which keeps the two at one tempo.
    const float f = TempoFactor();
    Controller->SetSpeed(speedDefault * f);
    GameController *gc = GameController::Instance;
    if (gc) {
        gc->ResetObject();
        gc->ShowEndlessMode();
    }
    // Clears the old round before PlaceAtStart, which already loads the first points of the new
    // one.
    Clear(true);
    for (SwitchColor &zone : listSwitchColor)
        zone.isSwitched = false;
    endOfRoadHandled_ = false;
    PlaceAtStart();
    co_await hr::Seconds{kRoundPauseSeconds};
    if (SuperpoweredSDK *music = SuperpoweredSDK::Instance) {
        music->SetSpeed(f);
        music->SetPosition(0, true);
    }
    // The controller is looked up again after each wait, since it may have gone in the meantime.
    gc = GameController::Instance;
    if (gc)
        gc->SetupMainCamera();
    co_await FadeRoundSupport(1, 0, kCoverFadeSeconds);
    if (roundSupport)
        roundSupport->SetActive(false);
    roundRoutine_ = {};
    gc = GameController::Instance;
    if (gc)
        gc->Play();
    isPrepareRound = false;
}

// Returns the first point in list order with both bounds included, or -1: for points at 10, 14 and
// 19, the range 13 to 23 gives index 1.
int InfiniteRun::FirstPointBetween(float from, float to) const {
    for (size_t k = 0; k < listObstasclePos.size(); ++k)
        if (from <= listObstasclePos[k].distance && listObstasclePos[k].distance <= to)
            return static_cast<int>(k);
    return -1;
}

// Revives either just behind the death or at the start of the current segment, depending on the
// remote setting. Both ways must set the clock, position, runner, music and spawn cursor to the
// same moment, or the run starts out of step with the song.
void InfiniteRun::ContinuePlay() {
    if (!Controller || ListSplineSettings.size() < kSegmentCount)
        return;
    StopPassSequences();
    if (BallController *ball = BallController::Instance) {
        ball->Revive(true);
        ball->node().SetLocalPosition(kBallOnRunner);
    }
    const int i = std::max(GetCurrSplineId(), 0);
    const SplineSetting &segment = ListSplineSettings[static_cast<size_t>(i)];
    Clear(false);
    const float f = TempoFactor();
    if (RemoteCfg::GetBool(RemoteKey::ActiveDirectContinue)) {
        const float c = Controller->Position() + segment.StartDistance; // road distance of the death
        float x = c - kReviveMargin * speedDefault;
        for (int j = 1; j < kSegmentCount; ++j) {
            const float start = ListSplineSettings[static_cast<size_t>(j)].StartDistance;
            // With speedDefault 10 and a segment starting at 100, a death at 108 gives x = 103,
            // within 5 of the start, so the shorter step puts it at 106. A death at 120 keeps x =
            // 110.
            if (start - kReviveMargin * speedDefault <= x && x <= start + kReviveMargin * speedDefault) {
                x = c - kReviveMarginNearStart * speedDefault;
                break;
            }
        }
        currPosition = x;
        PlaceRunner(x - segment.StartDistance);
        const float s = (x - initPosition) / speedDefault;
        // The music waits with the road for the Play tap, which starts it.
        SetMusicPosition(s, true);
        // Song seconds become clock seconds: 120 units at speedDefault 10 are 12 s of song, and at
        // tempo 1.2 the clock reads 10 s. FixedUpdate then gets 12 x 10 = 120 again.
        positionTimer = s / f;
        const int k = FirstPointBetween(c - kReviveWindow, c + kReviveWindow);
        // With no point near the death, every point from there on is spawned again all the same.
        loadedObstascleId = k >= 0 ? k - 1 : CursorBefore(c - kReviveWindow);
        LoadColorTrap();
    } else {
        for (SwitchColor &zone : listSwitchColor)
            zone.isSwitched = false;
        if (i >= 1) {
            const float v = Controller->Speed();
            // Only StartTime is song time and needs dividing by f. With StartTime 30, tempo 1.25,
            // v = 12.5 and a bonus distance of 5, the clock is 0.4 + 24 = 24.4 s, or 30.5 s of
            // song.
            positionTimer = continueBonusDistance / v + segment.StartTime / f;
            currPosition = static_cast<float>(v * positionTimer + initPosition);
            int cursor = -1;
            // Both bounds count, so with points at 90, 100 and 110 and a start at 100 the cursor
            // is 0 and the point at 100 is still loaded. Writing k + 1 < size keeps an empty list
            // from wrapping below zero.
            for (size_t k = 0; k + 1 < listObstasclePos.size(); ++k) {
                if (listObstasclePos[k].distance <= segment.StartDistance &&
                    segment.StartDistance <= listObstasclePos[k + 1].distance) {
                    cursor = static_cast<int>(k);
                    break;
                }
            }
            loadedObstascleId = cursor >= 0 ? cursor : CursorBefore(segment.StartDistance);
            PlaceRunner(continueBonusDistance);
            SetMusicPosition(static_cast<float>(positionTimer * f), true);
            // The ball takes the colour of the zone it restarts in (the first zone included).
            BallController *ball = BallController::Instance;
            for (size_t z = 0; z < listSwitchColor.size() && ball; ++z) {
                SwitchColor &zone = listSwitchColor[z];
                // The last zone has no end. The test relies on zones sorted by Distance and on
                // each having at least one colour.
                const bool inZone =
                    z + 1 == listSwitchColor.size()
                        ? zone.Distance <= currPosition
                        : zone.Distance <= currPosition && currPosition < listSwitchColor[z + 1].Distance;
                if (inZone && !zone.isSwitched && ball->currColor != zone.Colors[0]) {
                    zone.isSwitched = true;
                    ball->SetColor(zone.Colors[0]);
                }
            }
            // Points earned since the segment began are dropped, as that stretch is run again; the
            // direct revive leaves the score alone.
            const int score = roadScores[static_cast<size_t>(i - 1)];
            hr::Log::Info("Set Score {}", score);
            if (GameController::Instance)
                GameController::Instance->SetScore(score);
            LoadColorTrap();
        } else {
            PlaceAtStart();
            SetMusicPosition(0, true);
        }
    }
    if (GameController *gc = GameController::Instance) {
        gc->UpdateProgress();
        gc->PrepareGamePlayDone();
    }
}

// ResetValue must come before PrepareData so that a replay after endless rounds starts at the
// first tempo.
void InfiniteRun::Replay() {
    StopPassSequences();
    Clear(true);
    ResetValue();
    if (BallController::Instance)
        BallController::Instance->Revive(false);
    PrepareData();
}

// Song seconds run over the song's length: 45 of 180 s give 0.25. Any endless round after the
// first counts as complete.
float InfiniteRun::GetProgress() const {
    if (currSpeedStep > 0)
        return 1;
    if (!(GSetting::SongLength > 0))
        return 0;
    return static_cast<float>(positionTimer / GSetting::SongLength * TempoFactor());
}

// Stops the runner but not the clock. While the game is playing, the next FixedUpdate starts the
// runner again unless isTryStopped or a jump holds it.
void InfiniteRun::StopRun() {
    if (Controller)
        Controller->Stop();
}

bool InfiniteRun::IsPrizeSongTry() const {
    if (!GSetting::IsTryPlay || !GSetting::isEventNote ||
        AchievementData::GetInt(AchievementType::NOTE_EVENT_EARN) > kMaxEventNotesForTry)
        return false;
    if (GSetting::SelectedId < 0 || GSetting::SelectedId >= static_cast<int>(GSetting::ListSong.size()))
        return false;
    const std::string &path = GSetting::ListSong[static_cast<size_t>(GSetting::SelectedId)].Path;
    const hr::Json event = RemoteCfg::GetJson(RemoteKey::NoteEvent);
    if (!event.is_array() || event.size() < 3 || !event[2].is_object()) {
        hr::Log::Warning("InfiniteRun: the music event's text (NoteEvent) has no third step; no prize song to try");
        return false;
    }
    hr::Result<hr::Json> earn = hr::JsonGet<hr::Json>(event[2], "earn");
    if (!earn || !earn->is_array()) {
        hr::Log::Warning("InfiniteRun: the music event's third step (NoteEvent) has no reward list: {}",
                         earn ? std::string("not a list") : earn.ErrorMessage());
        return false;
    }
    // An entry lacking either field, or with one of another type, is passed over and the search
    // goes on.
    for (const hr::Json &reward : *earn) {
        hr::Result<std::string> type = hr::JsonGet<std::string>(reward, "earnType");
        hr::Result<std::string> song = hr::JsonGet<std::string>(reward, "earn");
        if (type && *type == "SONG" && song && *song == path)
            return true;
    }
    return false;
}

void InfiniteRun::CheckMusicEventTry() {
    if (IsPrizeSongTry() && GameController::Instance)
        GameController::Instance->ShowEndTryMusicEvent();
}
