/*
 * Prepares a pooled coin for its road point: Init finds the parts and lines them up on the lane,
 * and EnableArrow later starts the arrow's bob. The point has to be set before Init, and Init has
 * to precede EnableArrow.
 */
#include "run/ball/GoldItem.h"

#include "platform/engine/Node.h"
#include "platform/render/ParticleSystem.h"
#include "run/ball/RoadItem.h"

void GoldItem::Init() {
    lbTimer = RoadItem::CommonStart(node(), customTrans, timeAppear);
    hr::Node *exploreNode = node().Find("Explore");
    explore = exploreNode ? exploreNode->GetComponent<hr::ParticleSystem>() : nullptr;
    isFourBall = customTrans.isFourBall;
    goldTrans = node().ChildCount() > 0 ? node().Child(0) : nullptr;
    arrow = node().Find("Arrow");
    if (arrow)
        arrow->SetActive(false);
    if (!goldTrans)
        return;
    goldTrans->SetActive(true);
    if (std::optional<float> x = RoadItem::LaneOffset(customTrans.line, isFourBall))
        goldTrans->SetLocalPosition({*x, 2, 0});
    // The bob keeps the arrow's own x and z, so the lane has to be set here.
    if (arrow)
        arrow->SetLocalPosition(goldTrans->LocalPosition());
    if (exploreNode)
        exploreNode->SetLocalPosition(goldTrans->LocalPosition());
}

void GoldItem::EnableArrow() {
    StopAllRoutines();
    if (!arrow)
        return;
    arrow->SetActive(true);
    StartRoutine(RoadItem::Bob(arrow, minArrowHeight, maxArrowHeight, 0.5f, nullptr));
}
