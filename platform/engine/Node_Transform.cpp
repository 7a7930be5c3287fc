// Node: the transform (local values, cached world values, conversions).
#include "platform/engine/Check.h"
#include "platform/engine/Euler.h"
#include "platform/engine/Node.h"

#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/mat3x3.hpp>

namespace hr {
namespace {

// One NaN or infinity in a local value would spread through the matrix products to every
// descendant, so the setters test their input with these and keep the old value on failure.
bool Finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(glm::quat q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace

// A dirty node has only dirty descendants (a node is cleaned after its parent), so the walk
// stops at the first node that is already dirty.
void Node::MarkWorldDirty() {
    if (state_.worldDirty)
        return;
    // Nothing is recomputed here; the next read of a world value does that, so several setters in
    // a row cost one update.
    state_.worldDirty = true;
    for (const auto &child : state_.children)
        child->MarkWorldDirty();
}

void Node::UpdateWorld() const {
    if (!state_.worldDirty)
        return;
    // Read right to left: scale, then rotate, then move. With scale 2 and position x = 5, the
    // local point x = 1 lands at 7 when there is no rotation or parent.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), state_.localPosition) * glm::mat4_cast(state_.localRotation) *
                      glm::scale(glm::mat4(1.0f), state_.localScale);
    if (state_.parent) {
        // The parent is brought up to date first. This also keeps the rule MarkWorldDirty relies
        // on, that a clean node never sits below a dirty one.
        state_.parent->UpdateWorld();
        state_.localToWorld = state_.parent->state_.localToWorld * local;
        // Rotation is carried apart from the matrix, so it stays free of scale and skew.
        state_.worldRotation = state_.parent->state_.worldRotation * state_.localRotation;
    } else {
        state_.localToWorld = local;
        state_.worldRotation = state_.localRotation;
    }
    state_.worldDirty = false;
}

void Node::SetLocalPosition(glm::vec3 position) {
    HR_CHECK_VOID(Finite(position), "Node::SetLocalPosition: refused non-finite ({}, {}, {}) for '{}'", position.x,
                  position.y, position.z, Path());
    state_.localPosition = position;
    MarkWorldDirty();
}

// The fourth column of the matrix holds the translation.
glm::vec3 Node::Position() const { return glm::vec3(LocalToWorldMatrix()[3]); }

// Converts into the parent's space. Under an unrotated parent at x = 10 with scale 2, world x = 14
// becomes local x = 2.
void Node::SetPosition(glm::vec3 worldPosition) {
    SetLocalPosition(state_.parent ? state_.parent->InverseTransformPoint(worldPosition) : worldPosition);
}

void Node::SetLocalRotation(glm::quat rotation) {
    // A zero quaternion is finite but has no direction to normalize, hence the second test.
    HR_CHECK_VOID(Finite(rotation) && glm::dot(rotation, rotation) > 0,
                  "Node::SetLocalRotation: refused ({}, {}, {}, {}) for '{}'", rotation.w, rotation.x, rotation.y,
                  rotation.z, Path());
    state_.localRotation = glm::normalize(rotation);
    MarkWorldDirty();
}

glm::quat Node::Rotation() const {
    UpdateWorld();
    return state_.worldRotation;
}

void Node::SetRotation(glm::quat worldRotation) {
    // World rotation is parent times local, so the parent's inverse goes on the left; quaternion
    // products do not commute.
    SetLocalRotation(state_.parent ? glm::inverse(state_.parent->Rotation()) * worldRotation : worldRotation);
}

glm::vec3 Node::LocalEulerAngles() const { return EulerFromQuat(state_.localRotation); }

void Node::SetLocalEulerAngles(glm::vec3 degrees) {
    HR_CHECK_VOID(Finite(degrees), "Node::SetLocalEulerAngles: refused non-finite angles for '{}'", Path());
    SetLocalRotation(QuatFromEuler(degrees));
}

glm::vec3 Node::EulerAngles() const { return EulerFromQuat(Rotation()); }

void Node::SetEulerAngles(glm::vec3 degrees) {
    HR_CHECK_VOID(Finite(degrees), "Node::SetEulerAngles: refused non-finite angles for '{}'", Path());
    SetRotation(QuatFromEuler(degrees));
}

void Node::SetLocalScale(glm::vec3 scale) {
    // Zero and negative scales are accepted. A zero axis leaves the world matrix without an
    // inverse, which matters to WorldToLocalMatrix and its callers.
    HR_CHECK_VOID(Finite(scale), "Node::SetLocalScale: refused non-finite ({}, {}, {}) for '{}'", scale.x, scale.y,
                  scale.z, Path());
    state_.localScale = scale;
    MarkWorldDirty();
}

glm::vec3 Node::LossyScale() const {
    // The world matrix with its rotation taken out; its diagonal is the scale along the node's
    // own axes (off-diagonal terms are the skew a rotated, non-uniformly scaled parent makes).
    glm::mat3 m = glm::mat3(LocalToWorldMatrix());
    // The transpose of a rotation matrix is its inverse, so without skew this leaves the plain
    // scale, signs included: (-2, 1, 1) reads back as it was set. The cached rotation is current
    // because LocalToWorldMatrix has just refreshed it.
    glm::mat3 s = glm::transpose(glm::mat3_cast(state_.worldRotation)) * m;
    return {s[0][0], s[1][1], s[2][2]};
}

// The axes come from the rotation alone, so scale does not change their length.
glm::vec3 Node::Forward() const { return Rotation() * glm::vec3(0, 0, 1); }
glm::vec3 Node::Right() const { return Rotation() * glm::vec3(1, 0, 0); }
glm::vec3 Node::Up() const { return Rotation() * glm::vec3(0, 1, 0); }

glm::vec3 Node::TransformPoint(glm::vec3 localPoint) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(localPoint, 1.0f));
}

glm::vec3 Node::InverseTransformPoint(glm::vec3 worldPoint) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(worldPoint, 1.0f));
}

glm::vec3 Node::TransformDirection(glm::vec3 localDirection) const { return Rotation() * localDirection; }

glm::vec3 Node::InverseTransformDirection(glm::vec3 worldDirection) const {
    return glm::inverse(Rotation()) * worldDirection;
}

// The reference points into the node's cache: it dies with the node, and its contents change at
// the first update after a move. Copy the matrix to keep a value.
const glm::mat4 &Node::LocalToWorldMatrix() const {
    UpdateWorld();
    return state_.localToWorld;
}

// Inverted anew on each call, so keep the result when converting many points.
glm::mat4 Node::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

} // namespace hr
