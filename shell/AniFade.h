#pragma once
// AniFade: a fader added at run time to a dialog's window (or any object). It gives one alpha to
// every image and text below its object and fades them together, then takes one step
// (ActionAfterFade) once the end alpha is set. The fader owns nothing: the elements belong to the
// dialog, and one that is destroyed meanwhile is skipped.
//
// Elements are collected once, by Init: those that are shown whenever the fader's object is
// shown (they and every node between them and the fader's object are active). A window is
// usually still hidden when its fader is made, so the object's own state does not count.
// Each element keeps its red, green and blue; its design alpha is replaced by the shared one.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <glm/vec3.hpp>
#include <vector>

namespace hr {
class Image;
class Text;
} // namespace hr

// Stored in templates and passed by the run: never renumber.
enum class ActionAfterFade : int32_t {
    NONE = 0,
    REMOVE_COMPONENT = 1, // no step (nothing asks for it)
    DISABLE_OBJECT = 2,   // the fader's object is deactivated
    REMOVE_OBJECT = 3,    // the fader's object is destroyed
    SET_POSITION = 4,     // the fader's object moves to the given local position
    REMOVE_PARENT = 5,    // the parent of the fader's object is destroyed
};
static_assert(static_cast<int>(ActionAfterFade::REMOVE_PARENT) == 5, "stored value changed");

class AniFade : public hr::Component {
public:
    // What Init found, and the lists the fader sets (the same elements).
    std::vector<hr::Ref<hr::Image>> sprList;
    std::vector<hr::Ref<hr::Text>> lbList;
    std::vector<hr::Ref<hr::Image>> listImage;
    std::vector<hr::Ref<hr::Text>> listText;

    // Collects the elements (see the top of this file); returns the fader.
    AniFade *Init();
    // Every listed image, then every listed text, gets this alpha with its own colour.
    void SetAlpha(float alpha);
    // Only while the fader's object is active in itself: sets `start` at once and fades to `end`
    // over `timer` seconds of game time, then performs `action`. Otherwise nothing happens.
    void Fade(float start, float end, float timer, ActionAfterFade action = ActionAfterFade::NONE,
              glm::vec3 newPos = glm::vec3(0.0f));
    hr::Routine _Fade(float start, float end, float timer, ActionAfterFade action, glm::vec3 newPos);

private:
    void Perform(ActionAfterFade action, glm::vec3 newPos);
};
