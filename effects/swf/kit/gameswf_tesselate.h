#pragma once
// Shapes become triangle meshes once, while the movie is read: per fill style the edges that
// have the style on one side are joined into closed contours, curves are flattened, and the
// contours are tessellated with the GLU tessellator under the odd winding rule. Line paths become
// strips of points. Safe on any thread: every tessellation uses a tessellator of its own and no
// GL context.
//
// The tessellator's time grows fast with some outlines (with the cube of the edges of a fill
// that crosses itself everywhere, with the square of a fill's contours or of the teeth of a
// comb), and nothing can interrupt it. So before it runs, its cost is estimated from each fill's
// points, the vertices where its sweep starts a new piece (inside the fill or not), the edges it
// searches there, and the crossings of its edges: a shape whose fills pass
// kMaxTessellationCost, or that would take a movie read past kMaxTessellationCostPerMovie, is
// refused (it gets no mesh and draws nothing, one log line says so); the rest of the movie loads.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "effects/swf/kit/gameswf_movie.h"

namespace gameswf {

/// Estimated tessellation cost a shape may take, in nanoseconds of GLU on a busy machine (about a
/// third of that on an idle one), and what one movie read may take over all its shapes.
constexpr uint64_t kMaxTessellationCost = 1000000000;
constexpr uint64_t kMaxTessellationCostPerMovie = 4 * kMaxTessellationCost;

/// Appends the points of the quadratic curve from (x0, y0) over (cx, cy) to (ax, ay), after its
/// start, as x, y pairs: at most limits::kMaxCurveSegments segments, within half a pixel (10
/// twips) of the curve.
void flatten_curve(float x0, float y0, float cx, float cy, float ax, float ay, std::vector<float>& out);

/// Triangles of closed contours (x, y pairs; each contour is closed implicitly) under the odd
/// winding rule, appended to out as 16-bit x, y pairs (three vertices a triangle). Returns the
/// number of triangles appended.
std::size_t tesselate_contours(const std::vector<std::vector<float>>& contours, std::vector<int16_t>& out);

/// Fills the shape's meshes and line strips from its paths (replacing any there were). Returns
/// the number of triangles made; a refused shape is left without a mesh (0).
std::size_t tesselate_shape(shape_character_def& shape);

}  // namespace gameswf
