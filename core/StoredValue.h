#pragma once
// Reading the preferences store knowing when a value is there but of another type. A typed read
// of such a value quietly gives its fallback; the game's readers log it, so a damaged or foreign
// value is seen, and go on with the fallback.

#include "platform/services/Preferences.h"

#include <string>
#include <string_view>
#include <type_traits>

class StoredValue {
public:
    StoredValue() = delete;

    // True when `key` is stored with a type other than T (int, float or text). A stored T gives
    // the same value for any fallback; any other type gives the fallback back each time.
    template <class T> [[nodiscard]] static bool HoldsOtherType(const hr::Preferences &prefs, std::string_view key) {
        if (!prefs.HasKey(key))
            return false;
        if constexpr (std::is_same_v<T, int>)
            return prefs.GetInt(key, 1) == 1 && prefs.GetInt(key, 2) == 2;
        else if constexpr (std::is_same_v<T, float>)
            return prefs.GetFloat(key, 1.0f) == 1.0f && prefs.GetFloat(key, 2.0f) == 2.0f;
        else
            return prefs.GetString(key, "\x01") == "\x01" && prefs.GetString(key, "\x02") == "\x02";
    }
};
