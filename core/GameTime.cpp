#include "core/GameTime.h"

#include "core/AppService.h"

GameTime *GameTime::Instance = nullptr;

GameTime::GameTime() {
    if (!Instance)
        Instance = this;
}

GameTime::~GameTime() {
    if (Instance == this)
        Instance = nullptr;
}

void GameTime::Awake() { AppService::KeepOrDestroy(*this, Instance == this); }

void GameTime::Update(float deltaTime) {
    if (!isCount)
        return;
    timer += deltaTime;
    while (timer >= 1.0f) {
        timer -= 1.0f;
        ++CountTime;
    }
}

void GameTime::StartTimer() {
    if (!Instance)
        return;
    Instance->timer = 0;
    Instance->CountTime = 0;
    Instance->isCount = true;
}

void GameTime::PauseTimer() {
    if (Instance)
        Instance->isCount = false;
}

void GameTime::ContinueTimer() {
    if (Instance)
        Instance->isCount = true;
}

int GameTime::GetTime() { return Instance ? Instance->CountTime : 0; }
