#pragma once
// Noise: deterministic value noise and cellular noise in 3-D, so that patterns drawn on a sphere
// or a sky meet themselves without a seam. The same inputs give the same values on every run.

#include <glm/vec3.hpp>

namespace Noise {

// A value in 0..1 for an integer lattice point and a seed.
float Hash(int x, int y, int z, int seed);
// Smooth value noise in 0..1 with features one unit apart.
float Value(glm::vec3 p, int seed);
// Sum of `octaves` layers of value noise, each twice as fine and half as strong; 0..1.
float Fractal(glm::vec3 p, int seed, int octaves = 4);

struct Cell {
    float nearest = 0;      // distance to the nearest feature point
    float second = 0;       // distance to the second nearest
    float id = 0;           // 0..1, the same for every point of one cell
    glm::vec3 offset{0.0f}; // from the nearest feature point to the point asked for
};
// Cellular noise with one jittered feature point per unit cube.
Cell Cellular(glm::vec3 p, int seed);

} // namespace Noise
