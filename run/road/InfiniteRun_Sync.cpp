// Keeping the run in time with the music. The run clock moves in the physics step and the music
// with its audio device; left alone the two part wherever the device's rate, a hitch of the main
// thread or a pause moves one and not the other. Once a frame the run's song time is compared
// with what the music has played (its smooth clock): a small error is slewed away, at most
// kSlewSeconds a frame, and an error over kSnapSeconds (a hitch, a seek) is snapped at once. The
// run never goes back along the road: a run ahead of the music holds until the music catches up.

#include "platform/engine/Engine.h"
#include "platform/engine/Time.h"
#include "run/GameController.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"
#include "songs/audio/SuperpoweredSDK.h"

#include <algorithm>
#include <cmath>

double InfiniteRun::RunSongTime() const {
    const hr::Engine *engine = hr::Engine::TryGet();
    // The clock stands still between steps; the frame has run this far past the last one.
    const double sinceStep = engine && GameController::Instance && GameController::Instance->isPlaying
                                 ? engine->TimeValues().accumulator
                                 : 0.0;
    return (positionTimer + sinceStep) * TempoFactor();
}

void InfiniteRun::KeepTimeWithMusic() {
    SuperpoweredSDK *music = SuperpoweredSDK::Instance;
    GameController *gc = GameController::Instance;
    const bool running = gc && gc->isPlaying && Controller && roadReady_ && !isTryStopped && !endOfRoadHandled_ &&
                         !isPrepareRound && music && music->IsPlaying();
    if (!running) {
        syncedTimer_ = -1;
        return;
    }
    // A pass placed anew (its start, a revive, a replay, an endless round) set both clocks itself:
    // the comparison starts again from there.
    const double frame = hr::Time::deltaTime() + 2.0 * hr::Time::fixedDeltaTime();
    if (syncedTimer_ < 0 || positionTimer < syncedTimer_ || positionTimer > syncedTimer_ + frame) {
        syncedTimer_ = positionTimer;
        syncedSongTime_ = RunSongTime();
        return;
    }
    const double f = TempoFactor();
    const double run = RunSongTime();
    const double heard = music->GetClock();
    const double error = heard - run;
    if (heard >= 1.0) {
        musicSync_.maxMs = std::max(musicSync_.maxMs, std::abs(error) * 1000.0);
        musicSync_.finalMs = error * 1000.0;
        ++musicSync_.frames;
    }
    double correction = std::abs(error) > kSnapSeconds ? error : std::clamp(error, -kSlewSeconds, kSlewSeconds);
    // Never back along the road: a correction takes back at most the steps of this frame, and
    // leaves the run's song time no earlier than the last frame's.
    const double stepped = (positionTimer - syncedTimer_) * f;
    correction = std::max({correction, -stepped, std::min(syncedSongTime_ - run, 0.0)});
    if (correction != 0.0 && f > 0.0) {
        positionTimer += correction / f;
        currPosition = static_cast<float>(Controller->Speed() * positionTimer + initPosition);
        // In flight the landing places the runner from the clock.
        if (Controller->IsPlaying())
            Controller->AddToPosition(static_cast<double>(Controller->Speed()) * correction / f);
    }
    syncedTimer_ = positionTimer;
    syncedSongTime_ = RunSongTime();
}
