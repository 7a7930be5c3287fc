#pragma once
// Readers of the small JSON shapes the render files share (colours, vectors, rectangles). Used by
// the loaders of materials, atlases and animator controllers in this folder only.
//
// Every reader refuses a value of the wrong shape or a number that is not finite, with an error
// naming the key: outside data never reaches a renderer as NaN.

#include "platform/engine/Result.h"
#include "platform/services/Json.h"

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>
#include <string_view>

namespace hr::render_detail {

// [r, g, b] or [r, g, b, a] (alpha 1 when left out), 0..1 each.
[[nodiscard]] Result<glm::vec4> ReadColor(const Json &value, std::string_view key);
// Exactly N finite numbers.
[[nodiscard]] Result<glm::vec2> ReadVec2(const Json &value, std::string_view key);
[[nodiscard]] Result<glm::vec4> ReadVec4(const Json &value, std::string_view key);
// A finite number.
[[nodiscard]] Result<float> ReadFloat(const Json &value, std::string_view key);

} // namespace hr::render_detail
