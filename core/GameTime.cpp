/*
 * Counts whole seconds of game time in one live instance, which the static calls reach through
 * Instance. The first object constructed claims that pointer, and Awake asks the engine to keep
 * its object; the count moves only between a start or continue and the next pause.
 */
#include "core/GameTime.h"

#include "platform/engine/Engine.h"

GameTime *GameTime::Instance = nullptr;

GameTime::GameTime() {
    if (!Instance)
        Instance = this;
}

GameTime::~GameTime() {
    if (Instance == this)
        Instance = nullptr;
}

void GameTime::Awake() {
    if (Instance != this)
        return;
    // The topmost ancestor is handed over, not this node.
    hr::Node *root = &node();
    while (root->Parent())
        root = root->Parent();
    if (hr::Engine *engine = hr::Engine::TryGet())
        engine->KeepAcrossScenes(root);
}

void GameTime::Update(float deltaTime) {
    if (!isCount)
        return;
    timer += deltaTime;
    if (timer >= 1.0f) {
        timer = 0;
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

// Unlike StartTimer, keeps the count and the started second.
void GameTime::ContinueTimer() {
    if (Instance)
        Instance->isCount = true;
}

int GameTime::GetTime() { return Instance ? Instance->CountTime : 0; }
