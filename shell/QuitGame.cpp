/*
 * Registers the first popup initialised and forgets it on its destruction.
 */
#include "shell/QuitGame.h"

QuitGame *QuitGame::instance = nullptr;

QuitGame::~QuitGame() {
    if (instance == this)
        instance = nullptr;
}

void QuitGame::Init() {
    if (!instance)
        instance = this;
}
