/*
 * Checks the conversions between numbers and text in both directions. The formatters differ in
 * their promise: the shortest text that reads back exactly, a limited number of digits, or plain
 * decimals without an exponent. The parsers take a whole text or return an error. The first test
 * ties both sides together by comparing bits over many random values.
 */
#include "platform/services/Numbers.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <gtest/gtest.h>
#include <limits>
#include <random>

namespace hr {

TEST(Numbers, ShortestTextReadsBackToTheSameBits) {
    // Every exponent and a spread of mantissas, both signs: a fault in either direction shows.
    std::mt19937 bits(12345);
    for (int i = 0; i < 200000; ++i) {
        uint32_t pattern = bits();
        float f = std::bit_cast<float>(pattern);
        // Many bit patterns are NaN and the text cannot tell them apart, so a bit comparison would
        // fail. This also skips the double of that round.
        if (std::isnan(f))
            continue;
        std::string text = FormatShortest(f);
        auto back = ParseFloat(text);
        ASSERT_TRUE(back) << text << ": " << back.ErrorMessage();
        // Bits are compared because -0 and 0 are equal as values, so a lost sign would pass
        // unseen.
        ASSERT_EQ(std::bit_cast<uint32_t>(*back), pattern) << text;

        // C++ does not fix which of the two draws fills the high half; either order serves as
        // well.
        double d = std::bit_cast<double>((uint64_t(bits()) << 32) | bits());
        if (std::isnan(d))
            continue;
        std::string dtext = FormatShortest(d);
        auto dback = ParseDouble(dtext);
        ASSERT_TRUE(dback) << dtext;
        ASSERT_EQ(std::bit_cast<uint64_t>(*dback), std::bit_cast<uint64_t>(d)) << dtext;
    }
}

TEST(Numbers, ShortestTextIsTheShortForm) {
    struct Case {
        float value;
        const char *text;
    } cases[] = {
        {0.1f, "0.1"},    {1.0f / 3.0f, "0.33333334"},
        {-0.0f, "-0"},    {40.0f, "40"},
        {1e21f, "1e+21"}, {std::numeric_limits<float>::denorm_min(), "1e-45"},
        {-2.5f, "-2.5"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatShortest(c.value), c.text);
    }
    EXPECT_EQ(FormatShortest(0.1), "0.1"); // not 0.1000000000000000055...
    // Widening keeps the float's rounding error, so the double needs 17 digits to read back
    // exactly.
    EXPECT_EQ(FormatShortest(double(0.1f)), "0.10000000149011612");
}

TEST(Numbers, SignificantDigitsRoundAndDropTrailingZeros) {
    // Leading zeros do not count as digits, so three digits of -0.000123456789 end at 123.
    // 1234567.8 rounds to a seven-digit whole number, while 12345678 has eight digits before the
    // point and needs an exponent.
    struct Case {
        double value;
        int digits;
        const char *text;
    } cases[] = {
        {2.0 / 3.0, 7, "0.6666667"},
        {1234567.8, 7, "1234568"},
        {12345678.0, 7, "1.234568e+07"},
        {0.5, 7, "0.5"},
        {100.0, 7, "100"},
        {-0.000123456789, 3, "-0.000123"},
        {0.1f, 7, "0.1"},
        {9.9999999, 7, "10"},
        {1.5, 0, "2"}, // digits clamp to 1
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatSignificant(c.value, c.digits), c.text);
    }
}

TEST(Numbers, ParseTakesOnlyAWholeNumberText) {
    // White space around the number and one leading plus are allowed, but nothing may stand inside
    // or after it. Both limits of int are read, and one past the upper limit is refused.
    struct Case {
        const char *text;
        bool ok;
        int value;
    } cases[] = {
        {"42", true, 42},
        {" 42\r\n", true, 42},
        {"+7", true, 7},
        {"-0", true, 0},
        {"-2147483648", true, INT32_MIN},
        {"2147483647", true, INT32_MAX},
        {"", false, 0},
        {"   ", false, 0},
        {"+", false, 0},
        {"12x", false, 0},
        {"1,5", false, 0},
        {"1.5", false, 0},
        {"1e3", false, 0},
        {"0x10", false, 0},
        {"+-1", false, 0},
        {"++1", false, 0},
        {"4 2", false, 0},
        {"2147483648", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseInt(c.text);
        ASSERT_EQ(r.Ok(), c.ok) << r.ErrorMessage();
        if (c.ok) {
            EXPECT_EQ(*r, c.value);
        } else {
            // The message quotes the text as it was given, spaces included.
            EXPECT_NE(r.ErrorMessage().find(std::string("'") + c.text + "'"), std::string::npos) << r.ErrorMessage();
        }
    }
    // This is 2^53 + 1, which a double cannot hold, so it shows that the digits do not pass
    // through one.
    EXPECT_EQ(ParseInt64("9007199254740993").ValueOr(0), 9007199254740993);
    EXPECT_NE(ParseInt("99999999999").ErrorMessage().find("out of range"), std::string::npos);
}

TEST(Numbers, ParseFloatForms) {
    // 1e39 is above the largest float, about 3.4e38, and is refused rather than turned into
    // infinity, though the word "inf" is accepted.
    struct Case {
        const char *text;
        bool ok;
        float value;
    } cases[] = {
        {"1.5", true, 1.5f},
        {".5", true, 0.5f},
        {"5.", true, 5.0f},
        {"-1e3", true, -1000.0f},
        {"+2.5", true, 2.5f},
        {"\t3\n", true, 3.0f},
        {"1.4e-45", true, std::numeric_limits<float>::denorm_min()},
        {"inf", true, std::numeric_limits<float>::infinity()},
        {"1,5", false, 0},
        {"1.5f", false, 0},
        {"", false, 0},
        {"e5", false, 0},
        {"1e39", false, 0},
        {"--1", false, 0},
        {"0x1p3", false, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        auto r = ParseFloat(c.text);
        ASSERT_EQ(r.Ok(), c.ok) << r.ErrorMessage();
        if (c.ok) {
            EXPECT_EQ(*r, c.value);
        }
    }
    // NaN is not equal to itself, so it cannot sit in the table. The fallback of 0 makes a refusal
    // fail here as well.
    EXPECT_TRUE(std::isnan(ParseFloat("nan").ValueOr(0.0f)));
    EXPECT_EQ(ParseDouble("1e39").ValueOr(0.0), 1e39); // in range for a double
}

TEST(Numbers, DecimalTextNeverUsesAnExponentAndReadsBack) {
    struct Case {
        double value;
        const char *text;
    } cases[] = {
        {100000.0, "100000"}, {0.5, "0.5"}, {1800000000.5, "1800000000.5"}, {-2.25, "-2.25"}, {0.0, "0"},
        {1e21, "1000000000000000000000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatDecimal(c.value), c.text);
        EXPECT_EQ(*ParseDouble(FormatDecimal(c.value)), c.value);
    }
    EXPECT_EQ(FormatDecimal(100000.0f), "100000");
    // Written at float precision: widened to double first, the value would show extra digits after
    // 0.99.
    EXPECT_EQ(FormatDecimal(0.99f), "0.99");
    EXPECT_EQ(*ParseFloat(FormatDecimal(1.0f / 3.0f)), 1.0f / 3.0f);
}

} // namespace hr
