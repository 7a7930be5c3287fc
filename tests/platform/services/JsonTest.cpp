/*
 * Pins how JSON text is parsed, dumped and read by key. Bad text comes back as an error value
 * naming the source and the place. Typed reads work the same on the sorted and the ordered
 * document, and refuse a value that is absent, of the wrong type or out of range.
 */
#include "platform/services/Json.h"

#include <gtest/gtest.h>

namespace hr {

TEST(Json, BadTextIsAnErrorNamingTheSourceAndPlace) {
    // Columns count from 1: in the text with the trailing comma, the closing brace is the ninth
    // character, hence column 9.
    struct Case {
        const char *text;
        const char *fragment;
    } cases[] = {
        {"", "unexpected end of input"},  {"{\"a\": 1,}", "line 1, column 9"},
        {"{\"a\": tru}", "syntax error"}, {"[1, 2", "unexpected end of input"},
        {"\"\xff\"", "invalid string"},   {"{} trailing", "expected end of input"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseJson(c.text, "catalogue.json");
        ASSERT_FALSE(r);
        EXPECT_NE(r.ErrorMessage().find("'catalogue.json'"), std::string::npos) << r.ErrorMessage();
        EXPECT_NE(r.ErrorMessage().find(c.fragment), std::string::npos) << r.ErrorMessage();
        EXPECT_FALSE(ParseOrderedJson(c.text, "x"));
    }
}

TEST(Json, OrderedKeepsMemberOrderWhereThePlainOneSorts) {
    const char *text = R"({"zeta": 1, "alpha": 2, "mid": 3})";
    EXPECT_EQ(DumpJson(ParseOrderedJson(text, "t").Value()), R"({"zeta":1,"alpha":2,"mid":3})");
    EXPECT_EQ(DumpJson(ParseJson(text, "t").Value()), R"({"alpha":2,"mid":3,"zeta":1})");
}

TEST(Json, DumpOfBrokenUtf8ReplacesInsteadOfThrowing) {
    Json j = {{"name", std::string("ok\xff\xfe")}};
    std::string out;
    ASSERT_NO_THROW(out = DumpJson(j));
    // Each stray byte gets its own U+FFFD, the three bytes EF BF BD, so two bad bytes give two
    // replacements.
    EXPECT_EQ(out, "{\"name\":\"ok\xEF\xBF\xBD\xEF\xBF\xBD\"}");
}

TEST(Json, GetChecksPresenceTypeAndRange) {
    Json j = ParseJson(R"({"n": 5, "whole": 3.0, "half": 2.5, "big": 1e20, "neg": -1, "huge": 18446744073709551615,
                          "s": "x", "f": 0.25, "b": true})",
                       "t")
                 .Value();
    EXPECT_EQ(JsonGet<int>(j, "n").ValueOr(0), 5);
    // 3.0 has no fraction and reads as an int, while 2.5 below is refused rather than cut to 2.
    EXPECT_EQ(JsonGet<int>(j, "whole").ValueOr(0), 3);
    EXPECT_EQ(JsonGet<std::string>(j, "s").ValueOr(""), "x");
    EXPECT_EQ(JsonGet<float>(j, "f").ValueOr(0), 0.25f);
    EXPECT_EQ(JsonGet<float>(j, "n").ValueOr(0), 5.0f);
    EXPECT_TRUE(JsonGet<bool>(j, "b").ValueOr(false));
    EXPECT_EQ(JsonGet<int64_t>(j, "neg").ValueOr(0), -1);
    // "big" and "huge" are whole numbers but lie past the range of int, so they must fail instead
    // of wrapping.
    for (const char *key : {"half", "big", "huge", "s", "b", "missing"}) {
        SCOPED_TRACE(key);
        auto r = JsonGet<int>(j, key);
        ASSERT_FALSE(r);
        EXPECT_NE(r.ErrorMessage().find(std::string("'") + key + "'"), std::string::npos) << r.ErrorMessage();
    }
    EXPECT_FALSE(JsonGet<uint32_t>(j, "neg"));
    EXPECT_FALSE(JsonGet<std::string>(j, "n"));
    // An array has no members, so a read by key must be an error and not a crash.
    EXPECT_FALSE(JsonGet<int>(Json::array({1}), "n"));
    OrderedJson o = ParseOrderedJson(R"({"n": 7})", "t").Value();
    EXPECT_EQ(JsonGet<int>(o, "n").ValueOr(0), 7);
}

} // namespace hr
