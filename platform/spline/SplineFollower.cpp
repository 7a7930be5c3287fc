/*
 * Keeps a distance along a borrowed spline and turns it into the node's pose in PlaceNode.
 * FixedUpdate advances the distance only while playing, then places the node; the setters for
 * spline and position place it even when stopped. SwitchTo also records a start pose, and
 * PlaceNode blends away from it until FixedUpdate has counted the transition time out. SetSpline
 * and SetPosition cancel such a blend.
 */
#include "platform/spline/SplineFollower.h"

#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/engine/Node.h"
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace hr {

void SplineFollower::SetSpline(const Spline *spline) {
    spline_ = spline;
    transitionSeconds_ = 0.0f;
    missingSplineLogged_ = false;
    PlaceNode();
}

void SplineFollower::SwitchTo(const Spline *spline, float relativePosition, float transitionSeconds) {
    HR_CHECK_VOID(std::isfinite(relativePosition) && std::isfinite(transitionSeconds),
                  "SplineFollower::SwitchTo: relative position {} or transition {} s is not finite on '{}'",
                  relativePosition, transitionSeconds, node().Path());
    // Read before PlaceNode overwrites the node. If an earlier blend is still running, this is its
    // half-way pose, so the new blend starts there without a jump.
    transitionFromPosition_ = node().Position();
    transitionFromRotation_ = node().Rotation();
    spline_ = spline;
    missingSplineLogged_ = false;
    // The fraction is converted with the new spline's length: 0.25 on a spline 200 long gives 50.
    // With a null spline the distance becomes 0 and the node stays put.
    position_ = spline ? spline->RelativeToDistance(std::clamp(relativePosition, 0.0f, 1.0f)) : 0.0f;
    transitionSeconds_ = std::max(transitionSeconds, 0.0f);
    transitionElapsed_ = 0.0f;
    PlaceNode();
}

void SplineFollower::SetSpeed(float unitsPerSecond) {
    HR_CHECK_VOID(std::isfinite(unitsPerSecond), "SplineFollower::SetSpeed: speed is not finite ({}) on '{}'",
                  unitsPerSecond, node().Path());
    speed_ = unitsPerSecond;
}

void SplineFollower::SetPosition(float distance) {
    HR_CHECK_VOID(std::isfinite(distance), "SplineFollower::SetPosition: distance is not finite ({}) on '{}'", distance,
                  node().Path());
    position_ = distance;
    transitionSeconds_ = 0.0f;
    PlaceNode();
}

void SplineFollower::AddToPosition(double distance) {
    HR_CHECK_VOID(std::isfinite(distance), "SplineFollower::AddToPosition: distance is not finite ({}) on '{}'",
                  distance, node().Path());
    position_ += distance;
}

void SplineFollower::SetInitialPosition(float distance) {
    HR_CHECK_VOID(std::isfinite(distance), "SplineFollower::SetInitialPosition: distance is not finite ({}) on '{}'",
                  distance, node().Path());
    initialPosition_ = distance;
}

void SplineFollower::Start() { SetPosition(initialPosition_); }

void SplineFollower::FixedUpdate(float fixedDt) {
    if (!playing_)
        return;
    position_ += static_cast<double>(speed_) * fixedDt;
    if (transitionSeconds_ > 0.0f) {
        transitionElapsed_ += fixedDt;
        // Zero marks the blend as over, so the PlaceNode below already uses the pure spline pose.
        if (transitionElapsed_ >= transitionSeconds_)
            transitionSeconds_ = 0.0f;
    }
    PlaceNode();
}

void SplineFollower::PlaceNode() {
    if (!spline_) {
        // Warns once per missing spline, since this runs every step; SetSpline and SwitchTo rearm
        // it.
        if (playing_ && !missingSplineLogged_) {
            missingSplineLogged_ = true;
            Log::Warning("SplineFollower: '{}' plays without a spline to follow; it stays where it is", node().Path());
        }
        return;
    }
    // The spline clamps the distance to its ends.
    const auto distance = static_cast<float>(position_);
    glm::vec3 position = spline_->PositionAtDistance(distance);
    glm::quat rotation = spline_->OrientationAtDistance(distance);
    if (transitionSeconds_ > 0.0f) {
        // After 0.5 s of a 2 s transition w is 0.25. The blend's target moves too, because the
        // distance keeps advancing.
        float w = std::clamp(transitionElapsed_ / transitionSeconds_, 0.0f, 1.0f);
        position = glm::mix(transitionFromPosition_, position, w);
        rotation = glm::slerp(transitionFromRotation_, rotation, w);
    }
    node().SetPosition(position);
    node().SetRotation(rotation);
}

} // namespace hr
