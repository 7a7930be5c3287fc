#include "platform/ui/Screen.h"

#include "platform/engine/Check.h"
#include "platform/services/Services.h"

#include <cmath>
#include <glm/common.hpp>

namespace hr {

Screen::Screen(int widthPixels, int heightPixels) { SetSize(widthPixels, heightPixels); }

const Screen &Screen::Current() {
    if (const Screen *installed = Services::Get().screen)
        return *installed;
    static const Screen kDesignScreen; // immutable
    return kDesignScreen;
}

void Screen::SetSize(int widthPixels, int heightPixels) {
    HR_CHECK_VOID(widthPixels >= 1 && heightPixels >= 1, "Screen::SetSize: refused {} x {} pixels: both must be >= 1",
                  widthPixels, heightPixels);
    width_ = widthPixels;
    height_ = heightPixels;
}

UiRect Screen::SafeArea() const {
    const UiRect whole{{0.0f, 0.0f}, {static_cast<float>(width_), static_cast<float>(height_)}};
    if (!hasSafeArea_)
        return whole;
    UiRect clipped{glm::max(safeArea_.min, whole.min), glm::min(safeArea_.max, whole.max)};
    if (clipped.Width() <= 0.0f || clipped.Height() <= 0.0f)
        return whole; // a safe area left entirely off screen by a resize means nothing
    return clipped;
}

void Screen::SetSafeArea(UiRect pixels) {
    const bool finite = std::isfinite(pixels.min.x) && std::isfinite(pixels.min.y) && std::isfinite(pixels.max.x) &&
                        std::isfinite(pixels.max.y);
    HR_CHECK_VOID(finite && pixels.Width() > 0.0f && pixels.Height() > 0.0f,
                  "Screen::SetSafeArea: refused ({}, {}) - ({}, {}): not a finite, non-empty rectangle", pixels.min.x,
                  pixels.min.y, pixels.max.x, pixels.max.y);
    safeArea_ = pixels;
    hasSafeArea_ = true;
}

} // namespace hr
