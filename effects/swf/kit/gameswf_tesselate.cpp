#include "effects/swf/kit/gameswf_tesselate.h"

#include <GL/glu.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <unordered_map>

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

}  // namespace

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
    std::size_t triangles = 0;
    for (const auto& entry : by_style) {
        if (collinear(shape.m_paths, entry.second)) continue;
        std::vector<const std::vector<float>*> lines;
        lines.reserve(entry.second.size());
        for (std::size_t id : entry.second) {
            const std::vector<float>& pts = points_of(id);
            if (pts.size() >= 4) lines.push_back(&pts);
        }
        fill_mesh mesh;
        mesh.m_style = entry.first;
        mesh.m_first = static_cast<uint32_t>(out->m_mesh_coords.size() / 2);
        const std::size_t made = tesselate_contours(join_contours(lines), out->m_mesh_coords);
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
