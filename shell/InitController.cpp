#include "shell/InitController.h"

InitController *InitController::Instance = nullptr;

InitController::InitController() {
    if (!Instance)
        Instance = this;
}

InitController::~InitController() {
    if (Instance == this)
        Instance = nullptr;
}
