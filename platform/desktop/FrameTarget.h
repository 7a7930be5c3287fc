#pragma once
// FrameTarget: the offscreen framebuffer every frame is drawn into before it is copied to the
// window. It keeps the last whole frame, so a screen capture reads exactly what the player saw,
// whenever in the next frame it is asked for.

#include "platform/desktop/ScreenPicture.h"
#include "platform/engine/Result.h"

#include <glm/vec2.hpp>
#include <memory>

namespace hr {

class FrameTarget {
public:
    [[nodiscard]] static Result<std::unique_ptr<FrameTarget>> Create(glm::ivec2 pixels);
    ~FrameTarget();
    FrameTarget(const FrameTarget &) = delete;
    FrameTarget &operator=(const FrameTarget &) = delete;

    glm::ivec2 Pixels() const { return pixels_; }
    // Makes it the target of drawing.
    void Bind();
    // Copies it to the window's framebuffer of `drawable` pixels, scaled when a window manager
    // gave the window another size than it asked for.
    void Present(glm::ivec2 drawable);
    // The last frame drawn into it.
    ScreenPicture Read() const;

private:
    FrameTarget() = default;

    glm::ivec2 pixels_{0};
    unsigned framebuffer_ = 0;
    unsigned color_ = 0;
    unsigned depth_ = 0;
};

} // namespace hr
