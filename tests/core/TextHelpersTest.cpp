// The small text readers the profile and the catalogues share: list texts, the quoted CSV of the
// localization table and dates.

#include "core/CsvReader.h"
#include "core/DateText.h"
#include "core/ListText.h"
#include "platform/engine/Clock.h"
#include "platform/engine/Log.h"
#include "platform/services/Numbers.h"

#include <cmath>
#include <gtest/gtest.h>

namespace hr::test {

// A list text has two levels: '|' parts the items and ',' parts the fields of one item.
TEST(ListText, ItemsAndFieldsRoundTripWithoutATrailingSeparator) {
    std::vector<std::string> items = {ListText::JoinFields({"a.mp3", "0.5", "2", "100"}),
                                      ListText::JoinFields({"b.mp3", "0", "0", "-1"})};
    std::string text = ListText::JoinItems(items);
    EXPECT_EQ(text, "a.mp3,0.5,2,100|b.mp3,0,0,-1");
    auto read = ListText::Items(text);
    ASSERT_EQ(read.size(), 2u);
    // Fields returns string views, which own no characters, so the text they are cut from has to
    // outlive them.
    EXPECT_EQ(ListText::Fields(read[1]), (std::vector<std::string_view>{"b.mp3", "0", "0", "-1"}));
    EXPECT_TRUE(ListText::Items("").empty()) << "an empty text is an empty list";
    EXPECT_EQ(ListText::JoinItems({}), "");
    EXPECT_EQ(ListText::Items("7").size(), 1u);
}

TEST(ListText, ADamagedItemIsSkippedAndTheRestLoads) {
    LogCapture log;
    // Accepts an item of exactly one field that reads as an integer. Returning nullopt is how a
    // parser reports a damaged item, which Read then leaves out of its result.
    auto parse = [](std::span<const std::string_view> f) -> std::optional<int> {
        if (f.size() == 1)
            if (auto id = ParseInt(f[0]))
                return *id;
        return std::nullopt;
    };
    // In "1|2,9|3" the middle item has two fields, so it is dropped whole and not read as 2. Empty
    // items vanish too, so "|" gives an empty list and "4|" just 4.
    struct Case {
        const char *text;
        std::vector<int> ids;
    } cases[] = {
        {"1|2|3", {1, 2, 3}}, {"1|x|3", {1, 3}}, {"1||3", {1, 3}}, {"1|2,9|3", {1, 3}}, {"|", {}}, {"4|", {4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ListText::Read<int>("UnlockedBall", c.text, parse), c.ids);
    }
    EXPECT_TRUE(log.Contains("list 'UnlockedBall': item 'x' cannot be read", LogLevel::Warning));
}

TEST(ListText, FieldsHoldingASeparatorAreRefusedWithALogLine) {
    LogCapture log;
    EXPECT_TRUE(ListText::AcceptField("Test", "Snow Parade"));
    EXPECT_TRUE(ListText::AcceptField("Test", ""));
    // Saved as it is, this name would come back as two fields, "Snow" and " Parade", and shift the
    // fields after it. Spaces and empty texts do no such harm.
    EXPECT_FALSE(ListText::AcceptField("Test", "Snow, Parade"));
    EXPECT_FALSE(ListText::AcceptField("Test", "Snow|Parade"));
    EXPECT_TRUE(log.Contains("'Snow, Parade' holds ',' or '|'", LogLevel::Warning));
    EXPECT_EQ(ListText::ParseBool("True"), true);
    EXPECT_EQ(ListText::ParseBool("False"), false);
    // An unknown word gives no value, which keeps it apart from a real "False".
    EXPECT_EQ(ListText::ParseBool("yes"), std::nullopt);
    EXPECT_EQ(ListText::Bool(true), "True");
}

TEST(CsvReader, QuotedFieldsCommasAndDoubledQuotes) {
    // A comma inside quotes is text, and a doubled quote gives one quote, even in an unquoted
    // field. Text after a closing quote joins the same field, so "a"b reads as ab, and an open
    // quote runs to the end of the line. A trailing comma adds an empty field, while an empty line
    // has no fields at all.
    struct Case {
        const char *line;
        std::vector<std::string> fields;
    } cases[] = {
        {"a,b,c", {"a", "b", "c"}},
        {R"(k,",""word""")", {"k", R"(,"word")"}},
        {"k,,x", {"k", "", "x"}},
        {"k,", {"k", ""}},
        {R"(k,"unterminated, rest)", {"k", "unterminated, rest"}},
        {R"(k,"a"b,c)", {"k", "ab", "c"}},
        {R"(k,a""b)", {"k", "a\"b"}},
        {"", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(CsvReader::SplitLine(c.line), c.fields);
    }
}

TEST(CsvReader, LinesEndAtLineFeedsAndDropTheirCarriageReturn) {
    // The blank line keeps its place as row 2, so four rows come out; the final line feed ends the
    // last row and does not open a fifth.
    auto rows = CsvReader::Split("Key,English\r\nA,\"x, y\"\r\n\r\nB,z\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0], (CsvReader::Row{"Key", "English"}));
    EXPECT_EQ(rows[1], (CsvReader::Row{"A", "x, y"}));
    EXPECT_TRUE(rows[2].empty()) << "an empty line has no cells";
    EXPECT_EQ(rows[3], (CsvReader::Row{"B", "z"}));
    EXPECT_TRUE(CsvReader::Split("").empty());
}

TEST(DateText, IsoTextsAreReadAsWrittenWithoutTheirOffset) {
    std::tm f{};
    // std::tm counts years from 1900 and months from 0, so 121 and 4 mean May 2021.
    f.tm_year = 121;
    f.tm_mon = 4;
    f.tm_mday = 1;
    f.tm_hour = 10;
    double expected = Clock::FromCalendar(f);
    // Offsets must be well formed but are not applied, so 10:00 at +07:00, at -0330 and at Z all
    // give the same value. Seconds may be left out, and a space may stand for the T.
    for (const char *text : {"2021-05-01T10:00:00+07:00", "2021-05-01T10:00:00Z", "2021-05-01T10:00:00.000Z",
                             "2021-05-01T10:00:00-0330", "2021-05-01 10:00", "2021-05-01T10:00:00"}) {
        SCOPED_TRACE(text);
        auto t = DateText::ParseIsoLocal(text);
        ASSERT_TRUE(t) << t.ErrorMessage();
        EXPECT_DOUBLE_EQ(*t, expected);
    }
    EXPECT_DOUBLE_EQ(*DateText::ParseIsoLocal("2021-05-01T10:00:00.250Z"), expected + 0.25);
    // A date alone means midnight, which is 10 hours or 36000 seconds before the expected time.
    EXPECT_DOUBLE_EQ(*DateText::ParseIsoLocal("2021-05-01"), expected - 36000);
    // Each text breaks one rule, among them month 13, 29 February in a year that is not a leap
    // year, hour 25, a one-digit offset and a wrong letter between date and time.
    for (const char *bad : {"", "soon", "2021-13-01T00:00:00Z", "2021-02-29T00:00:00Z", "2021-05-01T25:00:00Z",
                            "2021-05-01T10:00:00+7", "2021-05-01X10:00"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(DateText::ParseIsoLocal(bad));
    }
    EXPECT_EQ(DateText::Format(expected + 5), "2021-05-01 10:00:05");
}

} // namespace hr::test
