/*
 * Limits the fill amount, testing for NaN first because std::clamp would let it through.
 */
#include "platform/ui/Image.h"

#include <algorithm>
#include <cmath>

namespace hr {

float Image::ShownFillAmount() const { return std::isnan(fillAmount) ? 0.0f : std::clamp(fillAmount, 0.0f, 1.0f); }

} // namespace hr
