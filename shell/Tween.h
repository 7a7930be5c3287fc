#pragma once
// The one rule every timed change of the interface follows: the generic tweens of UISupport, the
// popup and window slides and fades, the group fader, the scene-change covers and the number
// pulses of the flying icons.
//
//   The start is applied at once. A duration of 0 or less applies the end at once and stops.
//   Otherwise, in the starting frame and then once a frame, t grows by frame time / duration and
//   the value is applied at t (taken as at most 1); at the start of the first frame that finds t
//   at 1 the end is applied exactly and the tween stops.
//
// Nothing stops a running tween but its owner (the component whose routine it is). A step
// returns false when its target is gone (destroyed with its scene): the tween then ends without
// touching anything again, and `finish` does not run. The ready-made tweens below hold their
// target as a Ref for that reason.

#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

#include <functional>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>

namespace hr {
class Graphic;
class Node;
} // namespace hr

class Tween {
public:
    // t from 0 to 1; false: the target is gone.
    using Step = std::function<bool(float t)>;
    // Applies the exact end value (and whatever follows it); runs once, at the end.
    using Finish = std::function<void()>;

    Tween() = delete;

    // Start it with the owner's StartRoutine: `step(0)` runs at once.
    [[nodiscard]] static hr::Routine Run(float seconds, Step step, Finish finish);

    // start + (end - start) x t, and exactly `end` from t = 1 on.
    [[nodiscard]] static float Lerp(float start, float end, float t);
    [[nodiscard]] static glm::vec3 Lerp(glm::vec3 start, glm::vec3 end, float t);

    // The local position from `from` to `to`; `atEnd` runs after the end value.
    [[nodiscard]] static hr::Routine LocalPosition(hr::Ref<hr::Node> target, glm::vec3 from, glm::vec3 to,
                                                   float seconds, Finish atEnd = nullptr);
    // The uniform local scale.
    [[nodiscard]] static hr::Routine UniformScale(hr::Ref<hr::Node> target, float from, float to, float seconds);
    // The graphic's alpha; its red, green and blue are kept.
    [[nodiscard]] static hr::Routine Alpha(hr::Ref<hr::Graphic> target, float from, float to, float seconds);
    // While it runs, the local rotation is `rest` turned about the depth axis by a random angle
    // from -10 to 10 degrees, drawn each frame; `rest` at the end.
    [[nodiscard]] static hr::Routine Shake(hr::Ref<hr::Node> target, glm::quat rest, float seconds);
    static constexpr float kShakeRangeDegrees = 20.0f;
};
