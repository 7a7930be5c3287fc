/*
 * Draws each frame into an offscreen target of fixed size, then copies it to the window and swaps.
 * Create builds the parts in the order they need each other, and any failure gives up the whole
 * renderer. LastFrame reads the same target, which still holds the picture after the swap.
 */
#include "platform/desktop/DesktopRenderer.h"

#include "platform/desktop/CanvasPainter.h"
#include "platform/desktop/DesktopWindow.h"
#include "platform/desktop/FontLibrary.h"
#include "platform/desktop/FrameTarget.h"
#include "platform/desktop/SceneRenderer.h"
#include "platform/render/RenderWorld.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace hr {
namespace {

// The GPU copies of textures and meshes nothing holds any more are freed this often (frames).
constexpr int kSweepEveryFrames = 120;

} // namespace

DesktopRenderer::DesktopRenderer(DesktopWindow &window) : window_(window) {}
DesktopRenderer::~DesktopRenderer() = default;

Result<std::unique_ptr<DesktopRenderer>> DesktopRenderer::Create(DesktopWindow &window) {
    std::unique_ptr<DesktopRenderer> r(new DesktopRenderer(window));
    auto fonts = FontLibrary::Open();
    if (!fonts)
        return fonts.GetError();
    r->fonts_ = std::move(*fonts);
    auto scene = SceneRenderer::Create(*r->fonts_);
    if (!scene)
        return scene.GetError();
    r->scene_ = std::move(*scene);
    // Scene is made from the fonts and the painter from the scene. The members are declared in
    // that order, so they are destroyed in reverse.
    r->canvases_ = std::make_unique<CanvasPainter>(*r->scene_);
    auto target = FrameTarget::Create(window.DrawablePixels());
    if (!target)
        return target.GetError();
    r->target_ = std::move(*target);
    return r;
}

void DesktopRenderer::Render(Engine &engine) {
    const Uint64 start = SDL_GetPerformanceCounter();
    // The size comes from the target, not the window, so a resized window changes only the scaling
    // in Present.
    const glm::ivec2 pixels = target_->Pixels();
    RenderQuery query;
    query.screenPixels = glm::vec2(pixels);
    query.collectCanvases = &CanvasPainter::Collect;
    const RenderFrame frame = RenderWorld::Collect(engine, query);

    target_->Bind();
    scene_->Draw(frame, pixels);
    canvases_->Draw(frame.canvases, pixels);
    target_->Present(window_.DrawablePixels());
    window_.Swap();

    // The count goes up first, so the first sweep follows frame 120.
    if (++framesDrawn_ % kSweepEveryFrames == 0)
        scene_->Sweep();
    secondsDrawing_ += double(SDL_GetPerformanceCounter() - start) / double(SDL_GetPerformanceFrequency());
}

glm::ivec2 DesktopRenderer::ScreenPixels() const { return target_->Pixels(); }

ScreenPicture DesktopRenderer::LastFrame() const {
    // Before the first Render nothing has been drawn into the target, so its pixels mean nothing.
    if (framesDrawn_ == 0)
        return {};
    return target_->Read();
}

} // namespace hr
