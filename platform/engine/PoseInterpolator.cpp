/*
 * Switches each registered node between the pose its steps compute and a blend made for drawing.
 * In an entry, shown means the node carries a blend that BeforeSteps must undo, and stepped means
 * AfterSteps must read a new physics pose from the node. Skipping BeforeSteps would let a step
 * start from the blended pose.
 */
#include "platform/engine/PoseInterpolator.h"

#include "platform/engine/Node.h"

#include <algorithm>
#include <cmath>
#include <glm/vector_relational.hpp>

namespace hr {

PoseInterpolator::Pose PoseInterpolator::PoseOf(const Node &node) {
    return {node.LocalPosition(), node.LocalRotation()};
}

bool PoseInterpolator::Pose::Near(const Pose &other) const {
    constexpr float kPositionSlack = 1e-4f;
    constexpr float kRotationSlack = 1e-6f;
    // A quaternion and its negative are the same rotation, hence the absolute dot product.
    return glm::all(glm::lessThanEqual(glm::abs(position - other.position), glm::vec3(kPositionSlack))) &&
           std::abs(glm::dot(rotation, other.rotation)) >= 1.0f - kRotationSlack;
}

void PoseInterpolator::Apply(Node &node, const Pose &pose) {
    node.SetLocalPosition(pose.position);
    node.SetLocalRotation(pose.rotation);
}

void PoseInterpolator::Add(Node &node) {
    if (Has(node))
        return;
    const Pose pose = PoseOf(node);
    entries_.push_back({.node = Ref<Node>(&node), .previous = pose, .current = pose, .drawn = pose});
}

void PoseInterpolator::Remove(const Node &node) {
    std::erase_if(entries_, [&](const Entry &e) { return e.node.Get() == &node; });
}

bool PoseInterpolator::Has(const Node &node) const {
    return std::any_of(entries_.begin(), entries_.end(), [&](const Entry &e) { return e.node.Get() == &node; });
}

void PoseInterpolator::BeforeSteps() {
    // Dropping destroyed nodes first is what allows the unchecked dereference below.
    std::erase_if(entries_, [](const Entry &e) { return !e.node; });
    for (Entry &e : entries_) {
        Node &node = *e.node.Get();
        if (!e.shown)
            continue;
        e.shown = false;
        const Pose now = PoseOf(node);
        // Still where AfterSteps drew it, so no frame code moved it and the physics pose can
        // return.
        if (now.Near(e.drawn)) {
            Apply(node, e.current);
        } else {
            // Moved by frame code: that is where it is now, with nothing to blend from.
            e.previous = now;
            e.current = now;
        }
    }
}

void PoseInterpolator::BeforeStep() {
    for (Entry &e : entries_) {
        if (Node *node = e.node.Get()) {
            // Overwritten before each step, so after several only the last counts: positions 0, 1,
            // 2 over two steps leave previous 1 and current 2.
            e.previous = PoseOf(*node);
            e.stepped = true;
        }
    }
}

void PoseInterpolator::AfterSteps(float stepFraction) {
    const float t = std::clamp(stepFraction, 0.0f, 1.0f);
    for (Entry &e : entries_) {
        Node *node = e.node.Get();
        if (!node)
            continue;
        if (e.stepped) {
            e.current = PoseOf(*node);
            // In a frame without a step both poses stay and only t changes.
            e.stepped = false;
        } else if (!PoseOf(*node).Near(e.current)) {
            // Moved outside the steps since the last frame: shown where it was put.
            e.previous = e.current = PoseOf(*node);
        }
        // With x going from 1 to 2 and t at 0.25, the node is drawn at 1.25.
        e.drawn = {glm::mix(e.previous.position, e.current.position, t),
                   glm::slerp(e.previous.rotation, e.current.rotation, t)};
        Apply(*node, e.drawn);
        e.shown = true;
    }
}

} // namespace hr
