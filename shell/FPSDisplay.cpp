/*
 * Averages the unscaled frame time and writes it, with its rate, into the Text that Awake found.
 */
#include "shell/FPSDisplay.h"

#include "core/GSetting.h"
#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Text.h"

#include <fmt/format.h>

void FPSDisplay::Awake() {
    label_ = node().GetComponent<hr::Text>();
    if (label_)
        label_->text.clear();
}

void FPSDisplay::Start() {
    if (GSetting::IsRelease)
        node().SetActive(false);
}

// Each frame closes a tenth of the gap: from 0, steady 20 ms frames read 2 ms, then 3.8 ms.
void FPSDisplay::Update(float /*deltaTime*/) {
    // The real frame time: a paused game still shows how fast it draws.
    this->deltaTime += (hr::Time::unscaledDeltaTime() - this->deltaTime) * 0.1f;
    if (!label_ || !(this->deltaTime > 0.0f))
        return;
    label_->color = {1, 1, 1, 1};
    label_->text = fmt::format("{:.1f} ms ({:.0f} fps)", this->deltaTime * 1000.0f, 1.0f / this->deltaTime);
}
