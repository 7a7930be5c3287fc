/*
 * Checks the helpers that read or change one part of a node's position, scale or rotation, either
 * in the node's own frame or in the world's. Most tests place a child under a parent with an
 * offset and a scale of 2, write through one frame and read through the other, so a helper that
 * mixes up the two gives a wrong number. The steps of a test build on one another, because each
 * starts from the transform the last one left.
 */
#include "core/TransformExtensions.h"

#include "platform/engine/Node.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>
#include <memory>

namespace hr::test {
namespace {

// A child under a moved, turned and scaled parent, so local and world values differ.
struct Pair {
    std::unique_ptr<Node> parent = std::make_unique<Node>("Parent");
    // Owned by `parent`, so it is valid only as long as the pair lives.
    Node *child = nullptr;
    Pair() {
        parent->SetLocalPosition({10, 0, 0});
        parent->SetLocalScale(glm::vec3(2));
        child = parent->AddChild(std::make_unique<Node>("Child"));
        // In the world this is (10 + 2 * 1, 2 * 2, 2 * 3) = (12, 4, 6).
        child->SetLocalPosition({1, 2, 3});
    }
};

void ExpectNear(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-4f);
    EXPECT_NEAR(a.y, b.y, 1e-4f);
    EXPECT_NEAR(a.z, b.z, 1e-4f);
}

} // namespace

TEST(TransformExtensions, OneCoordinateChangesInTheFrameItWasRead) {
    Pair p;
    ExpectNear(TransformExtensions::GetPosition(*p.child), {12, 4, 6});
    TransformExtensions::SetX(*p.child, 20); // world x
    // World x 20 is local (20 - 10) / 2 = 5, while y and z keep their values.
    ExpectNear(p.child->LocalPosition(), {5, 2, 3});
    TransformExtensions::SetY(*p.child, 0);
    ExpectNear(TransformExtensions::GetPosition(*p.child), {20, 0, 6});
    TransformExtensions::SetLocalY(*p.child, 7);
    TransformExtensions::SetLocalZ(*p.child, -1);
    ExpectNear(p.child->LocalPosition(), {5, 7, -1});
    EXPECT_FLOAT_EQ(TransformExtensions::GetLocalPosY(*p.child), 7);
    TransformExtensions::SetPosition(*p.child, {1, 1, 1}, Space::Self);
    ExpectNear(p.child->LocalPosition(), {1, 1, 1});
    TransformExtensions::SetPosition(*p.child, {10, 10, 10}, Space::World);
    // The parent's offset is taken off before the scale: (10 - 10) / 2 = 0 on x and 10 / 2 = 5 on
    // the others.
    ExpectNear(p.child->LocalPosition(), {0, 5, 5});
    // Without a Space argument the position is a world one, as the getters below confirm.
    TransformExtensions::SetPosition(*p.child, 12, 0, 0);
    EXPECT_NEAR(TransformExtensions::GetPosX(*p.child), 12, 1e-4f);
    EXPECT_NEAR(TransformExtensions::GetPosY(*p.child), 0, 1e-4f);
}

TEST(TransformExtensions, ScalesAreLocalAndTwoAxesResetZ) {
    Pair p;
    p.child->SetLocalScale({3, 3, 3});
    TransformExtensions::SetScale(*p.child, 0.5f, 2.0f);
    // The scale was 3 on every axis, so the 1 shows that z is reset and not kept.
    ExpectNear(TransformExtensions::GetScale(*p.child), {0.5f, 2, 1});
    TransformExtensions::SetScaleX(*p.child, 4);
    TransformExtensions::SetScaleY(*p.child, 5);
    ExpectNear(p.child->LocalScale(), {4, 5, 1});
    EXPECT_FLOAT_EQ(TransformExtensions::GetScaleX(*p.child), 4);
    EXPECT_FLOAT_EQ(TransformExtensions::GetScaleY(*p.child), 5);
    TransformExtensions::SetScale(*p.child, 1.5f);
    ExpectNear(p.child->LocalScale(), glm::vec3(1.5f));
    TransformExtensions::SetScale(*p.child, glm::vec3(1, 2, 3));
    ExpectNear(p.child->LocalScale(), {1, 2, 3});
}

TEST(TransformExtensions, TwoDimensionalAnglesFallInMinus180To180) {
    // The range includes -180 but not 180: 180 reads as -180, 270 as 270 - 360 = -90 and 359 as
    // -1, while 179.5 stays.
    struct Case {
        float degrees;
        float read;
    } cases[] = {{270, -90}, {180, -180}, {179.5f, 179.5f}, {0, 0}, {-30, -30}, {359, -1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.degrees);
        Node node;
        TransformExtensions::SetRotation2D(node, c.degrees, Space::Self);
        EXPECT_NEAR(TransformExtensions::GetRotation2D(node, Space::Self), c.read, 1e-3f);
    }
    Pair p;
    p.parent->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)));
    TransformExtensions::SetRotation2D(*p.child, 45, Space::Self);
    // The parent's 90 degrees add to the child's own 45.
    EXPECT_NEAR(TransformExtensions::GetRotation2D(*p.child, Space::World), 135, 1e-3f);
    TransformExtensions::SetRotation2D(*p.child, 200, Space::World);
    // World 200 reads as 200 - 360 = -160, and the child's own angle is what remains without the
    // parent, 200 - 90 = 110.
    EXPECT_NEAR(TransformExtensions::GetRotation2D(*p.child, Space::World), -160, 1e-3f);
    EXPECT_NEAR(TransformExtensions::GetRotation2D(*p.child, Space::Self), 110, 1e-3f);
}

TEST(TransformExtensions, EulerRotationsInEitherFrame) {
    Pair p;
    p.parent->SetLocalEulerAngles({0, 90, 0});
    TransformExtensions::SetRotation(*p.child, {0, 30, 0}, Space::Self);
    // Both turns are about y, so they simply add up: 90 + 30 = 120.
    EXPECT_NEAR(TransformExtensions::GetRotation(*p.child).y, 120, 1e-3f);
    TransformExtensions::SetRotation(*p.child, {10, 0, 0}, Space::World);
    // Setting a world rotation has to undo the parent's 90 degrees about y; otherwise they would
    // show up in this reading.
    ExpectNear(TransformExtensions::GetRotation(*p.child), {10, 0, 0});
}

} // namespace hr::test
