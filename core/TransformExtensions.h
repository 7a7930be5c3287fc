#pragma once
// One part of a node's transform read or set in one call: a position or one of its coordinates,
// a scale, a rotation as Euler angles (degrees, the engine's Z-X-Y order), or a 2-D angle about
// the z axis. Setting one coordinate reads the vector, replaces the coordinate and writes it back
// in the frame (local or world) it was read in.

#include <cstdint>
#include <glm/vec3.hpp>

namespace hr {
class Node;
}

// The frame a value is given in: the node's own (local) frame or the world's.
enum class Space : uint8_t { Self = 0, World = 1 };

class TransformExtensions {
public:
    TransformExtensions() = delete;

    [[nodiscard]] static glm::vec3 GetPosition(const hr::Node &node);
    [[nodiscard]] static float GetPosX(const hr::Node &node);
    [[nodiscard]] static float GetPosY(const hr::Node &node);
    [[nodiscard]] static float GetLocalPosY(const hr::Node &node);
    static void SetPosition(hr::Node &node, glm::vec3 position, Space space);
    static void SetPosition(hr::Node &node, float x, float y, float z); // world
    static void SetX(hr::Node &node, float x);                          // world
    static void SetY(hr::Node &node, float y);                          // world
    static void SetLocalPosition(hr::Node &node, glm::vec3 position);
    static void SetLocalY(hr::Node &node, float y);
    static void SetLocalZ(hr::Node &node, float z);

    // Scales are local.
    [[nodiscard]] static glm::vec3 GetScale(const hr::Node &node);
    [[nodiscard]] static float GetScaleX(const hr::Node &node);
    [[nodiscard]] static float GetScaleY(const hr::Node &node);
    static void SetScale(hr::Node &node, float scale);
    static void SetScale(hr::Node &node, glm::vec3 scale);
    // (x, y, 1): the z scale is always reset.
    static void SetScale(hr::Node &node, float x, float y);
    static void SetScaleX(hr::Node &node, float x);
    static void SetScaleY(hr::Node &node, float y);

    // World rotation as Euler angles in degrees.
    [[nodiscard]] static glm::vec3 GetRotation(const hr::Node &node);
    static void SetRotation(hr::Node &node, glm::vec3 eulerDegrees, Space space);
    // The z Euler angle in [-180, 180): an angle of 180 or more has 360 subtracted.
    [[nodiscard]] static float GetRotation2D(const hr::Node &node, Space space);
    // A rotation of `degrees` about the z axis.
    static void SetRotation2D(hr::Node &node, float degrees, Space space);
};
