#pragma once
// PoseInterpolator: draws the nodes that ask for it between their physics steps. A node moved
// only in the physics step (0.02 s) would stand still in the frames that run no step and jump in
// the others; with interpolation its drawn local pose is the blend of its poses after the last
// two steps, by the share of a step that the frame's time has run past the last one.
//
// Rules:
// - The physics pose is what the steps see: it is put back before the frame's steps, so
//   FixedUpdate, triggers and collisions never see a blended pose.
// - Update, LateUpdate and the renderer see the blended pose (a camera that follows the node in
//   LateUpdate follows it smoothly).
// - A node that frame code moves while it is blended keeps where that code put it (a jump, a
//   teleport): the move becomes its physics pose and the blend starts again from there.
// - The blend lags the physics pose by less than one step.

#include "platform/engine/Ref.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <vector>

namespace hr {

class Node;

class PoseInterpolator {
public:
    // Interpolates `node`'s drawn local position and rotation from the next step on; a node
    // added twice is kept once.
    void Add(Node &node);
    void Remove(const Node &node);
    [[nodiscard]] bool Has(const Node &node) const;

    // The engine's calls, in the order of a frame.
    void BeforeSteps();                 // puts the physics poses back
    void BeforeStep();                  // keeps each pose as the one before the step
    void AfterSteps(float stepFraction); // records the step's poses and shows the blends

private:
    struct Pose {
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        // The same pose as far as a node keeps it (it may store a rotation a little apart).
        [[nodiscard]] bool Near(const Pose &other) const;
    };
    struct Entry {
        Ref<Node> node;
        Pose previous; // after the step before the last
        Pose current;  // after the last step: the physics pose
        Pose drawn;    // what AfterSteps showed
        bool shown = false;
        bool stepped = false; // a step ran since the last AfterSteps
    };
    static Pose PoseOf(const Node &node);
    static void Apply(Node &node, const Pose &pose);

    std::vector<Entry> entries_;
};

} // namespace hr
