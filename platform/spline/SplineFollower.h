#pragma once
// A component that moves its node along a spline at a constant speed: the runner that carries a
// road's ball.
//
// The position is a distance along the current spline in world units. While playing it advances
// by speed x step in every physics step (FixedUpdate), so it keeps pace with a clock counted in
// the same steps, and the node is put at the spline's position and orientation there (world
// pose). A stop keeps the position, and a stopped follower leaves its node alone, so other code
// may move the node meanwhile (a jump between splines).
//
// The position is kept as set or advanced, even before the start or past the end of the spline,
// so that it stays in step with a clock that counts road distance; the node's pose is the
// spline's pose at the position clamped to the spline (the first point's pose before the start,
// the last point's past the end).
//
// Setting the spline or the position places the node at once. SwitchTo moves to another spline
// at a relative position; with a transition time the node's pose blends from where it stood to
// its place on the new spline over that many seconds of play, while the position already runs
// on along the new spline.
//
// The spline is borrowed: it must outlive the follower, or be replaced before it goes.

#include "platform/engine/Component.h"

#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr {

class Spline;

class SplineFollower : public Component {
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
    // Moves the position by `distance` without placing the node, which the next step places: a
    // correction that keeps a transition and the node's drawn blend going.
    void AddToPosition(double distance);
    // The position the follower takes when it starts (its Start, before its first step).
    float InitialPosition() const { return initialPosition_; }
    void SetInitialPosition(float distance);

    void Start() override;
    void FixedUpdate(float fixedDt) override;

private:
    void PlaceNode();

    const Spline *spline_ = nullptr;
    float speed_ = 0.0f;
    bool playing_ = false;
    double position_ = 0.0; // summed in double so that thousands of steps do not drift from a clock
    float initialPosition_ = 0.0f;

    float transitionSeconds_ = 0.0f; // length of the current transition; 0 when none
    float transitionElapsed_ = 0.0f;
    glm::vec3 transitionFromPosition_{0.0f};
    glm::quat transitionFromRotation_{1.0f, 0.0f, 0.0f, 0.0f};

    bool missingSplineLogged_ = false;
};

} // namespace hr
