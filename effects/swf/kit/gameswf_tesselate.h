#pragma once
// Shapes become triangle meshes once, while the movie is read: per fill style the edges that
// have the style on one side are joined into closed contours, curves are flattened, and the
// contours are tessellated with the GLU tessellator under the odd winding rule. Line paths become
// strips of points. Safe on any thread: every tessellation uses a tessellator of its own and no
// GL context.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/swf/kit/gameswf_movie.h"

namespace gameswf {

/// Appends the points of the quadratic curve from (x0, y0) over (cx, cy) to (ax, ay), after its
/// start, as x, y pairs: at most limits::kMaxCurveSegments segments, within half a pixel (10
/// twips) of the curve.
void flatten_curve(float x0, float y0, float cx, float cy, float ax, float ay, std::vector<float>& out);

/// Triangles of closed contours (x, y pairs; each contour is closed implicitly) under the odd
/// winding rule, appended to out as 16-bit x, y pairs (three vertices a triangle). Returns the
/// number of triangles appended.
std::size_t tesselate_contours(const std::vector<std::vector<float>>& contours, std::vector<int16_t>& out);

/// Fills the shape's meshes and line strips from its paths (replacing any there were). Returns
/// the number of triangles made.
std::size_t tesselate_shape(shape_character_def& shape);

}  // namespace gameswf
