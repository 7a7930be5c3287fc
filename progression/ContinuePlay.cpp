#include "progression/ContinuePlay.h"

#include "platform/engine/Node.h"
#include "progression/EndGame.h"
#include "run/GameController.h"

void ContinuePlay::OnAdsDone() {
    if (closed_)
        return;
    closed_ = true;
    if (GameController *game = GameController::Instance)
        game->ContinuePlay();
    node().Destroy();
}

void ContinuePlay::Update(float /*dt*/) {
    if (closed_)
        return;
    closed_ = true;
    if (GameController *game = GameController::Instance; game && !game->isShowEndGame) {
        game->isShowEndGame = true;
        if (EndGame *results = EndGame::Instance)
            results->Init();
    }
    node().Destroy();
}
