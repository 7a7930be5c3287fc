/*
 * Keeps Instance on the first runner constructed, and clears it only when that runner is
 * destroyed.
 */
#include "run/road/RunnerController.h"

RunnerController *RunnerController::Instance = nullptr;

RunnerController::RunnerController() {
    if (!Instance)
        Instance = this;
}

RunnerController::~RunnerController() {
    if (Instance == this)
        Instance = nullptr;
}
