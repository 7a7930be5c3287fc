#include "shell/GameBehaviours.h"

#include "platform/engine/BehaviourRegistry.h"
#include "run/GameController.h"
#include "run/ball/BallController.h"
#include "run/ball/BallExplore.h"
#include "run/ball/ColorBallTrap.h"
#include "run/ball/ColorGate.h"
#include "run/ball/GoldItem.h"
#include "run/ball/MisteryBox.h"
#include "run/ball/MoveBall.h"
#include "run/ball/StaticBall.h"
#include "run/ball/WhiteGate.h"
#include "run/road/InfiniteRun.h"
#include "run/road/RunnerController.h"

void RegisterGameBehaviours(hr::BehaviourRegistry &registry) {
    // The run.
    registry.Register<GameController>("GameController");
    registry.Register<InfiniteRun>("InfiniteRun");
    registry.Register<RunnerController>("RunnerController");
    registry.Register<BallController>("BallController");
    registry.Register<GoldItem>("GoldItem");
    registry.Register<ColorGate>("ColorGate");
    registry.Register<WhiteGate>("WhiteGate");
    registry.Register<ColorBallTrap>("ColorBallTrap");
    registry.Register<StaticBall>("StaticBall");
    registry.Register<MoveBall>("MoveBall");
    registry.Register<MisteryBox>("MisteryBox");
    registry.Register<BallExplore>("BallExplore");
}
