// Shapes, fonts, texts, buttons: the definition tags other than bitmaps and sprites.

#include <algorithm>
#include <cmath>
#include <string>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_parse_internal.h"
#include "effects/swf/kit/gameswf_render.h"
#include "effects/swf/kit/gameswf_tesselate.h"

namespace gameswf {
namespace {

// Takes bytes from the budget of the movie being parsed on this thread, and does nothing when no
// parse is running. Callers make the charge ahead of the allocation it covers, so an oversized
// count throws before the memory is taken.
void charge(std::size_t bytes) {
    if (parse_budget* b = current_budget()) b->charge(bytes);
}

// The align drops bits left over from the matrix before it, because the gradient header starts on
// a byte. Its 2, 2 and 4 bit fields fill exactly one byte, so n is at most 15 and the stops that
// follow are byte aligned again.
void read_gradient(stream* in, int shape_version, fill_style& fs) {
    in->align();
    fs.m_spread_mode = static_cast<int>(in->read_uint(2));
    fs.m_interpolation_mode = static_cast<int>(in->read_uint(2));
    const int n = static_cast<int>(in->read_uint(4));
    charge(sizeof(gradient_record) * static_cast<std::size_t>(n));
    fs.m_gradients.resize(static_cast<std::size_t>(n));
    for (gradient_record& g : fs.m_gradients) {
        g.m_ratio = in->read_u8();
        if (shape_version >= 3) {
            in->read_rgba(g.m_color);
        } else {
            in->read_rgb(g.m_color);
        }
    }
}

// The type byte decides which fields follow. An unknown type has to throw, since its length is
// unknown and everything after it would be read out of step. Line styles of version 4 also come
// through here when they carry a fill.
void read_fill_style(stream* in, int shape_version, movie_def_impl* m, fill_style& fs) {
    fs.m_type = in->read_u8();
    switch (fs.m_type) {
        case 0x00:
            if (shape_version >= 3) {
                in->read_rgba(fs.m_color);
            } else {
                in->read_rgb(fs.m_color);
            }
            break;
        case 0x10:
        case 0x12:
        case 0x13:
            in->read_matrix(fs.m_gradient_matrix);
            read_gradient(in, shape_version, fs);
            // The focal point is signed 8.8 fixed point: a stored -128 becomes -0.5.
            if (fs.m_type == 0x13) fs.m_focal_point = static_cast<float>(in->read_s16()) / 256.0f;
            // The first stop doubles as a plain colour for the fill. read_line_styles depends on
            // it, as it keeps only m_color of a line's fill.
            if (!fs.m_gradients.empty()) fs.m_color = fs.m_gradients[0].m_color;
            break;
        case 0x40:
        case 0x41:
        case 0x42:
        case 0x43: {
            fs.m_bitmap_id = in->read_u16();
            in->read_matrix(fs.m_bitmap_matrix);
            // The id may name no character or one of another kind. The static_cast checks nothing
            // itself, so the null and kind tests must come first; otherwise only the id and matrix
            // are kept.
            character_def* def = m->get_character_def(fs.m_bitmap_id);
            if (def && std::string(def->kind()) == "bitmap")
                fs.m_bitmap_character = static_cast<bitmap_character*>(def);
            break;
        }
        default:
            throw parse_error("unknown fill style type");
    }
}

/// Reads a style array and returns its length; with keep false the styles are checked and
/// dropped one by one (the counting pass keeps nothing).
int read_fill_styles(stream* in, int shape_version, movie_def_impl* m, std::vector<fill_style>& out,
                     bool keep = true) {
    // One byte holds the count. From version 2 on, 0xFF says that a 16-bit count follows; in
    // version 1 it simply means 255 styles.
    int count = in->read_u8();
    if (count == 0xFF && shape_version >= 2) count = in->read_u16();
    // Each style takes at least 4 bytes: a count the tag cannot hold fails before anything is made.
    if (static_cast<std::size_t>(count) * 4 > in->left_in_tag())
        throw parse_error("fill style count past the tag");
    if (!keep) {
        // The records differ in length, so each must still be parsed to find where the array ends
        // and to reject bad types.
        for (int i = 0; i < count; ++i) {
            fill_style dropped;
            read_fill_style(in, shape_version, m, dropped);
        }
        return count;
    }
    charge(sizeof(fill_style) * static_cast<std::size_t>(count));
    // New styles go behind those already there, which keeps the numbers held by earlier paths
    // valid. Reserving the full size first also means the array does not regrow while it is
    // filled.
    out.reserve(out.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        out.emplace_back();
        read_fill_style(in, shape_version, m, out.back());
    }
    return count;
}

int read_line_styles(stream* in, int shape_version, movie_def_impl* m, std::vector<line_style>& out,
                     bool keep = true) {
    int count = in->read_u8();
    if (count == 0xFF && shape_version >= 2) count = in->read_u16();
    // A line style needs at least 5 bytes, 2 for the width and 3 for an RGB colour. A count of 20
    // with fewer than 100 bytes left in the tag therefore fails before the reserve.
    if (static_cast<std::size_t>(count) * 5 > in->left_in_tag())
        throw parse_error("line style count past the tag");
    if (keep) {
        charge(sizeof(line_style) * static_cast<std::size_t>(count));
        out.reserve(out.size() + static_cast<std::size_t>(count));
    }
    for (int i = 0; i < count; ++i) {
        line_style ls;
        ls.m_width = in->read_u16();
        // The version 4 flags add up to 16 bits (2+2+1+3+5+1+2), so the reads after them start on
        // a byte. The unused fields must still be read to keep that alignment.
        if (shape_version == 4) {
            in->align();
            in->read_uint(2);  // start cap
            const uint32_t join = in->read_uint(2);
            const bool has_fill = in->read_uint(1) != 0;
            in->read_uint(3);               // no h-scale, no v-scale, pixel hinting
            in->read_uint(5);               // reserved
            in->read_uint(1);               // no close
            in->read_uint(2);               // end cap
            // Only join value 2 is followed by a miter limit; reading it for other joins would
            // shift the colour or fill behind it.
            if (join == 2) in->read_u16();  // miter limit
            // A fill takes the place of the RGBA colour in the data. It is parsed whole to get
            // past it, but the line keeps just its colour.
            if (has_fill) {
                fill_style fs;
                read_fill_style(in, shape_version, m, fs);
                ls.m_color = fs.m_color;
            } else {
                in->read_rgba(ls.m_color);
            }
        } else if (shape_version == 3) {
            in->read_rgba(ls.m_color);
        } else {
            in->read_rgb(ls.m_color);
        }
        if (keep) out.push_back(ls);
    }
    return count;
}

}  // namespace

namespace {

/// One pass over shape records. The counting pass (shape null) checks every bound and counts the
/// edges of each path without keeping anything; the storing pass then fills arrays reserved to
/// their exact size, so a shape takes no more memory than its edges need.
struct record_pass {
    stream* in;
    int shape_version;
    movie_def_impl* m;
    shape_character_def* shape;  // null: counting pass
    // When false, style numbers refer to one implied fill, and a record that brings new style
    // arrays throws.
    bool styles;
    // Holds one entry per path that has at least one edge, in stream order. Both passes must skip
    // edgeless paths alike, or the entries would no longer match the paths.
    std::vector<std::size_t>* counts;  // edges per path (filled by counting, read by storing)
    // Index in counts of the next path that will receive an edge; used by the storing pass only.
    std::size_t path_index = 0;

    // Walks the records bit by bit: a 1 bit starts an edge, a 0 bit starts a style change, and a
    // style change with no flags ends the shape. Both passes run this same code, so they meet the
    // same paths, and malformed data throws in the counting pass before any path is stored.
    void run() {
        in->align();
        // These are the widths in bits of the style numbers in the records, at most 15. They hold
        // until a record brings new style arrays, which come with widths of their own.
        int fill_bits = static_cast<int>(in->read_uint(4));
        int line_bits = static_cast<int>(in->read_uint(4));
        // Styles already in the shape: the counting pass appends nothing, so it tracks sizes.
        std::size_t fills_total = styles ? (shape ? shape->m_fill_styles.size() : base_fills) : 0;
        std::size_t lines_total = styles ? (shape ? shape->m_line_styles.size() : base_lines) : 0;
        // Style numbers in the records count within the newest array. The bases turn them into
        // positions over all arrays of the shape, while fill_count and line_count bound them
        // within the newest one.
        std::size_t fill_base = 0, line_base = 0;
        std::size_t fill_count = styles ? fills_total : 1;
        std::size_t line_count = styles ? lines_total : 0;
        float x = 0, y = 0;
        int edges = 0;
        bool open = false;
        path current;
        std::size_t current_edges = 0;
        bool new_shape = false;
        // Ends the open path. A path without edges is dropped in both passes, which keeps counts
        // in step. After the move, current gets a fresh path so that the moved-from one is not
        // used again.
        auto close = [&]() {
            if (!open) return;
            open = false;
            if (!shape) {
                if (current_edges > 0) counts->push_back(current_edges);
                return;
            }
            if (!current.m_edges.empty()) shape->m_paths.push_back(std::move(current));
            current = path();
        };
        // Zero means no fill; other numbers start at 1. With 3 fills from earlier arrays and 2 in
        // the newest, index 2 becomes 5 and index 3 throws.
        auto check_fill = [&](uint32_t index) -> int {
            if (index > fill_count) throw parse_error("fill style index beyond its array");
            return index == 0 ? 0 : static_cast<int>(fill_base + index);
        };
        for (;;) {
            const bool is_edge = in->read_uint(1) != 0;
            if (!is_edge) {
                const uint32_t flags = in->read_uint(5);
                if (flags == 0) break;  // end of shape
                // Styles not named in the record carry over to the next path. They are copied out
                // first because close() resets current in the storing pass.
                const int fill0 = current.m_fill0, fill1 = current.m_fill1, line = current.m_line;
                close();
                path next;
                next.m_fill0 = fill0;
                next.m_fill1 = fill1;
                next.m_line = line;
                // A move sets the pen to an absolute position in the shape; it is not added to the
                // old one, unlike the deltas of edges.
                if (flags & 0x01) {  // move to
                    const int bits = static_cast<int>(in->read_uint(5));
                    x = static_cast<float>(in->read_sint(bits));
                    y = static_cast<float>(in->read_sint(bits));
                }
                if (flags & 0x02) next.m_fill0 = check_fill(in->read_uint(fill_bits));
                if (flags & 0x04) next.m_fill1 = check_fill(in->read_uint(fill_bits));
                if (flags & 0x08) {
                    const uint32_t index = in->read_uint(line_bits);
                    if (styles && index > line_count) throw parse_error("line style index beyond its array");
                    next.m_line = index == 0 ? 0 : static_cast<int>(line_base + index);
                }
                if (flags & 0x10) {  // new style arrays
                    if (!styles || shape_version < 2)
                        throw parse_error("new styles where a shape takes none");
                    // The bases are taken before the arrays are read, so they point just past the
                    // styles known so far. With 3 fills known and 2 new ones, fill_base becomes 3,
                    // fill_count 2 and fills_total 5.
                    fill_base = fills_total;
                    line_base = lines_total;
                    std::vector<fill_style> no_fills;
                    std::vector<line_style> no_lines;
                    fill_count = static_cast<std::size_t>(read_fill_styles(
                        in, shape_version, m, shape ? shape->m_fill_styles : no_fills, shape != nullptr));
                    line_count = static_cast<std::size_t>(read_line_styles(
                        in, shape_version, m, shape ? shape->m_line_styles : no_lines, shape != nullptr));
                    // The totals are kept by hand because the counting pass has no shape whose
                    // arrays grow.
                    fills_total += fill_count;
                    lines_total += line_count;
                    in->align();
                    fill_bits = static_cast<int>(in->read_uint(4));
                    line_bits = static_cast<int>(in->read_uint(4));
                    new_shape = true;
                    // The numbers read earlier in this record, or carried over, belong to the
                    // previous arrays, so the path starts with no styles.
                    next.m_fill0 = next.m_fill1 = next.m_line = 0;
                }
                // The start point is set after the move above, so the path begins where the pen
                // now is.
                next.m_ax = x;
                next.m_ay = y;
                next.m_new_shape = new_shape;
                new_shape = false;
                current = std::move(next);
                open = true;
                current_edges = 0;
                if (shape && path_index < counts->size()) {
                    // Paths without edges were not counted: reserve for the next counted one.
                    current.m_edges.reserve((*counts)[path_index]);
                }
                continue;
            }
            // The count runs over the whole shape and is not reset per path.
            if (++edges > limits::kMaxEdgesPerShape) throw parse_error("too many edges in a shape");
            // This can happen only before the first style change, since each later one opens a
            // path. The pen is still at 0, 0 then.
            if (!open) {  // edges before any style change start a path of their own
                current = path();
                open = true;
                current_edges = 0;
                if (shape && path_index < counts->size()) current.m_edges.reserve((*counts)[path_index]);
            }
            // The index moves on with a path's first edge, after its reserve. With counts of 4 and
            // 7, an edgeless first path reserves 4, the next path reserves 4 again and uses it,
            // and the one after reserves 7.
            if (current_edges++ == 0 && shape) ++path_index;
            edge e;
            const bool straight = in->read_uint(1) != 0;
            // The width is stored less 2, so 0 stands for 2 bits and 15 for 17 bits.
            const int bits = static_cast<int>(in->read_uint(4)) + 2;
            if (straight) {
                float dx = 0, dy = 0;
                // The first bit says that both deltas are present. Without it, a second bit tells
                // whether the single delta is vertical or horizontal.
                if (in->read_uint(1)) {  // general line
                    dx = static_cast<float>(in->read_sint(bits));
                    dy = static_cast<float>(in->read_sint(bits));
                } else if (in->read_uint(1)) {  // vertical
                    dy = static_cast<float>(in->read_sint(bits));
                } else {
                    dx = static_cast<float>(in->read_sint(bits));
                }
                x += dx;
                y += dy;
                // A straight edge is stored as a curve whose control point equals its end point,
                // so both kinds share one type.
                e.m_cx = e.m_ax = x;
                e.m_cy = e.m_ay = y;
            } else {
                // The control point is relative to the pen, and the end point is relative to the
                // control point. From 10, 10 with deltas 5, 0 and 0, 5 the control point is 15, 10
                // and the end 15, 15.
                const float cx = x + static_cast<float>(in->read_sint(bits));
                const float cy = y + static_cast<float>(in->read_sint(bits));
                x = cx + static_cast<float>(in->read_sint(bits));
                y = cy + static_cast<float>(in->read_sint(bits));
                e.m_cx = cx;
                e.m_cy = cy;
                e.m_ax = x;
                e.m_ay = y;
            }
            if (shape) current.m_edges.push_back(e);
        }
        // The end record leaves the last path open, and without this call it would be lost.
        close();
    }

    // Sizes of the shape's style arrays before the records. Only the counting pass reads them,
    // because it has no shape to ask; they must be set before run().
    std::size_t base_fills = 0, base_lines = 0;
};

/// Tessellates a shape just read and counts its triangles against the movie's bound.
void make_meshes(shape_character_def& shape) {
    // Triangles are counted once the mesh exists. Passing the bound throws before the loader has
    // added the shape or font to the movie.
    const std::size_t triangles = tesselate_shape(shape);
    if (parse_budget* b = current_budget()) b->take_triangles(triangles);
}

/// The colour of a gradient at a ratio (0..255), premultiplied by its alpha as the handler's
/// bitmaps are.
void gradient_color(const std::vector<gradient_record>& stops, float ratio, uint8_t* out) {
    float c[4];
    auto set = [&](const rgba& v) {
        c[0] = v.m_r;
        c[1] = v.m_g;
        c[2] = v.m_b;
        c[3] = v.m_a;
    };
    // Ratios outside the stops take the nearest end colour. The stops must not be empty, which
    // make_gradient_bitmap checks before calling.
    if (ratio <= stops.front().m_ratio) {
        set(stops.front().m_color);
    } else if (ratio >= stops.back().m_ratio) {
        set(stops.back().m_color);
    } else {
        std::size_t i = 1;
        while (i < stops.size() && stops[i].m_ratio < ratio) ++i;
        // The ratio lies between these two stops and the colour is blended linearly, not yet
        // premultiplied. With stops at 0 and 200, ratio 50 gives t = 0.25, so red going from 0 to
        // 100 yields 25.
        const gradient_record& a = stops[i - 1];
        const gradient_record& b = stops[i];
        const float span = static_cast<float>(b.m_ratio) - static_cast<float>(a.m_ratio);
        const float t = span > 0 ? (ratio - a.m_ratio) / span : 1.0f;
        c[0] = a.m_color.m_r + (b.m_color.m_r - a.m_color.m_r) * t;
        c[1] = a.m_color.m_g + (b.m_color.m_g - a.m_color.m_g) * t;
        c[2] = a.m_color.m_b + (b.m_color.m_b - a.m_color.m_b) * t;
        c[3] = a.m_color.m_a + (b.m_color.m_a - a.m_color.m_a) * t;
    }
    // Alpha is applied after blending and only to the colour channels: 200 at alpha 128 becomes
    // 100.
    const float alpha = c[3] / 255.0f;
    for (int k = 0; k < 3; ++k)
        out[k] = static_cast<uint8_t>(std::lround(std::clamp(c[k] * alpha, 0.0f, 255.0f)));
    out[3] = static_cast<uint8_t>(std::lround(std::clamp(c[3], 0.0f, 255.0f)));
}

/// The ramp bitmap of a gradient fill (focal gradients are drawn as radial ones).
void make_gradient_bitmap(fill_style& fs) {
    if (!fs.is_gradient() || fs.m_gradients.empty()) return;
    const bool linear = fs.m_type == 0x10;
    // A linear ramp needs one row with a pixel for each ratio from 0 to 255. A radial one needs a
    // square, with the gradient's centre in the middle.
    const int w = linear ? 256 : 64, h = linear ? 1 : 64;
    image::rgba im(w, h);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = im.scanline(y);
        for (int x = 0; x < w; ++x) {
            float ratio;
            if (linear) {
                ratio = static_cast<float>(x) * 255.0f / 255.0f;
            } else {
                // Pixel centres are mapped to the range -1 to 1: column 0 gives about -0.984 and
                // column 63 about 0.984.
                const float gx = (static_cast<float>(x) + 0.5f) / 32.0f - 1.0f;
                const float gy = (static_cast<float>(y) + 0.5f) / 32.0f - 1.0f;
                // The distance is capped at 1, so the corners outside the circle take the colour
                // of ratio 255.
                ratio = std::min(1.0f, std::sqrt(gx * gx + gy * gy)) * 255.0f;
            }
            gradient_color(fs.m_gradients, ratio, row + 4 * x);
        }
    }
    // The image lives only until this function returns, so the bitmap made from it must not keep a
    // pointer to its pixels.
    fs.m_gradient_bitmap = render::create_bitmap_info_rgba(&im);
}

}  // namespace

/// Reads shape records. With styles false (font glyphs) the implicit style arrays hold one fill.
void read_shape_records(stream* in, int shape_version, movie_def_impl* m, shape_character_def* shape,
                        bool styles) {
    std::vector<std::size_t> counts;
    // The counting pass reads from a copy, which leaves the caller's stream at the first record
    // for the storing pass.
    stream probe = *in;
    record_pass counting{&probe, shape_version, m, nullptr, styles, &counts};
    counting.base_fills = shape->m_fill_styles.size();
    counting.base_lines = shape->m_line_styles.size();
    counting.run();
    std::size_t edges = 0;
    for (std::size_t c : counts) edges += c;
    // All edges and paths are charged in one step, before the first is stored. Style arrays inside
    // the records make their own charges as they are read.
    charge(edges * sizeof(edge) + counts.size() * sizeof(path));
    shape->m_paths.reserve(counts.size());
    record_pass storing{in, shape_version, m, shape, styles, &counts};
    storing.run();
}

void define_shape_loader(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    // Tags 2, 22 and 32 map to versions 1, 2 and 3; any other tag is read as version 4.
    const int version = tag_type == 2 ? 1 : tag_type == 22 ? 2 : tag_type == 32 ? 3 : 4;
    charge(sizeof(shape_character_def));
    smart_ptr<shape_character_def> shape(new shape_character_def(id));
    in->read_rect(shape->m_bound);
    if (version == 4) {
        in->read_rect(shape->m_edge_bound);
        in->read_u8();  // winding rule and stroke scaling flags
    }
    // The styles must be in place before the records, whose style numbers are checked against the
    // array sizes.
    read_fill_styles(in, version, m, shape->m_fill_styles);
    read_line_styles(in, version, m, shape->m_line_styles);
    read_shape_records(in, version, m, shape.get(), true);
    // Ramps are made only now because the records may have appended further fill styles.
    for (fill_style& fs : shape->m_fill_styles) make_gradient_bitmap(fs);
    make_meshes(*shape);
    // The shape is added last, so one that fails on the way never reaches the movie.
    m->add_character(id, shape.get());
}

namespace {

// Reads the glyph between two stream positions. An empty or reversed range gives a glyph without
// paths. Glyphs get id -1, as they belong to the font and are not added to the movie as
// characters.
smart_ptr<shape_character_def> read_glyph(stream* in, movie_def_impl* m, std::size_t start, std::size_t end) {
    charge(sizeof(shape_character_def));
    smart_ptr<shape_character_def> glyph(new shape_character_def(-1));
    if (end <= start) return glyph;
    in->set_position(start);
    // The bound keeps the records from reading into the next glyph; the previous bound is put back
    // afterwards.
    const std::size_t saved = in->push_bound(end - start);
    read_shape_records(in, 1, m, glyph.get(), false);
    in->pop_bound(saved);
    make_meshes(*glyph);
    return glyph;
}

}  // namespace

void define_font_loader(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    charge(sizeof(font));
    smart_ptr<font> f(new font(id));
    const std::size_t tag_end = in->get_tag_end();
    if (tag_type == 10) {
        // Glyph offsets are relative to the start of the offset table, so its position is saved
        // before anything is read from it.
        const std::size_t table = in->get_position();
        if (in->left_in_tag() == 0) {
            m->m_fonts[id] = f;
            m->add_character(id, f.get());
            return;
        }
        // The first glyph follows the table directly, so its offset is also the table's length in
        // bytes: an offset of 6 means three 2-byte entries and three glyphs.
        const uint16_t first = in->read_u16();
        const std::size_t count = first / 2;
        std::vector<std::size_t> offsets{first};
        for (std::size_t i = 1; i < count; ++i) offsets.push_back(in->read_u16());
        charge(count * sizeof(smart_ptr<shape_character_def>));
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = table + offsets[i];
            // A glyph ends where the next one starts, and the last one ends with the tag.
            const std::size_t end = i + 1 < count ? table + offsets[i + 1] : tag_end;
            if (start > tag_end || end > tag_end) throw parse_error("glyph offset past the end of the tag");
            f->m_glyphs.push_back(read_glyph(in, m, start, end));
        }
    } else {
        f->m_flags = in->read_u8();
        f->m_em_1024 = tag_type != 75;
        in->read_u8();  // language code
        const uint8_t name_length = in->read_u8();
        const uint8_t* name = in->read_block(name_length);
        f->m_name.assign(reinterpret_cast<const char*>(name), name_length);
        while (!f->m_name.empty() && f->m_name.back() == '\0') f->m_name.pop_back();
        const std::size_t count = in->read_u16();
        const bool wide_offsets = (f->m_flags & 0x08) != 0;
        const bool wide_codes = (f->m_flags & 0x04) != 0;
        const std::size_t table = in->get_position();
        // The count is checked against the bytes left before the reserve: 1000 glyphs with wide
        // offsets need 4000 bytes.
        if (count * (wide_offsets ? 4 : 2) > in->left_in_tag()) throw parse_error("glyph count past the tag");
        std::vector<std::size_t> offsets;
        offsets.reserve(count);
        for (std::size_t i = 0; i < count; ++i)
            offsets.push_back(wide_offsets ? in->read_u32() : in->read_u16());
        std::size_t code_offset = 0;
        // The offset of the code table follows the glyph offsets in the same width and from the
        // same base. A tag that ends here leaves it 0.
        if (in->left_in_tag() > 0) code_offset = wide_offsets ? in->read_u32() : in->read_u16();
        const std::size_t code_table = table + code_offset;
        charge(count * sizeof(smart_ptr<shape_character_def>));
        for (std::size_t i = 0; i < count; ++i) {
            const std::size_t start = table + offsets[i];
            // Here the last glyph ends at the code table, since the codes and metrics lie between
            // it and the end of the tag.
            const std::size_t end = i + 1 < count ? table + offsets[i + 1] : code_table;
            if (start > tag_end || end > tag_end) throw parse_error("glyph offset past the end of the tag");
            f->m_glyphs.push_back(read_glyph(in, m, start, end));
        }
        if (count > 0) {
            if (code_table > tag_end) throw parse_error("code table past the end of the tag");
            // Reading glyphs leaves the stream wherever the last one stopped, so it must be moved
            // to the codes explicitly.
            in->set_position(code_table);
            charge(count * sizeof(uint16_t));
            for (std::size_t i = 0; i < count; ++i) {
                f->m_code_table.push_back(wide_codes ? in->read_u16() : in->read_u8());
            }
        }
        // The three metrics take 6 bytes. If the flag is set but fewer remain, the font simply
        // goes without metrics and advances.
        if ((f->m_flags & 0x80) && in->left_in_tag() >= 6) {
            f->m_ascent = in->read_s16();
            f->m_descent = in->read_s16();
            f->m_leading = in->read_s16();
            charge(count * sizeof(int16_t));
            for (std::size_t i = 0; i < count; ++i) f->m_advances.push_back(in->read_s16());
            // Glyph bounds and kerning are not used.
        }
    }
    m->m_fonts[id] = f;
    m->add_character(id, f.get());
}

void define_text_loader(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    charge(sizeof(text_character_def));
    smart_ptr<text_character_def> text(new text_character_def(id));
    in->read_rect(text->m_rect);
    in->read_matrix(text->m_matrix);
    const int glyph_bits = in->read_u8();
    const int advance_bits = in->read_u8();
    // Glyph numbers and advances are read into 32-bit values, so wider fields are refused.
    if (glyph_bits > 32 || advance_bits > 32) throw parse_error("bad glyph bit counts");
    for (;;) {
        const uint8_t flags = in->read_u8();
        if (flags == 0) break;
        if (!(flags & 0x80)) throw parse_error("bad text record");
        charge(sizeof(text_record));
        // The m_has fields record which values the tag gave, so that an absent offset can be told
        // from an offset of 0.
        text_record r;
        if (flags & 0x08) r.m_font_id = in->read_u16();
        if (flags & 0x04) {
            r.m_has_color = true;
            if (tag_type == 33) {
                in->read_rgba(r.m_color);
            } else {
                in->read_rgb(r.m_color);
            }
        }
        if (flags & 0x01) {
            r.m_has_x = true;
            r.m_x_offset = in->read_s16();
        }
        if (flags & 0x02) {
            r.m_has_y = true;
            r.m_y_offset = in->read_s16();
        }
        // The height shares its flag bit with the font id but comes after the colour and offsets
        // in the data, so the two reads cannot be merged.
        if (flags & 0x08) r.m_text_height = in->read_u16();
        const int count = in->read_u8();
        charge(sizeof(glyph_entry) * static_cast<std::size_t>(count));
        r.m_glyphs.resize(static_cast<std::size_t>(count));
        for (glyph_entry& g : r.m_glyphs) {
            g.m_glyph_index = static_cast<int>(in->read_uint(glyph_bits));
            g.m_advance = in->read_sint(advance_bits);
        }
        // Glyph entries are packed bits while records start on a byte. Three entries of 5 + 7 bits
        // use 36 bits, so 4 are skipped.
        in->align();
        text->m_records.push_back(std::move(r));
    }
    m->add_character(id, text.get());
}

void define_edit_text_loader(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    charge(sizeof(edit_text_character_def));
    smart_ptr<edit_text_character_def> text(new edit_text_character_def(id));
    in->read_rect(text->m_rect);
    const uint8_t f1 = in->read_u8();
    const uint8_t f2 = in->read_u8();
    // The first byte becomes the high half, so a bit tested in f1 sits 8 places higher in m_flags.
    text->m_flags = static_cast<uint16_t>((f1 << 8) | f2);
    // The optional fields carry no tags of their own, so they must be read in exactly this order.
    // The font class comes between the font id and the height, though those two share one flag.
    if (f1 & 0x01) text->m_font_id = in->read_u16();
    if (f2 & 0x80) text->m_font_class = in->read_string();
    if (f1 & 0x01) text->m_text_height = in->read_u16();
    if (f1 & 0x04) in->read_rgba(text->m_color);
    if (f1 & 0x02) text->m_max_length = in->read_u16();
    if (f2 & 0x20) {
        text->m_alignment = in->read_u8();
        text->m_left_margin = in->read_u16();
        text->m_right_margin = in->read_u16();
        text->m_indent = in->read_u16();
        text->m_leading = in->read_s16();
    }
    text->m_variable_name = in->read_string();
    if (f1 & 0x80) text->m_default_text = in->read_string();
    m->add_character(id, text.get());
}

/// Skips a filter list (PlaceObject3, button records). False for an unknown filter, whose size
/// cannot be known: the caller then stops reading the structure.
bool skip_filter_list(stream* in) {
    // The sizes skipped below exclude the filter's id byte, which has been read by then.
    const int count = in->read_u8();
    for (int i = 0; i < count; ++i) {
        const int id = in->read_u8();
        switch (id) {
            case 0:
                in->skip(23);
                break;  // drop shadow
            case 1:
                in->skip(9);
                break;  // blur
            case 2:
                in->skip(15);
                break;  // glow
            case 3:
                in->skip(27);
                break;  // bevel
            case 4:     // gradient glow
            case 7: {   // gradient bevel
                const std::size_t n = in->read_u8();
                // Each stop takes 5 bytes, 4 for the colour and 1 for the ratio, besides 19 fixed
                // bytes: 2 stops skip 29.
                in->skip(n * 5 + 19);
                break;
            }
            case 5: {  // convolution
                const std::size_t x = in->read_u8();
                const std::size_t y = in->read_u8();
                // The matrix holds x times y 4-byte values, with 8 bytes before it and 5 after: a
                // 3 by 3 matrix skips 49.
                in->skip(8 + 4 * x * y + 5);
                break;
            }
            case 6:
                in->skip(80);
                break;  // colour matrix
            default:
                return false;
        }
    }
    return true;
}

void define_button_loader(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    charge(sizeof(button_character_definition));
    smart_ptr<button_character_definition> button(new button_character_definition(id));
    // Only tag 34 has this header, and also a colour transform, filters and a blend mode in its
    // records.
    if (tag_type == 34) {
        in->read_u8();   // track as menu
        in->read_u16();  // action offset
    }
    for (;;) {
        const uint8_t flags = in->read_u8();
        if (flags == 0) break;
        charge(sizeof(button_record));
        button_record r;
        r.m_up = (flags & 0x01) != 0;
        r.m_over = (flags & 0x02) != 0;
        r.m_down = (flags & 0x04) != 0;
        r.m_hit = (flags & 0x08) != 0;
        r.m_character_id = in->read_u16();
        r.m_depth = in->read_u16();
        in->read_matrix(r.m_matrix);
        bool complete = true;
        if (tag_type == 34) {
            in->read_cxform(r.m_cxform, true);
            if (flags & 0x10) complete = skip_filter_list(in);
            // The blend mode lies behind the filters, so it can be read only if the whole list was
            // skipped.
            if (complete && (flags & 0x20)) r.m_blend_mode = in->read_u8();
        }
        // The record is kept even if its filters were unknown, since its character and placement
        // are already read. The loop then stops, as the start of the next record cannot be found,
        // and the button keeps the records read so far.
        button->m_records.push_back(r);
        if (!complete) break;
    }
    // Button actions are not run.
    m->add_character(id, button.get());
}

}  // namespace gameswf
