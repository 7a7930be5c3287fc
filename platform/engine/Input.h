#pragma once
// Input: one finger and the back key. Back ends (and tests) inject what happened between two
// frames; game code reads it.
//
// Rules:
// - Events queue up between frames and are taken at step 1 of the next frame. A frame takes at
//   most one begin and one end, so a touch that begins and ends between two frames is seen as
//   Began in one frame and Ended in the next, and no press is lost. Moves in between coalesce.
// - Reads answer for the phase they are made in. Inside a physics step (FixedUpdate, trigger
//   callbacks, routines waiting for a step) a touch that began or ended is seen by the first
//   step after the frame that took it, exactly once, even when that frame has no step of its
//   own (at 60 frames a second, one frame in six). Elsewhere (Update, LateUpdate, routines)
//   it is seen in the frame that took it. A press taken and lifted before any step saw it
//   reads, in that step, as both begun and ended (GetTouch reports Began).
// - Positions are screen pixels, origin bottom left, as the back end reports them.

#include <cstdint>
#include <deque>
#include <glm/vec2.hpp>

namespace hr {

enum class TouchPhase : uint8_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3 };

struct Touch {
    TouchPhase phase = TouchPhase::Stationary;
    glm::vec2 position{0.0f};      // screen pixels
    glm::vec2 deltaPosition{0.0f}; // since the previous frame (or step)
};

class Input {
public:
    // --- injected by back ends and tests, between frames
    void TouchBegan(glm::vec2 screenPixels);
    void TouchMoved(glm::vec2 screenPixels);
    void TouchEnded(glm::vec2 screenPixels);
    void PressBack();

    // --- read by game code (frame or physics-step view, see above)
    int TouchCount() const;
    // The finger; index must be 0 and TouchCount() 1 (refused and logged otherwise).
    Touch GetTouch(int index = 0) const;
    // Button 0 is the finger (the mouse's left button on the desktop); other buttons read false.
    bool GetMouseButtonDown(int button) const;
    bool GetMouseButton(int button) const;
    bool GetMouseButtonUp(int button) const;
    // The finger's last position (kept after it lifts).
    glm::vec2 MousePosition() const;
    bool BackKeyDown() const;

    // --- the engine's side
    void BeginFrame(); // step 1: takes this frame's events
    void BeginFixedStep(bool inStep) { inFixedStep_ = inStep; }
    void EndFixedStep(); // what this step saw is consumed

private:
    enum class EventKind : uint8_t { Began, Moved, Ended, Back };
    struct Event {
        EventKind kind;
        glm::vec2 position;
    };
    // What one reader sees: the frame's view, or the physics steps' view.
    struct View {
        bool down = false;
        bool began = false;
        bool ended = false;
        bool back = false;
        glm::vec2 position{0.0f};
        glm::vec2 previous{0.0f}; // position when this view was last consumed
    };
    const View &Current() const { return inFixedStep_ ? fixed_ : frame_; }

    std::deque<Event> queue_;
    View frame_;
    View fixed_;
    bool inFixedStep_ = false;
};

} // namespace hr
