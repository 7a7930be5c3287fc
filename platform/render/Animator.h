#pragma once
// Animator: plays one named state of its controller at a time and keeps how far it has got, on
// game time (a time scale of 0 holds it). It is data only: what a state shows is read by whoever
// draws it (the back end, or game code polling normalizedTime()).
//
// Rules:
// - Play(name) enters the state at once, from the start (or from `normalizedTime`), even when it
//   is the state already playing. An unknown name is refused (logged) and nothing changes.
// - normalizedTime() is the time in the state over its length: 0 at the start, 1 at the end of
//   one pass. It keeps growing past 1: for a looping state its whole part counts the passes, for
//   one that does not loop a value of 1 or more means it has ended and holds its last frame.
//   A state of length 0 reads 1 from its first update on.
// - It advances by dt x speed x the state's speed in each Update.
// - On its first enable the animator enters the controller's default state, if it names one and
//   no state was played before.

#include "platform/engine/Component.h"

#include <memory>
#include <string>
#include <string_view>

namespace hr {

class AnimatorController;
struct AnimatorState;

class Animator : public Component {
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;

    void Play(std::string_view stateName, float normalizedTime = 0.0f);
    // The state playing now; empty before the first.
    const std::string &CurrentState() const { return state_; }
    bool IsInState(std::string_view stateName) const { return !state_.empty() && state_ == stateName; }
    float normalizedTime() const { return normalizedTime_; }
    // The state does not loop and has reached its end.
    bool HasEnded() const;

    void OnEnable() override;
    void Update(float dt) override;

private:
    const AnimatorState *Current() const;

    std::string state_;
    float normalizedTime_ = 0;
};

} // namespace hr
