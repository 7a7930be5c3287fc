#pragma once
// DesktopInput: the window's events as the game's input. The left mouse button is the finger
// (down, move while held, up), in screen pixels from the bottom-left corner; Escape, the Back
// mouse button and a keyboard's Back key are the back key; the window's close button quits
// through the engine (OnApplicationQuit); losing the window's focus pauses the application and
// getting it back resumes it.

#include <glm/vec2.hpp>

union SDL_Event;

namespace hr {

class DesktopWindow;
class Engine;

class DesktopInput {
public:
    // `screenPixels`: the size of the screen the game sees (the frames' size).
    DesktopInput(DesktopWindow &window, Engine &engine, glm::ivec2 screenPixels)
        : window_(window), engine_(engine), screen_(screenPixels) {}

    // Takes every event waiting; false once the window asked to close.
    bool Pump();
    void Handle(const SDL_Event &event);
    // Window units (SDL's, y down) to the engine's screen pixels (y up), whatever size the
    // window has now.
    glm::vec2 ToScreen(int x, int y) const;

private:
    void Lift(glm::vec2 at);

    DesktopWindow &window_;
    Engine &engine_;
    glm::ivec2 screen_;
    bool fingerDown_ = false;
    glm::vec2 last_{0.0f};
    bool closeRequested_ = false;
};

} // namespace hr
