#include "run/GameController.h"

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
    preparedRuns.push_back({std::move(easy), std::move(normal), std::move(advance)});
    return {};
}
