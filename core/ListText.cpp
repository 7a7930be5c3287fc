/*
 * Splits stored list texts into items and fields and joins them again, with one shared splitter
 * for both separators. Splitting copies no characters: the parts are views into the caller's text,
 * which must outlive them.
 */
#include "core/ListText.h"

#include "platform/engine/Log.h"

namespace {

// Keeps empty parts, so positions hold: "a,,b" gives "a", "" and "b". Even an empty text gives one
// empty part.
std::vector<std::string_view> SplitAt(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

} // namespace

std::vector<std::string_view> ListText::Items(std::string_view text) {
    // Without this test the splitter would turn an empty list into one empty item.
    if (text.empty())
        return {};
    return SplitAt(text, kItemSeparator);
}

std::vector<std::string_view> ListText::Fields(std::string_view item) { return SplitAt(item, kFieldSeparator); }

bool ListText::AcceptField(std::string_view where, std::string_view value) {
    // Both separators are refused in a field, since either would shift the boundaries when the
    // list is read back.
    if (value.find(kItemSeparator) == std::string_view::npos && value.find(kFieldSeparator) == std::string_view::npos)
        return true;
    hr::Log::Warning("{}: '{}' holds ',' or '|', which a stored list cannot keep; refused", where, value);
    return false;
}

std::string ListText::JoinFields(std::initializer_list<std::string_view> fields) {
    std::string out;
    // A flag, not a test for empty output, so an empty first field keeps its separator: "" and "x"
    // give ",x".
    bool first = true;
    for (std::string_view f : fields) {
        if (!first)
            out += kFieldSeparator;
        out += f;
        first = false;
    }
    return out;
}

std::string ListText::JoinItems(std::span<const std::string> items) {
    std::string out;
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0)
            out += kItemSeparator;
        out += items[i];
    }
    return out;
}

std::optional<bool> ListText::ParseBool(std::string_view text) {
    if (text == "True" || text == "true")
        return true;
    if (text == "False" || text == "false")
        return false;
    return std::nullopt;
}

void ListText::LogSkippedItem(std::string_view listName, std::string_view item) {
    hr::Log::Warning("ListText::Read: list '{}': item '{}' cannot be read; skipped", listName, item);
}
