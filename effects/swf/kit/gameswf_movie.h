#pragma once
// Movie definitions: the characters of a parsed SWF movie (shapes, bitmaps, sprites, buttons,
// fonts, texts), its main timeline, exports and marks, and the player that owns a name-keyed
// cache of definitions. A definition is filled on the loader thread and read-only for the main
// thread once its loaded mark is set (the mark is published last, with release ordering).

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_render.h"
#include "effects/swf/kit/gameswf_types.h"

namespace gameswf {

class abc_def;
class character;
class movie_def_impl;
class root;
class sprite_definition;

/// A definition that can be placed on a display list.
class character_def : public ref_counted {
public:
    explicit character_def(int id) : m_id(id) {}
    int get_id() const { return m_id; }
    /// Bounds in the character's own coordinates, twips; all zero when it has none.
    virtual void get_bound(rect& r) const { r = rect(); }
    /// "shape", "bitmap", "sprite", "button", "font", "text", "edit_text" or "video".
    virtual const char* kind() const = 0;
    virtual sprite_definition* cast_to_sprite_definition() { return nullptr; }

private:
    int m_id;
};

/// A bitmap character: the bitmap (engine image or kit image) of a bitmap tag.
class bitmap_character : public character_def {
public:
    bitmap_character(int id, bitmap_info* bi, int width, int height)
        : character_def(id), m_bitmap_info(bi), m_width(width), m_height(height) {}
    bitmap_info* get_bitmap_info() const { return m_bitmap_info.get(); }
    int get_width() const { return m_width; }
    int get_height() const { return m_height; }
    void get_bound(rect& r) const override;
    const char* kind() const override { return "bitmap"; }

private:
    smart_ptr<bitmap_info> m_bitmap_info;
    int m_width, m_height;
};

struct gradient_record {
    uint8_t m_ratio = 0;
    rgba m_color;
};

struct fill_style {
    /// SWF fill type: 0x00 solid, 0x10 linear, 0x12 radial, 0x13 focal, 0x40..0x43 bitmap.
    int m_type = 0;
    rgba m_color;
    matrix m_gradient_matrix;
    int m_spread_mode = 0;
    int m_interpolation_mode = 0;
    float m_focal_point = 0;
    std::vector<gradient_record> m_gradients;
    int m_bitmap_id = 0;
    smart_ptr<bitmap_character> m_bitmap_character;  // null when the id names no bitmap
    matrix m_bitmap_matrix;
    /// Gradients: the colour ramp as a kit bitmap (256 x 1 linear, 64 x 64 radial), made once
    /// while the movie is read.
    smart_ptr<bitmap_info> m_gradient_bitmap;
    bool is_gradient() const { return m_type == 0x10 || m_type == 0x12 || m_type == 0x13; }
    bool is_bitmap() const { return m_type >= 0x40 && m_type <= 0x43; }
    /// 0x41 and 0x43 clip the bitmap; 0x40 and 0x42 repeat it.
    bool is_clipped() const { return m_type == 0x41 || m_type == 0x43; }
};

struct line_style {
    uint16_t m_width = 0;
    rgba m_color;
};

/// An edge in twips: straight when the control point is the anchor.
struct edge {
    float m_cx = 0, m_cy = 0;  // control point
    float m_ax = 0, m_ay = 0;  // anchor point
    bool is_straight() const { return m_cx == m_ax && m_cy == m_ay; }
};

/// A run of edges with one pair of fill styles and one line style; style indices are 1-based
/// into the shape's arrays (0: none).
struct path {
    int m_fill0 = 0, m_fill1 = 0, m_line = 0;
    float m_ax = 0, m_ay = 0;  // start point
    bool m_new_shape = false;  // first path after a change of the style arrays
    std::vector<edge> m_edges;
};

/// The triangles of one fill style: vertices [first, first + count) of the shape's mesh
/// coordinates (three vertices a triangle).
struct fill_mesh {
    int m_style = 0;  // 1-based into the fill styles (glyphs: 1)
    uint32_t m_first = 0;
    uint32_t m_count = 0;
};

/// A line path as a strip of points: vertices [first, first + count) of the shape's line
/// coordinates.
struct line_strip {
    int m_style = 0;  // 1-based into the line styles
    uint32_t m_first = 0;
    uint32_t m_count = 0;
};

/// What a shape draws: its triangles per fill style and its line strips.
struct shape_mesh {
    std::vector<fill_mesh> m_meshes;
    std::vector<int16_t> m_mesh_coords;  // x, y pairs in twips
    std::vector<line_strip> m_lines;
    std::vector<int16_t> m_line_coords;
    const int16_t* mesh_coords(const fill_mesh& m) const { return m_mesh_coords.data() + 2 * m.m_first; }
    const int16_t* line_coords(const line_strip& l) const { return m_line_coords.data() + 2 * l.m_first; }
    /// Heap bytes held, this record included.
    std::size_t bytes() const {
        return sizeof(*this) + m_meshes.capacity() * sizeof(fill_mesh) +
               m_mesh_coords.capacity() * sizeof(int16_t) + m_lines.capacity() * sizeof(line_strip) +
               m_line_coords.capacity() * sizeof(int16_t);
    }
};

class shape_character_def : public character_def {
public:
    explicit shape_character_def(int id) : character_def(id) {}
    void get_bound(rect& r) const override { r = m_bound; }
    const char* kind() const override { return "shape"; }

    rect m_bound;
    rect m_edge_bound;  // DefineShape4 only
    std::vector<fill_style> m_fill_styles;
    std::vector<line_style> m_line_styles;
    std::vector<path> m_paths;
    /// Made once while the movie is read (gameswf_tesselate.h): nothing is computed at draw time.
    /// Null when the shape draws nothing.
    std::unique_ptr<shape_mesh> m_mesh;
};

/// One control tag of a timeline: a placement (tags 4, 26, 70) or a removal (5, 28).
struct place_info {
    int m_tag_type = 0;
    int m_depth = 0;
    int m_character_id = -1;  // -1: not given
    bool m_move = false;
    bool m_has_matrix = false, m_has_cxform = false, m_has_ratio = false, m_has_name = false;
    bool m_has_clip_depth = false, m_has_blend_mode = false;
    matrix m_matrix;
    cxform m_cxform;
    uint16_t m_ratio = 0;
    std::string m_name;
    uint16_t m_clip_depth = 0;
    uint8_t m_blend_mode = 0;
    bool is_remove() const { return m_tag_type == 5 || m_tag_type == 28; }
};

struct frame_label {
    std::string m_name;
    int m_frame = 0;
};

/// A timeline: the main one of a movie (id 0) or a DefineSprite.
class sprite_definition : public character_def {
public:
    sprite_definition(int id, bool main_timeline) : character_def(id), m_main(main_timeline) {}
    const char* kind() const override { return "sprite"; }
    sprite_definition* cast_to_sprite_definition() override { return this; }

    bool is_main_timeline() const { return m_main; }
    int get_frame_count() const { return static_cast<int>(m_frames.size()); }
    const std::vector<place_info>& get_frame_tags(int frame) const {
        return m_frames[static_cast<size_t>(frame)];
    }
    /// Labels in the order they were read.
    const std::vector<frame_label>& get_labels() const { return m_labels; }
    /// The frame of a label; -1 when there is none.
    int get_labeled_frame(const std::string& label) const;

    std::vector<std::vector<place_info>> m_frames;
    std::vector<frame_label> m_labels;
    int m_declared_frame_count = 0;

private:
    bool m_main;
};

struct button_record {
    bool m_up = false, m_over = false, m_down = false, m_hit = false;
    int m_character_id = 0;
    int m_depth = 0;
    matrix m_matrix;
    cxform m_cxform;
    uint8_t m_blend_mode = 0;
};

class button_character_definition : public character_def {
public:
    explicit button_character_definition(int id) : character_def(id) {}
    const char* kind() const override { return "button"; }
    std::vector<button_record> m_records;
};

class font : public character_def {
public:
    explicit font(int id) : character_def(id) {}
    const char* kind() const override { return "font"; }
    std::string m_name;
    uint8_t m_flags = 0;    // DefineFont2/3 flags byte
    bool m_em_1024 = true;  // DefineFont3 uses a 20480-unit em square
    std::vector<smart_ptr<shape_character_def>> m_glyphs;
    std::vector<uint16_t> m_code_table;
    int m_ascent = 0, m_descent = 0, m_leading = 0;
    std::vector<int16_t> m_advances;
};

struct glyph_entry {
    int m_glyph_index = 0;
    int m_advance = 0;
};

struct text_record {
    int m_font_id = -1;  // -1: the font of the previous record
    bool m_has_color = false, m_has_x = false, m_has_y = false;
    rgba m_color;
    int16_t m_x_offset = 0, m_y_offset = 0;
    uint16_t m_text_height = 0;
    std::vector<glyph_entry> m_glyphs;
};

class text_character_def : public character_def {
public:
    explicit text_character_def(int id) : character_def(id) {}
    void get_bound(rect& r) const override { r = m_rect; }
    const char* kind() const override { return "text"; }
    rect m_rect;
    matrix m_matrix;
    std::vector<text_record> m_records;
};

class edit_text_character_def : public character_def {
public:
    explicit edit_text_character_def(int id) : character_def(id) {}
    void get_bound(rect& r) const override { r = m_rect; }
    const char* kind() const override { return "edit_text"; }
    rect m_rect;
    uint16_t m_flags = 0;  // the two flag bytes, first byte high
    int m_font_id = -1;
    std::string m_font_class;
    uint16_t m_text_height = 0;
    rgba m_color{0, 0, 0, 255};
    uint16_t m_max_length = 0;
    int m_alignment = 0;  // 0 left, 1 right, 2 centre, 3 justify
    uint16_t m_left_margin = 0, m_right_margin = 0, m_indent = 0;
    int16_t m_leading = 0;
    std::string m_variable_name;
    std::string m_default_text;
};

/// A video character: placed like any other, it draws nothing (no video is decoded).
class video_stream_definition : public character_def {
public:
    explicit video_stream_definition(int id) : character_def(id) {}
    void get_bound(rect& r) const override { r = m_bound; }
    const char* kind() const override { return "video"; }
    rect m_bound;
};

struct export_entry {
    std::string m_name;
    int m_character_id = 0;
};

class player;

/// A parsed movie. Its parts are written by the loader thread until the loaded mark is set.
class movie_def_impl : public ref_counted {
public:
    enum load_state : int { LOADING = 0, LOADED = 1, FAILED = 2 };

    explicit movie_def_impl(const std::shared_ptr<player>& owner);
    ~movie_def_impl() override;

    // Marks. The loaded mark is the only hand-off between the loader thread and the main thread.
    load_state get_load_state() const {
        return static_cast<load_state>(m_state.load(std::memory_order_acquire));
    }
    bool is_loaded() const { return get_load_state() == LOADED; }
    bool is_failed() const { return get_load_state() == FAILED; }
    bool get_textures_ready() const { return m_textures_ready.load(std::memory_order_acquire); }
    void set_textures_ready(bool ready) { m_textures_ready.store(ready, std::memory_order_release); }
    /// Tells the loader thread to drop this movie at its next tag.
    void stop_loading() { m_stop.store(true, std::memory_order_release); }
    bool is_stopped() const { return m_stop.load(std::memory_order_acquire); }

    // Header.
    int get_version() const { return m_version; }
    bool is_compressed() const { return m_compressed; }
    uint32_t get_file_length() const { return m_file_length; }
    const rect& get_frame_rect() const { return m_frame_rect; }
    float get_frame_rate() const { return m_frame_rate; }
    int get_frame_count() const { return m_frame_count; }
    /// Width and height in pixels (frame extent / 20, rounded up).
    int get_width_pixels() const;
    int get_height_pixels() const;
    const rgba& get_background_color() const { return m_background; }

    // Characters.
    character_def* get_character_def(int id) const;
    const std::map<int, smart_ptr<character_def>>& get_characters() const { return m_characters; }
    sprite_definition* get_main_timeline() const { return m_main.get(); }
    /// Every bitmap of the movie, in the order read.
    const std::vector<smart_ptr<bitmap_info>>& get_bitmap_list() const { return m_bitmaps; }
    /// Export names (ExportAssets and SymbolClass) in the order read.
    const std::vector<export_entry>& get_exports() const { return m_exports; }
    /// The character of an export name; null when absent or not placeable (id 0: the main timeline).
    character_def* get_exported_character(const std::string& name) const;

    /// A new root instance of this movie.
    std::shared_ptr<root> create_instance();
    /// Runs the constructor of the ActionScript 3 class that SymbolClass binds to the character
    /// (once per instance; see gameswf_avm2.h). False when no class of the movie's code is bound.
    bool instantiate_class(character* ch);
    /// The movie's ActionScript 3 block (DoABC tags); null when the movie has none or it was
    /// malformed. Read it only once the loaded mark is set.
    abc_def* get_abc() const { return m_abc.get(); }
    /// SymbolClass bindings (character id, class name) in the order read.
    const std::vector<export_entry>& get_symbol_classes() const { return m_symbol_classes; }

    /// The player that registered this definition; null once it is gone.
    std::shared_ptr<player> get_player();
    /// No-bitmaps mode (taken from the kit's setting when the movie is made): bitmap tags make
    /// empty bitmaps and decode nothing.
    bool get_no_bitmaps() const { return m_no_bitmaps; }

    // Parser side (loader thread; also used inline when the separate thread is off).
    void add_character(int id, character_def* def);
    void add_bitmap_character(int id, bitmap_character* ch);
    void add_bitmap_info(bitmap_info* bi) { m_bitmaps.push_back(bi); }
    void publish_state(load_state state) { m_state.store(state, std::memory_order_release); }
    void set_state_loading() { m_state.store(LOADING, std::memory_order_release); }

    int m_version = 0;
    bool m_compressed = false;
    uint32_t m_file_length = 0;
    rect m_frame_rect;
    float m_frame_rate = 12;
    int m_frame_count = 1;
    rgba m_background{255, 255, 255, 255};
    std::vector<export_entry> m_exports;
    std::map<int, smart_ptr<font>> m_fonts;
    std::vector<export_entry> m_symbol_classes;
    // The ActionScript 3 block: made by the first DoABC tag, dropped for good by a malformed one.
    std::unique_ptr<abc_def> m_abc;
    bool m_abc_dropped = false;
    // Loader side: reads queued or running and the state the last one ended in. A read that ends
    // publishes its state only when no other read of the movie is queued, under m_jobs_mutex, so
    // a re-read queued meanwhile keeps the loaded mark clear.
    std::mutex m_jobs_mutex;
    int m_pending_jobs = 0;
    load_state m_load_result = LOADING;

private:
    std::mutex m_player_mutex;  // the loader thread reads the link for bitmap names
    std::weak_ptr<player> m_player;
    std::atomic<int> m_state{LOADING};
    std::atomic<bool> m_textures_ready{false};
    std::atomic<bool> m_stop{false};
    bool m_no_bitmaps = false;
    smart_ptr<sprite_definition> m_main;
    std::map<int, smart_ptr<character_def>> m_characters;
    std::vector<smart_ptr<bitmap_info>> m_bitmaps;
};

class root;

/// A player: one per definition in the program; it owns the name-keyed definition cache.
class player : public std::enable_shared_from_this<player> {
public:
    player() = default;
    ~player();

    void set_force_realtime_framerate(bool on) { m_force_realtime_framerate = on; }
    bool get_force_realtime_framerate() const { return m_force_realtime_framerate; }
    void set_root(const std::shared_ptr<root>& r) { m_root = r; }
    std::shared_ptr<root> get_root() const { return m_root; }

    /// The definition cache (thread-safe: the loader thread reads names for bitmap keys).
    movie_def_impl* find_definition(const std::string& name) const;
    void register_definition(const std::string& name, movie_def_impl* def);
    /// The name a definition is registered under; empty when it is not listed.
    std::string get_definition_name(const movie_def_impl* def) const;
    void clear_definitions();

    /// Parse on the kit's loader thread (true, the default) or inline.
    static bool use_separate_thread();
    static void set_use_separate_thread(bool on);
    /// Whether load_movie_from_buffer consults and fills the definition cache (true by default).
    static bool use_definition_cache();
    static void set_use_definition_cache(bool on);

private:
    bool m_force_realtime_framerate = false;
    std::shared_ptr<root> m_root;
    mutable std::mutex m_mutex;
    std::map<std::string, smart_ptr<movie_def_impl>> m_definitions;
};

/// The log line for bytes that do not start with a SWF header.
constexpr const char* kBadHeaderMessage =
    "gameswf::movie_def_impl::read() -- file does not start with a SWF header!\n";

}  // namespace gameswf
