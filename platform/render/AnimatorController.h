#pragma once
// AnimatorController: the states an Animator can play, as data: a name, a length in seconds,
// whether it loops, and a speed factor. It moves nothing by itself: what a state shows is the
// back end's or the game's business; the animator keeps which state plays and how far it is.
//
// A controller file (Resources "Animators/Box" is assets/Animators/Box.json):
//     { "defaultState": "closed",
//       "states": [ { "name": "closed", "length": 0 },
//                   { "name": "box_open", "length": 0.5, "loop": false, "speed": 1 } ] }
// Lengths are seconds (0 or more), speeds finite; loop is false unless given.

#include "platform/engine/Result.h"
#include "platform/services/Json.h"

#include <string>
#include <string_view>
#include <vector>

namespace hr {

struct AnimatorState {
    std::string name;
    float lengthSeconds = 1.0f; // 0: the state is at its end at once
    bool loop = false;
    float speed = 1.0f;
};

class AnimatorController {
public:
    // `what` names the file in errors.
    [[nodiscard]] static Result<AnimatorController> FromJson(const Json &document, std::string_view what);

    // Adds a state, or replaces the one of the same name.
    void AddState(AnimatorState state);
    const AnimatorState *FindState(std::string_view name) const;
    const std::vector<AnimatorState> &States() const { return states_; }
    // The state an animator enters when it starts; empty: none (it waits for Play).
    const std::string &DefaultState() const { return defaultState_; }
    void SetDefaultState(std::string name) { defaultState_ = std::move(name); }

private:
    std::vector<AnimatorState> states_;
    std::string defaultState_;
};

} // namespace hr
