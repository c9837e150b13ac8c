#pragma once
// Run time: character instances on display lists, sprite instances that play timelines, buttons,
// and the root that advances a movie at its frame rate. Main thread only, once the movie is loaded.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "effects/swf/kit/gameswf_movie.h"

namespace gameswf {

class sprite_instance;
class button_character_instance;
namespace avm2 {
struct script_state;
}

/// What a timeline holds at one depth.
struct display_state {
    int character_id = -1;
    std::string name;
    matrix mat;
    cxform cx;
    uint16_t ratio = 0;
    uint16_t clip_depth = 0;
    uint8_t blend_mode = 0;
};

/// Applies one control tag to a timeline's depths: the placement rule shared by playing, goto
/// and the movie dump. A tag with a character places it (an instance of the same character at
/// that depth is kept), a move without one changes attributes; given attributes replace old ones.
void apply_tag(std::map<int, display_state>& states, const place_info& p);

/// A placed instance of a character definition.
class character : public ref_counted {
public:
    character(character_def* def, character* parent, int id, int nesting);
    ~character() override;

    character_def* get_def() const { return m_def.get(); }
    int get_id() const { return m_id; }
    character* get_parent() const { return m_parent; }
    int get_nesting() const { return m_nesting; }

    int get_depth() const { return m_depth; }
    void set_depth(int depth) { m_depth = depth; }
    const std::string& get_name() const { return m_name; }
    void set_name(const std::string& name) { m_name = name; }
    /// Matrix in twips, relative to the parent.
    const matrix& get_matrix() const { return m_matrix; }
    void set_matrix(const matrix& m) { m_matrix = m; }
    const cxform& get_cxform() const { return m_cxform; }
    void set_cxform(const cxform& cx) { m_cxform = cx; }
    uint16_t get_ratio() const { return m_ratio; }
    void set_ratio(uint16_t ratio) { m_ratio = ratio; }
    uint16_t get_clip_depth() const { return m_clip_depth; }
    void set_clip_depth(uint16_t depth) { m_clip_depth = depth; }
    uint8_t get_blend_mode() const { return m_blend_mode; }
    void set_blend_mode(uint8_t mode) { m_blend_mode = mode; }
    /// An invisible character and its children are neither drawn nor hit.
    bool get_visible() const { return m_visible; }
    void set_visible(bool visible) { m_visible = visible; }

    /// Bounds in the character's own coordinates (twips); all zero when it has none.
    virtual void get_bound(rect& r) const;
    /// One frame step of this character and its children.
    virtual void advance_frame(bool loop) { (void)loop; }
    virtual sprite_instance* cast_to_sprite() { return nullptr; }
    virtual button_character_instance* cast_to_button() { return nullptr; }

    /// Detaches from the parent (called when removed from a display list).
    void clear_parent() { m_parent = nullptr; }
    /// Whether the timeline placed it (a goto rebuild leaves objects the program added alone).
    bool is_placed_by_timeline() const { return m_placed_by_timeline; }
    void set_placed_by_timeline(bool on) { m_placed_by_timeline = on; }

    /// What ActionScript 3 code gave this instance; null until its class constructor runs.
    avm2::script_state* get_script_state() const { return m_script.get(); }
    avm2::script_state& script_state();

protected:
    smart_ptr<character_def> m_def;
    character* m_parent;  // not owned; cleared when removed from the parent
    int m_id;
    int m_nesting;
    int m_depth = 0;
    std::string m_name;
    matrix m_matrix;
    cxform m_cxform;
    uint16_t m_ratio = 0;
    uint16_t m_clip_depth = 0;
    uint8_t m_blend_mode = 0;
    bool m_visible = true;
    bool m_placed_by_timeline = false;
    std::unique_ptr<avm2::script_state> m_script;
};

/// Shapes, bitmaps, texts, edit texts and videos: nothing runs in them.
class generic_character : public character {
public:
    using character::character;
};

/// A movie clip: a display list sorted by depth that plays its definition's frames.
class sprite_instance : public character {
public:
    enum play_state { PLAY = 0, STOP = 1 };

    sprite_instance(movie_def_impl* movie, sprite_definition* def, character* parent, int id, int nesting);
    ~sprite_instance() override;

    sprite_instance* cast_to_sprite() override { return this; }
    sprite_definition* get_sprite_def() const { return m_sprite_def; }
    movie_def_impl* get_movie_definition() const { return m_movie.get(); }

    int get_frame_count() const { return m_sprite_def->get_frame_count(); }
    int get_current_frame() const { return m_current_frame; }
    play_state get_play_state() const { return m_play_state; }
    /// 0 plays, 1 stops; other values are ignored.
    void set_play_state(int state);
    bool has_reached_end() const { return m_reached_end; }

    /// A playing timeline on its last frame stays there instead of going back to frame 0.
    void set_hold_last_frame(bool hold) { m_hold_last_frame = hold; }
    bool get_hold_last_frame() const { return m_hold_last_frame; }
    /// One-shot end notice: the first time a frame step leaves the timeline on its last frame
    /// while the flag is set, the flag clears and the callback runs once, after the whole tree
    /// has been advanced (at the end of root::advance, or of the outermost advance_frame).
    /// Gotos change neither flag.
    void set_end_notice(bool on) { m_end_notice = on; }
    bool get_end_notice() const { return m_end_notice; }
    void set_end_callback(std::function<void()> callback) { m_end_callback = std::move(callback); }

    /// Whether the point (twips) lies in a filled area of the clip's shapes drawn with the matrix
    /// in place of the clip's own: children through their own matrices, the triangles of the
    /// fills (odd winding rule). Lines, bitmaps, texts and invisible characters do not count; masks
    /// count as ordinary children and clip nothing.
    bool hitTestWithMatrix(float x, float y, const matrix& m) const;

    /// Goes to a frame (from 0) and stops; numbers out of range are ignored. The display list is
    /// rebuilt by replaying the control tags from frame 0; instances that stay at their depth
    /// with the same character keep their state. Clears the reached-end mark.
    void goto_frame(int frame);
    /// As goto_frame, but the clip plays on from the frame.
    void goto_and_play(int frame);
    /// False when the clip has no such label.
    bool goto_labeled_frame(const std::string& label);
    /// The label on exactly the current frame; empty when none, and for the main timeline.
    std::string get_current_frame_label() const;

    /// Places a new instance of a character (kept and only moved when the depth holds an instance
    /// of the same character and name). Null for an unknown id, past the nesting bound, or when
    /// the depth is occupied and replace is false.
    character* add_display_object(uint16_t character_id, const std::string& name, const matrix& mat,
                                  const cxform& cx, uint16_t ratio, uint16_t clip_depth, uint8_t blend_mode,
                                  int depth, bool replace_if_occupied);
    void remove_display_object(int depth);
    /// The display list in depth order.
    const std::vector<smart_ptr<character>>& get_display_list() const { return m_display_list; }
    character* get_character_at_depth(int depth) const;

    /// Union of the children's bounds through their matrices.
    void get_bound(rect& r) const override;
    void advance_frame(bool loop) override;

private:
    void go_to(int frame, play_state state);
    /// Runs the frame script of the current frame when code registered one.
    void run_frame_script();
    void execute_frame_tags(int frame);
    void execute_place(const place_info& p);
    void rebuild_to(int frame);
    /// A new instance as a child of this clip; null past the nesting bound.
    character* make_instance(character_def* def, int id);
    void insert(character* ch);

    friend character* make_child(movie_def_impl* movie, character_def* def, character* parent, int id,
                                 int nesting);

    smart_ptr<movie_def_impl> m_movie;
    sprite_definition* m_sprite_def;  // held through m_def
    std::vector<smart_ptr<character>> m_display_list;
    int m_current_frame = 0;
    play_state m_play_state = PLAY;
    bool m_reached_end = false;
    bool m_hold_last_frame = false;
    bool m_end_notice = false;
    std::function<void()> m_end_callback;

    friend class button_character_instance;
};

/// A button: the children of its records, shown by state (0 up, 1 over, 2 down; the hit state is
/// never drawn).
class button_character_instance : public character {
public:
    button_character_instance(movie_def_impl* movie, button_character_definition* def, character* parent,
                              int id, int nesting);
    ~button_character_instance() override;
    button_character_instance* cast_to_button() override { return this; }

    int get_state() const { return m_state; }
    void set_state(int state);
    /// Children of the records, in record order.
    const std::vector<smart_ptr<character>>& get_children() const { return m_children; }
    /// Children shown in the current state.
    std::vector<character*> get_visible_children() const;
    void get_bound(rect& r) const override;
    void advance_frame(bool loop) override;

private:
    button_character_definition* m_button_def;
    std::vector<smart_ptr<character>> m_children;  // null where a record's character is unknown
    int m_state = 0;
};

/// A running instance of a movie: its main timeline and the frame clock.
class root {
public:
    explicit root(movie_def_impl* def);
    ~root();
    root(const root&) = delete;
    root& operator=(const root&) = delete;

    movie_def_impl* get_movie_definition() const { return m_def.get(); }
    sprite_instance* get_root_movie() const { return m_movie.get(); }

    /// Accepts 1 to 120 frames per second; the frame time becomes 1 / rate.
    void set_frame_rate(float rate);
    float get_frame_rate() const { return m_frame_rate; }
    void set_background_alpha(float alpha) { m_background_alpha = alpha; }
    float get_background_alpha() const { return m_background_alpha; }

    /// Adds the time to the accumulator and steps every playing clip of the tree once for each
    /// whole frame time it holds.
    void advance(float seconds, bool loop);
    /// Draws the movie through the installed render handler, between its open_frame and
    /// close_frame, with the stage rectangle as the bounds (nothing without a handler).
    void display();

private:
    smart_ptr<movie_def_impl> m_def;
    smart_ptr<sprite_instance> m_movie;
    float m_frame_rate = 12;
    double m_frame_time = 1.0 / 12;
    double m_time_remainder = 0;
    float m_background_alpha = 1;
};

}  // namespace gameswf
