#pragma once
// Names of stored enumerations. A catalogue, a remote JSON value or a preference names an
// enumeration member by its exact (case-sensitive) name; each enumeration keeps one table of
// names in member order, and these two functions are the only way across.

#include <cstddef>
#include <optional>
#include <span>
#include <string_view>
#include <type_traits>

template <class E>
requires std::is_enum_v<E>
[[nodiscard]] std::string_view EnumName(std::span<const std::string_view> names, E value) {
    auto index = static_cast<std::size_t>(value);
    return index < names.size() ? names[index] : std::string_view{};
}

// The member whose name is exactly `name`; none for any other text (wrong case included).
template <class E>
requires std::is_enum_v<E>
[[nodiscard]] std::optional<E> EnumFromName(std::span<const std::string_view> names, std::string_view name) {
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == name)
            return static_cast<E>(i);
    return std::nullopt;
}
