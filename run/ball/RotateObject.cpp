/*
 * Turns a node a little in each physics step, reading speed, axis and direction afresh, so another
 * component can reverse the spin while it runs.
 */
#include "run/ball/RotateObject.h"

#include "platform/engine/Node.h"

#include <glm/gtc/quaternion.hpp>

glm::vec3 RotateObject::Axis(AxisType axis, RotateType direction) {
    float sign = direction == RotateType::RIGHT ? 1.0f : -1.0f;
    switch (axis) {
    case AxisType::X:
        return {0, 0, -sign};
    case AxisType::Y:
        return {sign, 0, 0};
    case AxisType::Z:
        return {0, sign, 0};
    }
    return {0, 0, -sign};
}

void RotateObject::FixedUpdate(float fixedDt) {
    float angle = glm::radians(rotateSpeed * fixedDt);
    // Multiplying on the right turns about the node's own axis, not its parent's. At 200 degrees
    // per second, a step of 0.02 s adds 4 degrees.
    node().SetLocalRotation(node().LocalRotation() * glm::angleAxis(angle, Axis(axisType, rotateType)));
}
