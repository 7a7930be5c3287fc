#pragma once
// Readers of the small JSON shapes that templates and resource files share (colours, vectors,
// rectangles): the one rule for each, used by PropertyReader and by the resource loaders alike.
//
// Every reader refuses a value of the wrong shape or a number that a float does not hold, with an
// error naming the key: outside data never reaches a renderer as NaN or infinity. The range is
// checked on the double, before any conversion.

#include "platform/engine/Result.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <nlohmann/json.hpp>
#include <string_view>

namespace hr {

// A JSON number that a float holds without turning into infinity.
[[nodiscard]] bool IsJsonFloat(const nlohmann::json &value);
// [r, g, b] or [r, g, b, a] (alpha 1 when left out).
[[nodiscard]] Result<glm::vec4> ReadJsonColor(const nlohmann::json &value, std::string_view key);
// Exactly N such numbers.
[[nodiscard]] Result<glm::vec2> ReadJsonVec2(const nlohmann::json &value, std::string_view key);
[[nodiscard]] Result<glm::vec4> ReadJsonVec4(const nlohmann::json &value, std::string_view key);
// One such number.
[[nodiscard]] Result<float> ReadJsonFloat(const nlohmann::json &value, std::string_view key);

} // namespace hr
