/*
 * Wraps the node's own getters and setters so that callers can read or change one part of a
 * transform in a single call. Nothing is kept here: each call goes straight to the node. The
 * setters for a single coordinate share ReplaceAxis, which is given a getter and a setter as
 * member pointers; the other functions forward directly, choosing the local or world version by
 * Space where they take one.
 */
#include "core/TransformExtensions.h"

#include "platform/engine/Node.h"

#include <glm/gtc/quaternion.hpp>

namespace {

using Getter = glm::vec3 (hr::Node::*)() const;
using Setter = void (hr::Node::*)(glm::vec3);

// Reads a vector, replaces one coordinate and writes it back through the same frame.
void ReplaceAxis(hr::Node &node, Getter get, Setter set, int axis, float value) {
    // The getter and setter must belong to the same frame. Reading the world position and writing
    // it as a local one would move the two untouched coordinates as well.
    glm::vec3 v = (node.*get)();
    // The axis is a glm index: 0 is x, 1 is y and 2 is z.
    v[axis] = value;
    (node.*set)(v);
}

} // namespace

glm::vec3 TransformExtensions::GetPosition(const hr::Node &node) { return node.Position(); }
float TransformExtensions::GetPosX(const hr::Node &node) { return node.Position().x; }
float TransformExtensions::GetPosY(const hr::Node &node) { return node.Position().y; }
float TransformExtensions::GetLocalPosY(const hr::Node &node) { return node.LocalPosition().y; }

void TransformExtensions::SetPosition(hr::Node &node, glm::vec3 position, Space space) {
    if (space == Space::Self)
        node.SetLocalPosition(position);
    else
        node.SetPosition(position);
}

void TransformExtensions::SetPosition(hr::Node &node, float x, float y, float z) { node.SetPosition({x, y, z}); }

void TransformExtensions::SetX(hr::Node &node, float x) {
    ReplaceAxis(node, &hr::Node::Position, &hr::Node::SetPosition, 0, x);
}

void TransformExtensions::SetY(hr::Node &node, float y) {
    ReplaceAxis(node, &hr::Node::Position, &hr::Node::SetPosition, 1, y);
}

void TransformExtensions::SetLocalPosition(hr::Node &node, glm::vec3 position) { node.SetLocalPosition(position); }

void TransformExtensions::SetLocalY(hr::Node &node, float y) {
    ReplaceAxis(node, &hr::Node::LocalPosition, &hr::Node::SetLocalPosition, 1, y);
}

void TransformExtensions::SetLocalZ(hr::Node &node, float z) {
    ReplaceAxis(node, &hr::Node::LocalPosition, &hr::Node::SetLocalPosition, 2, z);
}

glm::vec3 TransformExtensions::GetScale(const hr::Node &node) { return node.LocalScale(); }
float TransformExtensions::GetScaleX(const hr::Node &node) { return node.LocalScale().x; }
float TransformExtensions::GetScaleY(const hr::Node &node) { return node.LocalScale().y; }
// The one value fills all three axes, z included: 2 gives (2, 2, 2), whereas the overload with x
// and y turns (2, 2) into (2, 2, 1).
void TransformExtensions::SetScale(hr::Node &node, float scale) { node.SetLocalScale(glm::vec3(scale)); }
void TransformExtensions::SetScale(hr::Node &node, glm::vec3 scale) { node.SetLocalScale(scale); }
void TransformExtensions::SetScale(hr::Node &node, float x, float y) { node.SetLocalScale({x, y, 1.0f}); }

// Keeps the present y and z scale, unlike the overload of SetScale that takes x and y.
void TransformExtensions::SetScaleX(hr::Node &node, float x) {
    ReplaceAxis(node, &hr::Node::LocalScale, &hr::Node::SetLocalScale, 0, x);
}

void TransformExtensions::SetScaleY(hr::Node &node, float y) {
    ReplaceAxis(node, &hr::Node::LocalScale, &hr::Node::SetLocalScale, 1, y);
}

glm::vec3 TransformExtensions::GetRotation(const hr::Node &node) { return node.EulerAngles(); }

void TransformExtensions::SetRotation(hr::Node &node, glm::vec3 eulerDegrees, Space space) {
    if (space == Space::Self)
        node.SetLocalEulerAngles(eulerDegrees);
    else
        node.SetEulerAngles(eulerDegrees);
}

float TransformExtensions::GetRotation2D(const hr::Node &node, Space space) {
    float z = space == Space::Self ? node.LocalEulerAngles().z : node.EulerAngles().z;
    // A reading of 270 becomes -90 and 180 becomes -180, while 179 stays as it is.
    return z >= 180.0f ? z - 360.0f : z;
}

void TransformExtensions::SetRotation2D(hr::Node &node, float degrees, Space space) {
    // glm works in radians, hence the conversion. The result replaces the whole rotation, so a
    // tilt about x or y is lost.
    glm::quat rotation = glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
    if (space == Space::Self)
        node.SetLocalRotation(rotation);
    else
        node.SetRotation(rotation);
}
