/*
 * Each ready-made tween is Run with two small functions: a step that writes the value at t, and a
 * finish that writes the exact end. Both live as long as the tween, so they hold copies of the
 * values and a Ref to the target, which they test before they use it.
 */
#include "shell/Tween.h"

#include "platform/engine/Engine.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <utility>

hr::Routine Tween::Run(float seconds, Step step, Finish finish) {
    if (!step(0.0f))
        co_return;
    // Skipping the loop for a length of 0 also keeps the division below from dividing by 0.
    if (seconds > 0.0f) {
        float t = 0.0f;
        for (;;) {
            t += hr::Time::deltaTime() / seconds;
            if (!step(std::min(t, 1.0f)))
                co_return;
            // The wait stands between the step and the test, so the value at t = 1 stays for a
            // frame before the finish: with frames of 0.25 s, a 1 s tween steps at 0.25, 0.5, 0.75
            // and 1 and finishes in the fifth frame.
            co_await hr::NextFrame{};
            if (t >= 1.0f)
                break;
        }
    }
    if (finish)
        finish();
}

float Tween::Lerp(float start, float end, float t) {
    // Returned as it is, because start + (end - start) can miss `end` by a rounding error.
    if (t >= 1.0f)
        return end;
    return start + (end - start) * std::max(t, 0.0f);
}

glm::vec3 Tween::Lerp(glm::vec3 start, glm::vec3 end, float t) {
    return {Lerp(start.x, end.x, t), Lerp(start.y, end.y, t), Lerp(start.z, end.z, t)};
}

hr::Routine Tween::LocalPosition(hr::Ref<hr::Node> target, glm::vec3 from, glm::vec3 to, float seconds, Finish atEnd) {
    return Run(
        seconds,
        [target, from, to](float t) {
            if (target)
                target->SetLocalPosition(Lerp(from, to, t));
            return static_cast<bool>(target);
        },
        [target, to, atEnd = std::move(atEnd)] {
            if (!target)
                return;
            target->SetLocalPosition(to);
            if (atEnd)
                atEnd();
        });
}

hr::Routine Tween::UniformScale(hr::Ref<hr::Node> target, float from, float to, float seconds) {
    return Run(
        seconds,
        [target, from, to](float t) {
            if (target)
                target->SetLocalScale(glm::vec3(Lerp(from, to, t)));
            return static_cast<bool>(target);
        },
        [target, to] {
            if (target)
                target->SetLocalScale(glm::vec3(to));
        });
}

hr::Routine Tween::Alpha(hr::Ref<hr::Graphic> target, float from, float to, float seconds) {
    return Run(
        seconds,
        [target, from, to](float t) {
            if (target)
                target->SetAlpha(Lerp(from, to, t));
            return static_cast<bool>(target);
        },
        [target, to] {
            if (target)
                target->SetAlpha(to);
        });
}

hr::Routine Tween::Shake(hr::Ref<hr::Node> target, glm::quat rest, float seconds) {
    return Run(
        seconds,
        [target, rest](float t) {
            if (!target)
                return false;
            // A draw of 0.75 gives 0.75 x 20 - 10 = 5 degrees. The turn is made from `rest`, not
            // from the last rotation, so the angles do not add up.
            if (t > 0.0f && t < 1.0f) {
                const float degrees =
                    hr::Engine::Get().GetRandom().Value() * kShakeRangeDegrees - kShakeRangeDegrees / 2;
                target->SetLocalRotation(rest * glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1)));
            }
            return true;
        },
        [target, rest] {
            if (target)
                target->SetLocalRotation(rest);
        });
}
