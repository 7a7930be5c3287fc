#include "run/ball/BallController.h"

BallController *BallController::Instance = nullptr;

BallController::BallController() {
    if (!Instance)
        Instance = this;
}

BallController::~BallController() {
    if (Instance == this)
        Instance = nullptr;
}
