#pragma once
// A spinner: turns its node about one of its local axes by rotateSpeed degrees per second, in
// every physics step. The player's ball and the moving road balls roll with it.

#include "platform/engine/Component.h"

#include <cstdint>
#include <glm/vec3.hpp>

enum class AxisType : int32_t { X = 0, Y = 1, Z = 2 };
enum class RotateType : int32_t { LEFT = 0, RIGHT = 1 };

class RotateObject : public hr::Component {
public:
    float rotateSpeed = 100; // degrees per second
    AxisType axisType = AxisType::X;
    RotateType rotateType = RotateType::RIGHT;

    // The local axis turned about for an axis and direction.
    [[nodiscard]] static glm::vec3 Axis(AxisType axis, RotateType direction);
    void FixedUpdate(float fixedDt) override;
};
