#include "run/GameController.h"

#include "core/GSetting.h"
#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "run/road/InfiniteRun.h"

GameController *GameController::Instance = nullptr;

GameController::GameController() {
    if (!Instance)
        Instance = this;
}

GameController::~GameController() {
    if (Instance == this)
        Instance = nullptr;
}

hr::Status GameController::PrepareGamePlay(std::vector<NoteData> easy, std::vector<NoteData> normal,
                                           std::vector<NoteData> advance) {
    preparedRuns.push_back({easy, normal, advance});
    if (GSetting::LineMode != LineMode::THREE || !InfiniteRun::Instance)
        return {};
    return InfiniteRun::Instance->StartGamePlay(std::move(easy), std::move(normal), std::move(advance));
}

void GameController::Play() {
    ++playCalls;
    isPlaying = true;
}

void GameController::OnEndSong() {
    ++onEndSongCalls;
    hr::Log::Info("Win");
    isWin = true;
}

void GameController::ShowEndGame() {
    ++showEndGameCalls;
    isPlaying = false;
}

void GameController::SetStarPosition(int id, float fraction) {
    HR_CHECK_VOID(id >= 0 && id < static_cast<int>(starPositions.size()), "GameController::SetStarPosition: no star {}",
                  id);
    starPositions[static_cast<size_t>(id)] = fraction;
}
