#pragma once
// A sphere trigger: `radius` in local units around `center`, scaled by the largest axis of its
// node's world scale.

#include "platform/engine/Collider.h"

namespace hr {

class SphereCollider final : public Collider {
public:
    SphereCollider() : Collider(ColliderShape::Sphere) {}
    float radius = 0.5f;
};

} // namespace hr
