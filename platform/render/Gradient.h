#pragma once
// Gradient: a colour that changes over a 0..1 time, as particles take it over their lifetime and
// trails along their length. Colour keys and alpha keys are separate lists, each blended linearly
// between neighbouring keys and held flat before the first and after the last.
//
//     Gradient g;
//     g.SetKeys({{red, 0.0f}, {red, 1.0f}}, {{0.04f, 0.0f}, {0.8f, 0.25f}, {0.0f, 1.0f}});
//     g.Evaluate(0.25f);   // red with alpha 0.8

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <vector>

namespace hr {

struct GradientColorKey {
    glm::vec3 color{1.0f}; // r, g, b
    float time = 0;        // 0..1
};

struct GradientAlphaKey {
    float alpha = 1;
    float time = 0; // 0..1
};

class Gradient {
public:
    // White and opaque over the whole range.
    Gradient();
    Gradient(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);

    // Keys are sorted by time; times are clamped to 0..1. An empty list stands for white (colour)
    // or opaque (alpha). A time that is not finite is refused (logged) and the keys stay.
    void SetKeys(std::vector<GradientColorKey> colorKeys, std::vector<GradientAlphaKey> alphaKeys);
    const std::vector<GradientColorKey> &colorKeys() const { return colorKeys_; }
    const std::vector<GradientAlphaKey> &alphaKeys() const { return alphaKeys_; }

    // The colour at `time` (clamped to 0..1).
    glm::vec4 Evaluate(float time) const;

private:
    std::vector<GradientColorKey> colorKeys_;
    std::vector<GradientAlphaKey> alphaKeys_;
};

} // namespace hr
