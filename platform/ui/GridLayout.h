#pragma once
// GridLayout: places the active children of its node in a grid of equal cells, row by row from
// the top left, in sibling order. With one column it is a vertical list. The children's anchors
// and sizes are the layout's: each child is anchored at the top left and sized to the cell.
//
// The grid lays out after Update each frame (LateUpdate) and at once on LayoutNow; a child added
// or shown in a frame is in place before the frame is drawn.

#include "platform/engine/Component.h"
#include "platform/ui/Alignment.h"

#include <glm/vec2.hpp>

namespace hr {

class GridLayout : public Component {
public:
    glm::vec2 cellSize{100.0f};
    glm::vec2 spacing{0.0f};
    float paddingLeft = 0, paddingRight = 0, paddingTop = 0, paddingBottom = 0;
    // 0: as many columns as fit the width (at least one).
    int columns = 0;
    // Where the block of cells sits in the room inside the padding.
    Alignment childAlignment = Alignment::UpperLeft;

    void LayoutNow();
    void LateUpdate(float) override { LayoutNow(); }
};

} // namespace hr
