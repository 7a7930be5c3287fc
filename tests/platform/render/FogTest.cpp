/*
 * Checks how much of an object fog leaves visible at a distance, from 1 (clear) to 0 (hidden), in
 * each fog mode.
 */
#include "platform/render/Fog.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr {
namespace {

TEST(Fog, VisibilityByMode) {
    Fog fog;
    EXPECT_EQ(fog.Visibility(10000.0f), 1.0f); // off

    fog.enabled = true;
    fog.startDistance = 100;
    fog.endDistance = 300;
    // Linear fog falls evenly between the two distances: at 200, (300 - 200) / (300 - 100) = 0.5.
    struct Case {
        float distance, visibility;
    } linear[] = {{0, 1}, {100, 1}, {200, 0.5f}, {300, 0}, {1000, 0}, {-5, 1}};
    for (const Case &c : linear) {
        SCOPED_TRACE(c.distance);
        EXPECT_NEAR(fog.Visibility(c.distance), c.visibility, 1e-6f);
    }
    // An end at the start (or before it) hides everything from there on.
    fog.endDistance = 100;
    EXPECT_EQ(fog.Visibility(99), 1.0f);
    EXPECT_EQ(fog.Visibility(100), 0.0f);

    fog.mode = FogMode::Exponential;
    fog.density = 0.01f;
    EXPECT_NEAR(fog.Visibility(100), std::exp(-1.0f), 1e-6f);
    fog.mode = FogMode::ExponentialSquared;
    // The product is squared here: 0.01 * 200 = 2, giving exp(-4).
    EXPECT_NEAR(fog.Visibility(200), std::exp(-4.0f), 1e-6f);
}

} // namespace
} // namespace hr
