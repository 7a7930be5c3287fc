#pragma once
// Moves along a spline at a constant speed: the runner that carries a road's ball.
//
// The position is a distance along the current spline in world units. It advances by speed x
// seconds on each Step while playing; a stop keeps it where it is. The position is kept as set
// or advanced, even before the start or past the end, so that it stays in step with a clock
// that counts road distance; the pose is the spline's pose at the position clamped to the
// spline (the first point's pose before the start, the last point's past the end).
//
// SwitchTo moves to another spline at a relative position. With a transition time the pose
// blends from where the follower stood to its place on the new spline over that many seconds of
// Step, while the position already runs on along the new spline.
//
// The spline is borrowed: it must outlive the follower, or be replaced before it goes.

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr {

class Spline;

class SplineFollower {
public:
    const Spline *GetSpline() const { return spline_; }
    // Follows `spline` from the current position on, at once (no transition).
    void SetSpline(const Spline *spline);
    // Moves to `spline` at `relativePosition` (0..1 of its length, clamped) and blends the pose
    // over `transitionSeconds` (0 or less: at once).
    void SwitchTo(const Spline *spline, float relativePosition, float transitionSeconds);

    // World units per second along the spline; negative runs backwards.
    float Speed() const { return speed_; }
    void SetSpeed(float unitsPerSecond);

    void Play() { playing_ = true; }
    void Stop() { playing_ = false; }
    bool IsPlaying() const { return playing_; }

    // Distance along the current spline, world units.
    float Position() const { return static_cast<float>(position_); }
    // Places the follower at `distance` at once; a transition in progress ends.
    void SetPosition(float distance);
    // Where the follower starts: the position it takes when it starts.
    float InitialPosition() const { return initialPosition_; }
    void SetInitialPosition(float distance);

    // Advances the position by speed x seconds while playing and the transition by `seconds`,
    // then updates the pose.
    void Step(float seconds);

    // The pose the follower stands at: on its spline at Position(), or blended during a
    // transition. Without a spline it stays where it last stood.
    glm::vec3 PosePosition() const { return posePosition_; }
    glm::quat PoseRotation() const { return poseRotation_; }

private:
    void UpdatePose();

    const Spline *spline_ = nullptr;
    float speed_ = 0.0f;
    bool playing_ = false;
    double position_ = 0.0; // summed in double so that thousands of steps do not drift from a clock
    float initialPosition_ = 0.0f;

    float transitionSeconds_ = 0.0f; // length of the current transition; 0 when none
    float transitionElapsed_ = 0.0f;
    glm::vec3 transitionFromPosition_{0.0f};
    glm::quat transitionFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    glm::vec3 posePosition_{0.0f};
    glm::quat poseRotation_{1.0f, 0.0f, 0.0f, 0.0f};
    bool missingSplineLogged_ = false;
};

} // namespace hr
