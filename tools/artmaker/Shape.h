#pragma once
// Shape: signed distance functions in pixel units for the art tool's images (negative inside),
// and the ways to combine them. Y grows downwards, as in the images.

#include "tools/artmaker/Image.h"

#include <glm/vec2.hpp>
#include <vector>

namespace Shape {

using Sdf = Image::Sdf;

Sdf Circle(glm::vec2 center, float radius);
Sdf Ellipse(glm::vec2 center, glm::vec2 radii);
// A rectangle of half size `half` whose corners are rounded by `radius`.
Sdf RoundRect(glm::vec2 center, glm::vec2 half, float radius);
Sdf Ring(glm::vec2 center, float radius, float thickness);
// A stroke from a to b with round ends.
Sdf Segment(glm::vec2 a, glm::vec2 b, float thickness);
// A stroke through the points in order, round joints.
Sdf Polyline(std::vector<glm::vec2> points, float thickness);
// A closed polygon, either winding; holes are not supported.
Sdf Polygon(std::vector<glm::vec2> points);
// A star with `points` tips; rotation in degrees, 0 puts a tip straight up.
Sdf Star(glm::vec2 center, float outer, float inner, int points = 5, float rotationDegrees = 0);
// A heart `size` pixels wide, centred on `center`.
Sdf Heart(glm::vec2 center, float size);
// A gem seen from the side: flat table, crown and a pointed pavilion, `size` pixels wide.
Sdf Gem(glm::vec2 center, float size);
// The ring sector between two angles (degrees, 0 = right, clockwise as y grows down).
Sdf Arc(glm::vec2 center, float radius, float thickness, float fromDegrees, float toDegrees);

Sdf Union(Sdf a, Sdf b);
Sdf Subtract(Sdf from, Sdf cut);
Sdf Intersect(Sdf a, Sdf b);
// Grows (positive) or shrinks (negative) a shape; growing rounds its corners.
Sdf Offset(Sdf shape, float amount);
// Moves a shape by `delta`.
Sdf Moved(Sdf shape, glm::vec2 delta);

} // namespace Shape
