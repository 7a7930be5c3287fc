#pragma once
// DesktopWindow: the SDL2 window with its OpenGL 3.3 core context (functions through libepoxy).
// The window has a fixed size chosen at launch, like a phone's screen; its drawable size in
// pixels (larger than the window's size on a high-density display) is the screen the game sees.

#include "platform/engine/Result.h"

#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace hr {

struct DesktopWindowDef {
    glm::ivec2 size{540, 960}; // window units
    std::string title = "hueroll";
    // Show the window (false keeps it hidden: tests and captures under a virtual display still
    // draw into its context).
    bool visible = true;
};

class DesktopWindow {
public:
    // Starts SDL's video part and opens the window and its context; the error says which step
    // failed and SDL's reason.
    [[nodiscard]] static Result<std::unique_ptr<DesktopWindow>> Open(const DesktopWindowDef &def);
    ~DesktopWindow();
    DesktopWindow(const DesktopWindow &) = delete;
    DesktopWindow &operator=(const DesktopWindow &) = delete;

    // The drawable's size in pixels.
    glm::ivec2 DrawablePixels() const;
    // The window's size in window units (what mouse positions are given in).
    glm::ivec2 SizeUnits() const;
    void Swap();
    SDL_Window *Handle() const { return window_; }
    // The OpenGL renderer's name ("llvmpipe ..." under Mesa's software renderer).
    const std::string &RendererName() const { return rendererName_; }

private:
    DesktopWindow() = default;

    SDL_Window *window_ = nullptr;
    void *context_ = nullptr; // SDL_GLContext
    std::string rendererName_;
};

} // namespace hr
