#pragma once
// JSON for the whole program: nlohmann::json, wrapped so that no exception leaves a call.
//
// - ParseJson / ParseOrderedJson never throw: bad text gives an error naming what was read (a
//   file name, an address) and the parser's reason with its byte position.
// - OrderedJson keeps members in the order they were written; use it for documents a person reads
//   or another program compares (templates, saved exports). Json sorts members by name.
// - DumpJson never throws: a string that is not valid UTF-8 is written with U+FFFD in place of the
//   broken bytes instead of failing.
// - JsonGet reads a member as a type without throwing: missing or wrong-typed gives an error.

#include "platform/engine/Result.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace hr {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

// `what` names the source in the error ("catalogue.json", a URL).
[[nodiscard]] Result<Json> ParseJson(std::string_view text, std::string_view what);
[[nodiscard]] Result<OrderedJson> ParseOrderedJson(std::string_view text, std::string_view what);

// indent < 0: one line; otherwise that many spaces per level.
[[nodiscard]] std::string DumpJson(const Json &value, int indent = -1);
[[nodiscard]] std::string DumpJson(const OrderedJson &value, int indent = -1);

namespace json_detail {
// True when `v` is a number with no fraction that T holds.
template <class T, class J> bool FitsWhole(const J &v) {
    using L = std::numeric_limits<T>;
    if (v.is_number_unsigned())
        return std::cmp_less_equal(v.template get<uint64_t>(), L::max());
    if (v.is_number_integer()) {
        const int64_t i = v.template get<int64_t>();
        return std::cmp_greater_equal(i, L::min()) && std::cmp_less_equal(i, L::max());
    }
    if (v.is_number_float()) {
        const double d = v.template get<double>();
        // max + 1 is a power of two, exact as a double, where max itself may not be.
        return std::trunc(d) == d && d >= static_cast<double>(L::min()) && d < static_cast<double>(L::max()) + 1.0;
    }
    return false;
}
} // namespace json_detail

// The member `key` of the object `object`, converted to T. A whole-number T takes only a number
// with no fraction that fits it (nlohmann would cut 2.5 to 2, and overflow on 1e20).
template <class T, class J> [[nodiscard]] Result<T> JsonGet(const J &object, std::string_view key) {
    if (!object.is_object())
        return MakeError("JsonGet: '{}': the value is not an object", key);
    auto it = object.find(key);
    if (it == object.end())
        return MakeError("JsonGet: '{}': missing", key);
    if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
        if (!json_detail::FitsWhole<T>(*it))
            return MakeError("JsonGet: '{}': {} is not a whole number that fits", key, it->dump());
        return it->is_number_float() ? static_cast<T>(it->template get<double>()) : it->template get<T>();
    } else {
        try {
            return it->template get<T>();
        } catch (const nlohmann::json::exception &e) {
            return MakeError("JsonGet: '{}': {}", key, e.what());
        }
    }
}

} // namespace hr
