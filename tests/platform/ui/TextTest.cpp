#include "platform/ui/Text.h"

#include "platform/ui/TextMetrics.h"
#include "platform/ui/Utf8.h"
#include "tests/platform/ui/UiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace hr;
using hr::test::MakeRect;
using hr::test::UiWorld;
using ::testing::ElementsAre;

// Headless metrics: a code point is half the font size wide, a line one font size tall.

TEST(TextLayout, BreaksAtNewlinesAndBeforeWordsThatWouldPassTheWidth) {
    const HeadlessTextMetrics metrics;
    // Size 20: 10 units per code point; a 100-unit box holds 10 code points a line.
    TextLayout l = TextLayout::Make("Tap to play\nthe next song", 20, {100, 1000}, true, 1.0f, metrics);
    EXPECT_THAT(l.lines, ElementsAre("Tap to", "play", "the next", "song"));
    EXPECT_THAT(l.lineWidths, ElementsAre(60, 40, 80, 40));
    EXPECT_FLOAT_EQ(l.height, 80);
    EXPECT_TRUE(l.fits);

    // A word wider than the box on its own is cut between code points, never inside one.
    l = TextLayout::Make("Ab \xE2\x88\x9E\xE2\x88\x9E\xE2\x88\x9E\xE2\x88\x9E", 40, {60, 1000}, true, 1.0f, metrics);
    EXPECT_THAT(l.lines, ElementsAre("Ab", "\xE2\x88\x9E\xE2\x88\x9E\xE2\x88\x9E", "\xE2\x88\x9E"));

    // Without wrap a line is a paragraph; line spacing spreads the lines apart.
    l = TextLayout::Make("one two three\nfour", 20, {50, 1000}, false, 1.5f, metrics);
    EXPECT_THAT(l.lines, ElementsAre("one two three", "four"));
    EXPECT_FLOAT_EQ(l.height, 20 * (1 + 1.5f));
    EXPECT_FALSE(l.fits);

    EXPECT_TRUE(TextLayout::Make("", 20, {0, 0}, true, 1, metrics).lines.empty());
    EXPECT_TRUE(TextLayout::Make("x", 0, {100, 100}, true, 1, metrics).lines.empty());
}

TEST(Text, BestFitPicksTheLargestSizeThatFitsItsBox) {
    UiWorld world;
    struct Case {
        const char *text;
        glm::vec2 box;
        int minSize, maxSize;
        int expected;
    } cases[] = {
        {"\xE2\x88\x9E", {100, 60}, 10, 55, 55},    // one code point (three bytes): the maximum fits
        {"7/9", {60, 60}, 10, 50, 40},              // 3 code points x 0.5 x 40 = 60
        {"12345", {100, 60}, 10, 50, 40},           // one line of 100 at 40; at 41 it wraps and is too tall
        {"Rate us\nlater", {140, 100}, 10, 80, 40}, // two lines: 40 tall each, "Rate us" 7 x 20 wide
        {"\xED\x95\x9C\xEA\xB5\xAD\xEC\x96\xB4", {90, 90}, 10, 90, 60}, // three Korean code points
        {"far too long a message for this", {40, 10}, 12, 30, 12},      // nothing fits: the minimum
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        Text *text = MakeRect(world.engine(), "Label", world.canvasNode, c.box)->node().AddComponent<Text>();
        text->text = c.text;
        text->bestFit = true;
        text->bestFitMinSize = c.minSize;
        text->bestFitMaxSize = c.maxSize;
        text->fontSize = 200; // ignored with best fit
        EXPECT_EQ(text->ShownFontSize(), c.expected);
        EXPECT_EQ(text->Layout().fits, c.expected != c.minSize || c.minSize == c.maxSize);
    }
}

TEST(Text, TheLayoutFollowsTheTextTheBoxAndTheInstalledMetrics) {
    UiWorld world;
    RectTransform *rect = MakeRect(world.engine(), "Gold", world.canvasNode, {100, 50});
    Text *gold = rect->node().AddComponent<Text>();
    gold->wrap = false; // a number is never broken over two lines
    gold->bestFit = true;
    gold->bestFitMinSize = 10;
    gold->bestFitMaxSize = 50;
    gold->text = "100";
    EXPECT_EQ(gold->ShownFontSize(), 50);
    gold->text = "10000"; // the balance grew
    EXPECT_EQ(gold->ShownFontSize(), 40);
    rect->SetSizeDelta({50, 50}); // the box shrank
    EXPECT_EQ(gold->ShownFontSize(), 20);

    // A back end's real font: twice as wide.
    struct WideMetrics : TextMetrics {
        float LineWidth(std::string_view utf8, int size) const override {
            return static_cast<float>(Utf8CodePointCount(utf8)) * static_cast<float>(size);
        }
        float LineHeight(int size) const override { return static_cast<float>(size); }
    } wide;
    Services set = Services::Get();
    set.textMetrics = &wide;
    const Services previous = Services::Install(set);
    EXPECT_EQ(gold->ShownFontSize(), 10);
    Services::Install(previous);
    EXPECT_EQ(gold->ShownFontSize(), 20);
}

TEST(Utf8, CountsCodePointsAndTakesBadBytesOneByOne) {
    struct Case {
        const char *text;
        size_t count;
    } cases[] = {
        {"", 0},
        {"abc", 3},
        {"Espa\xC3\xB1ol", 7},
        {"\xE6\x97\xA5\xE6\x9C\xAC\xE4\xBA\xBA", 3},
        {"\xF0\x9F\x8E\xB5!", 2}, // a four-byte code point
        {"\xE2\x88", 2},          // cut short: each byte on its own
        {"\x80\x80x", 3},         // stray continuation bytes
        {"\xC0\xAF", 2},          // an overlong form is not one code point
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(Utf8CodePointCount(c.text), c.count);
    }
}
