#include "effects/swf/kit/gameswf_tesselate.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <limits>
#include <map>
#include <memory>
#include <numeric>
#include <unordered_map>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_parse_internal.h"

namespace gameswf {

namespace {

constexpr float kCurveTolerance = 10.0f;  // twips: half a pixel at scale 1

int16_t to_coord(double v) {
    if (!(v == v)) return 0;
    const double r = std::round(v);
    return static_cast<int16_t>(std::clamp(r, -32768.0, 32767.0));
}

struct tess_output {
    std::vector<int16_t>* out;
    std::deque<std::array<GLdouble, 3>> combined;
    std::size_t emitted = 0;  // vertices
    bool failed = false;
};

void GLAPIENTRY tess_begin(GLenum, void*) {}
void GLAPIENTRY tess_end(void*) {}
void GLAPIENTRY tess_edge_flag(GLboolean, void*) {}  // its presence makes GLU emit plain triangles

void GLAPIENTRY tess_vertex(void* vertex, void* data) {
    auto* o = static_cast<tess_output*>(data);
    const auto* v = static_cast<const GLdouble*>(vertex);
    o->out->push_back(to_coord(v[0]));
    o->out->push_back(to_coord(v[1]));
    ++o->emitted;
}

void GLAPIENTRY tess_combine(GLdouble coords[3], void* [4], GLfloat[4], void** result, void* data) {
    auto* o = static_cast<tess_output*>(data);
    o->combined.push_back({coords[0], coords[1], coords[2]});
    *result = o->combined.back().data();
}

void GLAPIENTRY tess_error(GLenum, void* data) {
    static_cast<tess_output*>(data)->failed = true;
}

using glu_callback = void(GLAPIENTRY*)();

uint64_t point_key(float x, float y) {
    x += 0.0f;  // -0 and +0 are one point
    y += 0.0f;
    uint32_t bx, by;
    std::memcpy(&bx, &x, sizeof bx);
    std::memcpy(&by, &y, sizeof by);
    return (static_cast<uint64_t>(bx) << 32) | by;
}

/// The points of a path (start point, then every edge flattened), repeated points dropped.
std::vector<float> path_points(const path& p) {
    std::vector<float> pts{p.m_ax, p.m_ay};
    pts.reserve(2 + p.m_edges.size() * 2);
    std::vector<float> curve;
    for (const edge& e : p.m_edges) {
        const float x0 = pts[pts.size() - 2], y0 = pts[pts.size() - 1];
        if (e.is_straight()) {
            if (e.m_ax != x0 || e.m_ay != y0) {
                pts.push_back(e.m_ax);
                pts.push_back(e.m_ay);
            }
            continue;
        }
        curve.clear();
        flatten_curve(x0, y0, e.m_cx, e.m_cy, e.m_ax, e.m_ay, curve);
        for (std::size_t i = 0; i + 1 < curve.size(); i += 2) {
            if (curve[i] == pts[pts.size() - 2] && curve[i + 1] == pts[pts.size() - 1]) continue;
            pts.push_back(curve[i]);
            pts.push_back(curve[i + 1]);
        }
    }
    return pts;
}

/// Joins open polylines that share end points into closed contours (the odd winding rule makes
/// their direction irrelevant, so a polyline may be walked backwards).
std::vector<std::vector<float>> join_contours(const std::vector<const std::vector<float>*>& lines) {
    const std::size_t n = lines.size();
    std::unordered_map<uint64_t, std::vector<std::size_t>> at;
    at.reserve(n * 2);
    for (std::size_t i = 0; i < n; ++i) {
        const std::vector<float>& l = *lines[i];
        at[point_key(l[0], l[1])].push_back(i);
        at[point_key(l[l.size() - 2], l[l.size() - 1])].push_back(i);
    }
    std::vector<bool> used(n, false);
    std::vector<std::vector<float>> contours;
    for (std::size_t i = 0; i < n; ++i) {
        if (used[i]) continue;
        used[i] = true;
        std::vector<float> c = *lines[i];
        const uint64_t start = point_key(c[0], c[1]);
        for (;;) {
            const uint64_t end = point_key(c[c.size() - 2], c[c.size() - 1]);
            if (end == start && c.size() > 2) break;
            auto it = at.find(end);
            if (it == at.end()) break;
            std::vector<std::size_t>& ids = it->second;
            while (!ids.empty() && used[ids.back()]) ids.pop_back();
            if (ids.empty()) break;
            const std::size_t j = ids.back();
            ids.pop_back();
            used[j] = true;
            const std::vector<float>& l = *lines[j];
            if (point_key(l[0], l[1]) == end) {
                c.insert(c.end(), l.begin() + 2, l.end());
            } else {
                for (std::size_t k = l.size() - 2; k >= 2; k -= 2) {
                    c.push_back(l[k - 2]);
                    c.push_back(l[k - 1]);
                }
            }
        }
        if (c.size() >= 6) contours.push_back(std::move(c));
    }
    return contours;
}

/// True when every point of the paths (anchors and control points) lies on one line: such
/// outlines bound no area, and the tessellator is spared them (a long degenerate outline would
/// cost it much time and memory).
bool collinear(const std::vector<path>& paths, const std::vector<std::size_t>& ids) {
    bool have0 = false, have1 = false;
    double x0 = 0, y0 = 0, dx = 0, dy = 0;
    auto on_line = [&](double x, double y) {
        if (!have0) {
            x0 = x;
            y0 = y;
            have0 = true;
        } else if (!have1) {
            if (x != x0 || y != y0) {
                dx = x - x0;
                dy = y - y0;
                have1 = true;
            }
        } else if (dx * (y - y0) - dy * (x - x0) != 0) {
            return false;
        }
        return true;
    };
    for (std::size_t id : ids) {
        const path& p = paths[id];
        if (!on_line(p.m_ax, p.m_ay)) return false;
        for (const edge& e : p.m_edges) {
            if (!on_line(e.m_cx, e.m_cy) || !on_line(e.m_ax, e.m_ay)) return false;
        }
    }
    return true;
}

// ---- the tessellator's cost, estimated before it runs ----

// GLU's tessellator sweeps the points along x (then y). Measured on a busy machine, it spends
// about these many nanoseconds: per point; at each vertex whose two edges both lie after it in
// the sweep (a left vertex: one starts each contour, and each notch that opens to the right), per
// edge the sweep line crosses there (it searches them from the bottom), and per point, for it may
// walk round a face that holds every point: a little at each left vertex, much more at one inside
// the fill (where it cuts the face with a new edge); and per point at each crossing (or touch) of
// two edges.
constexpr uint64_t kCostPerPoint = 3000;
constexpr uint64_t kCostPerSearchStep = 60;
constexpr uint64_t kCostPerLeftVertexAndPoint = 4;
constexpr uint64_t kCostPerInsideLeftVertexAndPoint = 30;
constexpr uint64_t kCostPerCrossingAndPoint = 40;
// The crossing count walks a grid of cells; past these it gives up (the fill is refused).
constexpr std::size_t kMaxGridCells = std::size_t{1} << 20;
constexpr uint64_t kMaxGridEntries = uint64_t{1} << 22;
constexpr uint64_t kMaxPairTests = uint64_t{1} << 24;

constexpr uint64_t kUnbounded = std::numeric_limits<uint64_t>::max();

uint64_t saturating_add(uint64_t a, uint64_t b) {
    return a > kUnbounded - b ? kUnbounded : a + b;
}
uint64_t saturating_mul(uint64_t a, uint64_t b) {
    return a != 0 && b > kUnbounded / a ? kUnbounded : a * b;
}

/// The contours as one list of points without repeats (a contour's closing point dropped too),
/// and each point's successor round its contour. Contours of fewer than three points are left out.
struct outline {
    std::vector<double> x, y;
    std::vector<uint32_t> next;
};

outline outline_of(const std::vector<std::vector<float>>& contours) {
    outline o;
    std::size_t total = 0;
    for (const std::vector<float>& c : contours) total += c.size() / 2;
    o.x.reserve(total);
    o.y.reserve(total);
    o.next.reserve(total);
    for (const std::vector<float>& c : contours) {
        const std::size_t first = o.x.size();
        for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
            const double px = c[i], py = c[i + 1];
            if (o.x.size() > first && o.x.back() == px && o.y.back() == py) continue;
            o.x.push_back(px);
            o.y.push_back(py);
        }
        while (o.x.size() > first + 1 && o.x.back() == o.x[first] && o.y.back() == o.y[first]) {
            o.x.pop_back();
            o.y.pop_back();
        }
        const std::size_t n = o.x.size() - first;
        if (n < 3) {
            o.x.resize(first);
            o.y.resize(first);
            continue;
        }
        for (std::size_t i = 0; i < n; ++i) o.next.push_back(static_cast<uint32_t>(first + (i + 1) % n));
    }
    return o;
}

/// The cost of what the sweep meets at the left vertices (both edges after the vertex in the
/// sweep order), at least one per contour: the search through the edges crossing the sweep line
/// there, and the walks round a face of `points` points, longer where the vertex lies inside the
/// fill (an odd number of those edges below it). kUnbounded once it passes budget.
uint64_t left_vertex_cost(const outline& o, uint64_t points, uint64_t contours, uint64_t budget) {
    const std::size_t n = o.x.size();
    std::vector<uint32_t> order(n);
    std::iota(order.begin(), order.end(), 0u);
    std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
        return o.x[a] < o.x[b] || (o.x[a] == o.x[b] && o.y[a] < o.y[b]);
    });
    std::vector<uint32_t> rank(n), prev(n);
    for (uint32_t r = 0; r < n; ++r) rank[order[r]] = r;
    for (uint32_t v = 0; v < n; ++v) prev[o.next[v]] = v;
    const uint64_t per_left = saturating_mul(kCostPerLeftVertexAndPoint, points);
    const uint64_t per_inside = saturating_mul(kCostPerInsideLeftVertexAndPoint, points);
    // The edges crossing the sweep line (edge e runs from point e to point next[e]), and where
    // each stands in that list.
    constexpr uint32_t kNone = std::numeric_limits<uint32_t>::max();
    std::vector<uint32_t> crossing, at(n, kNone);
    auto leave = [&](uint32_t e) {
        const uint32_t i = at[e];
        if (i == kNone) return;
        crossing[i] = crossing.back();
        at[crossing[i]] = i;
        crossing.pop_back();
        at[e] = kNone;
    };
    uint64_t cost = 0, left = 0;
    for (uint32_t r = 0; r < n; ++r) {
        const uint32_t v = order[r];
        const uint32_t out = v, in = prev[v];  // the edges from v and into v
        const bool out_later = rank[o.next[v]] > r, in_later = rank[in] > r;
        if (!out_later) leave(out);
        if (!in_later) leave(in);
        if (out_later && in_later) {
            ++left;
            cost = saturating_add(cost, saturating_add(per_left, kCostPerSearchStep * crossing.size()));
            if (cost > budget) return kUnbounded;
            std::size_t below = 0;
            for (uint32_t e : crossing) {
                const double ax = o.x[e], ay = o.y[e], bx = o.x[o.next[e]], by = o.y[o.next[e]];
                const double y = bx != ax ? ay + (by - ay) * ((o.x[v] - ax) / (bx - ax)) : std::max(ay, by);
                if (y < o.y[v]) ++below;
            }
            if (below % 2 == 1) cost = saturating_add(cost, per_inside);
            if (cost > budget) return kUnbounded;
        }
        for (const auto& [e, later] : {std::make_pair(out, out_later), std::make_pair(in, in_later)}) {
            if (!later || at[e] != kNone) continue;
            at[e] = static_cast<uint32_t>(crossing.size());
            crossing.push_back(e);
        }
    }
    // Contours of fewer than three points are not in the outline, but GLU sees them.
    if (contours > left) cost = saturating_add(cost, saturating_mul(per_left, contours - left));
    return cost > budget ? kUnbounded : cost;
}

double orient(double ax, double ay, double bx, double by, double cx, double cy) {
    return (bx - ax) * (cy - ay) - (by - ay) * (cx - ax);
}

/// True when the edges from a to b and from c to d share a point.
bool edges_meet(double ax, double ay, double bx, double by, double cx, double cy, double dx, double dy) {
    if (std::max(ax, bx) < std::min(cx, dx) || std::max(cx, dx) < std::min(ax, bx) ||
        std::max(ay, by) < std::min(cy, dy) || std::max(cy, dy) < std::min(ay, by))
        return false;
    const double d1 = orient(cx, cy, dx, dy, ax, ay), d2 = orient(cx, cy, dx, dy, bx, by);
    if ((d1 > 0 && d2 > 0) || (d1 < 0 && d2 < 0)) return false;
    const double d3 = orient(ax, ay, bx, by, cx, cy), d4 = orient(ax, ay, bx, by, dx, dy);
    return !((d3 > 0 && d4 > 0) || (d3 < 0 && d4 < 0));
}

/// Pairs of edges that are not neighbours on their contour and share a point, counted up to
/// limit; kUnbounded when there are more, or when the count would take too long to make.
uint64_t count_crossings(const outline& o, uint64_t limit) {
    const std::size_t n = o.x.size();  // edge v runs from point v to point next[v]
    const auto [min_x, max_x] = std::minmax_element(o.x.begin(), o.x.end());
    const auto [min_y, max_y] = std::minmax_element(o.y.begin(), o.y.end());
    const double x0 = *min_x, y0 = *min_y;
    const double w = std::max(*max_x - x0, 1.0), h = std::max(*max_y - y0, 1.0);
    // About four cells per edge, as square as the bounds allow.
    const double target = static_cast<double>(std::min(kMaxGridCells, 4 * n));
    const int columns = static_cast<int>(std::clamp(std::ceil(std::sqrt(target * w / h)), 1.0, target));
    const int rows = static_cast<int>(std::clamp(std::floor(target / columns), 1.0, target));
    const double cw = w / columns, ch = h / rows;
    const double per_x = 1 / cw, per_y = 1 / ch;
    auto column_of = [&](double x) {
        return static_cast<uint32_t>(
            std::clamp(std::floor((x - x0) * per_x), 0.0, static_cast<double>(columns - 1)));
    };
    auto row_of = [&](double y) {
        return static_cast<uint32_t>(
            std::clamp(std::floor((y - y0) * per_y), 0.0, static_cast<double>(rows - 1)));
    };
    // The cells each edge passes through, column by column: edge v's are cells[first[v]] up to
    // cells[first[v + 1]].
    std::vector<uint32_t> first(n + 1, 0), cells;
    cells.reserve(2 * n);
    for (uint32_t v = 0; v < n; ++v) {
        double ax = o.x[v], ay = o.y[v], bx = o.x[o.next[v]], by = o.y[o.next[v]];
        if (bx < ax) {
            std::swap(ax, bx);
            std::swap(ay, by);
        }
        const uint32_t c0 = column_of(ax), c1 = column_of(bx);
        for (uint32_t c = c0; c <= c1; ++c) {
            double ya = ay, yb = by;
            if (c0 != c1) {
                const double xa = std::max(ax, x0 + c * cw), xb = std::min(bx, x0 + (c + 1) * cw);
                ya = ay + (by - ay) * ((xa - ax) / (bx - ax));
                yb = ay + (by - ay) * ((xb - ax) / (bx - ax));
            }
            const uint32_t r0 = row_of(std::min(ya, yb)), r1 = row_of(std::max(ya, yb));
            if (cells.size() + (r1 - r0 + 1) > kMaxGridEntries) return kUnbounded;
            for (uint32_t r = r0; r <= r1; ++r) cells.push_back(r * static_cast<uint32_t>(columns) + c);
        }
        first[v + 1] = static_cast<uint32_t>(cells.size());
    }
    // The edges in each cell: cell k's are edges[start[k]] up to edges[start[k + 1]].
    std::vector<uint32_t> start(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows) + 1, 0);
    for (uint32_t cell : cells) ++start[cell + 1];
    for (std::size_t i = 1; i < start.size(); ++i) start[i] += start[i - 1];
    std::vector<uint32_t> edges(cells.size());
    {
        std::vector<uint32_t> fill(start.begin(), start.end() - 1);
        for (uint32_t v = 0; v < n; ++v)
            for (uint32_t k = first[v]; k < first[v + 1]; ++k) edges[fill[cells[k]]++] = v;
    }
    // Each pair is tested once, by its lower edge, in the first cell the two share.
    std::vector<uint32_t> tested_by(n, std::numeric_limits<uint32_t>::max());
    uint64_t tests = 0, found = 0;
    for (uint32_t v = 0; v < n; ++v) {
        const double ax = o.x[v], ay = o.y[v], bx = o.x[o.next[v]], by = o.y[o.next[v]];
        for (uint32_t k = first[v]; k < first[v + 1]; ++k) {
            const uint32_t cell = cells[k];
            for (uint32_t i = start[cell]; i < start[cell + 1]; ++i) {
                const uint32_t u = edges[i];
                if (u <= v || tested_by[u] == v) continue;
                tested_by[u] = v;
                if (++tests > kMaxPairTests) return kUnbounded;
                if (o.next[v] == u || o.next[u] == v) continue;
                if (edges_meet(ax, ay, bx, by, o.x[u], o.y[u], o.x[o.next[u]], o.y[o.next[u]]) &&
                    ++found > limit)
                    return kUnbounded;
            }
        }
    }
    return found;
}

/// The estimated cost of tessellating the contours; kUnbounded once it passes the bound (the
/// estimate stops there).
uint64_t tessellation_cost(const std::vector<std::vector<float>>& contours, uint64_t bound) {
    uint64_t points = 0, count = 0;
    for (const std::vector<float>& c : contours) {
        if (c.size() < 6) continue;
        points += c.size() / 2;
        ++count;
    }
    uint64_t cost = saturating_mul(kCostPerPoint, points);
    if (cost > bound) return kUnbounded;
    const outline o = outline_of(contours);
    const uint64_t left = left_vertex_cost(o, points, count, bound - cost);
    if (left == kUnbounded) return kUnbounded;
    cost += left;
    if (o.x.empty()) return cost;
    const uint64_t per_crossing = saturating_mul(kCostPerCrossingAndPoint, points);
    const uint64_t crossings = count_crossings(o, (bound - cost) / per_crossing);
    if (crossings == kUnbounded) return kUnbounded;
    return cost + crossings * per_crossing;
}

}  // namespace

bool parse_budget::take_tessellation(uint64_t cost) {
    if (cost > kMaxTessellationCostPerMovie - tessellation) return false;
    tessellation += cost;
    return true;
}

void flatten_curve(float x0, float y0, float cx, float cy, float ax, float ay, std::vector<float>& out) {
    // The chord of a parameter step h strays at most |P0 - 2C + P2| h^2 / 4 from the curve.
    const float dx = x0 - 2 * cx + ax, dy = y0 - 2 * cy + ay;
    const float d = std::sqrt(dx * dx + dy * dy);
    int n = 1;
    if (std::isfinite(d) && d > 0) {
        const float need = std::ceil(std::sqrt(d / (4 * kCurveTolerance)));
        n = need >= static_cast<float>(limits::kMaxCurveSegments) ? limits::kMaxCurveSegments
                                                                  : std::max(1, static_cast<int>(need));
    }
    for (int i = 1; i <= n; ++i) {
        const float t = static_cast<float>(i) / static_cast<float>(n);
        const float u = 1 - t;
        out.push_back(u * u * x0 + 2 * u * t * cx + t * t * ax);
        out.push_back(u * u * y0 + 2 * u * t * cy + t * t * ay);
    }
}

std::size_t tesselate_contours(const std::vector<std::vector<float>>& contours, std::vector<int16_t>& out) {
    std::size_t total = 0;
    for (const std::vector<float>& c : contours) total += c.size() / 2;
    if (total < 3) return 0;
    std::vector<std::array<GLdouble, 3>> vertices;
    vertices.reserve(total);
    GLUtesselator* tess = gluNewTess();
    if (!tess) return 0;
    tess_output o{&out, {}, 0, false};
    const std::size_t before = out.size();
    gluTessCallback(tess, GLU_TESS_BEGIN_DATA, reinterpret_cast<glu_callback>(tess_begin));
    gluTessCallback(tess, GLU_TESS_END_DATA, reinterpret_cast<glu_callback>(tess_end));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<glu_callback>(tess_edge_flag));
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<glu_callback>(tess_vertex));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<glu_callback>(tess_combine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<glu_callback>(tess_error));
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    gluTessNormal(tess, 0, 0, 1);
    gluTessBeginPolygon(tess, &o);
    for (const std::vector<float>& c : contours) {
        if (c.size() < 6) continue;
        gluTessBeginContour(tess);
        for (std::size_t i = 0; i + 1 < c.size(); i += 2) {
            vertices.push_back({c[i], c[i + 1], 0});
            gluTessVertex(tess, vertices.back().data(), vertices.back().data());
        }
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    if (o.failed) {
        out.resize(before);
        return 0;
    }
    // Only whole triangles stay.
    const std::size_t whole = (out.size() - before) / 6 * 6;
    out.resize(before + whole);
    return whole / 6;
}

std::size_t tesselate_shape(shape_character_def& shape) {
    shape.m_mesh.reset();
    auto out = std::make_unique<shape_mesh>();
    // Points are made per path only when a style needs them.
    std::vector<std::vector<float>> points(shape.m_paths.size());
    auto points_of = [&](std::size_t i) -> const std::vector<float>& {
        if (points[i].empty()) points[i] = path_points(shape.m_paths[i]);
        return points[i];
    };
    std::map<int, std::vector<std::size_t>> by_style;
    for (std::size_t i = 0; i < shape.m_paths.size(); ++i) {
        const path& p = shape.m_paths[i];
        if (p.m_edges.empty()) continue;
        if (p.m_fill0 != p.m_fill1) {  // an edge with one style on both sides bounds nothing
            if (p.m_fill0 > 0) by_style[p.m_fill0].push_back(i);
            if (p.m_fill1 > 0) by_style[p.m_fill1].push_back(i);
        }
        if (p.m_line > 0) {
            const std::vector<float>& pts = points_of(i);
            if (pts.size() < 4) continue;
            line_strip strip;
            strip.m_style = p.m_line;
            strip.m_first = static_cast<uint32_t>(out->m_line_coords.size() / 2);
            strip.m_count = static_cast<uint32_t>(pts.size() / 2);
            for (float v : pts) out->m_line_coords.push_back(to_coord(v));
            out->m_lines.push_back(strip);
        }
    }
    // The contours of every fill, and what the tessellator would spend on them: a shape whose
    // fills pass the bound, or the movie's, is refused before GLU sees it.
    std::vector<std::pair<int, std::vector<std::vector<float>>>> fills;
    uint64_t cost = 0;
    for (const auto& entry : by_style) {
        if (collinear(shape.m_paths, entry.second)) continue;
        std::vector<const std::vector<float>*> lines;
        lines.reserve(entry.second.size());
        for (std::size_t id : entry.second) {
            const std::vector<float>& pts = points_of(id);
            if (pts.size() >= 4) lines.push_back(&pts);
        }
        fills.emplace_back(entry.first, join_contours(lines));
        const uint64_t fill_cost = tessellation_cost(fills.back().second, kMaxTessellationCost - cost);
        if (fill_cost == kUnbounded) {
            cost = kUnbounded;
            break;
        }
        cost += fill_cost;
    }
    parse_budget* budget = current_budget();
    if (cost == kUnbounded || (budget && !budget->take_tessellation(cost))) {
        if (shape.get_id() >= 0)
            log_error("gameswf: shape %d refused: its fills would take the tessellator too long\n",
                      shape.get_id());
        else
            log_error("gameswf: a glyph refused: its outline would take the tessellator too long\n");
        return 0;
    }
    std::size_t triangles = 0;
    for (const auto& fill : fills) {
        fill_mesh mesh;
        mesh.m_style = fill.first;
        mesh.m_first = static_cast<uint32_t>(out->m_mesh_coords.size() / 2);
        const std::size_t made = tesselate_contours(fill.second, out->m_mesh_coords);
        mesh.m_count = static_cast<uint32_t>(made * 3);
        triangles += made;
        if (made > 0) out->m_meshes.push_back(mesh);
    }
    out->m_mesh_coords.shrink_to_fit();
    out->m_line_coords.shrink_to_fit();
    out->m_meshes.shrink_to_fit();
    out->m_lines.shrink_to_fit();
    if (!out->m_meshes.empty() || !out->m_lines.empty()) shape.m_mesh = std::move(out);
    return triangles;
}

}  // namespace gameswf
