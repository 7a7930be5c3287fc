#include "platform/spline/SplineFollower.h"

#include "platform/engine/Check.h"
#include "platform/engine/Log.h"
#include "platform/spline/Spline.h"

#include <algorithm>
#include <cmath>

namespace hr {

void SplineFollower::SetSpline(const Spline *spline) {
    spline_ = spline;
    transitionSeconds_ = 0.0f;
    missingSplineLogged_ = false;
    UpdatePose();
}

void SplineFollower::SwitchTo(const Spline *spline, float relativePosition, float transitionSeconds) {
    HR_CHECK_VOID(std::isfinite(relativePosition) && std::isfinite(transitionSeconds),
                  "SplineFollower::SwitchTo: relative position {} or transition {} s is not finite", relativePosition,
                  transitionSeconds);
    transitionFromPosition_ = posePosition_;
    transitionFromRotation_ = poseRotation_;
    spline_ = spline;
    missingSplineLogged_ = false;
    position_ = spline ? spline->RelativeToDistance(std::clamp(relativePosition, 0.0f, 1.0f)) : 0.0;
    transitionSeconds_ = std::max(transitionSeconds, 0.0f);
    transitionElapsed_ = 0.0f;
    UpdatePose();
}

void SplineFollower::SetSpeed(float unitsPerSecond) {
    HR_CHECK_VOID(std::isfinite(unitsPerSecond), "SplineFollower::SetSpeed: speed is not finite ({})", unitsPerSecond);
    speed_ = unitsPerSecond;
}

void SplineFollower::SetPosition(float distance) {
    HR_CHECK_VOID(std::isfinite(distance), "SplineFollower::SetPosition: distance is not finite ({})", distance);
    position_ = distance;
    transitionSeconds_ = 0.0f;
    UpdatePose();
}

void SplineFollower::SetInitialPosition(float distance) {
    HR_CHECK_VOID(std::isfinite(distance), "SplineFollower::SetInitialPosition: distance is not finite ({})", distance);
    initialPosition_ = distance;
}

void SplineFollower::Step(float seconds) {
    HR_CHECK_VOID(std::isfinite(seconds) && seconds >= 0.0f, "SplineFollower::Step: step of {} s refused", seconds);
    if (playing_)
        position_ += static_cast<double>(speed_) * seconds;
    if (transitionSeconds_ > 0.0f) {
        transitionElapsed_ += seconds;
        if (transitionElapsed_ >= transitionSeconds_)
            transitionSeconds_ = 0.0f;
    }
    UpdatePose();
}

void SplineFollower::UpdatePose() {
    if (!spline_) {
        if (playing_ && !missingSplineLogged_) {
            missingSplineLogged_ = true;
            Log::Warning("SplineFollower: playing without a spline to follow; the pose stays where it was");
        }
        return;
    }
    // The spline clamps the distance to its ends.
    const auto distance = static_cast<float>(position_);
    glm::vec3 position = spline_->PositionAtDistance(distance);
    glm::quat rotation = spline_->OrientationAtDistance(distance);
    if (transitionSeconds_ > 0.0f) {
        float w = std::clamp(transitionElapsed_ / transitionSeconds_, 0.0f, 1.0f);
        position = glm::mix(transitionFromPosition_, position, w);
        rotation = glm::slerp(transitionFromRotation_, rotation, w);
    }
    posePosition_ = position;
    poseRotation_ = rotation;
}

} // namespace hr
