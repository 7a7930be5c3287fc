/*
 * Looks up two named child nodes on its first update, then aims them through GameCam on later
 * ones.
 */
#include "run/ball/BallBasic.h"

#include "core/RemoteCfg.h"
#include "platform/engine/Node.h"
#include "run/GameCam.h"

void BallBasic::Update(float /*dt*/) {
    if (!found_) {
        ball = node().Find("BallSprite");
        uvTrans = node().Find("UVFake");
        found_ = true;
        return;
    }
    if (!GameCam::Instance)
        return;
    hr::Node *parent = node().Parent();
    // A ball under a node named BallController has its sprite left alone; its overlay is still
    // aimed.
    bool roadBall = !parent || parent->Name() != "BallController";
    if (ball && roadBall && RemoteCfg::GetBool(RemoteKey::ActiveBall3DFake))
        GameCam::SetUVPos(ball, node().Position(), 0);
    if (uvTrans)
        GameCam::SetUVPos(uvTrans, node().Position(), GameCam::kOverlayDistance);
}
