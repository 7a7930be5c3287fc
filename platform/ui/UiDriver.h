#pragma once
// UiDriver: what a test (or the --headless script) uses to work the interface as a player
// would: it finds nodes by path and taps them through the real touch input, so hit testing,
// covering popups, fade groups and scroll views all take part.
//
//     UiDriver ui(run.engine(), [&] { run.Step(); });
//     Status tapped = ui.Click("NoticeMessage/Window/0.BtnClose");
//     ASSERT_TRUE(tapped) << tapped.ErrorMessage();                  // the error says why
//     EXPECT_FALSE(ui.IsVisible("NoticeMessage/Window"));
//
// Paths: "root/child/..." from a root of the current scene or of the kept set; when no node has
// that full path, the one active node whose path ends with it ("Window/btnOk" matches
// "Canvas/PopupUI/Notice/Window/btnOk"). Several active matches are an error, not a guess.

#include "platform/engine/Result.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

class Engine;
class Node;

class UiDriver {
public:
    // `stepFrame` runs one frame (a HeadlessRunner's Step, so the wall clock moves too); empty:
    // the engine runs one 1/60 s frame.
    explicit UiDriver(Engine &engine, std::function<void()> stepFrame = {});

    // The node at `path` (see above); null when there is none or the path is ambiguous.
    Node *Find(std::string_view path) const;
    // Active, under a canvas, not faded out (its own alpha and its fade groups'), not scaled to
    // nothing, on screen and inside the viewports of the scroll views above it.
    bool IsVisible(std::string_view path) const;
    // The screen pixel a tap on `path` goes to: the centre of the part of its rectangle that is
    // on screen and inside its viewports.
    std::optional<glm::vec2> TapPoint(std::string_view path) const;

    // Taps the button at or above `path`: finger down on its tap point for one frame, up there
    // the next. Fails without touching anything when the node is missing or not visible, has no
    // button, or something else is on top at that point; fails after the tap when the button
    // did not click (not interactable).
    Status Click(std::string_view path);
    // Puts the finger down on `path`, moves it by `pixels` over `frames` frames, and lifts it in
    // the frame after. Fails without touching anything when the node is missing or not visible.
    Status Drag(std::string_view path, glm::vec2 pixels, int frames = 10);

private:
    // The node at `path`, or null with the reason in `why`.
    Node *Resolve(std::string_view path, std::string &why) const;
    void Step();
    std::optional<glm::vec2> TapPointOf(const Node &node) const;

    Engine &engine_;
    std::function<void()> stepFrame_;
};

} // namespace hr
