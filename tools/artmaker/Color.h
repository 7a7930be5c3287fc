#pragma once
// Color: a straight-alpha RGBA colour with 0..1 channels, and the few operations the art needs.

#include <algorithm>
#include <cstdint>

struct Color {
    float r = 0, g = 0, b = 0, a = 1;

    // From 0xRRGGBB.
    static constexpr Color Hex(uint32_t rgb, float alpha = 1.0f) {
        return Color{float((rgb >> 16) & 0xff) / 255.0f, float((rgb >> 8) & 0xff) / 255.0f, float(rgb & 0xff) / 255.0f,
                     alpha};
    }
    constexpr Color WithAlpha(float alpha) const { return Color{r, g, b, alpha}; }
    // Towards white (amount > 0) or black (amount < 0), keeping alpha.
    Color Shade(float amount) const {
        const float t = std::clamp(amount, -1.0f, 1.0f);
        if (t >= 0)
            return Color{r + (1 - r) * t, g + (1 - g) * t, b + (1 - b) * t, a};
        return Color{r * (1 + t), g * (1 + t), b * (1 + t), a};
    }
    Color Scaled(float factor) const { return Color{r * factor, g * factor, b * factor, a}; }
    friend Color Mix(Color x, Color y, float t) {
        return Color{x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
    }
    float Luma() const { return 0.2126f * r + 0.7152f * g + 0.0722f * b; }
};
