#pragma once
// Euler angles of the game's world: left-handed, Y up, Z forward, angles in degrees applied Z,
// then X, then Y (a rotation of (x, y, z) is Ry(y) * Rx(x) * Rz(z)). The quaternion maths itself
// is the usual one; only this order and the degree unit are conventions.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr {

// The rotation of Euler angles in degrees.
glm::quat QuatFromEuler(glm::vec3 degrees);
// The Euler angles in degrees of a rotation, each in [0, 360). At the poles (x = +-90) the
// rotation about Z is reported as 0 and folded into Y.
glm::vec3 EulerFromQuat(glm::quat rotation);

} // namespace hr
