/*
 * Checks how a property reader turns JSON values into colours and enum choices. A value of the
 * wrong shape gives the caller's fallback and adds one message to the reader's error list, while a
 * missing key gives the fallback silently. The tests compare the messages in full, so a change of
 * wording in the reader must be made here too.
 */
#include "platform/engine/PropertyReader.h"

#include <gtest/gtest.h>

namespace hr {
namespace {

nlohmann::json Object(std::string_view text) { return nlohmann::json::parse(text); }

TEST(PropertyReader, ColourTakesThreeOrFourFiniteNumbersAndRefusesTheRest) {
    const glm::vec4 fallback(0.1f, 0.2f, 0.3f, 0.4f);
    struct Case {
        const char *value;
        glm::vec4 expected;
        const char *error; // empty when the value is taken
    };
    // Three numbers get an alpha of 1, and a component above 1, such as the 2 in the third case,
    // is kept and not clamped. One bad element rejects the whole colour, so the fallback comes
    // back unmixed.
    const Case cases[] = {
        {"[0.5, 0.25, 1]", {0.5f, 0.25f, 1.0f, 1.0f}, ""},
        {"[0, 1, 0, 0.5]", {0.0f, 1.0f, 0.0f, 0.5f}, ""},
        {"[2, 0, 0]", {2.0f, 0.0f, 0.0f, 1.0f}, ""},
        {"[1, 1]", fallback, "'c' must be a list of 3 to 4 numbers ([1,1])"},
        {"[1, 1, 1, 1, 1]", fallback, "'c' must be a list of 3 to 4 numbers ([1,1,1,1,1])"},
        {"\"red\"", fallback, "'c' must be a list of 3 to 4 numbers (\"red\")"},
        {"[1, \"g\", 1]", fallback, "'c' must hold finite numbers ([1,\"g\",1])"},
        // Past the float range: refused before any conversion, never stored as infinity.
        {"[1e39, 0, 0]", fallback, "'c' must hold finite numbers ([1e+39,0,0])"},
        {"[0, 0, 0, -1e300]", fallback, "'c' must hold finite numbers ([0,0,0,-1e+300])"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.value);
        // The case text is pasted in as raw JSON, which is why a string value carries its own
        // quotes.
        const nlohmann::json object = Object(std::string(R"({"c": )") + c.value + "}");
        PropertyReader p(object);
        EXPECT_EQ(p.Color("c", fallback), c.expected);
        if (*c.error == '\0') {
            EXPECT_TRUE(p.Errors().empty());
        } else {
            ASSERT_EQ(p.Errors().size(), 1u);
            EXPECT_EQ(p.Errors()[0], c.error);
        }
    }
}

TEST(PropertyReader, MissingColourIsTheFallbackWithoutAnError) {
    const nlohmann::json object = Object(R"({"other": 1})");
    PropertyReader p(object);
    EXPECT_EQ(p.Color("c", glm::vec4(7.0f)), glm::vec4(7.0f));
    EXPECT_TRUE(p.Errors().empty());
}

TEST(PropertyReader, ChoiceNamesTheAllowedValuesWhenGivenAnother) {
    enum class Mode { A, B };
    const nlohmann::json object = Object(R"({"good": "B", "bad": "C"})");
    PropertyReader p(object);
    EXPECT_EQ(p.Choice("good", Mode::A, {{"A", Mode::A}, {"B", Mode::B}}), Mode::B);
    // The fallback here is B, not the first entry of the list, so returning the first choice by
    // default would fail.
    EXPECT_EQ(p.Choice("missing", Mode::B, {{"A", Mode::A}, {"B", Mode::B}}), Mode::B);
    EXPECT_TRUE(p.Errors().empty());
    EXPECT_EQ(p.Choice("bad", Mode::A, {{"A", Mode::A}, {"B", Mode::B}}), Mode::A);
    ASSERT_EQ(p.Errors().size(), 1u);
    EXPECT_EQ(p.Errors()[0], "'bad' must be one of A, B (\"C\")");
}

} // namespace
} // namespace hr
