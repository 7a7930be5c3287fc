#pragma once
// The quoted-field CSV reader of the localization table (catalogue files have no quoting and are
// split at "," directly).
//
// Rules: lines end at a line feed, and a trailing carriage return belongs to no field. A field
// is a run of characters other than ",", or a double-quoted run that may hold commas and doubled
// double quotes, or empty. A field ends at the next comma; quoted fields do not span lines. In
// every field a doubled double quote stands for one. An empty line has no cells. A quote that
// is never closed takes the rest of its line, so a damaged table still reads to its end.

#include <string>
#include <string_view>
#include <vector>

class CsvReader {
public:
    using Row = std::vector<std::string>;

    // The rows of the text, each holding the cells of one line (a short line holds fewer).
    [[nodiscard]] static std::vector<Row> Split(std::string_view text);
    // The fields of one line (no line feed inside).
    [[nodiscard]] static Row SplitLine(std::string_view line);
};
