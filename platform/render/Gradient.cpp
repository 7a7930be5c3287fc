/*
 * Stores colour and alpha keys as two independent lists and samples both at one time to make an
 * RGBA colour. SetKeys does the checking, clamping and sorting up front, because Blend relies on
 * sorted keys and does no checks of its own.
 */
#include "platform/render/Gradient.h"

#include "platform/engine/Check.h"

#include <algorithm>
#include <cmath>

namespace hr {
namespace {

// The value of sorted keys at `t`: flat outside the keys, linear between two.
template <class Key, class Value, class Get> Value Blend(const std::vector<Key> &keys, float t, Value none, Get get) {
    if (keys.empty())
        return none;
    if (t <= keys.front().time)
        return get(keys.front());
    for (size_t i = 1; i < keys.size(); ++i) {
        const Key &a = keys[i - 1];
        const Key &b = keys[i];
        // The first key at or after t closes the segment. With alpha 0.04 at 0 and 0.8 at 0.25, t
        // = 0.125 gives f = 0.5 and alpha 0.42.
        if (t <= b.time) {
            const float span = b.time - a.time;
            const float f = span > 0 ? (t - a.time) / span : 1.0f;
            return get(a) + (get(b) - get(a)) * f;
        }
    }
    return get(keys.back());
}

} // namespace

Gradient::Gradient() = default;

Gradient::Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    SetKeys(std::move(colorKeys), std::move(alphaKeys));
}

void Gradient::SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys) {
    // Both lists are checked before either member is touched, so a refusal cannot leave new
    // colours beside old alphas.
    for (const GradientColorKey &k : colorKeys)
        HR_CHECK_VOID(std::isfinite(k.time), "Gradient::SetKeys: refused a colour key at time {}", k.time);
    for (const GradientAlphaKey &k : alphaKeys)
        HR_CHECK_VOID(std::isfinite(k.time), "Gradient::SetKeys: refused an alpha key at time {}", k.time);
    for (GradientColorKey &k : colorKeys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    for (GradientAlphaKey &k : alphaKeys)
        k.time = std::clamp(k.time, 0.0f, 1.0f);
    auto byTime = [](const auto &a, const auto &b) { return a.time < b.time; };
    // A stable sort keeps keys of equal time in the order given, which makes a hard step: the
    // first holds at that exact time, the last starts the next segment.
    std::stable_sort(colorKeys.begin(), colorKeys.end(), byTime);
    std::stable_sort(alphaKeys.begin(), alphaKeys.end(), byTime);
    colorKeys_ = std::move(colorKeys);
    alphaKeys_ = std::move(alphaKeys);
}

glm::vec4 Gradient::Evaluate(float time) const {
    const float t = std::isfinite(time) ? std::clamp(time, 0.0f, 1.0f) : 0.0f;
    const glm::vec3 rgb = Blend(colorKeys_, t, glm::vec3(1.0f), [](const GradientColorKey &k) { return k.color; });
    const float alpha = Blend(alphaKeys_, t, 1.0f, [](const GradientAlphaKey &k) { return k.alpha; });
    return glm::vec4(rgb, alpha);
}

} // namespace hr
