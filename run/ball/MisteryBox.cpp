/*
 * Places a mystery box at its road point, takes its slot number from the point's line and starts
 * it bobbing at once, after stopping any earlier bob of the same box.
 */
#include "run/ball/MisteryBox.h"

#include "platform/engine/Node.h"
#include "platform/render/ParticleSystem.h"
#include "run/ball/RoadItem.h"

void MisteryBox::Init() {
    boxId = customTrans.line;
    lbTimer = RoadItem::CommonStart(node(), customTrans, timeAppear);
    hr::Node *exploreNode = node().Find("Explore");
    explore = exploreNode ? exploreNode->GetComponent<hr::ParticleSystem>() : nullptr;
    boxTrans = node().Find("Box");
    if (!boxTrans)
        return;
    boxTrans->SetActive(true);
    StopAllRoutines();
    StartRoutine(RoadItem::Bob(boxTrans, minArrowHeight, maxArrowHeight, 0.5f, nullptr));
}
