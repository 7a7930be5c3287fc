/*
 * Turns the touch and back events queued between frames into two views of one finger, one for the
 * frame and one for physics steps. BeginFrame drains the queue into frame_ and merges the result
 * into fixed_, whose edges stay set until EndFixedStep clears them. The read methods go through
 * Current(), so their answer depends on whether BeginFixedStep(true) is in force.
 */
#include "platform/engine/Input.h"

#include "platform/engine/Check.h"

namespace hr {

void Input::TouchBegan(glm::vec2 p) { queue_.push_back({EventKind::Began, p}); }
void Input::TouchMoved(glm::vec2 p) { queue_.push_back({EventKind::Moved, p}); }
void Input::TouchEnded(glm::vec2 p) { queue_.push_back({EventKind::Ended, p}); }
void Input::PressBack() { queue_.push_back({EventKind::Back, frame_.position}); }

void Input::BeginFrame() {
    frame_.previous = frame_.position;
    // These edges last one frame, while down carries over until an end is taken.
    frame_.began = frame_.ended = frame_.back = false;
    bool tookBegin = false;
    bool tookEnd = false;
    while (!queue_.empty()) {
        const Event e = queue_.front();
        if (e.kind == EventKind::Began) {
            // Leaving the loop keeps this event at the front, so all events behind it wait too and
            // order holds. With the finger down and Ended, Began queued, this frame reads ended
            // and the next reads began.
            if (tookBegin || tookEnd)
                break; // the next frame's
            if (frame_.down) {
                // A begin while down means an end went missing: end the old touch in this
                // frame and begin the new one in the next.
                frame_.down = false;
                frame_.ended = true;
                break;
            }
            tookBegin = true;
            frame_.down = true;
            frame_.began = true;
            frame_.position = e.position;
            frame_.previous = e.position; // no delta on the first contact
        } else if (e.kind == EventKind::Ended) {
            if (tookEnd)
                break;
            if (!frame_.down) {
                queue_.pop_front(); // an end without a begin (focus lost mid-press): nothing to end
                continue;
            }
            if (tookBegin)
                break; // began this frame: ends in the next one
            tookEnd = true;
            frame_.down = false;
            frame_.ended = true;
            frame_.position = e.position;
        } else if (e.kind == EventKind::Moved) {
            if (tookEnd)
                break;
            // Moves without a touch are dropped, so the position stays where the finger lifted.
            if (frame_.down)
                frame_.position = e.position;
        } else {
            frame_.back = true;
        }
        queue_.pop_front();
    }
    // The physics view keeps what no step has seen yet.
    fixed_.down = frame_.down;
    // Merged rather than assigned: a frame without a step would otherwise wipe an edge no step has
    // read.
    fixed_.began = fixed_.began || frame_.began;
    fixed_.ended = fixed_.ended || frame_.ended;
    fixed_.back = fixed_.back || frame_.back;
    // Keeps the gap between the last lift and the new touch out of the steps' delta.
    if (frame_.began)
        fixed_.previous = frame_.position;
    fixed_.position = frame_.position;
}

// A second step in the same frame sees no edges and a zero delta.
void Input::EndFixedStep() {
    fixed_.began = fixed_.ended = fixed_.back = false;
    fixed_.previous = fixed_.position;
    inFixedStep_ = false;
}

int Input::TouchCount() const {
    const View &v = Current();
    return v.down || v.began || v.ended ? 1 : 0;
}

Touch Input::GetTouch(int index) const {
    HR_CHECK(index == 0 && TouchCount() == 1, Touch{}, "Input::GetTouch: no touch at index {} ({} touching)", index,
             TouchCount());
    const View &v = Current();
    Touch t;
    t.position = v.position;
    t.deltaPosition = v.position - v.previous;
    if (v.began)
        t.phase = TouchPhase::Began;
    else if (v.ended)
        t.phase = TouchPhase::Ended;
    else if (t.deltaPosition != glm::vec2(0.0f))
        t.phase = TouchPhase::Moved;
    else
        t.phase = TouchPhase::Stationary;
    return t;
}

bool Input::GetMouseButtonDown(int button) const { return button == 0 && Current().began; }
bool Input::GetMouseButton(int button) const {
    const View &v = Current();
    // A press lifted before its first step has down false there, so began makes it read as held
    // once.
    return button == 0 && (v.down || v.began);
}
bool Input::GetMouseButtonUp(int button) const { return button == 0 && Current().ended; }
glm::vec2 Input::MousePosition() const { return Current().position; }
bool Input::BackKeyDown() const { return Current().back; }

} // namespace hr
