/*
 * Refits the sibling Camera to the current screen size on every Apply, so a resize is picked up by
 * the next LateUpdate.
 */
#include "platform/ui/UiCamera.h"

#include "platform/engine/Node.h"
#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"

#include <glm/gtc/quaternion.hpp>

namespace hr {

void UiCamera::Apply() {
    if (!camera_)
        camera_ = node().GetComponent<Camera>();
    if (!camera_)
        return;
    const Screen &screen = Screen::Current();
    const glm::vec2 pixels(static_cast<float>(screen.Width()), static_cast<float>(screen.Height()));
    if (camera_->enabled())
        camera_->SetEnabled(false);
    camera_->orthographic = true;
    // The orthographic size is half the height: a 1080 by 1920 screen gives 960, with the camera
    // centred at (540, 960).
    camera_->orthographicSize = pixels.y * 0.5f;
    camera_->nearClipPlane = 0.3f;
    camera_->farClipPlane = 2.0f * kDistance;
    camera_->SetPixelSize(pixels);
    node().SetPosition({pixels.x * 0.5f, pixels.y * 0.5f, -kDistance});
    node().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

void UiCamera::LateUpdate(float /*dt*/) { Apply(); }

} // namespace hr
