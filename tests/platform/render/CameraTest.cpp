/*
 * Checks the camera's conversions between world, viewport and screen space, and that its matrices
 * give the same picture. Each test places a camera node in a headless scene, sets its view through
 * public fields and SetPixelSize, then compares projected points with values worked out by hand or
 * sends them there and back. Screen points are in pixels from the bottom left, viewport points run
 * from 0 to 1, and z in both is the distance ahead of the camera. The last test feeds settings
 * that would divide by zero and asks for finite results.
 */
#include "platform/render/Camera.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Mesh.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr {
namespace {

// The members are initialized in order, each from the one before, so the runner must stay first.
// Tests that set no pixel size work on 1080 x 1920, whose centre is 540, 960.
struct Eye {
    HeadlessRunner run;
    Node *node = run.engine().CreateNode("Camera");
    Camera *camera = node->AddComponent<Camera>();
};

void ExpectNear(glm::vec3 actual, glm::vec3 expected, float tolerance) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(Camera, PerspectiveSeesLeftHandedYUp) {
    Eye eye;
    eye.camera->fieldOfView = 90.0f;
    eye.camera->SetPixelSize({1000.0f, 1000.0f});

    // Straight ahead lies in front, at the centre, at its distance.
    ExpectNear(eye.camera->WorldToScreenPoint({0, 0, 10}), {500, 500, 10}, 1e-3f);
    // +X is to the right of the picture and +Y up; with a 90 degree view the edge of the screen
    // at 10 units ahead is 10 units off the axis, so 5 units is halfway to it.
    ExpectNear(eye.camera->WorldToScreenPoint({5, 0, 10}), {750, 500, 10}, 1e-3f);
    // 10 units down at 10 ahead is the lower edge of a 90 degree view, and it lands on y = 0
    // because screen y grows upwards.
    ExpectNear(eye.camera->WorldToScreenPoint({0, -10, 10}), {500, 0, 10}, 1e-3f);
    // Behind the camera: negative depth.
    EXPECT_LT(eye.camera->WorldToScreenPoint({0, 0, -10}).z, 0.0f);
    // Farther away, the same offset comes closer to the centre.
    EXPECT_LT(eye.camera->WorldToScreenPoint({5, 0, 20}).x, 750.0f);
}

TEST(Camera, TurnedCameraKeepsItsOwnRightAndForward) {
    Eye eye;
    eye.node->SetPosition({3, 2, -7});
    eye.node->SetEulerAngles({15, 90, 0}); // pitched down and turned to face world +X
    // A point along the node's own forward axis must fall on the centre of the screen whatever the
    // rotation, with the 12 units as its depth.
    const glm::vec3 ahead = eye.node->Position() + eye.node->Forward() * 12.0f;
    const glm::vec3 centre = eye.camera->WorldToScreenPoint(ahead);
    EXPECT_NEAR(centre.x, 540.0f, 1e-2f);
    EXPECT_NEAR(centre.y, 960.0f, 1e-2f);
    EXPECT_NEAR(centre.z, 12.0f, 1e-4f);
    // One unit along the camera's own right or up must raise x or y, which would fail if the
    // rotation mirrored an axis.
    EXPECT_GT(eye.camera->WorldToScreenPoint(ahead + eye.node->Right()).x, 540.0f);
    EXPECT_GT(eye.camera->WorldToScreenPoint(ahead + eye.node->Up()).y, 960.0f);
    // Facing +X, a point further along world +X is in front.
    EXPECT_GT(eye.camera->WorldToScreenPoint(eye.node->Position() + glm::vec3(20, 0, 0)).z, 0.0f);
}

TEST(Camera, OrthographicIgnoresDistance) {
    Eye eye;
    eye.camera->orthographic = true;
    eye.camera->orthographicSize = 5.0f; // half the height: 10 units tall, 5.625 wide on 1080 x 1920
    for (float z : {1.0f, 50.0f}) {
        SCOPED_TRACE(z);
        ExpectNear(eye.camera->WorldToScreenPoint({0, 5, z}), {540, 1920, z}, 1e-2f);
        // The half width is 5 * 1080 / 1920 = 2.8125, so this point sits on the right edge, at x =
        // 1080.
        ExpectNear(eye.camera->WorldToScreenPoint({2.8125f, 0, z}), {1080, 960, z}, 1e-2f);
        ExpectNear(eye.camera->WorldToScreenPoint({-2.8125f, -5, z}), {0, 0, z}, 1e-2f);
    }
}

TEST(Camera, ScreenAndWorldRoundTrip) {
    struct Case {
        const char *name;
        bool orthographic;
        glm::vec3 position, euler;
        glm::vec2 pixels;
    } cases[] = {
        {"perspective at the origin", false, {0, 0, 0}, {0, 0, 0}, {1080, 1920}},
        {"perspective run camera", false, {0, 11, -23}, {15, 0, 0}, {1080, 2340}},
        {"perspective turned and rolled", false, {-4, 1, 9}, {-20, 135, 30}, {1920, 1080}},
        {"orthographic interface", true, {0, 0, -100}, {0, 0, 0}, {1080, 1920}},
        {"orthographic turned", true, {5, -2, 3}, {10, -60, 5}, {800, 600}},
    };
    // Despite the name these are offsets in the camera's own space; TransformPoint below turns
    // them into world points. Their z is positive, so they lie in front of every camera in the
    // table.
    const glm::vec3 worldPoints[] = {{0, 0, 5}, {1.5f, -2, 40}, {-30, 12, 80}, {0.25f, 0.5f, 0.75f}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Eye eye;
        eye.node->SetPosition(c.position);
        eye.node->SetEulerAngles(c.euler);
        eye.camera->orthographic = c.orthographic;
        eye.camera->fieldOfView = 65.0f;
        eye.camera->SetPixelSize(c.pixels);
        for (glm::vec3 offset : worldPoints) {
            // Points in front of the camera, wherever it looks.
            const glm::vec3 world = eye.node->TransformPoint(offset);
            const glm::vec3 screen = eye.camera->WorldToScreenPoint(world);
            // The node is moved and turned but not scaled, so the local z survives as the depth.
            EXPECT_NEAR(screen.z, offset.z, 1e-3f);
            // The tolerance grows with distance, as float errors do: 0.006 at 5 units, 0.081 at
            // 80.
            ExpectNear(eye.camera->ScreenToWorldPoint(screen), world, 1e-3f * (1.0f + offset.z));
            const glm::vec3 viewport = eye.camera->WorldToViewportPoint(world);
            ExpectNear(eye.camera->ViewportToWorldPoint(viewport), world, 1e-3f * (1.0f + offset.z));
            // Ties the two spaces together: scaling the viewport point by the pixel size must give
            // the screen point found directly.
            ExpectNear(eye.camera->ViewportToScreenPoint(viewport), screen, 1e-2f);
        }
    }
}

TEST(Camera, ViewportCornersSpanTheView) {
    Eye eye;
    eye.camera->fieldOfView = 90.0f;
    eye.camera->SetPixelSize({1000, 1000});
    ExpectNear(eye.camera->ViewportToWorldPoint({0.5f, 0.5f, 8}), {0, 0, 8}, 1e-4f);
    // At 90 degrees the half height equals the distance, and the square picture makes the half
    // width the same, so the corner at depth 8 is 8, 8.
    ExpectNear(eye.camera->ViewportToWorldPoint({1, 1, 8}), {8, 8, 8}, 1e-4f);
    ExpectNear(eye.camera->ViewportToWorldPoint({0, 0, 2}), {-2, -2, 2}, 1e-4f);
}

TEST(Camera, MatricesAgreeWithTheProjection) {
    for (bool orthographic : {false, true}) {
        SCOPED_TRACE(orthographic ? "orthographic" : "perspective");
        Eye eye;
        eye.node->SetPosition({1, 11, -23});
        eye.node->SetEulerAngles({15, 20, 0});
        eye.camera->orthographic = orthographic;
        const glm::mat4 viewProjection = eye.camera->ProjectionMatrix() * eye.camera->ViewMatrix();
        for (glm::vec3 offset : {glm::vec3(0, 0, 10), glm::vec3(2, -1, 30), glm::vec3(-5, 3, 200)}) {
            const glm::vec3 world = eye.node->TransformPoint(offset);
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            // The perspective matrix needs this divide by w.
            const glm::vec3 ndc = glm::vec3(clip) / clip.w;
            const glm::vec3 viewport = eye.camera->WorldToViewportPoint(world);
            // Viewport runs from 0 to 1 and clip space from -1 to 1, hence the * 2 - 1: the centre
            // 0.5 becomes 0.
            EXPECT_NEAR(ndc.x, viewport.x * 2 - 1, 1e-4f);
            EXPECT_NEAR(ndc.y, viewport.y * 2 - 1, 1e-4f);
            EXPECT_GT(ndc.z, -1.0f); // between the clip planes
            EXPECT_LT(ndc.z, 1.0f);
        }
        // The front of a quad facing the camera runs clockwise on screen (y up).
        Mesh quad = Mesh::Quad();
        glm::vec2 corner[3];
        for (int i = 0; i < 3; ++i) {
            // Moves the first triangle of the quad 10 units ahead, keeping it square to the
            // camera.
            const glm::vec3 world = eye.node->TransformPoint(quad.positions[quad.indices[i]] + glm::vec3(0, 0, 10));
            const glm::vec4 clip = viewProjection * glm::vec4(world, 1.0f);
            corner[i] = glm::vec2(clip) / clip.w;
        }
        const glm::vec2 a = corner[1] - corner[0], b = corner[2] - corner[0];
        // Twice the signed area of the triangle, negative when it runs clockwise with y up.
        // Corners (0,0), (0,1), (1,0) give 0 * 0 - 1 * 1 = -1.
        EXPECT_LT(a.x * b.y - a.y * b.x, 0.0f);
    }
}

TEST(Camera, BadSettingsStayFinite) {
    Eye eye;
    LogCapture log;
    eye.camera->SetPixelSize({0, 100});
    EXPECT_TRUE(log.Contains("Camera::SetPixelSize: refused 0x100", LogLevel::Error));
    // The refused size leaves the earlier one in place, since a zero width would spoil the aspect
    // ratio.
    EXPECT_EQ(eye.camera->PixelSize(), glm::vec2(1080, 1920));
    // The field is public and takes any value, so the projection itself must cope: the tangent of
    // half the angle is 0 at 0 degrees and has no finite value at 180.
    for (float fov : {0.0f, 180.0f, -5.0f, NAN}) {
        SCOPED_TRACE(fov);
        eye.camera->fieldOfView = fov;
        const glm::vec3 p = eye.camera->WorldToScreenPoint({1, 1, 10});
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    }
    // A good angle again, so that the next check depends on the zero depth alone.
    eye.camera->fieldOfView = 60;
    // On the camera plane itself.
    const glm::vec3 p = eye.camera->WorldToScreenPoint({1, 1, 0});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    eye.camera->orthographic = true;
    // A view of no height gives the conversion nothing to scale by.
    eye.camera->orthographicSize = 0;
    const glm::vec3 o = eye.camera->ScreenToWorldPoint({10, 10, 1});
    EXPECT_TRUE(std::isfinite(o.x) && std::isfinite(o.y));
}

} // namespace
} // namespace hr
