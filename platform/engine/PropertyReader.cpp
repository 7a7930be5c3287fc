/*
 * Reads typed values out of one JSON object, where each read goes through Raw to tell a missing
 * key from a present one. Bad values do not stop the reading: they add a line to errors_ and yield
 * the fallback, so one pass can gather several problems for the caller to fetch from Errors.
 */
#include "platform/engine/PropertyReader.h"

#include "platform/engine/JsonShapes.h"

#include <cmath>
#include <fmt/format.h>
#include <limits>

namespace hr {

PropertyReader::PropertyReader(const nlohmann::json &object) : object_(object) {}

// A key whose value is JSON null is present and gives a non-null pointer, so Float and the like
// record an error for it.
const nlohmann::json *PropertyReader::Raw(std::string_view key) const {
    if (!object_.is_object())
        return nullptr;
    auto it = object_.find(key);
    return it == object_.end() ? nullptr : &*it;
}

bool PropertyReader::Has(std::string_view key) const { return Raw(key) != nullptr; }

float PropertyReader::Float(std::string_view key, float fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return fallback;
    if (!v->is_number()) {
        Fail(fmt::format("'{}' should be a number ({})", key, v->dump()));
        return fallback;
    }
    // A JSON number can be too large for a float, such as 1e300, so being a number is not enough.
    if (!IsJsonFloat(*v)) {
        Fail(fmt::format("'{}' is out of the float range ({})", key, v->dump()));
        return fallback;
    }
    return v->get<float>();
}

int PropertyReader::Int(std::string_view key, int fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return fallback;
    if (v->is_number_integer() || v->is_number_unsigned() || v->is_number_float()) {
        // A double holds every int exactly, so one test serves all number kinds: 3.0 reads as 3,
        // 3.5 fails the trunc test and 3e9 the range test. The range must be checked before the
        // cast, which is undefined for values that do not fit.
        double d = v->get<double>();
        if (std::trunc(d) == d && d >= std::numeric_limits<int>::min() && d <= std::numeric_limits<int>::max())
            return static_cast<int>(d);
    }
    Fail(fmt::format("'{}' should be a whole number that fits an int ({})", key, v->dump()));
    return fallback;
}

bool PropertyReader::Bool(std::string_view key, bool fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return fallback;
    // No conversion is made: 0 and 1 are errors here, not false and true.
    if (!v->is_boolean()) {
        Fail(fmt::format("'{}' should be true or false ({})", key, v->dump()));
        return fallback;
    }
    return v->get<bool>();
}

std::string PropertyReader::String(std::string_view key, std::string_view fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return std::string(fallback);
    if (!v->is_string()) {
        Fail(fmt::format("'{}' should be a string ({})", key, v->dump()));
        return std::string(fallback);
    }
    return v->get<std::string>();
}

template <int N, class V> V PropertyReader::Vector(std::string_view key, V fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return fallback;
    // The length must match exactly; a longer array is refused, not cut.
    bool ok = v->is_array() && v->size() == static_cast<size_t>(N);
    V out = fallback;
    // The loop stops at the first bad element. For [1, "x", 3] out already holds the 1, but the
    // whole fallback is returned, never a mix of the two.
    for (int i = 0; ok && i < N; ++i) {
        const nlohmann::json &e = (*v)[static_cast<size_t>(i)];
        ok = IsJsonFloat(e);
        if (ok)
            out[i] = e.get<float>();
    }
    if (!ok) {
        Fail(fmt::format("'{}' should be {} numbers ({})", key, N, v->dump()));
        return fallback;
    }
    return out;
}

// Vector is a template defined in this source file, so the public reads instantiate it here for
// their sizes.
glm::vec2 PropertyReader::Vec2(std::string_view key, glm::vec2 fallback) { return Vector<2>(key, fallback); }
glm::vec3 PropertyReader::Vec3(std::string_view key, glm::vec3 fallback) { return Vector<3>(key, fallback); }
glm::vec4 PropertyReader::Vec4(std::string_view key, glm::vec4 fallback) { return Vector<4>(key, fallback); }

glm::vec4 PropertyReader::Color(std::string_view key, glm::vec4 fallback) {
    const nlohmann::json *v = Raw(key);
    if (!v)
        return fallback;
    // ReadJsonColor words its own error, which is recorded unchanged.
    Result<glm::vec4> color = ReadJsonColor(*v, key);
    if (!color) {
        Fail(color.ErrorMessage());
        return fallback;
    }
    return *color;
}

// Raw is dereferenced unchecked, so the key must be present; Choice makes sure with Has. A value
// that is not a string has by then recorded String's error too, and so leaves two.
void PropertyReader::FailChoice(std::string_view key, const std::string &names) {
    Fail(fmt::format("'{}' must be one of {} ({})", key, names, Raw(key)->dump()));
}

} // namespace hr
