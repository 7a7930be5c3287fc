#pragma once
// Extrusion of a rectangle cross-section along a stretch of a spline: the road surface.
//
// The rectangle is `width` across the spline's right-hand side and `thickness` along its up,
// centred on the curve, so it lies in the same frame as Spline::OrientationAtDistance and an
// object posed by the spline sits on the middle of the surface. Cross-sections are spaced
// evenly along the stretch, `sectionsPerUnit` per unit of length (at least the two ends).
//
// Mesh layout: for each cross-section in order along the spline, eight vertices, two per side
// (top, right, bottom, left), so the edges are sharp. The ends are left open. U runs 0..1 across
// each side; V grows with the distance travelled, vPerUnit per unit of length, starting from the
// V carried in from the previous piece. The last vertex of the mesh therefore holds the V at the
// far end, and the next piece continues the texture without a seam.

#include "platform/render/Mesh.h"

namespace hr {

class Spline;

struct SplineMesh {
    float width = 1.0f;           // world units, along the frame's right
    float thickness = 0.01f;      // world units, along the frame's up
    float sectionsPerUnit = 1.0f; // cross-sections per unit of length
    float vPerUnit = 1.0f;        // texture V per unit of length; 1 / width keeps a square texture's aspect

    // Builds the stretch [fromDistance, toDistance] of `spline` (clamped to the spline). V starts
    // at `carriedV`, which is set to the V at the far end. A bad setting or an empty stretch is
    // logged and yields an empty mesh, leaving `carriedV` as it was.
    [[nodiscard]] Mesh Build(const Spline &spline, float fromDistance, float toDistance, float &carriedV) const;
};

} // namespace hr
