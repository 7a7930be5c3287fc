#pragma once
// Collider: a trigger volume that follows its node's world transform (scale included). There are
// no rigid bodies: colliders only report that an overlap began. After each physics step, every
// pair of enabled colliders on active nodes where at least one side is a mover is tested, and
// OnTriggerEnter(other) reaches every enabled component of both nodes once when their overlap
// begins. Staying inside reports nothing more; leaving and coming back reports again.

#include "platform/engine/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>

namespace hr {

enum class ColliderShape : uint8_t { Box = 0, Sphere = 1 };

class Collider : public Component {
public:
    // Pairs of two non-movers are never tested (static road items do not touch each other).
    bool isMover = false;
    // Centre of the volume in the node's local space.
    glm::vec3 center{0.0f};

    ColliderShape Shape() const { return shape_; }

protected:
    explicit Collider(ColliderShape shape) : shape_(shape) {}

private:
    friend class PhysicsWorld;
    void OnEnable() final;
    void OnDisable() final;

    ColliderShape shape_;
    int proxy_ = -1; // index in the physics world while registered
};

} // namespace hr
