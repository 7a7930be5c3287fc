/*
 * Builds repeatable noise from an integer hash of lattice coordinates and a seed, with no tables
 * or stored state. Value blends the hashes at the eight corners around a point, and Fractal layers
 * several Values. Cellular instead uses the hashes to scatter feature points and measures
 * distances to them.
 */
#include "tools/artmaker/Noise.h"

#include <cmath>
#include <cstdint>
#include <glm/geometric.hpp>

namespace Noise {
namespace {

// Every step is reversible (xor-shifts and odd multipliers), so different inputs never collapse to
// the same output here.
uint32_t Mix(uint32_t h) {
    h ^= h >> 16;
    h *= 0x7feb352dU;
    h ^= h >> 15;
    h *= 0x846ca68bU;
    h ^= h >> 16;
    return h;
}

// Coordinates are mixed in one after another, so swapping x and y changes the input to later
// rounds. The unsigned casts give negative coordinates a defined wrap.
uint32_t HashBits(int x, int y, int z, int seed) {
    uint32_t h = Mix(uint32_t(seed) * 0x9E3779B9U + 0x85EBCA6BU);
    h = Mix(h ^ uint32_t(x) * 0x27d4eb2dU);
    h = Mix(h ^ uint32_t(y) * 0x165667b1U);
    return Mix(h ^ uint32_t(z) * 0xd3a2646cU);
}

float Smooth(float t) { return t * t * (3.0f - 2.0f * t); }

} // namespace

// Keeping 24 bits lets the float hold the integer exactly, so the result reaches 0 but stays below
// 1.
float Hash(int x, int y, int z, int seed) { return float(HashBits(x, y, z, seed) >> 8) / float(1u << 24); }

float Value(glm::vec3 p, int seed) {
    // Floor, unlike truncation, keeps cells even across zero: -0.3 lies in cell -1 at fraction
    // 0.7.
    const glm::vec3 f = glm::floor(p);
    const int x = int(f.x), y = int(f.y), z = int(f.z);
    const glm::vec3 t = p - f;
    const float u = Smooth(t.x), v = Smooth(t.y), w = Smooth(t.z);
    auto h = [&](int dx, int dy, int dz) { return Hash(x + dx, y + dy, z + dz, seed); };
    auto lerp = [](float a, float b, float s) { return a + (b - a) * s; };
    const float x00 = lerp(h(0, 0, 0), h(1, 0, 0), u), x10 = lerp(h(0, 1, 0), h(1, 1, 0), u);
    const float x01 = lerp(h(0, 0, 1), h(1, 0, 1), u), x11 = lerp(h(0, 1, 1), h(1, 1, 1), u);
    return lerp(lerp(x00, x10, v), lerp(x01, x11, v), w);
}

float Fractal(glm::vec3 p, int seed, int octaves) {
    float sum = 0, weight = 0, amplitude = 1;
    for (int i = 0; i < octaves; ++i) {
        sum += Value(p, seed + i * 131) * amplitude;
        weight += amplitude;
        amplitude *= 0.5f;
        p *= 2.03f;
    }
    // Dividing by the summed amplitudes (1.875 for four octaves) keeps the range; `octaves` must
    // be at least 1.
    return sum / weight;
}

Cell Cellular(glm::vec3 p, int seed) {
    const glm::vec3 f = glm::floor(p);
    Cell cell{1e9f, 1e9f, 0};
    for (int dz = -1; dz <= 1; ++dz)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                const int x = int(f.x) + dx, y = int(f.y) + dy, z = int(f.z) + dz;
                const glm::vec3 feature = glm::vec3(x, y, z) + glm::vec3(Hash(x, y, z, seed), Hash(x, y, z, seed + 1),
                                                                         Hash(x, y, z, seed + 2));
                const float d = glm::length(feature - p);
                if (d < cell.nearest) {
                    // The old nearest point becomes the runner-up, otherwise `second` would miss
                    // it.
                    cell.second = cell.nearest;
                    cell.nearest = d;
                    cell.id = Hash(x, y, z, seed + 3);
                    cell.offset = p - feature;
                } else if (d < cell.second) {
                    cell.second = d;
                }
            }
    return cell;
}

} // namespace Noise
