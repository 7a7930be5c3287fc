#include "platform/desktop/QuadBuilder.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr {
namespace {

// Total area of the triangles, in the rectangle's units.
float Area(const QuadBuilder &q) {
    float area = 0;
    for (size_t i = 0; i + 2 < q.indices.size(); i += 3) {
        const glm::vec3 a = q.vertices[q.indices[i]].position, b = q.vertices[q.indices[i + 1]].position,
                        c = q.vertices[q.indices[i + 2]].position;
        area += std::fabs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
    }
    return area;
}

TEST(QuadBuilder, SlicedCornersKeepTheirSizeAndTheCentreStretches) {
    QuadBuilder q;
    q.AddSliced({0, 0, 300, 100}, {20, 10, 20, 10}, {0, 0, 1, 1}, {0.25f, 0.25f, 0.25f, 0.25f}, glm::vec4(1));
    ASSERT_EQ(q.vertices.size(), 9u * 4u);
    EXPECT_FLOAT_EQ(Area(q), 300.0f * 100.0f);
    // The lower-left corner cell is 20 x 10 and shows the texture's corner quarter.
    const StreamVertex &corner = q.vertices[2];
    EXPECT_FLOAT_EQ(corner.position.x, 20);
    EXPECT_FLOAT_EQ(corner.position.y, 10);
    EXPECT_FLOAT_EQ(corner.uv.x, 0.25f);
    EXPECT_FLOAT_EQ(corner.uv.y, 0.25f);
}

TEST(QuadBuilder, SlicedBordersWiderThanTheRectangleShrinkTogether) {
    // A 40 x 40 image of a sprite with 36-unit borders: the corners meet in the middle instead of
    // crossing over and drawing folded cells.
    QuadBuilder q;
    q.AddSliced({0, 0, 40, 40}, {36, 36, 36, 36}, {0, 0, 1, 1}, {0.4f, 0.4f, 0.4f, 0.4f}, glm::vec4(1));
    EXPECT_EQ(q.vertices.size(), 4u * 4u); // only the four corners are left
    EXPECT_FLOAT_EQ(Area(q), 40.0f * 40.0f);
    for (const StreamVertex &v : q.vertices) {
        EXPECT_GE(v.position.x, 0);
        EXPECT_LE(v.position.x, 40);
    }
}

TEST(QuadBuilder, RadialFillCoversTheSweptPartOfTheRectangle) {
    // On a 100 x 100 square around (50, 50); areas worked out from the square's geometry.
    struct Case {
        float from, sweep, area;
    } cases[] = {
        {-90, -360, 10000},              // whole
        {-90, -90, 2500},                // bottom to left, clockwise: the lower-left quarter
        {0, 180, 5000},                  // right to left over the top: the upper half
        {180, 45, 1250},                 // left edge to the lower-left corner
        {-90, 30, 0.5f * 50 * 28.8675f}, // from the bottom 30 degrees towards the right
        {45, 90, 2500},                  // corner to corner across the top
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << c.from << " sweep " << c.sweep);
        QuadBuilder q;
        q.AddRadial({0, 0, 100, 100}, {0, 0, 1, 1}, c.from, c.sweep, glm::vec4(1));
        EXPECT_NEAR(Area(q), c.area, 1.0f);
        // Every point lies on the rectangle or inside it, and the uvs follow the positions.
        for (const StreamVertex &v : q.vertices) {
            EXPECT_GE(v.position.x, -1e-3f);
            EXPECT_LE(v.position.x, 100.001f);
            EXPECT_NEAR(v.uv.x, v.position.x / 100.0f, 1e-5f);
            EXPECT_NEAR(v.uv.y, v.position.y / 100.0f, 1e-5f);
        }
    }
}

TEST(QuadBuilder, RadialFillFromTheBottomClockwiseTakesTheLeftSideFirst) {
    // A quarter clockwise from the bottom (the interface's origin 0) covers the lower left.
    QuadBuilder q;
    q.AddRadial({0, 0, 100, 100}, {0, 0, 1, 1}, -90, -90, glm::vec4(1));
    for (const StreamVertex &v : q.vertices) {
        EXPECT_LE(v.position.x, 50.001f);
        EXPECT_LE(v.position.y, 50.001f);
    }
}

} // namespace
} // namespace hr
