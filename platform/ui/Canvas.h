#pragma once
// Canvas: the root of an interface, and the scaler that fits the 1080 x 1920 design canvas to
// the screen. The canvas always measures 1920 units from bottom to top; its width follows the
// screen's shape (W / H x 1920 for a screen of W x H pixels), so a design made for 1080 x 1920
// keeps its heights on every screen and gains or loses room at the sides.
//
// Rules:
// - A root canvas (one whose parent has no RectTransform) owns its node's transform: it puts
//   its rectangle over the screen, so under it world units are screen pixels with the origin at
//   the bottom left and one canvas unit is ScaleFactor() pixels. It follows the screen
//   (Screen.h) whenever its layout is read and at least once a frame. Keep a root canvas at the
//   root of the scene or under unmoved, unscaled nodes.
// - A canvas inside another is laid out like any other rectangle; with overrideSorting it draws
//   (and takes touches) in the order of its own sortOrder instead of its parent canvas's.
// - Canvases draw, and are hit, from low to high sortOrder; the last drawn is on top. Equal
//   orders keep scene order: canvases of the current scene, then those kept across scenes.
// - In Camera mode the canvas still covers the whole screen; uiCamera names the camera node
//   the renderer draws it with. Hit testing does not depend on the mode.

#include "platform/engine/Component.h"
#include "platform/engine/Ref.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace hr {

class RectTransform;

enum class CanvasRenderMode : uint8_t { Overlay = 0, Camera = 1 };

class Canvas : public Component {
public:
    static constexpr float kDesignWidth = 1080.0f;
    static constexpr float kDesignHeight = 1920.0f;

    int sortOrder = 0;
    bool overrideSorting = false; // a canvas inside another only
    CanvasRenderMode renderMode = CanvasRenderMode::Overlay;
    Ref<Node> uiCamera; // Camera mode: the camera's node (may be destroyed first)

    bool IsRoot() const;
    // The root canvas this one belongs to (itself for a root); null when detached from one.
    Canvas *RootCanvas() const;
    // The order this canvas draws in: its own for a root or an overriding canvas, else its
    // parent canvas's.
    int SortingOrder() const;
    // Pixels per canvas unit: screen height / 1920.
    float ScaleFactor() const;
    // Canvas units: (W / H x 1920, 1920).
    glm::vec2 CanvasSize() const;
    // Between screen pixels and canvas units, both with the origin at the bottom left.
    glm::vec2 ScreenToCanvas(glm::vec2 pixels) const;
    glm::vec2 CanvasToScreen(glm::vec2 canvasUnits) const;

    // Puts a root canvas over the screen when the screen changed (or never was); called by every
    // layout read under it, and each frame.
    void SyncToScreen();

    void Awake() override;
    void LateUpdate(float dt) override;

private:
    struct State {
        int screenWidth = 0;
        int screenHeight = 0;
        bool synced = false;
        bool syncing = false;
    } state_;
};

} // namespace hr
