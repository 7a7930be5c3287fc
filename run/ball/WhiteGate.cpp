/*
 * Looks up a gate's timer, collider and body renderer and shifts the collider with the runner's
 * speed.
 */
#include "run/ball/WhiteGate.h"

#include "platform/engine/BoxCollider.h"
#include "platform/render/MeshRenderer.h"
#include "run/ball/RoadItem.h"
#include "run/road/InfiniteRun.h"

void WhiteGate::Init() {
    lbTimer = RoadItem::CommonStart(node(), point, timeAppear);
    gateCollider = node().GetComponent<hr::BoxCollider>();
    float speed = InfiniteRun::Instance ? InfiniteRun::Instance->RunnerSpeed() : 0.0f;
    // At speed 40 the centre sits at z -2; standing still, at 0.
    if (gateCollider)
        gateCollider->center = {0, 0, -0.05f * speed};
    hr::Node *body = node().Find("Body");
    gateRender = body ? body->GetComponent<hr::MeshRenderer>() : nullptr;
}
