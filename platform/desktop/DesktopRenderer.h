#pragma once
// DesktopRenderer: the desktop back end's RenderBackend. At the end of every frame it gathers the
// render data (RenderWorld::Collect, at the window's size in pixels), draws the scene through its
// cameras and then the canvases, into the offscreen frame, and shows that in the window.

#include "platform/desktop/ScreenPicture.h"
#include "platform/engine/RenderBackend.h"
#include "platform/engine/Result.h"

#include <glm/vec2.hpp>
#include <memory>

namespace hr {

class CanvasPainter;
class DesktopWindow;
class FontLibrary;
class FrameTarget;
class SceneRenderer;

class DesktopRenderer final : public RenderBackend {
public:
    // Needs the window's context current; fails when the fonts, the programs or the frame cannot
    // be made.
    [[nodiscard]] static Result<std::unique_ptr<DesktopRenderer>> Create(DesktopWindow &window);
    ~DesktopRenderer() override;

    void Render(Engine &engine) override;

    // The screen the game sees, in pixels: the window's drawable size at launch. Frames are
    // drawn at this size and scaled to the window should it change.
    glm::ivec2 ScreenPixels() const;
    // The last frame shown; empty before the first.
    ScreenPicture LastFrame() const;
    int FramesDrawn() const { return framesDrawn_; }
    // Seconds spent drawing (collect, draw, present), over all frames.
    double SecondsDrawing() const { return secondsDrawing_; }
    FontLibrary &Fonts() { return *fonts_; }

private:
    explicit DesktopRenderer(DesktopWindow &window);

    DesktopWindow &window_;
    std::unique_ptr<FontLibrary> fonts_;
    std::unique_ptr<SceneRenderer> scene_;
    std::unique_ptr<CanvasPainter> canvases_;
    std::unique_ptr<FrameTarget> target_;
    int framesDrawn_ = 0;
    double secondsDrawing_ = 0;
};

} // namespace hr
