/*
 * Drains SDL's event queue once per Pump and turns the events into touches, back presses and
 * pauses on the engine. fingerDown_ and last_ carry the touch from one event to the next, so moves
 * and lifts count only after a press.
 */
#include "platform/desktop/DesktopInput.h"

#include "platform/desktop/DesktopWindow.h"
#include "platform/engine/Engine.h"

#include <SDL.h>
#include <glm/common.hpp>

namespace hr {

glm::vec2 DesktopInput::ToScreen(int x, int y) const {
    // At least 1 each way, so a window of no size cannot divide by zero. With a 540x960 window and
    // a 1080x1920 screen the scale is 2, and (270, 240) becomes (540, 1440).
    const glm::ivec2 units = glm::max(window_.SizeUnits(), glm::ivec2(1));
    const glm::vec2 scale = glm::vec2(screen_) / glm::vec2(units);
    return {float(x) * scale.x, float(screen_.y) - float(y) * scale.y};
}

void DesktopInput::Lift(glm::vec2 at) {
    // Losing focus may already have ended the touch; the button's later release then does nothing.
    if (!fingerDown_)
        return;
    fingerDown_ = false;
    engine_.GetInput().TouchEnded(at);
}

bool DesktopInput::Pump() {
    SDL_Event event;
    while (SDL_PollEvent(&event))
        Handle(event);
    // closeRequested_ is never cleared, so each later call answers false too.
    return !closeRequested_;
}

void DesktopInput::Handle(const SDL_Event &event) {
    Input &input = engine_.GetInput();
    switch (event.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_MOUSEBUTTONDOWN:
        if (event.button.button == SDL_BUTTON_LEFT && !fingerDown_) {
            fingerDown_ = true;
            last_ = ToScreen(event.button.x, event.button.y);
            input.TouchBegan(last_);
        } else if (event.button.button == SDL_BUTTON_X1) {
            input.PressBack();
        }
        break;
    case SDL_MOUSEMOTION:
        if (fingerDown_) {
            last_ = ToScreen(event.motion.x, event.motion.y);
            input.TouchMoved(last_);
        }
        break;
    case SDL_MOUSEBUTTONUP:
        if (event.button.button == SDL_BUTTON_LEFT)
            Lift(ToScreen(event.button.x, event.button.y));
        break;
    case SDL_KEYDOWN:
        // Repeats are ignored, so holding the key down presses back once.
        if (!event.key.repeat &&
            (event.key.keysym.sym == SDLK_ESCAPE || event.key.keysym.scancode == SDL_SCANCODE_AC_BACK))
            input.PressBack();
        break;
    case SDL_WINDOWEVENT:
        if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
            Lift(last_); // a finger cannot stay down on a window in the background
            engine_.SetApplicationPaused(true);
        } else if (event.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) {
            engine_.SetApplicationPaused(false);
        }
        break;
    default:
        break;
    }
}

} // namespace hr
