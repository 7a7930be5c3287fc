#include "platform/ui/SafeArea.h"

#include "platform/ui/RectTransform.h"
#include "platform/ui/Screen.h"

namespace hr {

void SafeArea::Apply() {
    const Screen &screen = Screen::Current();
    const UiRect safe = screen.SafeArea();
    const glm::vec2 size{static_cast<float>(screen.Width()), static_cast<float>(screen.Height())};
    RectTransform &rect = RectTransform::Of(node());
    rect.SetAnchors(safe.min / size, safe.max / size);
    rect.SetSizeDelta({0.0f, 0.0f});
    rect.SetAnchoredPosition({0.0f, 0.0f});
    state_ = {safe, screen.Width(), screen.Height()};
}

void SafeArea::Update(float) {
    const Screen &screen = Screen::Current();
    if (screen.SafeArea() != state_.applied || screen.Width() != state_.screenWidth ||
        screen.Height() != state_.screenHeight)
        Apply();
}

} // namespace hr
