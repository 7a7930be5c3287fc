#include "core/CsvReader.h"

namespace {

void UndoubleQuotes(std::string &field) {
    std::string out;
    out.reserve(field.size());
    for (size_t i = 0; i < field.size(); ++i) {
        out += field[i];
        if (field[i] == '"' && i + 1 < field.size() && field[i + 1] == '"')
            ++i;
    }
    field = std::move(out);
}

} // namespace

CsvReader::Row CsvReader::SplitLine(std::string_view line) {
    Row fields;
    if (line.empty())
        return fields;
    size_t i = 0;
    while (true) {
        std::string field;
        if (i < line.size() && line[i] == '"') {
            // Quoted run: up to the quote that is not part of a doubled pair.
            ++i;
            while (i < line.size()) {
                if (line[i] == '"') {
                    if (i + 1 < line.size() && line[i + 1] == '"') {
                        field += "\"\"";
                        i += 2;
                        continue;
                    }
                    ++i; // closing quote
                    break;
                }
                field += line[i++];
            }
            // Anything between the closing quote and the next comma is kept as written.
            while (i < line.size() && line[i] != ',')
                field += line[i++];
        } else {
            while (i < line.size() && line[i] != ',')
                field += line[i++];
        }
        UndoubleQuotes(field);
        fields.push_back(std::move(field));
        if (i >= line.size())
            return fields;
        ++i; // the comma; a comma at the end leaves one more, empty field
        if (i == line.size()) {
            fields.emplace_back();
            return fields;
        }
    }
}

std::vector<CsvReader::Row> CsvReader::Split(std::string_view text) {
    std::vector<Row> rows;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find('\n', start);
        bool last = end == std::string_view::npos;
        std::string_view line = text.substr(start, last ? std::string_view::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        if (!(last && line.empty())) // a final line feed starts no further row
            rows.push_back(SplitLine(line));
        if (last)
            break;
        start = end + 1;
    }
    return rows;
}
