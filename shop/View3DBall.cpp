/*
 * Finds the preview's parts by child name when the component wakes; without a "Camera" child,
 * camera stays null.
 */
#include "shop/View3DBall.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"

void View3DBall::Awake() {
    ball = node().Find("Ball");
    if (hr::Node *cameraNode = node().Find("Camera"))
        camera = cameraNode->GetComponent<hr::Camera>();
    circleAnimation = node().Find("CircleAnimation");
}
