#include "shell/AniFade.h"

#include "platform/engine/Node.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

#include <algorithm>
#include <glm/common.hpp>

AniFade *AniFade::Init() {
    sprList = node().GetComponentsInChildren<hr::Image>();
    lbList = node().GetComponentsInChildren<hr::Text>();
    listImage = sprList;
    listText = lbList;
    return this;
}

void AniFade::SetAlpha(float alpha) {
    for (hr::Image *image : listImage)
        if (image)
            image->SetAlpha(alpha);
    for (hr::Text *text : listText)
        if (text)
            text->SetAlpha(alpha);
}

void AniFade::Fade(float startAlpha, float endAlpha, float timer, ActionAfterFade /*action*/) {
    StartRoutine(_Fade(startAlpha, endAlpha, timer));
}

hr::Routine AniFade::_Fade(float startAlpha, float endAlpha, float timer) {
    if (timer > 0)
        for (float t = 0; t < 1;) {
            t += hr::Time::deltaTime() / timer;
            SetAlpha(glm::mix(startAlpha, endAlpha, std::min(t, 1.0f)));
            co_await hr::NextFrame{};
        }
    SetAlpha(endAlpha);
}
