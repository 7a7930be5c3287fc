/*
 * Sizes a rectangle once, in Start, from its parent or from the screen metrics in GSetting, by a
 * mode read from the template. Awake stores the rectangle that Start writes to, so it has to run
 * first.
 */
#include "shell/SetScreenRect.h"

#include "core/GSetting.h"
#include "platform/engine/PropertyReader.h"
#include "platform/ui/RectTransform.h"

void SetScreenRect::ReadTemplate(SetScreenRect &component, hr::PropertyReader &values) {
    component.rectType = values.Choice<RectType>(
        "rectType", component.rectType,
        {{"FILL", RectType::FILL}, {"FIT", RectType::FIT}, {"FILL_X", RectType::FILL_X}, {"FILL_Y", RectType::FILL_Y}});
}

void SetScreenRect::Awake() { rect = &hr::RectTransform::Of(node()); }

void SetScreenRect::Start() {
    switch (rectType) {
    case RectType::FILL:
        // Without a parent rectangle the size stays as it was.
        if (hr::RectTransform *parent = rect->ParentRect()) {
            const glm::vec2 size = parent->Size();
            rect->SetWidth(size.x);
            rect->SetHeight(size.y);
        }
        break;
    case RectType::FIT:
        // 1.7777778 is 16 / 9, and a ratio equal to it takes this branch, where only the height is
        // scaled by WidthRatio.
        if (GSetting::ScreenRatio <= 1.7777778f) {
            rect->SetWidth(GSetting::ScreenWidth);
            rect->SetHeight(GSetting::ScreenHeight * GSetting::WidthRatio);
        } else {
            rect->SetWidth(1080.0f / GSetting::WidthRatio);
            rect->SetHeight(GSetting::ScreenHeight / GSetting::WidthRatio);
        }
        break;
    case RectType::FILL_X:
        rect->SetWidth(GSetting::ScreenWidth);
        break;
    case RectType::FILL_Y:
        rect->SetHeight(GSetting::ScreenHeight);
        break;
    }
}
