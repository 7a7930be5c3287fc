/*
 * Owns an offscreen framebuffer with colour and depth, and copies its colour to the window or into
 * memory. A frame goes through Bind, the drawing, then Present; Read can follow at any time before
 * the next drawing starts and gives the same picture. Its calls need the OpenGL context current,
 * the destructor's included.
 */
#include "platform/desktop/FrameTarget.h"

#include <algorithm>
#include <epoxy/gl.h>

namespace hr {

Result<std::unique_ptr<FrameTarget>> FrameTarget::Create(glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0)
        return MakeError("FrameTarget::Create: refused a {}x{} frame", pixels.x, pixels.y);
    std::unique_ptr<FrameTarget> target(new FrameTarget());
    target->pixels_ = pixels;
    glGenFramebuffers(1, &target->framebuffer_);
    glGenRenderbuffers(1, &target->color_);
    glGenRenderbuffers(1, &target->depth_);
    glBindRenderbuffer(GL_RENDERBUFFER, target->color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, pixels.x, pixels.y);
    glBindRenderbuffer(GL_RENDERBUFFER, target->depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, pixels.x, pixels.y);
    glBindFramebuffer(GL_FRAMEBUFFER, target->framebuffer_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, target->color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, target->depth_);
    // The check applies to the bound framebuffer, so it comes before the unbinding. On failure the
    // returned error destroys `target`, which deletes the three objects.
    const GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE)
        return MakeError("FrameTarget::Create: the {}x{} framebuffer is incomplete (status 0x{:x})", pixels.x, pixels.y,
                         unsigned(status));
    return target;
}

FrameTarget::~FrameTarget() {
    glDeleteFramebuffers(1, &framebuffer_);
    glDeleteRenderbuffers(1, &color_);
    glDeleteRenderbuffers(1, &depth_);
}

void FrameTarget::Bind() {
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer_);
    // The viewport is context state, not part of the framebuffer, so it has to be set along with
    // the binding.
    glViewport(0, 0, pixels_.x, pixels_.y);
}

void FrameTarget::Present(glm::ivec2 drawable) {
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Equal sizes copy pixel for pixel. Otherwise the whole frame is stretched over the whole
    // drawable, each axis by its own factor: 540x960 shown at 1080x960 doubles only the width.
    const bool same = drawable == pixels_;
    glBlitFramebuffer(0, 0, pixels_.x, pixels_.y, 0, 0, drawable.x, drawable.y, GL_COLOR_BUFFER_BIT,
                      same ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

ScreenPicture FrameTarget::Read() const {
    ScreenPicture picture{pixels_.x, pixels_.y, {}};
    std::vector<uint8_t> bottomUp(size_t(pixels_.x) * size_t(pixels_.y) * 4);
    // Only the read binding changes, so the framebuffer being drawn to stays as it was.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer_);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, pixels_.x, pixels_.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    picture.rgba.resize(bottomUp.size());
    const size_t row = size_t(pixels_.x) * 4;
    // OpenGL returns the bottom row first, while the picture starts at the top. With a height of
    // 3, output row 0 copies source row 2 and output row 2 copies source row 0.
    for (int y = 0; y < pixels_.y; ++y)
        std::copy(bottomUp.begin() + std::ptrdiff_t(size_t(pixels_.y - 1 - y) * row),
                  bottomUp.begin() + std::ptrdiff_t(size_t(pixels_.y - y) * row),
                  picture.rgba.begin() + std::ptrdiff_t(size_t(y) * row));
    // Blending may have left other alpha values in the frame; index 3 and every fourth after it
    // are the alpha bytes.
    for (size_t i = 3; i < picture.rgba.size(); i += 4)
        picture.rgba[i] = 255; // the screen has no transparency
    return picture;
}

} // namespace hr
