/*
 * Converts small JSON arrays and numbers into glm vectors and floats, or into an error that quotes
 * the key and the offending value. The array readers share ReadNumbers, which checks the shape
 * first and then each element through IsJsonFloat.
 */
#include "platform/engine/JsonShapes.h"

#include <cfloat>
#include <cmath>

namespace hr {

using Json = nlohmann::json;

bool IsJsonFloat(const Json &v) {
    // The type test comes first because get<double>() throws on a non-number. 1e39 is a finite
    // double but exceeds FLT_MAX, so it is refused.
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= FLT_MAX;
}

namespace {

// Fills out[0..count) from an array of `minCount`..`maxCount` finite numbers.
Status ReadNumbers(const Json &value, std::string_view key, size_t minCount, size_t maxCount, float *out) {
    if (!value.is_array() || value.size() < minCount || value.size() > maxCount) {
        if (minCount == maxCount)
            return MakeError("'{}' must be a list of {} numbers ({})", key, minCount, value.dump());
        return MakeError("'{}' must be a list of {} to {} numbers ({})", key, minCount, maxCount, value.dump());
    }
    for (size_t i = 0; i < value.size(); ++i) {
        if (!IsJsonFloat(value[i]))
            return MakeError("'{}' must hold finite numbers ({})", key, value.dump());
        // Needs room for maxCount floats in out. Slots past the array's end keep the caller's
        // values, and an error can leave earlier slots written.
        out[i] = value[i].get<float>();
    }
    return {};
}

} // namespace

Result<glm::vec4> ReadJsonColor(const Json &value, std::string_view key) {
    // The preset alpha survives a three-number list: [0.5, 0.2, 0] gives (0.5, 0.2, 0, 1).
    float c[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    if (Status s = ReadNumbers(value, key, 3, 4, c); !s)
        return s.GetError();
    return glm::vec4(c[0], c[1], c[2], c[3]);
}

Result<glm::vec2> ReadJsonVec2(const Json &value, std::string_view key) {
    float v[2] = {};
    if (Status s = ReadNumbers(value, key, 2, 2, v); !s)
        return s.GetError();
    return glm::vec2(v[0], v[1]);
}

Result<glm::vec4> ReadJsonVec4(const Json &value, std::string_view key) {
    float v[4] = {};
    if (Status s = ReadNumbers(value, key, 4, 4, v); !s)
        return s.GetError();
    return glm::vec4(v[0], v[1], v[2], v[3]);
}

Result<float> ReadJsonFloat(const Json &value, std::string_view key) {
    if (!IsJsonFloat(value))
        return MakeError("'{}' must be a finite number ({})", key, value.dump());
    return value.get<float>();
}

} // namespace hr
