/*
 * Moves a playhead through one named state of a shared controller. The state is stored by name and
 * looked up again on each use, so Play only has to set the name and the position, and Update then
 * does nothing whenever the name no longer resolves.
 */
#include "platform/render/Animator.h"

#include "platform/engine/Check.h"
#include "platform/engine/Node.h"
#include "platform/render/AnimatorController.h"

#include <cmath>

namespace hr {

const AnimatorState *Animator::Current() const {
    return controller && !state_.empty() ? controller->FindState(state_) : nullptr;
}

void Animator::Play(std::string_view stateName, float normalizedTime) {
    HR_CHECK_VOID(controller, "Animator::Play: '{}' on '{}' has no controller", stateName, node().Path());
    HR_CHECK_VOID(controller->FindState(stateName), "Animator::Play: the controller of '{}' has no state '{}'",
                  node().Path(), stateName);
    HR_CHECK_VOID(std::isfinite(normalizedTime), "Animator::Play: refused the time {} for '{}'", normalizedTime,
                  stateName);
    state_ = std::string(stateName);
    normalizedTime_ = normalizedTime;
}

bool Animator::HasEnded() const {
    const AnimatorState *s = Current();
    return s && !s->loop && normalizedTime_ >= 1.0f;
}

void Animator::OnEnable() {
    // Enabling again after a disable keeps the current state and position, because state_ is no
    // longer empty.
    if (state_.empty() && controller && !controller->DefaultState().empty())
        Play(controller->DefaultState());
}

void Animator::Update(float dt) {
    const AnimatorState *s = Current();
    if (!s)
        return;
    if (s->lengthSeconds <= 0) {
        normalizedTime_ = std::max(normalizedTime_, 1.0f);
        return;
    }
    // With dt 0.02, both speeds 1 and a length of 0.5 s, each update adds 0.04.
    const float advance = dt * speed * s->speed / s->lengthSeconds;
    if (std::isfinite(advance))
        normalizedTime_ += advance;
}

} // namespace hr
