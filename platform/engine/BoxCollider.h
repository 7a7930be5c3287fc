#pragma once
// A box trigger: `size` in local units around `center`, turned and scaled with its node.

#include "platform/engine/Collider.h"

namespace hr {

class BoxCollider final : public Collider {
public:
    BoxCollider() : Collider(ColliderShape::Box) {}
    glm::vec3 size{1.0f};
};

} // namespace hr
