#pragma once
// Camera: a viewpoint the back end draws the scene from, and the projection between the world
// and the screen that game code uses (an icon flying from the ball to a counter, a touch turned
// into a world point).
//
// Conventions:
// - The camera looks along its node's +Z (Node::Forward), with +X to the right of the picture
//   and +Y up: the world's left-handed, Y-up frame. The node's scale is ignored.
// - Screen points are pixels from the lower-left corner of the screen, x right, y up, with z the
//   distance in world units in front of the camera along its forward axis. Viewport points are
//   the same with x and y in 0..1.
// - The screen size in pixels is the back end's (RenderWorld::Collect sets it on every camera
//   it draws); until then it is the design canvas, 1080 x 1920.
// - A point behind the camera (z < 0) comes back mirrored through the centre of the screen, with
//   its negative z: test z before using x and y.
// - ProjectionMatrix() maps view space (+Z forward) to OpenGL clip space (depth -1..1). Seen
//   through it, the front faces of the meshes (Mesh.h) run clockwise on screen.

#include "platform/engine/Component.h"

#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

namespace hr {

enum class CameraClearFlags : uint8_t { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    // Values out of range are used clamped: a field of view to 0.01..179.99 degrees, a size to
    // at least 1e-6 (so a projection never divides by zero).
    float fieldOfView = 60.0f; // degrees, vertical, perspective only
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f; // half the view's height in world units
    // Cameras are drawn from the lowest depth up; a later camera draws over an earlier one.
    float depth = 0.0f;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    glm::vec4 backgroundColor{0.19f, 0.30f, 0.47f, 1.0f}; // the clear colour of SolidColor

    // --- the screen (pixels)
    glm::vec2 PixelSize() const { return pixelSize_; }
    // Refused (logged) unless both sides are finite and above 0.
    void SetPixelSize(glm::vec2 pixels);
    float Aspect() const { return pixelSize_.x / pixelSize_.y; }

    // --- projections
    glm::vec3 WorldToScreenPoint(glm::vec3 world) const;
    glm::vec3 WorldToViewportPoint(glm::vec3 world) const;
    // `screen.z` is the distance in front of the camera of the world point wanted.
    glm::vec3 ScreenToWorldPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToWorldPoint(glm::vec3 viewport) const;
    glm::vec3 ScreenToViewportPoint(glm::vec3 screen) const;
    glm::vec3 ViewportToScreenPoint(glm::vec3 viewport) const;

    // World to view space: the inverse of the node's position and rotation.
    glm::mat4 ViewMatrix() const;
    glm::mat4 ProjectionMatrix() const;

private:
    // View space (+Z forward) to viewport, and back.
    glm::vec3 ViewToViewport(glm::vec3 view) const;
    glm::vec3 ViewportToView(glm::vec3 viewport) const;
    // Half the view's width and height at one unit in front (perspective) or in all (orthographic).
    glm::vec2 HalfExtent() const;

    glm::vec2 pixelSize_{1080.0f, 1920.0f};
};

} // namespace hr
