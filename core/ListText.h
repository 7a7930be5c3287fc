#pragma once
// Profile list texts: a list is stored as one preference text, its items joined by "|" (none
// after the last; an empty list is empty text) and the fields of a record item joined by ",".
// Numbers are decimal text, a flag inside a record is "True" or "False".
//
// There is no escaping, so a text that holds "," or "|" cannot be a field: it is refused at the
// door (AcceptField, by the operation that would store it), never written. Reading skips any item
// it cannot parse, with a log line, so one damaged item never costs the rest of the list.

#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class ListText {
public:
    static constexpr char kItemSeparator = '|';
    static constexpr char kFieldSeparator = ',';

    // The items of a stored list text; an empty text is an empty list.
    [[nodiscard]] static std::vector<std::string_view> Items(std::string_view text);
    // The fields of one item, split at ",".
    [[nodiscard]] static std::vector<std::string_view> Fields(std::string_view item);

    // True when `value` can be stored as a field. Otherwise logs one line naming `where` and the
    // value, and returns false: the caller refuses the operation.
    [[nodiscard]] static bool AcceptField(std::string_view where, std::string_view value);

    [[nodiscard]] static std::string JoinFields(std::initializer_list<std::string_view> fields);
    [[nodiscard]] static std::string JoinItems(std::span<const std::string> items);

    [[nodiscard]] static std::string_view Bool(bool value) { return value ? "True" : "False"; }
    // "True" or "False" (also "true"/"false"); none otherwise.
    [[nodiscard]] static std::optional<bool> ParseBool(std::string_view text);

    // Reads a list text item by item. `parse(std::span<const std::string_view> fields)` returns
    // std::optional<T>: none for an item it cannot read, which is skipped and logged under
    // `listName`.
    template <class T, class Parse>
    [[nodiscard]] static std::vector<T> Read(std::string_view listName, std::string_view text, Parse parse) {
        std::vector<T> out;
        for (std::string_view item : Items(text)) {
            std::vector<std::string_view> fields = Fields(item);
            if (std::optional<T> value = parse(std::span<const std::string_view>(fields)))
                out.push_back(std::move(*value));
            else
                LogSkippedItem(listName, item);
        }
        return out;
    }

    // Writes a list: `format(const T&)` gives one item's text (usually JoinFields of its fields).
    template <class T, class Format> [[nodiscard]] static std::string Write(std::span<const T> items, Format format) {
        std::vector<std::string> texts;
        texts.reserve(items.size());
        for (const T &item : items)
            texts.push_back(format(item));
        return JoinItems(texts);
    }

private:
    static void LogSkippedItem(std::string_view listName, std::string_view item);
};
