/*
 * Checks that a gradient blends its colour keys and its alpha keys as two separate lists, each key
 * being a value followed by its time, and joins them into one RGBA result.
 */
#include "platform/render/Gradient.h"

#include "platform/engine/Log.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr {
namespace {

TEST(Gradient, BlendsBetweenKeysAndHoldsOutside) {
    const glm::vec3 blue(0, 0, 1), red(1, 0, 0);
    // Keys given out of order are sorted.
    Gradient g({{red, 1.0f}, {blue, 0.0f}}, {{0.0f, 1.0f}, {0.8f, 0.25f}, {0.04f, 0.0f}});
    // Alpha sorts to 0.04 at 0, 0.8 at 0.25 and 0 at 1. At 0.125 it is halfway through the first
    // span, 0.42, while red, with keys only at 0 and 1, is still 0.125.
    struct Case {
        float t;
        glm::vec4 expected;
    } cases[] = {
        {0.0f, {0, 0, 1, 0.04f}},
        {0.125f, {0.125f, 0, 0.875f, 0.42f}},
        {0.25f, {0.25f, 0, 0.75f, 0.8f}},
        {0.625f, {0.625f, 0, 0.375f, 0.4f}},
        {1.0f, {1, 0, 0, 0}},
        {-3.0f, {0, 0, 1, 0.04f}},
        {7.0f, {1, 0, 0, 0}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.t);
        const glm::vec4 v = g.Evaluate(c.t);
        for (int i = 0; i < 4; ++i)
            EXPECT_NEAR(v[i], c.expected[i], 1e-5f);
    }
}

TEST(Gradient, EmptyOrSingleKeyLists) {
    EXPECT_EQ(Gradient().Evaluate(0.3f), glm::vec4(1));
    Gradient one({{glm::vec3(0.2f, 0.4f, 0.6f), 0.5f}}, {});
    // An empty alpha list reads as fully opaque.
    EXPECT_EQ(one.Evaluate(0.0f), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(one.Evaluate(1.0f), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    EXPECT_EQ(one.Evaluate(NAN), glm::vec4(0.2f, 0.4f, 0.6f, 1));
    // Two keys at one time: a step.
    Gradient step({}, {{1.0f, 0.5f}, {0.0f, 0.5f}});
    // Keys at equal times keep the order given: the first holds before 0.5, the second after.
    EXPECT_EQ(step.Evaluate(0.49f).a, 1.0f);
    EXPECT_EQ(step.Evaluate(0.51f).a, 0.0f);
}

TEST(Gradient, RefusesKeysAtNoTime) {
    Gradient g({{glm::vec3(1, 0, 0), 0}}, {});
    LogCapture log;
    g.SetKeys({{glm::vec3(0, 1, 0), NAN}}, {});
    EXPECT_TRUE(log.Contains("Gradient::SetKeys: refused a colour key", LogLevel::Error));
    EXPECT_EQ(g.Evaluate(0.5f), glm::vec4(1, 0, 0, 1)); // unchanged
}

} // namespace
} // namespace hr
