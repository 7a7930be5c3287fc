#pragma once
// Screen: what the back end tells the interface about the screen it draws on: its size in pixels
// and the safe area (the part not covered by a camera cut-out or rounded corners). The back end
// owns one and installs it in the services (Services::Get().screen) and updates it when the
// window changes; the canvases follow within the frame.
//
// With none installed (tests, --headless) the screen is 1080 x 1920 pixels, the design canvas,
// and the safe area is the whole screen.

#include "platform/ui/UiRect.h"

namespace hr {

class Screen {
public:
    static constexpr int kDefaultWidth = 1080;
    static constexpr int kDefaultHeight = 1920;

    Screen() = default;
    Screen(int widthPixels, int heightPixels);

    // The installed screen, or the default one.
    static const Screen &Current();

    int Width() const { return width_; }
    int Height() const { return height_; }
    // Refused (logged) unless both are at least 1. A safe area set before keeps its pixels and
    // is clipped to the new size when read.
    void SetSize(int widthPixels, int heightPixels);

    // Pixels, origin at the bottom left of the screen; the whole screen unless one was set.
    UiRect SafeArea() const;
    // Refused (logged) for a rectangle that is empty or not finite.
    void SetSafeArea(UiRect pixels);
    void ClearSafeArea() { hasSafeArea_ = false; }

private:
    int width_ = kDefaultWidth;
    int height_ = kDefaultHeight;
    UiRect safeArea_;
    bool hasSafeArea_ = false;
};

} // namespace hr
