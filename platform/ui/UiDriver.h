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
//
// Points: screen pixels, origin bottom left (as Input takes them). The script player works in
// canvas units and converts with CanvasToScreen.

#include "platform/engine/Result.h"

#include <functional>
#include <glm/vec2.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace hr {

class Button;
class Engine;
class Node;

class UiDriver {
public:
    // `stepFrame` runs one frame (a HeadlessRunner's Step, so the wall clock moves too); empty:
    // the engine runs one 1/60 s frame.
    explicit UiDriver(Engine &engine, std::function<void()> stepFrame = {});

    // The node at `path` (see above); null when there is none or the path is ambiguous.
    Node *Find(std::string_view path) const;
    // The node at `path`, or why there is none: "no such node", or the ambiguity naming two.
    Result<Node *> Locate(std::string_view path) const;
    // Active, under a canvas, not faded out (its own alpha and its fade groups'), not scaled to
    // nothing, on screen and inside the viewports of the scroll views above it.
    bool IsVisible(std::string_view path) const;
    // The screen pixel a tap on `path` goes to: the centre of the part of its rectangle that is
    // on screen and inside its viewports.
    std::optional<glm::vec2> TapPoint(std::string_view path) const;
    // True when no node, active or not, has exactly the full path `path`.
    bool IsMissing(std::string_view path) const;
    // Where a tap on `path` would land right now, or why it cannot: missing, not visible, off
    // screen, or covered (naming the topmost target there). A node with a button at or above it
    // must have that button on top; a node without one must be, or contain, the topmost target.
    // Touches nothing.
    Result<glm::vec2> TapTarget(std::string_view path) const;
    // A point of the 1920-unit-tall canvas (origin bottom left) in screen pixels.
    static glm::vec2 CanvasToScreen(glm::vec2 canvasUnits);

    // Taps the button at or above `path`: finger down on its tap point for one frame, up there
    // the next. Fails without touching anything when the node is missing or not visible, has no
    // button, or something else is on top at that point; fails after the tap when the button
    // did not click (not interactable).
    Status Click(std::string_view path);
    // Waits up to `waitFrames` frames for `path` to be tappable (TapTarget) at the same point two
    // frames running, then taps it as Click does. With a button at or above the node, fails when
    // the tap did not click it. The error names what was found at the last try.
    Status Tap(std::string_view path, int waitFrames);
    // Finger down at `pixels` for one frame, up there the next. Fails off screen.
    Status TapAt(glm::vec2 pixels);
    // Finger down at `pixels`, held for `frames` frames, lifted in the frame after.
    Status Hold(glm::vec2 pixels, int frames);
    // Finger down at `from`, moved in even steps to `to` over `frames` frames, lifted there in the
    // frame after. Fails when `from` is off screen.
    Status DragBetween(glm::vec2 from, glm::vec2 to, int frames);
    // Puts the finger down on `path`, moves it by `pixels` over `frames` frames, and lifts it in
    // the frame after. Fails without touching anything when the node is missing or not visible.
    Status Drag(std::string_view path, glm::vec2 pixels, int frames = 10);

private:
    // The node at `path`, or null with the reason in `why`.
    Node *Resolve(std::string_view path, std::string &why) const;
    void Step();
    // The tap point, or null with the reason ("not visible", "off screen", ...) in `why`.
    std::optional<glm::vec2> TapPointOf(const Node &node, std::string *why = nullptr) const;
    // TapTarget on a resolved node; `button` gets the button the tap must click (or null).
    Result<glm::vec2> TargetOf(const Node &node, Button **button) const;
    // Taps `point`; with a button, checks it clicked.
    Status TapAndCheck(glm::vec2 point, Button *button, std::string_view who);
    bool OnScreen(glm::vec2 pixels) const;

    Engine &engine_;
    std::function<void()> stepFrame_;
};

} // namespace hr
