#pragma once
// The interface languages. A member's name is its column header in "Localization.csv"; the
// profile stores the member's value. Portuguese and Vietnamese are members but not offered.

#include "core/EnumNames.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

enum class Language : int32_t {
    English = 0,
    Spanish = 1,
    French = 2,
    German = 3,
    Korean = 4,
    Russian = 5,
    Japanese = 6,
    Portuguese = 7,
    Vietnamese = 8,
    Indonesian = 9,
    ChineseSimplified = 10,
    ChineseTraditional = 11,
};
static_assert(static_cast<int>(Language::ChineseTraditional) == 11, "stored value changed");

inline constexpr std::array<std::string_view, 12> kLanguageNames = {
    "English",           "Spanish",           "French",     "German",     "Korean",
    "Russian",           "Japanese",          "Portuguese", "Vietnamese", "Indonesian",
    "ChineseSimplified", "ChineseTraditional"};

// The ten languages the language popup offers, in its order.
inline constexpr std::array<Language, 10> kOfferedLanguages = {
    Language::English,           Language::Spanish,           Language::French, Language::German,
    Language::Russian,           Language::Japanese,          Language::Korean, Language::Indonesian,
    Language::ChineseSimplified, Language::ChineseTraditional};

[[nodiscard]] inline std::string_view LanguageName(Language l) { return EnumName(std::span(kLanguageNames), l); }
[[nodiscard]] inline std::optional<Language> LanguageFromName(std::string_view name) {
    return EnumFromName<Language>(std::span(kLanguageNames), name);
}
