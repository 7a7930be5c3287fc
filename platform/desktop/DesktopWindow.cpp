/*
 * Opens an SDL window with an OpenGL context and closes both again. Open works in steps, video,
 * attributes, window, context, version check, and returns at the first that fails. The half-built
 * object is then destroyed, and its destructor undoes the steps that were reached.
 */
#include "platform/desktop/DesktopWindow.h"

#include "platform/engine/Log.h"

#include <SDL.h>
#include <epoxy/gl.h>

namespace hr {

Result<std::unique_ptr<DesktopWindow>> DesktopWindow::Open(const DesktopWindowDef &def) {
    if (def.size.x <= 0 || def.size.y <= 0)
        return MakeError("DesktopWindow::Open: refused a {}x{} window: both sides must be above 0", def.size.x,
                         def.size.y);
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return MakeError("DesktopWindow::Open: no video: {}", SDL_GetError());
    // Made only after the video part has started, so the destructor's SDL_QuitSubSystem always has
    // a matching start, also on the early returns below.
    std::unique_ptr<DesktopWindow> window(new DesktopWindow());
    // SDL reads these attributes when it creates the window and the context, so they must be set
    // before both.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    flags |= def.visible ? SDL_WINDOW_SHOWN : SDL_WINDOW_HIDDEN;
    window->window_ = SDL_CreateWindow(def.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, def.size.x,
                                       def.size.y, flags);
    if (!window->window_)
        return MakeError("DesktopWindow::Open: cannot open a {}x{} window: {}", def.size.x, def.size.y, SDL_GetError());
    window->context_ = SDL_GL_CreateContext(window->window_);
    if (!window->context_)
        return MakeError("DesktopWindow::Open: no OpenGL 3.3 core context: {}", SDL_GetError());
    // The version is major * 10 + minor, so 3.3 is 33. The query needs a current context, which
    // SDL_GL_CreateContext has just provided.
    if (epoxy_gl_version() < 33)
        return MakeError("DesktopWindow::Open: OpenGL {}.{} is too old; 3.3 is needed", epoxy_gl_version() / 10,
                         epoxy_gl_version() % 10);
    // The loop paces itself to the game's frame-rate target; waiting for the display as well
    // would halve the rate whenever a frame misses it.
    SDL_GL_SetSwapInterval(0);
    // glGetString may return null, which a std::string cannot be assigned from.
    if (const GLubyte *name = glGetString(GL_RENDERER))
        window->rendererName_ = reinterpret_cast<const char *>(name);
    Log::Info("DesktopWindow: {}x{} window, OpenGL {} on '{}'", def.size.x, def.size.y,
              reinterpret_cast<const char *>(glGetString(GL_VERSION)), window->rendererName_);
    return window;
}

DesktopWindow::~DesktopWindow() {
    // Taken down in reverse order of creation: the context belongs to the window, and the window
    // to the video part.
    if (context_)
        SDL_GL_DeleteContext(context_);
    if (window_)
        SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 DesktopWindow::DrawablePixels() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

glm::ivec2 DesktopWindow::SizeUnits() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w, h};
}

void DesktopWindow::Swap() { SDL_GL_SwapWindow(window_); }

} // namespace hr
