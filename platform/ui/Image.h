#pragma once
// Image: a sprite (or a plain colour when there is none) drawn over the node's rectangle.
//
// The sprite is the render layer's (platform/render/Sprite.h), shared as everywhere there: take it
// from an atlas (Resources::Load<SpriteAtlas>("Atlases/UI")->GetSprite("icon_gold")) or load a
// whole texture as one (Resources::Load<Sprite>(path)). A template names it the same two ways
// (UiComponents.h). A sliced image keeps the sprite's border at its size.

#include "platform/ui/Graphic.h"

#include <cstdint>
#include <memory>

namespace hr {

class Sprite; // platform/render

enum class ImageType : uint8_t { Simple = 0, Sliced = 1, Filled = 2 };
// How a Filled image shows a part of itself.
enum class FillMethod : uint8_t { Horizontal = 0, Vertical = 1, Radial360 = 2 };

class Image : public Graphic {
public:
    std::shared_ptr<Sprite> sprite; // none: the image draws its colour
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
