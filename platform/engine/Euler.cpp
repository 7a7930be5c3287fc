#include "platform/engine/Euler.h"

#include <cmath>
#include <glm/gtc/constants.hpp>
#include <glm/mat3x3.hpp>

namespace hr {
namespace {

float Wrap360(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0)
        d += 360.0f;
    // fmod of a tiny negative number can round up to exactly 360.
    return d >= 360.0f ? 0.0f : d;
}

} // namespace

glm::quat QuatFromEuler(glm::vec3 degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

glm::vec3 EulerFromQuat(glm::quat rotation) {
    // With R = Ry * Rx * Rz: R[row1][col2] = -sin x, R[row0][col2] = sin y cos x,
    // R[row2][col2] = cos y cos x, R[row1][col0] = cos x sin z, R[row1][col1] = cos x cos z.
    // glm indexes matrices [column][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(rotation));
    float sx = -m[2][1];
    float x, y, z;
    if (std::abs(sx) < 0.9999995f) {
        x = std::asin(sx);
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: only y + z (or y - z) is defined. Report z = 0, so R = Ry * Rx and
        // R[row0][col0] = cos y, R[row2][col0] = -sin y.
        x = sx > 0 ? glm::half_pi<float>() : -glm::half_pi<float>();
        y = std::atan2(-m[0][2], m[0][0]);
        z = 0;
    }
    return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

} // namespace hr
