/*
 * Checks where a grid puts its tiles by comparing rectangle centres in canvas units, with y
 * growing upwards. One test drives the same grid twice: first with the column count left to the
 * container's width and a frame stepped, then with two fixed columns and a direct layout call. The
 * second half reuses the first half's tiles, hidden one included, so the order of the steps
 * matters.
 */
#include "platform/ui/GridLayout.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace hr;
using hr::test::MakeRect;
using hr::test::UiWorld;

namespace {

// The tiles start at 10 x 10 and far from their cells, so a grid that failed to move or resize
// them would not pass.
std::vector<RectTransform *> AddTiles(UiWorld &world, Node *parent, int count) {
    std::vector<RectTransform *> tiles;
    for (int i = 0; i < count; ++i)
        tiles.push_back(MakeRect(world.engine(), "tile" + std::to_string(i), parent, {10, 10}, {500, 500}));
    return tiles;
}

void ExpectCentre(const RectTransform *r, glm::vec2 expected) {
    const glm::vec2 c = r->CanvasRect().Center();
    EXPECT_NEAR(c.x, expected.x, 1e-3f);
    EXPECT_NEAR(c.y, expected.y, 1e-3f);
}

} // namespace

TEST(GridLayout, PlacesActiveChildrenRowByRowInSiblingOrder) {
    UiWorld world;
    // A 700 x 500 container at the top left of the canvas.
    RectTransform *list = MakeRect(world.engine(), "BallList", world.canvasNode, {700, 500}, {0, 0}, {0, 1}, {0, 1});
    GridLayout *grid = list->node().AddComponent<GridLayout>();
    grid->cellSize = {200, 150};
    grid->spacing = {20, 10};
    grid->paddingLeft = 30;
    grid->paddingTop = 40;
    std::vector<RectTransform *> tiles = AddTiles(world, &list->node(), 5);
    tiles[1]->node().SetActive(false); // hidden tiles take no cell
    world.run.Step();
    // Three columns fit: 30 + 3 x 200 + 2 x 20 = 670 <= 700.
    const float top = 1920 - 40;
    ExpectCentre(tiles[0], glm::vec2(30 + 100, top - 75));
    // Tile 1 is hidden, so tile 2 takes the second cell: 30 + 200 + 20 = 230 is its left edge.
    ExpectCentre(tiles[2], glm::vec2(30 + 220 + 100, top - 75));
    ExpectCentre(tiles[3], glm::vec2(30 + 440 + 100, top - 75));
    ExpectCentre(tiles[4], glm::vec2(30 + 100, top - 160 - 75));
    EXPECT_EQ(tiles[4]->Size(), glm::vec2(200, 150));

    // Fixed at two columns, the block centred in the room inside the padding.
    grid->columns = 2;
    grid->childAlignment = Alignment::UpperCenter;
    grid->LayoutNow();
    // Two columns take 2 x 200 + 20 = 420 of the 700 - 30 = 670 units inside the padding, so 125
    // are left on each side and the block starts at 155.
    const float roomLeft = 30 + (670 - 420) / 2.0f;
    ExpectCentre(tiles[0], glm::vec2(roomLeft + 100, top - 75));
    ExpectCentre(tiles[2], glm::vec2(roomLeft + 320, top - 75));
    ExpectCentre(tiles[4], glm::vec2(roomLeft + 320, top - 160 - 75));
}
