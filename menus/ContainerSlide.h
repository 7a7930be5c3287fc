#pragma once
// The slide of a popup's content ("Container") of the settings' popups: between above the screen
// (local y 1920) and its resting place (local y 0), by the interface's one tween rule. A new
// slide stops the one still running, so a close during the slide in starts from where the
// content stands and nothing moves it back.

#include "platform/engine/Routine.h"

#include <functional>

namespace hr {
class Component;
class Node;
} // namespace hr

namespace container_slide {

inline constexpr float kHiddenY = 1920;

// Starts the slide on `owner` (in: down to 0; out: up to kHiddenY) over `seconds` (at once for
// 0 or less); `done` runs once the end is reached. Gives the slide's handle, to pass as
// `running` to the next one. Without a container `done` runs at once.
hr::RoutineHandle Start(hr::Component &owner, hr::RoutineHandle running, hr::Node *container, bool in, float seconds,
                        std::function<void()> done = nullptr);

// Puts the container above the screen at once.
void Hide(hr::Node *container);

} // namespace container_slide
