/*
 * Collects the active children, works out how many fit in a row, aligns the whole block of cells
 * in the padded box, and then sets each child's anchors, size and position. It runs every frame,
 * so it writes only the values that differ.
 */
#include "platform/ui/GridLayout.h"

#include "platform/engine/Node.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hr {

void GridLayout::LayoutNow() {
    const UiRect box = RectTransform::Of(node()).LocalRect();
    std::vector<RectTransform *> items;
    for (int i = 0; i < node().ChildCount(); ++i) {
        Node *child = node().Child(i);
        if (child->ActiveSelf())
            items.push_back(&RectTransform::Of(*child));
    }
    if (items.empty())
        return;
    const glm::vec2 room{box.Width() - paddingLeft - paddingRight, box.Height() - paddingTop - paddingBottom};
    const glm::vec2 pitch = cellSize + spacing;
    int perRow = columns;
    // A row has one gap fewer than cells, so one spacing is added to the room: 320 wide with cells
    // of 100 and gaps of 10 gives 330 / 110 = 3 columns.
    if (perRow <= 0)
        perRow = pitch.x > 0.0f ? static_cast<int>(std::floor((room.x + spacing.x) / pitch.x)) : 1;
    // No more columns than items, so that a short single row is aligned by the cells it really
    // has.
    perRow = std::clamp(perRow, 1, static_cast<int>(items.size()));
    // Rounds up: 7 items at 3 per row give 9 / 3 = 3 rows.
    const int rows = (static_cast<int>(items.size()) + perRow - 1) / perRow;
    const glm::vec2 block{static_cast<float>(perRow) * pitch.x - spacing.x,
                          static_cast<float>(rows) * pitch.y - spacing.y};
    const glm::vec2 align = AlignmentFraction(childAlignment);
    const float left = box.min.x + paddingLeft + (room.x - block.x) * align.x;
    const float top = box.max.y - paddingTop - (room.y - block.y) * (1.0f - align.y);
    for (size_t i = 0; i < items.size(); ++i) {
        RectTransform &item = *items[i];
        const int column = static_cast<int>(i) % perRow;
        const int row = static_cast<int>(i) / perRow;
        // Changing the anchors moves the node along with its reference point, so the position is
        // written last.
        if (item.AnchorMin() != glm::vec2(0.0f, 1.0f) || item.AnchorMax() != glm::vec2(0.0f, 1.0f))
            item.SetAnchors({0.0f, 1.0f});
        if (item.SizeDelta() != cellSize)
            item.SetSizeDelta(cellSize);
        const glm::vec2 cellMin{left + static_cast<float>(column) * pitch.x,
                                top - static_cast<float>(row) * pitch.y - cellSize.y};
        const glm::vec2 pivotAt = cellMin + item.Pivot() * cellSize;
        Node &n = item.node();
        const glm::vec3 local = n.LocalPosition();
        if (local.x != pivotAt.x || local.y != pivotAt.y)
            n.SetLocalPosition({pivotAt.x, pivotAt.y, local.z});
    }
}

} // namespace hr
