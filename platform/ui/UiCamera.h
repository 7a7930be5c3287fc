#pragma once
// UiCamera: the interface's camera, for code that turns an interface node's position into a
// screen point (Camera::WorldToScreenPoint), as a reward icon that flies from a button does. Put
// it on a node with a Camera. It keeps that camera looking straight at the screen-space canvases:
// orthographic, as tall as the screen in pixels, centred on it, so a node's world x and y under a
// root canvas come back as the same pixels (Canvas.h: world units there are screen pixels).
//
// The canvases draw themselves; the camera component is switched off so the renderer does not
// draw the world a second time through it.

#include "platform/engine/Component.h"

namespace hr {

class Camera;

class UiCamera : public Component {
public:
    // How far behind the canvases the camera stands, in pixels (world units).
    static constexpr float kDistance = 1000.0f;

    // Matches the camera to the screen now.
    void Apply();

    void Awake() override { Apply(); }
    void LateUpdate(float dt) override;

private:
    Camera *camera_ = nullptr;
};

} // namespace hr
