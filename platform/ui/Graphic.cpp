/*
 * Works out the drawn colour afresh on each call, leaving the stored colour and tint alone, and
 * gives the node its rectangle.
 */
#include "platform/ui/Graphic.h"

#include "platform/engine/Node.h"
#include "platform/ui/FadeGroup.h"
#include "platform/ui/RectTransform.h"

namespace hr {

glm::vec4 Graphic::ShownColor() const {
    glm::vec4 shown = color * tint;
    shown.a *= FadeGroup::AlphaAt(node());
    return shown;
}

RectTransform &Graphic::Rect() const { return RectTransform::Of(node()); }

void Graphic::Awake() { RectTransform::Of(node()); }

} // namespace hr
