/*
 * Writes a movie definition out as one JSON string, built by appending text piece by piece.
 * dump_movie_json is the entry point: it writes the load state and, for a loaded movie, the
 * header, tags, characters, exports and main timeline. Characters go through character_json, which
 * adds fields according to their kind, and both sprites and the main timeline go through
 * timeline_json, which replays the placement tags frame by frame. Small helpers format strings,
 * numbers, rectangles, matrices and colours so that they look the same throughout.
 */
#include "effects/swf/kit/gameswf_dump.h"

#include <cstdio>
#include <cstring>
#include <map>

#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"

namespace gameswf {
namespace {

std::string quote(const std::string& s) {
    std::string out = "\"";
    for (const char c : s) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the control
        // character test below without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (u < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", u);
            out += buf;
        } else {
            out += c;
        }
    }
    return out + "\"";
}

// %g keeps six significant digits and drops trailing zeros: 0.50 prints as 0.5 and 1234567 as
// 1.23457e+06, so large values are rounded in the dump.
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", v);
    return buf;
}

// The order is x min, x max, y min, y max, not two corner points.
std::string rect_json(const rect& r) {
    return "[" + num(r.m_x_min) + "," + num(r.m_x_max) + "," + num(r.m_y_min) + "," + num(r.m_y_max) + "]";
}

// Row by row, each row ending in its translation: indexes 2 and 5 of the array are the x and y
// offsets.
std::string matrix_json(const matrix& m) {
    return "[" + num(m.m_[0][0]) + "," + num(m.m_[0][1]) + "," + num(m.m_[0][2]) + "," + num(m.m_[1][0]) +
           "," + num(m.m_[1][1]) + "," + num(m.m_[1][2]) + "]";
}

std::string color_json(const rgba& c) {
    return "[" + std::to_string(c.m_r) + "," + std::to_string(c.m_g) + "," + std::to_string(c.m_b) + "," +
           std::to_string(c.m_a) + "]";
}

std::string timeline_json(const sprite_definition* sd) {
    std::string out = "{\"frames\":" + std::to_string(sd->get_frame_count()) + ",\"labels\":[";
    bool first = true;
    for (const frame_label& l : sd->get_labels()) {
        out += std::string(first ? "" : ",") + "{\"name\":" + quote(l.m_name) +
               ",\"frame\":" + std::to_string(l.m_frame) + "}";
        first = false;
    }
    out += "],\"display\":[";
    // Kept across frames, because a frame's tags only describe changes to the display list. The
    // map is keyed by depth, so entries come out in ascending depth.
    std::map<int, display_state> states;
    for (int f = 0; f < sd->get_frame_count(); ++f) {
        // Tags are applied before the frame is written, so each frame shows its full display list.
        // A character placed in frame 0 and not touched by frame 1 is listed in both.
        for (const place_info& p : sd->get_frame_tags(f)) apply_tag(states, p);
        out += f ? ",[" : "[";
        bool first_entry = true;
        for (const auto& e : states) {
            const display_state& s = e.second;
            // cxform holds the four multipliers in the order red, green, blue, alpha, followed by
            // the four offsets in the same order, not multiplier and offset in pairs.
            out += std::string(first_entry ? "" : ",") + "{\"depth\":" + std::to_string(e.first) +
                   ",\"id\":" + std::to_string(s.character_id) + ",\"name\":" + quote(s.name) +
                   ",\"matrix\":" + matrix_json(s.mat) + ",\"clip_depth\":" + std::to_string(s.clip_depth) +
                   ",\"blend_mode\":" + std::to_string(s.blend_mode) +
                   ",\"ratio\":" + std::to_string(s.ratio) + ",\"cxform\":[" + num(s.cx.m_[0][0]) + "," +
                   num(s.cx.m_[1][0]) + "," + num(s.cx.m_[2][0]) + "," + num(s.cx.m_[3][0]) + "," +
                   num(s.cx.m_[0][1]) + "," + num(s.cx.m_[1][1]) + "," + num(s.cx.m_[2][1]) + "," +
                   num(s.cx.m_[3][1]) + "]}";
            first_entry = false;
        }
        out += "]";
    }
    return out + "]}";
}

// Each character gets id, kind and bounds; a kind without a branch below gets nothing more. As in
// drawing, the kind string decides the static_cast, so the two must match. def must not be null.
std::string character_json(const character_def* def) {
    std::string out = "{\"id\":" + std::to_string(def->get_id()) + ",\"kind\":" + quote(def->kind());
    rect bound;
    def->get_bound(bound);
    out += ",\"bounds\":" + rect_json(bound);
    const std::string kind = def->kind();
    if (kind == "shape") {
        const auto* s = static_cast<const shape_character_def*>(def);
        out += ",\"fills\":[";
        for (std::size_t i = 0; i < s->m_fill_styles.size(); ++i) {
            const fill_style& f = s->m_fill_styles[i];
            out += std::string(i ? "," : "") + "{\"type\":" + std::to_string(f.m_type) +
                   ",\"color\":" + color_json(f.m_color);
            // "stops" and "bitmap" appear only for fills that have them, so a reader has to treat
            // both keys as optional.
            if (!f.m_gradients.empty()) out += ",\"stops\":" + std::to_string(f.m_gradients.size());
            if (f.is_bitmap()) out += ",\"bitmap\":" + std::to_string(f.m_bitmap_id);
            out += "}";
        }
        out += "],\"lines\":[";
        for (std::size_t i = 0; i < s->m_line_styles.size(); ++i) {
            out += std::string(i ? "," : "") + "{\"width\":" + std::to_string(s->m_line_styles[i].m_width) +
                   ",\"color\":" + color_json(s->m_line_styles[i].m_color) + "}";
        }
        // Outlines are reduced to totals over all paths. curves is a part of edges: 10 edges with
        // 4 curves means 6 straight ones.
        std::size_t edges = 0, curves = 0;
        for (const path& p : s->m_paths) {
            edges += p.m_edges.size();
            for (const edge& e : p.m_edges) curves += e.is_straight() ? 0 : 1;
        }
        out += "],\"paths\":" + std::to_string(s->m_paths.size()) + ",\"edges\":" + std::to_string(edges) +
               ",\"curves\":" + std::to_string(curves);
    } else if (kind == "bitmap") {
        const auto* b = static_cast<const bitmap_character*>(def);
        out +=
            ",\"width\":" + std::to_string(b->get_width()) + ",\"height\":" + std::to_string(b->get_height());
        // The size is written in any case, the name only if bitmap info exists.
        if (b->get_bitmap_info()) out += ",\"name\":" + quote(b->get_bitmap_info()->get_name());
    } else if (kind == "sprite") {
        // Placed characters appear in the timeline by id only, so a sprite inside a sprite is not
        // expanded here.
        out += ",\"timeline\":" + timeline_json(static_cast<const sprite_definition*>(def));
    } else if (kind == "button") {
        const auto* b = static_cast<const button_character_definition*>(def);
        out += ",\"records\":[";
        for (std::size_t i = 0; i < b->m_records.size(); ++i) {
            const button_record& r = b->m_records[i];
            // Packs the four button states into one number: a record shown for up and hit gives 1
            // + 8 = 9.
            const int states = (r.m_up ? 1 : 0) | (r.m_over ? 2 : 0) | (r.m_down ? 4 : 0) | (r.m_hit ? 8 : 0);
            out += std::string(i ? "," : "") + "{\"states\":" + std::to_string(states) +
                   ",\"id\":" + std::to_string(r.m_character_id) + ",\"depth\":" + std::to_string(r.m_depth) +
                   ",\"matrix\":" + matrix_json(r.m_matrix) + "}";
        }
        out += "]";
    } else if (kind == "font") {
        const auto* f = static_cast<const font*>(def);
        out += ",\"name\":" + quote(f->m_name) + ",\"glyphs\":" + std::to_string(f->m_glyphs.size());
    } else if (kind == "text") {
        const auto* t = static_cast<const text_character_def*>(def);
        out += ",\"records\":[";
        for (std::size_t i = 0; i < t->m_records.size(); ++i) {
            const text_record& r = t->m_records[i];
            // Fields are written as the record stores them. What draw_text carries over from
            // earlier records, such as the font, is not filled in.
            out += std::string(i ? "," : "") + "{\"font\":" + std::to_string(r.m_font_id) +
                   ",\"height\":" + std::to_string(r.m_text_height) + ",\"color\":" + color_json(r.m_color) +
                   ",\"glyphs\":[";
            for (std::size_t g = 0; g < r.m_glyphs.size(); ++g) {
                // Each glyph is a pair of glyph index and advance.
                out += std::string(g ? "," : "") + "[" + std::to_string(r.m_glyphs[g].m_glyph_index) + "," +
                       std::to_string(r.m_glyphs[g].m_advance) + "]";
            }
            out += "]}";
        }
        out += "]";
    } else if (kind == "edit_text") {
        const auto* t = static_cast<const edit_text_character_def*>(def);
        out += ",\"font\":" + std::to_string(t->m_font_id) +
               ",\"height\":" + std::to_string(t->m_text_height) + ",\"color\":" + color_json(t->m_color) +
               ",\"align\":" + std::to_string(t->m_alignment) + ",\"margins\":[" +
               std::to_string(t->m_left_margin) + "," + std::to_string(t->m_right_margin) + "]" +
               ",\"flags\":" + std::to_string(t->m_flags) + ",\"text\":" + quote(t->m_default_text);
    }
    return out + "}";
}

}  // namespace

// A null movie gives the JSON value null. The tag list comes from the caller, separately from the
// movie, and is written in the order given as pairs of code and length.
std::string dump_movie_json(const movie_def_impl* m, const std::vector<tag_entry>& tags) {
    if (!m) return "null";
    const char* state = m->get_load_state() == movie_def_impl::LOADED   ? "loaded"
                        : m->get_load_state() == movie_def_impl::FAILED ? "failed"
                                                                        : "loading";
    std::string out = "{\"state\":" + quote(state);
    // Unless loading has finished, the object ends after its state, and nothing else is read from
    // the movie.
    if (m->get_load_state() != movie_def_impl::LOADED) return out + "}";
    out += ",\"header\":{\"signature\":" + quote(m->is_compressed() ? "CWS" : "FWS") +
           ",\"version\":" + std::to_string(m->get_version()) +
           ",\"length\":" + std::to_string(m->get_file_length()) +
           ",\"frame_rect\":" + rect_json(m->get_frame_rect()) +
           ",\"frame_rate\":" + num(m->get_frame_rate()) +
           ",\"frame_count\":" + std::to_string(m->get_frame_count()) +
           ",\"background\":" + color_json(m->get_background_color()) + "}";
    out += ",\"tags\":[";
    bool first = true;
    for (const tag_entry& t : tags) {
        out += std::string(first ? "" : ",") + "[" + std::to_string(t.code) + "," + std::to_string(t.length) +
               "]";
        first = false;
    }
    out += "],\"characters\":[";
    first = true;
    for (const auto& c : m->get_characters()) {
        out += std::string(first ? "" : ",") + character_json(c.second.get());
        first = false;
    }
    out += "],\"exports\":[";
    first = true;
    for (const export_entry& e : m->get_exports()) {
        // "placeable" tells whether looking the name up yields a character; the id is written
        // either way, so an export that resolves to nothing still shows up.
        out += std::string(first ? "" : ",") + "{\"name\":" + quote(e.m_name) +
               ",\"id\":" + std::to_string(e.m_character_id) +
               ",\"placeable\":" + (m->get_exported_character(e.m_name) ? "true" : "false") + "}";
        first = false;
    }
    out += "],\"main\":" + timeline_json(m->get_main_timeline());
    return out + "}";
}

}  // namespace gameswf
