/*
 * Checks how a group picks one level of detail from the share of the screen's height its object
 * fills, and that collecting a frame obeys that choice for each camera. The ball is moved along
 * the view axis to change its height, then the group is asked for its level or the whole scene is
 * collected into camera views. A level of -1 means that nothing is drawn.
 */
#include "platform/render/LODGroup.h"

#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/headless/HeadlessRunner.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace hr {
namespace {

// A ball with three levels of detail on children 0, 1 and 2, seen by a 90-degree camera at the
// origin: at distance d the ball of size 1 is 1 / (2d) of the screen's height.
struct Ball {
    HeadlessRunner run;
    Node *eye = run.engine().CreateNode("Camera");
    Camera *camera = eye->AddComponent<Camera>();
    Node *ball = run.engine().CreateNode("Ball");
    LODGroup *group = ball->AddComponent<LODGroup>();
    MeshRenderer *levels[3] = {};

    Ball() {
        camera->fieldOfView = 90.0f;
        std::vector<LOD> lods;
        // Each value is the least screen height for its level, from finest to coarsest; the first
        // one reached wins, and below 0.1 no level is left.
        const float thresholds[3] = {0.6f, 0.3f, 0.1f};
        for (int i = 0; i < 3; ++i) {
            Node *child = ball->AddChild(std::make_unique<Node>("Level" + std::to_string(i)));
            levels[i] = child->AddComponent<MeshRenderer>();
            lods.push_back(LOD{thresholds[i], {levels[i]}});
        }
        group->SetLODs(std::move(lods));
    }
    void At(float distance) { ball->SetPosition({0, 0, distance}); }
};

TEST(LODGroup, ChoosesTheLevelByScreenHeight) {
    Ball b;
    struct Case {
        float distance;
        int level;
    } cases[] = {{0.5f, 0}, {0.8f, 0}, {1.25f, 1}, {2.5f, 2}, {4.0f, 2}, {10.0f, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.distance);
        b.At(c.distance);
        EXPECT_NEAR(b.group->ScreenRelativeHeight(*b.camera), 1.0f / (2.0f * c.distance), 1e-5f);
        EXPECT_EQ(b.group->ActiveLevel(*b.camera), c.level);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(b.group->Shows(*b.levels[i], *b.camera), i == c.level);
    }
    // A bigger object holds its detail further away.
    b.At(2.5f);
    b.ball->SetLocalScale(glm::vec3(4));
    // Unscaled, the height here is 0.2 and picks level 2; four times that is 0.8, above 0.6.
    EXPECT_EQ(b.group->ActiveLevel(*b.camera), 0);
}

TEST(LODGroup, ForcedLevelHoldsForEveryCamera) {
    Ball b;
    b.At(0.5f);
    b.group->ForceLOD(2);
    EXPECT_EQ(b.group->ActiveLevel(*b.camera), 2);
    b.At(100.0f); // even where nothing would be drawn
    EXPECT_EQ(b.group->ActiveLevel(*b.camera), 2);
    // -1 gives the choice back to the screen height, which at 100 units is 0.005 and selects
    // nothing.
    b.group->ForceLOD(-1);
    EXPECT_EQ(b.group->ActiveLevel(*b.camera), -1);
    LogCapture log;
    b.group->ForceLOD(3);
    EXPECT_TRUE(log.Contains("LODGroup::ForceLOD: level 3 of 'Ball' is out of range (3 levels)", LogLevel::Error));
    // The refused call changes nothing, so the group stays unforced.
    EXPECT_EQ(b.group->ForcedLOD(), -1);
}

TEST(LODGroup, OrthographicCamerasIgnoreDistance) {
    Ball b;
    b.camera->orthographic = true;
    b.camera->orthographicSize = 1.0f; // two units tall: the ball is half the screen
    for (float d : {1.0f, 500.0f}) {
        b.At(d);
        // Height 1 of 2 is 0.5 at either distance, between 0.3 and 0.6.
        EXPECT_EQ(b.group->ActiveLevel(*b.camera), 1);
    }
}

TEST(LODGroup, RenderWorldDrawsOneLevelPerCamera) {
    Ball b;
    b.At(1.25f);
    Node *farEye = b.run.engine().CreateNode("FarCamera");
    farEye->SetPosition({0, 0, -1.25f}); // 2.5 from the ball
    Camera *far = farEye->AddComponent<Camera>();
    far->fieldOfView = 90.0f;
    // The views are read by index below, and this camera is expected second.
    far->depth = 1;
    Node *plain = b.run.engine().CreateNode("Ground");
    MeshRenderer *ground = plain->AddComponent<MeshRenderer>();

    RenderFrame frame = RenderWorld::Collect(b.run.engine());
    ASSERT_EQ(frame.cameras.size(), 2u);
    auto drawn = [](const CameraView &v, const Renderer *r) {
        return std::find(v.renderers.begin(), v.renderers.end(), r) != v.renderers.end();
    };
    // The ball fills 0.4 of the near view and 0.2 of the far one, so the same group must give
    // level 1 and level 2 in one frame. These references point into frame and must not be used
    // once it is collected again.
    const CameraView &nearView = frame.cameras[0], &farView = frame.cameras[1];
    EXPECT_TRUE(drawn(nearView, b.levels[1]));
    EXPECT_FALSE(drawn(nearView, b.levels[0]));
    EXPECT_FALSE(drawn(nearView, b.levels[2]));
    EXPECT_TRUE(drawn(farView, b.levels[2]));
    EXPECT_FALSE(drawn(farView, b.levels[1]));
    EXPECT_TRUE(drawn(nearView, ground)); // in no group
    EXPECT_TRUE(drawn(farView, ground));

    // A disabled group no longer chooses: every level is drawn.
    b.group->SetEnabled(false);
    frame = RenderWorld::Collect(b.run.engine());
    for (MeshRenderer *level : b.levels)
        EXPECT_TRUE(drawn(frame.cameras[0], level));
}

} // namespace
} // namespace hr
