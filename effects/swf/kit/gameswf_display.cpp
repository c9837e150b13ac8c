// Drawing a root through the render handler: the display list in depth order with matrices and
// colour transforms concatenated down the tree, stencil masks for clip depths, shapes from their
// meshes, bitmaps, static texts from glyph shapes and edit texts from glyph shapes or the device
// glyph provider.

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_render.h"

namespace gameswf {

namespace {

/// Colour transform c applied first, then parent.
cxform concatenate(const cxform& parent, const cxform& c) {
    // Substituting c's result into parent gives parent.mul * (c.mul * v + c.add) + parent.add, so
    // parent's multiplier also scales c's offset. With parent (0.5, 10) and c (0.5, 20) the result
    // is (0.25, 20). Nothing is clamped here; that waits until a final colour is made.
    cxform r;
    for (int i = 0; i < 4; ++i) {
        r.m_[i][0] = parent.m_[i][0] * c.m_[i][0];
        r.m_[i][1] = parent.m_[i][0] * c.m_[i][1] + parent.m_[i][1];
    }
    return r;
}

// ch holds a multiplier and an offset: 200 with (0.5, 10) becomes 110. The negated test sends NaN
// to 0 as well as negative values, so the cast only sees numbers from above 0 to below 255;
// fractions are cut off.
uint8_t cx_channel(uint8_t v, const float* ch) {
    const float r = static_cast<float>(v) * ch[0] + ch[1];
    if (!(r > 0)) return 0;
    return r >= 255 ? 255 : static_cast<uint8_t>(r);
}

rgba transform_color(const cxform& cx, const rgba& c) {
    return rgba(cx_channel(c.m_r, cx.m_[0]), cx_channel(c.m_g, cx.m_[1]), cx_channel(c.m_b, cx.m_[2]),
                cx_channel(c.m_a, cx.m_[3]));
}

// Maps (u, v) to (x + scale * u, y + scale * v). The two shear entries are left as the default
// constructor sets them.
matrix translate_scale(float x, float y, float scale) {
    matrix m;
    m.m_[0][0] = m.m_[1][1] = scale;
    m.m_[0][2] = x;
    m.m_[1][2] = y;
    return m;
}

// Length of the transformed unit y vector, so rotation does not change the result: a second column
// of (-3, 4) gives 5.
float y_scale_of(const matrix& m) {
    return std::sqrt(m.m_[0][1] * m.m_[0][1] + m.m_[1][1] * m.m_[1][1]);
}

/// UTF-8 to code points; a byte that starts no complete sequence becomes U+FFFD.
std::vector<uint32_t> decode_utf8(const std::string& s) {
    std::vector<uint32_t> out;
    out.reserve(s.size());
    const std::size_t n = s.size();
    for (std::size_t i = 0; i < n;) {
        const auto b = static_cast<uint8_t>(s[i]);
        std::size_t extra;
        uint32_t cp;
        if (b < 0x80) {
            extra = 0;
            cp = b;
        } else if ((b & 0xE0) == 0xC0) {
            extra = 1;
            cp = b & 0x1Fu;
        } else if ((b & 0xF0) == 0xE0) {
            extra = 2;
            cp = b & 0x0Fu;
        } else if ((b & 0xF8) == 0xF0) {
            extra = 3;
            cp = b & 0x07u;
        } else {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // The last continuation byte must lie inside the string, so a sequence cut off at the end
        // fails before any byte past it is read. For 0xC3 0xA9 the loop below turns 3 into (3 <<
        // 6) | 0x29 = 0xE9.
        bool ok = i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            const auto c = static_cast<uint8_t>(s[i + k]);
            ok = (c & 0xC0) == 0x80;
            cp = (cp << 6) | (c & 0x3Fu);
        }
        if (!ok) {
            out.push_back(0xFFFD);
            // Only the lead byte is consumed, so the byte that broke the sequence is decoded in
            // its own right: 0xC3 followed by 'A' gives U+FFFD and then 'A'.
            ++i;
            continue;
        }
        out.push_back(cp);
        i += extra + 1;
    }
    return out;
}

/// HTML text as plain text: tags removed, the five standard entities decoded.
std::string strip_html(const std::string& html) {
    std::string out;
    out.reserve(html.size());
    for (std::size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const std::size_t end = html.find('>', i);
            // A tag that is never closed ends the text: the '<' and everything after it are
            // dropped.
            if (end == std::string::npos) break;
            i = end;
            continue;
        }
        if (c == '&') {
            static const std::pair<const char*, char> entities[] = {
                {"&lt;", '<'}, {"&gt;", '>'}, {"&amp;", '&'}, {"&quot;", '"'}, {"&apos;", '\''}};
            bool done = false;
            for (const auto& e : entities) {
                const std::string name(e.first);
                if (html.compare(i, name.size(), name) == 0) {
                    out.push_back(e.second);
                    // Stops on the entity's last character because the loop's ++i steps over it.
                    // The output is not scanned again, so "&amp;lt;" becomes "&lt;" and not '<'.
                    // An '&' that starts none of the five entities is copied as it is.
                    i += name.size() - 1;
                    done = true;
                    break;
                }
            }
            if (done) continue;
        }
        out.push_back(c);
    }
    return out;
}

/// Shape coordinates to the pixels of a gradient's ramp bitmap: the gradient square (-16384 ..
/// 16384) is mapped onto the shape by the fill's matrix.
matrix gradient_to_pixels(const fill_style& fs) {
    const bool linear = fs.m_type == 0x10;
    // A linear ramp is 256 by 1 pixels, any other gradient 64 by 64. With w = 256, x = -16384 maps
    // to -128 + 128 = 0 and x = 16384 maps to 256. These sizes must agree with the bitmap stored
    // in m_gradient_bitmap.
    const float w = linear ? 256.0f : 64.0f, h = linear ? 1.0f : 64.0f;
    matrix to_square;
    to_square.set_inverse(fs.m_gradient_matrix);
    matrix to_pixels;
    to_pixels.m_[0][0] = w / 32768.0f;
    to_pixels.m_[1][1] = h / 32768.0f;
    to_pixels.m_[0][2] = w / 2.0f;
    to_pixels.m_[1][2] = h / 2.0f;
    // concatenate applies its argument first: shape coordinates go back to the gradient square,
    // then on to pixels.
    to_pixels.concatenate(to_square);
    return to_pixels;
}

// A mask in force, with the matrix and colour transform it was first drawn with. They are kept
// because the mask may have to be drawn again after draw_list has moved on to later characters.
// The character is borrowed, not owned.
struct open_mask {
    character* ch;
    matrix mat;
    cxform cx;
    int clip_depth;
};

// One walk over the character tree for one frame. draw and draw_list call each other down the tree
// and share m_masks, a stack that spans all nesting levels, so a mask opened by an outer list also
// applies to the lists nested under it.
class display_pass {
public:
    display_pass(render_handler* h, movie_def_impl* movie) : m_h(h), m_movie(movie) {}

    // Expects the list in ascending depth, since a mask is ended by the first visible character
    // beyond its range. base marks where this list's own masks begin; entries below it belong to
    // enclosing lists and must not be removed here.
    void draw_list(const std::vector<character*>& list, const matrix& m, const cxform& cx) {
        const std::size_t base = m_masks.size();
        for (character* ch : list) {
            if (!ch || !ch->get_visible()) continue;
            if (m_masking == 0) end_passed_masks(base, ch->get_depth());
            matrix wm = m;
            wm.concatenate(ch->get_matrix());
            const cxform wcx = concatenate(cx, ch->get_cxform());
            // A mask at depth 5 with clip depth 8 applies to the later characters up to depth 8
            // and is dropped when one at depth 9 comes up. Inside another mask's subtree such a
            // character is drawn like an ordinary one and becomes part of that mask's shape.
            if (ch->get_clip_depth() > 0 && m_masking == 0) {
                m_masks.push_back({ch, wm, wcx, ch->get_clip_depth()});
                draw_mask(m_masks.back());
                continue;
            }
            draw(ch, wm, wcx);
        }
        // A clip range cannot reach past its own list, so masks still open here are dropped and
        // those of the enclosing lists are set up again before the parent goes on drawing.
        if (m_masks.size() > base) {
            m_masks.resize(base);
            reopen_masks();
        }
    }

    void draw(character* ch, const matrix& m, const cxform& cx) {
        if (sprite_instance* s = ch->cast_to_sprite()) {
            std::vector<character*> list;
            list.reserve(s->get_display_list().size());
            for (const smart_ptr<character>& c : s->get_display_list()) list.push_back(c.get());
            draw_list(list, m, cx);
            return;
        }
        if (button_character_instance* b = ch->cast_to_button()) {
            std::vector<character*> list = b->get_visible_children();
            // draw_list needs ascending depth for its masks. The stable sort keeps children of
            // equal depth in the order the button returned them.
            std::stable_sort(list.begin(), list.end(), [](const character* x, const character* y) {
                return x->get_depth() < y->get_depth();
            });
            draw_list(list, m, cx);
            return;
        }
        character_def* def = ch->get_def();
        if (!def) return;
        // The kind string alone decides the static_casts below, so a definition must report one of
        // these names only if it is of the matching class.
        const std::string kind = def->kind();
        if (kind == "shape") {
            draw_shape(*static_cast<shape_character_def*>(def), m, cx);
        } else if (kind == "bitmap") {
            draw_bitmap(*static_cast<bitmap_character*>(def), m, cx);
        } else if (kind == "text") {
            draw_text(*static_cast<text_character_def*>(def), m, cx);
        } else if (kind == "edit_text") {
            draw_edit_text(*static_cast<edit_text_character_def*>(def), m, cx);
        }
        // Videos and fonts draw nothing.
    }

    /// Leaves every mask still open (an outer timeline's mask reaching past its list).
    void finish() {
        if (!m_masks.empty()) {
            m_masks.clear();
            m_h->mask_off();
        }
    }

private:
    // What is drawn between mask_begin and mask_end forms the mask. While m_masking is raised,
    // draw_list neither adds nor removes entries, which keeps mk, a reference into m_masks, and
    // the loop in reopen_masks valid.
    void draw_mask(const open_mask& mk) {
        m_h->mask_begin();
        ++m_masking;
        draw(mk.ch, mk.mat, mk.cx);
        --m_masking;
        m_h->mask_end();
    }

    /// Masks of this list whose range ends before the depth end; the handler ends all masks at
    /// once, so the ones still open are drawn again.
    void end_passed_masks(std::size_t base, int depth) {
        const auto first = m_masks.begin() + static_cast<std::ptrdiff_t>(base);
        // remove_if keeps the remaining masks in the order they were opened. A mask with clip
        // depth 8 stays for depth 8 and goes for depth 9.
        const auto kept = std::remove_if(first, m_masks.end(),
                                         [depth](const open_mask& mk) { return depth > mk.clip_depth; });
        // Returning when nothing ended spares a redraw of the open masks for each character.
        if (kept == m_masks.end()) return;
        m_masks.erase(kept, m_masks.end());
        reopen_masks();
    }

    // Draws the remaining masks again from the outermost in, including those of enclosing lists,
    // because mask_off has ended them too. With none left, masking simply stays off.
    void reopen_masks() {
        m_h->mask_off();
        for (const open_mask& mk : m_masks) draw_mask(mk);
    }

    // Fills are drawn before lines, so strokes lie on top. Style numbers in the mesh count from 1:
    // style 1 is entry 0 of the style array, and a number of 0 or past the end is skipped.
    void draw_shape(const shape_character_def& shape, const matrix& m, const cxform& cx) {
        if (!shape.m_mesh) return;
        const shape_mesh& mesh_set = *shape.m_mesh;
        m_h->put_shape_matrix(m);
        m_h->put_color_transform(cx);
        for (const fill_mesh& mesh : mesh_set.m_meshes) {
            if (mesh.m_style < 1 || static_cast<std::size_t>(mesh.m_style) > shape.m_fill_styles.size())
                continue;
            const fill_style& fs = shape.m_fill_styles[static_cast<std::size_t>(mesh.m_style) - 1];
            if (fs.is_bitmap()) {
                bitmap_info* bi = fs.m_bitmap_character ? fs.m_bitmap_character->get_bitmap_info() : nullptr;
                // A bitmap fill without its bitmap is left out entirely, while a gradient without
                // a ramp bitmap falls through to fill_solid with the style's colour.
                if (!bi) continue;
                matrix inverse;
                // The handler wants shape coordinates to bitmap pixels, the same direction
                // gradient_to_pixels returns, so the fill's matrix is inverted.
                inverse.set_inverse(fs.m_bitmap_matrix);
                m_h->fill_with_bitmap(0, bi, inverse, fs.is_clipped());
            } else if (fs.is_gradient() && fs.m_gradient_bitmap) {
                m_h->fill_with_bitmap(0, fs.m_gradient_bitmap.get(), gradient_to_pixels(fs), true);
            } else {
                m_h->fill_solid(0, fs.m_color);
            }
            m_h->draw_triangles(mesh_set.mesh_coords(mesh), static_cast<int>(mesh.m_count));
        }
        m_h->fill_off(0);
        for (const line_strip& strip : mesh_set.m_lines) {
            if (strip.m_style < 1 || static_cast<std::size_t>(strip.m_style) > shape.m_line_styles.size())
                continue;
            const line_style& ls = shape.m_line_styles[static_cast<std::size_t>(strip.m_style) - 1];
            m_h->line_solid(ls.m_color);
            m_h->line_thickness(ls.m_width);
            m_h->draw_lines(mesh_set.line_coords(strip), static_cast<int>(strip.m_count));
        }
        m_h->line_off();
    }

    // Each mesh is filled with the text's colour, whatever styles the glyph shape has. color must
    // not have cx applied yet, since put_color_transform already hands cx to the handler. A glyph
    // without meshes, such as a space, draws nothing.
    void draw_glyph(const shape_character_def& glyph, const matrix& m, const cxform& cx, const rgba& color) {
        if (!glyph.m_mesh || glyph.m_mesh->m_meshes.empty()) return;
        m_h->put_shape_matrix(m);
        m_h->put_color_transform(cx);
        m_h->fill_solid(0, color);
        for (const fill_mesh& mesh : glyph.m_mesh->m_meshes)
            m_h->draw_triangles(glyph.m_mesh->mesh_coords(mesh), static_cast<int>(mesh.m_count));
        m_h->fill_off(0);
    }

    void draw_bitmap(const bitmap_character& b, const matrix& m, const cxform& cx) {
        bitmap_info* bi = b.get_bitmap_info();
        if (!bi) return;
        rect coords;
        b.get_bound(coords);
        rect uv;
        // The texture rectangle runs to 1 on both axes, which stretches the bitmap over its
        // bounds. The quad call takes a colour and no transform, so cx is applied to a default
        // rgba() here.
        uv.m_x_max = uv.m_y_max = 1;
        m_h->draw_bitmap_quad(m, bi, coords, uv, transform_color(cx, rgba()));
    }

    // Gives a borrowed pointer, or null for an id the movie has no font for; callers must check
    // it. find is used so that a lookup adds no entry.
    font* font_of(int id) const {
        const auto it = m_movie->m_fonts.find(id);
        return it == m_movie->m_fonts.end() ? nullptr : it->second.get();
    }

    // Glyph units per em: 1024, or 20 times finer at 20480. A text height of 1024 thus scales
    // outlines by 1 or by 0.05.
    static float em_of(const font& f) { return f.m_em_1024 ? 1024.0f : 20480.0f; }

    void draw_text(const text_character_def& text, const matrix& m, const cxform& cx) {
        matrix tm = m;
        tm.concatenate(text.m_matrix);
        // Font, height, colour and pen position live outside the loop because a record changes
        // only what it carries and inherits the rest from the records before it.
        font* f = nullptr;
        rgba color(0, 0, 0, 255);
        float x = 0, y = 0, height = 0;
        for (const text_record& r : text.m_records) {
            if (r.m_font_id >= 0) {
                f = font_of(r.m_font_id);
                height = r.m_text_height;
            }
            if (r.m_has_color) color = r.m_color;
            if (r.m_has_x) x = r.m_x_offset;
            if (r.m_has_y) y = r.m_y_offset;
            for (const glyph_entry& g : r.m_glyphs) {
                if (f && g.m_glyph_index >= 0 &&
                    static_cast<std::size_t>(g.m_glyph_index) < f->m_glyphs.size()) {
                    matrix gm = tm;
                    gm.concatenate(translate_scale(x, y, height / em_of(*f)));
                    draw_glyph(*f->m_glyphs[static_cast<std::size_t>(g.m_glyph_index)], gm, cx, color);
                }
                // The pen moves even if the glyph could not be drawn, so a missing font or bad
                // index leaves a gap and later glyphs keep their places. From x = 100, advances of
                // 120 and 130 put the next glyph at 350.
                x += static_cast<float>(g.m_advance);
            }
        }
    }

    /// One laid-out character of an edit text.
    struct placed {
        uint32_t code;
        float x;  // pen position, twips
        float advance;
    };

    // Works in three steps: pick outlines or device glyphs and get their metrics, lay the
    // characters out in lines, then draw them line by line. Outlines need flag 0x0001 and a font
    // that has glyphs; otherwise the device provider is used, and without one nothing is drawn.
    void draw_edit_text(const edit_text_character_def& et, const matrix& m, const cxform& cx) {
        std::string source = et.m_default_text;
        if (source.empty()) return;
        if (et.m_flags & 0x0002) source = strip_html(source);
        const std::vector<uint32_t> codes = decode_utf8(source);
        const float height = et.m_text_height;
        if (height <= 0) return;
        font* f = et.m_font_id >= 0 ? font_of(et.m_font_id) : nullptr;
        const bool outlines = (et.m_flags & 0x0001) && f && !f->m_glyphs.empty();
        glyph_provider* provider = outlines ? nullptr : get_glyph_provider();
        if (!outlines && !provider) return;

        // Device glyphs are rendered at the size the text has on the stage.
        int size = 0;
        float twips_per_pixel = 0, ascent = 0, line_height = 0;
        if (outlines) {
            const float scale = height / em_of(*f);
            // A font without ascent or descent gets 80 and 20 percent of the text height: for a
            // height of 240 that is 192 + 48 = 240.
            ascent = f->m_ascent > 0 ? static_cast<float>(f->m_ascent) * scale : height * 0.8f;
            const float descent = f->m_descent > 0 ? static_cast<float>(f->m_descent) * scale : height * 0.2f;
            line_height = ascent + descent;
        } else {
            const float stage_px = height / 20.0f * y_scale_of(m);
            // A height of 240 twips under a y scale of 2 gives 24 pixels, and each then covers 240
            // / 24 = 10 twips. Dividing by the rounded, clamped size keeps the text at its height
            // in twips, and the lower bound of 1 prevents a division by zero.
            size = std::clamp(static_cast<int>(std::lround(stage_px)), 1, 512);
            twips_per_pixel = height / static_cast<float>(size);
            if (!provider->get_metrics(size, ascent, line_height)) return;
            ascent *= twips_per_pixel;
            line_height *= twips_per_pixel;
        }
        auto advance_of = [&](uint32_t code) -> float {
            if (outlines) {
                const int index = glyph_index(*f, code);
                // A character the font lacks takes no room and is skipped when drawing. One that
                // has a glyph but no entry in the advance table takes half the text height.
                if (index < 0) return 0;
                if (static_cast<std::size_t>(index) < f->m_advances.size())
                    return static_cast<float>(f->m_advances[static_cast<std::size_t>(index)]) * height /
                           em_of(*f);
                return height * 0.5f;
            }
            glyph_provider::glyph g;
            return provider->get_glyph(code, size, g) ? g.advance * twips_per_pixel : 0;
        };

        // Lines: paragraphs split at line breaks, wrapped at the field's width with word wrap.
        constexpr float kGutter = 40;  // 2 pixels
        const float left = et.m_rect.m_x_min + kGutter + et.m_left_margin;
        const float right = et.m_rect.m_x_max - kGutter - et.m_right_margin;
        const float width = std::max(0.0f, right - left);
        const bool wrap = (et.m_flags & 0x4000) != 0;
        std::vector<std::vector<placed>> lines(1);
        float pen = 0;
        std::size_t last_space = 0;  // index + 1 in the current line of the last space
        for (std::size_t i = 0; i < codes.size(); ++i) {
            const uint32_t c = codes[i];
            if (c == '\r' || c == '\n') {
                // "\r\n" counts as one break; without this step it would leave an empty line in
                // between.
                if (c == '\r' && i + 1 < codes.size() && codes[i + 1] == '\n') ++i;
                lines.emplace_back();
                pen = 0;
                last_space = 0;
                continue;
            }
            const float adv = advance_of(c);
            std::vector<placed>* line = &lines.back();
            // A space never starts a wrap and may hang past the right edge. The first character of
            // a line is accepted at any width, so one wider than the field does not leave an empty
            // line before it.
            if (wrap && pen + adv > width && !line->empty() && c != ' ') {
                std::vector<placed> carry;
                // With advances of 100 and a width of 450, "ab cd" overflows at 'd' (400 + 100).
                // last_space is 3, so 'c' is carried over, the old line shrinks to "ab", and the
                // new one starts with 'c' at 0 and 'd' at 100. Without a space the word is broken
                // where it overflows.
                if (last_space > 0) {
                    carry.assign(line->begin() + static_cast<std::ptrdiff_t>(last_space), line->end());
                    line->resize(last_space - 1);  // the space itself goes
                }
                lines.emplace_back();
                // emplace_back may move the lines in memory, so the pointer is fetched again;
                // carry was copied out beforehand for the same reason.
                line = &lines.back();
                pen = 0;
                for (placed p : carry) {
                    p.x = pen;
                    pen += p.advance;
                    line->push_back(p);
                }
                last_space = 0;
            }
            line->push_back({c, pen, adv});
            pen += adv;
            if (c == ' ') last_space = line->size();
        }

        // Only for device glyphs, whose quads take a finished colour. Outlines pass et.m_color
        // untouched, because draw_glyph gives cx to the handler and it would otherwise be applied
        // twice.
        const rgba color = transform_color(cx, et.m_color);
        float baseline = et.m_rect.m_y_min + kGutter + ascent;
        for (const std::vector<placed>& line : lines) {
            float line_width = 0;
            for (const placed& p : line) line_width = std::max(line_width, p.x + p.advance);
            // Alignment 1 is right, 2 is centred, any other value left. With left 40, width 1000
            // and a line of 400, x0 is 640, 340 or 40. Trailing spaces count towards the line's
            // width.
            float x0 = left;
            if (et.m_alignment == 1) x0 = right - line_width;
            if (et.m_alignment == 2) x0 = left + (width - line_width) / 2;
            for (const placed& p : line) {
                if (outlines) {
                    const int index = glyph_index(*f, p.code);
                    if (index < 0) continue;
                    matrix gm = m;
                    gm.concatenate(translate_scale(x0 + p.x, baseline, height / em_of(*f)));
                    draw_glyph(*f->m_glyphs[static_cast<std::size_t>(index)], gm, cx, et.m_color);
                    continue;
                }
                glyph_provider::glyph g;
                // A character without a bitmap draws nothing, but its advance has already been
                // counted in the layout.
                if (!provider->get_glyph(p.code, size, g) || !g.bitmap) continue;
                rect coords;
                coords.m_x_min = x0 + p.x;
                coords.m_x_max = coords.m_x_min + static_cast<float>(g.width) * twips_per_pixel;
                // The bitmap's top edge goes at the top of the line, one ascent above the
                // baseline.
                coords.m_y_min = baseline - ascent;
                coords.m_y_max = coords.m_y_min + static_cast<float>(g.height) * twips_per_pixel;
                rect uv;
                uv.m_x_max = uv.m_y_max = 1;
                m_h->draw_bitmap_quad(m, g.bitmap, coords, uv, color);
            }
            baseline += line_height + static_cast<float>(et.m_leading);
        }
    }

    // Returns the first match, or -1. Searching only as far as both tables reach makes the index
    // valid for m_glyphs without a further check; it says nothing about m_advances, which
    // advance_of checks itself.
    static int glyph_index(const font& f, uint32_t code) {
        for (std::size_t i = 0; i < f.m_code_table.size() && i < f.m_glyphs.size(); ++i) {
            if (f.m_code_table[i] == code) return static_cast<int>(i);
        }
        return -1;
    }

    render_handler* m_h;
    movie_def_impl* m_movie;
    // In opening order, innermost last. Only draw_list adds entries, and it takes its own off
    // again before it returns.
    std::vector<open_mask> m_masks;
    int m_masking = 0;  // > 0 while a mask's own characters are drawn
};

}  // namespace

// Draws one frame, or does nothing without a handler or a root movie. Drawing has to happen
// between open_frame and close_frame. The root starts from default transforms; the stage's pixel
// size and its frame rectangle go to the handler separately.
void root::display() {
    render_handler* h = get_render_handler();
    if (!h || !m_movie) return;
    const rect& frame = m_def->get_frame_rect();
    rgba background = m_def->get_background_color();
    const float alpha = std::clamp(m_background_alpha, 0.0f, 1.0f) * static_cast<float>(background.m_a);
    // The movie's own background alpha is scaled, not replaced: 0.5 of 255 is 127.5 and rounds to
    // 128. The clamp keeps the product within a byte.
    background.m_a = static_cast<uint8_t>(std::lround(alpha));
    h->open_frame(background, 0, 0, m_def->get_width_pixels(), m_def->get_height_pixels(), frame.m_x_min,
                  frame.m_x_max, frame.m_y_min, frame.m_y_max);
    display_pass pass(h, m_def.get());
    pass.draw(m_movie.get(), matrix(), cxform());
    pass.finish();
    h->close_frame();
}

}  // namespace gameswf
