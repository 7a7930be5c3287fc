/*
 * Checks that the camera beside a UiCamera maps an interface node's world position to the same x
 * and y in pixels, with a depth in front of it, while the camera itself ends up disabled. Each
 * screen shape gets its own screen, world and camera, so nothing carries over between sizes.
 */
#include "platform/ui/UiCamera.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>

namespace hr::test {
namespace {

TEST(UiCamera, TurnsAnInterfaceNodesPositionIntoItsScreenPointAndDrawsNothing) {
    for (glm::ivec2 size : {glm::ivec2(1080, 1920), glm::ivec2(360, 800), glm::ivec2(1280, 720)}) {
        SCOPED_TRACE(testing::Message() << size.x << " x " << size.y);
        Screen screen(size.x, size.y);
        ScopedScreen scoped(screen);
        UiWorld w;
        RectTransform *button = MakeRect(w.engine(), "Button", w.canvasNode, {200, 100}, {0, 0}, {0, 0}, {0.5f, 0.5f});
        // Anchored at the canvas's bottom left corner, so on the 360 x 800 screen the pivot lands
        // at 300 x 800 / 1920 = 125 and 400 x 800 / 1920 = 166.7 pixels.
        button->SetAnchoredPosition({300, 400});
        Node *cameraNode = w.engine().CreateNode("UICamera");
        Camera *camera = cameraNode->AddComponent<Camera>();
        cameraNode->AddComponent<UiCamera>();
        w.run.Step();
        EXPECT_FALSE(camera->enabled()) << "the canvases draw themselves";
        const glm::vec3 world = button->node().Position();
        const glm::vec3 pixel = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(pixel.x, world.x, 0.01f);
        EXPECT_NEAR(pixel.y, world.y, 0.01f);
        EXPECT_GT(pixel.z, 0.0f) << "in front of the camera";
        // The canvas is 1920 units tall: 400 units up is 400 / 1920 of the screen's height.
        EXPECT_NEAR(pixel.y, 400.0f * static_cast<float>(size.y) / 1920.0f, 0.5f);
    }
}

} // namespace
} // namespace hr::test
