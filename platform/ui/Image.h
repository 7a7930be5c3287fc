#pragma once
// Image: a sprite (or a plain colour when there is none) drawn over the node's rectangle.
//
// The sprite is the render layer's (platform/render): the image only borrows it, so the atlas
// that owns it must outlive the image (atlases live as long as the program). A template names
// its sprite instead ("atlas/sprite" in spriteName); the resource loader that owns the atlases
// resolves the name into `sprite` when the template is made. With neither, the image draws its
// colour.

#include "platform/ui/Graphic.h"

#include <cstdint>
#include <string>

namespace hr {

class Sprite; // platform/render

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Filled = 2 };
// How a Filled image shows a part of itself.
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    const Sprite *sprite = nullptr; // borrowed
    std::string spriteName;
    ImageType type = ImageType::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Where the fill starts: Horizontal 0 left, 1 right; Vertical 0 bottom, 1 top; Radial360 0
    // bottom, 1 right, 2 top, 3 left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    // The part shown by a Filled image, 0 to 1.
    float fillAmount = 1.0f;
    bool preserveAspect = false;

    // fillAmount clamped to 0 to 1 (0 when it is not a number).
    float ShownFillAmount() const;
};

} // namespace hr
