#pragma once
// Graphic: the base of what the interface draws (Image, Text): a colour, and whether touches
// can land on it. Only graphics are hit by touches; a button or a scroll view is pressed through
// the graphics at or below its node.
//
// Rules:
// - A graphic adds a RectTransform to its node when it has none (at Awake); its rectangle is
//   what it covers, both for drawing and for touches.
// - color is the colour the game sets (0 to 1 per channel). What is drawn is ShownColor(): that
//   colour times the tint of a button that targets this graphic and times the alpha of the fade
//   groups above it. Setting an alpha never touches the tint, and a tint never touches color.
// - A graphic with raycastTarget takes touches even when fully transparent; see FadeGroup for
//   letting touches through.

#include "platform/engine/Component.h"

#include <glm/vec4.hpp>

namespace hr {

class RectTransform;

class Graphic : public Component {
public:
    glm::vec4 color{1.0f};
    bool raycastTarget = true;
    // Set by a Button that uses this graphic to show its state; (1, 1, 1, 1) otherwise.
    glm::vec4 tint{1.0f};

    // The colour with this alpha (0 to 1); red, green and blue are kept.
    void SetAlpha(float alpha) { color.a = alpha; }
    glm::vec4 ShownColor() const;
    RectTransform &Rect() const;

    void Awake() override;
};

} // namespace hr
