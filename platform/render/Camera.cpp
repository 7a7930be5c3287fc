/*
 * Converts points between world, view, viewport and screen space, and builds the matching
 * matrices. World points go through the inverse of the node's pose into view space, are divided by
 * the visible half extent to reach viewport space, then are scaled by the pixel size; the way back
 * reverses each step. HalfExtent is shared by both directions and by the projection matrix, so its
 * clamping keeps them in agreement.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Check.h"
#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

namespace hr {
namespace {

// A point this close to the camera plane projects as if it were this far, so that a projection
// never divides by zero.
constexpr float kMinDepth = 1e-6f;
// Field-of-view and size limits that keep the projection finite whatever a caller set.
constexpr float kMinFieldOfView = 0.01f;
// At 180 degrees the half angle would be 90, where the tangent has no finite value.
constexpr float kMaxFieldOfView = 179.99f;
constexpr float kMinOrthographicSize = 1e-6f;

} // namespace

void Camera::SetPixelSize(glm::vec2 pixels) {
    HR_CHECK_VOID(std::isfinite(pixels.x) && std::isfinite(pixels.y) && pixels.x > 0 && pixels.y > 0,
                  "Camera::SetPixelSize: refused {}x{}: both sides must be above 0", pixels.x, pixels.y);
    pixelSize_ = pixels;
}

glm::vec2 Camera::HalfExtent() const {
    if (orthographic) {
        // A negative size counts as its absolute value, so the picture is not flipped.
        const float size = std::isfinite(orthographicSize) ? std::max(std::fabs(orthographicSize), kMinOrthographicSize)
                                                           : kMinOrthographicSize;
        return {size * Aspect(), size};
    }
    const float fov = std::isfinite(fieldOfView) ? std::clamp(fieldOfView, kMinFieldOfView, kMaxFieldOfView) : 60.0f;
    // The default 60 degrees give tan(30) = 0.577 for the half height; at 1080 x 1920 the aspect
    // is 0.5625, so the half width is 0.325.
    const float halfHeight = std::tan(glm::radians(fov) * 0.5f);
    return {halfHeight * Aspect(), halfHeight};
}

glm::vec3 Camera::ViewToViewport(glm::vec3 view) const {
    const glm::vec2 half = HalfExtent();
    glm::vec2 ndc(view.x / half.x, view.y / half.y);
    if (!orthographic) {
        // copysign keeps the side of the camera the point is on, so a point just behind still
        // comes out mirrored. Only the divisor is adjusted; the returned z is the real one.
        const float depth = std::fabs(view.z) < kMinDepth ? std::copysign(kMinDepth, view.z) : view.z;
        ndc /= depth;
    }
    return {(ndc.x + 1.0f) * 0.5f, (ndc.y + 1.0f) * 0.5f, view.z};
}

glm::vec3 Camera::ViewportToView(glm::vec3 viewport) const {
    const glm::vec2 half = HalfExtent();
    glm::vec2 ndc(viewport.x * 2.0f - 1.0f, viewport.y * 2.0f - 1.0f);
    glm::vec2 xy = ndc * half;
    // The perspective half extent is measured at depth 1, so it grows with z; an orthographic view
    // is equally wide at every depth.
    if (!orthographic)
        xy *= viewport.z;
    return {xy, viewport.z};
}

glm::mat4 Camera::ViewMatrix() const {
    const Node &n = node();
    // For a unit quaternion the conjugate is the inverse rotation. The translation must apply
    // first, hence its place on the right.
    const glm::mat4 rotation = glm::mat4_cast(glm::conjugate(n.Rotation()));
    return rotation * glm::translate(glm::mat4(1.0f), -n.Position());
}

glm::mat4 Camera::ProjectionMatrix() const {
    if (orthographic) {
        const glm::vec2 half = HalfExtent();
        return glm::orthoLH_NO(-half.x, half.x, -half.y, half.y, nearClipPlane, farClipPlane);
    }
    // Taking the angle back from the clamped half height, rather than from fieldOfView, keeps the
    // matrix in step with the point conversions.
    const float halfHeight = HalfExtent().y;
    return glm::perspectiveLH_NO(2.0f * std::atan(halfHeight), Aspect(), nearClipPlane, farClipPlane);
}

glm::vec3 Camera::WorldToViewportPoint(glm::vec3 world) const {
    const Node &n = node();
    const glm::vec3 view = glm::conjugate(n.Rotation()) * (world - n.Position());
    return ViewToViewport(view);
}

glm::vec3 Camera::WorldToScreenPoint(glm::vec3 world) const {
    return ViewportToScreenPoint(WorldToViewportPoint(world));
}

glm::vec3 Camera::ViewportToWorldPoint(glm::vec3 viewport) const {
    const Node &n = node();
    return n.Position() + n.Rotation() * ViewportToView(viewport);
}

glm::vec3 Camera::ScreenToWorldPoint(glm::vec3 screen) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(screen));
}

glm::vec3 Camera::ScreenToViewportPoint(glm::vec3 screen) const {
    return {screen.x / pixelSize_.x, screen.y / pixelSize_.y, screen.z};
}

glm::vec3 Camera::ViewportToScreenPoint(glm::vec3 viewport) const {
    return {viewport.x * pixelSize_.x, viewport.y * pixelSize_.y, viewport.z};
}

} // namespace hr
