/*
 * Builds, steps and hit-tests the tree of live objects that a movie shows. The root owns the main
 * sprite_instance and turns elapsed time into whole frames. Each sprite steps its children first,
 * then applies the placement tags of its own next frame to a display list sorted by depth. A goto
 * instead computes the state of the target frame from frame 0 and changes the live list to match,
 * keeping instances whose character is the same. Thread-local scopes around these operations limit
 * how many instances they create and hold back end callbacks until the whole tree has stepped.
 */
#include "effects/swf/kit/gameswf_character.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_avm2.h"

namespace gameswf {

namespace {

/// Instances one top-level operation may create: a sprite that places itself several times
/// would otherwise grow its tree exponentially before the nesting bound stops it.
constexpr int kMaxInstancesPerOperation = 100000;
// Per thread: how many operation scopes are open, and how many instances were requested since the
// outermost one opened.
thread_local int t_operation_depth = 0;
thread_local int t_instances_created = 0;

/// End notices met while a tree advances: the outermost scope runs their callbacks once the
/// whole tree has stepped, so a callback may change display lists and place new roots.
class end_notice_scope {
public:
    end_notice_scope() {
        // Only the first scope on the thread installs its list. Scopes opened further down the
        // tree find it set and add to the same list.
        if (!t_notices) {
            t_notices = &m_list;
            m_owner = true;
        }
    }
    ~end_notice_scope() {
        // Matters when the scope is left before run(), as by an exception: the pointer must not
        // outlive the list it points to. After run() this scope is no longer the owner and leaves
        // the pointer alone.
        if (m_owner) t_notices = nullptr;
    }
    end_notice_scope(const end_notice_scope&) = delete;
    end_notice_scope& operator=(const end_notice_scope&) = delete;

    static void add(sprite_instance* clip, const std::function<void()>& callback) {
        // With no scope open the notice is dropped.
        if (t_notices && callback) t_notices->push_back({smart_ptr<sprite_instance>(clip), callback});
    }
    /// Runs the collected callbacks when this is the outermost scope (a callback that advances
    /// another tree opens a scope of its own).
    void run() {
        if (!m_owner) return;
        // Detached before the callbacks run, so that a callback which advances a tree becomes the
        // owner of a scope of its own and its notices do not land in the list being walked.
        t_notices = nullptr;
        m_owner = false;
        // The local list keeps a reference to every clip, so a callback may drop the last other
        // reference to a clip whose notice is still to come.
        const std::vector<notice> list = std::move(m_list);
        m_list.clear();
        for (const notice& n : list) n.callback();
    }

private:
    struct notice {
        smart_ptr<sprite_instance> clip;  // kept until every callback has run
        std::function<void()> callback;
    };
    static thread_local std::vector<notice>* t_notices;
    std::vector<notice> m_list;
    bool m_owner = false;
};

thread_local std::vector<end_notice_scope::notice>* end_notice_scope::t_notices = nullptr;

// Marks one top-level operation. Only the outermost scope resets the counter, so an
// add_display_object or goto made inside a running advance draws on the same allowance instead of
// starting a new one.
struct operation_scope {
    operation_scope() {
        if (t_operation_depth++ == 0) t_instances_created = 0;
    }
    ~operation_scope() { --t_operation_depth; }
    operation_scope(const operation_scope&) = delete;
    operation_scope& operator=(const operation_scope&) = delete;
};

}  // namespace

/// A new instance of a definition as a child at the given nesting level; null past the bounds.
character* make_child(movie_def_impl* movie, character_def* def, character* parent, int id, int nesting) {
    // A null definition is what an unknown character id leads to, so callers pass the lookup
    // result straight in. The nesting test ends the recursion of a sprite that places itself,
    // because a sprite's constructor comes back here for the children of its first frame.
    if (!def || nesting > limits::kMaxNesting) return nullptr;
    if (++t_instances_created > kMaxInstancesPerOperation) return nullptr;
    if (sprite_definition* sd = def->cast_to_sprite_definition()) {
        return new sprite_instance(movie, sd, parent, id, nesting);
    }
    if (std::strcmp(def->kind(), "button") == 0) {
        return new button_character_instance(movie, static_cast<button_character_definition*>(def), parent,
                                             id, nesting);
    }
    // Every kind other than sprite and button becomes a plain character that draws on its
    // definition.
    return new generic_character(def, parent, id, nesting);
}

namespace {

using depth_state = display_state;

/// The placement rule shared by playing and by goto: a tag with a character places it (an
/// instance of the same character at that depth is kept), a move without one changes the
/// instance's attributes; the attributes the tag gives replace the old ones.
void apply_attributes(const place_info& p, depth_state& s) {
    if (p.m_has_matrix) s.mat = p.m_matrix;
    if (p.m_has_cxform) s.cx = p.m_cxform;
    if (p.m_has_ratio) s.ratio = p.m_ratio;
    if (p.m_has_name) s.name = p.m_name;
    if (p.m_has_clip_depth) s.clip_depth = p.m_clip_depth;
    if (p.m_has_blend_mode) s.blend_mode = p.m_blend_mode;
}

}  // namespace

// Works on plain states, with no instances, so that rebuild_to can run through many frames cheaply
// and execute_place can use the same rule for one tag.
void apply_tag(std::map<int, depth_state>& states, const place_info& p) {
    if (p.is_remove()) {
        states.erase(p.m_depth);
        return;
    }
    const auto it = states.find(p.m_depth);
    if (p.m_character_id >= 0) {
        depth_state s;
        // A move to another character inherits the old matrix, colours and name. Without the move
        // flag only the same character inherits, and a different one starts from defaults.
        if (it != states.end() && (p.m_move || it->second.character_id == p.m_character_id)) s = it->second;
        // The old ratio belonged to the other character. The reset comes before apply_attributes,
        // so a ratio in the tag itself still wins: replacing character 7 at ratio 300 by character
        // 9 gives 0, or the tag's value if it has one.
        if (it != states.end() && it->second.character_id != p.m_character_id) s.ratio = 0;
        s.character_id = p.m_character_id;
        apply_attributes(p, s);
        states[p.m_depth] = s;
    } else if (it != states.end() && p.m_move) {
        apply_attributes(p, it->second);
    }
}

namespace {

// The reverse of set_state, with the character id added. Depth is in neither, as it is the key of
// the state maps and is set on its own.
depth_state state_of(const character& ch) {
    depth_state s;
    s.character_id = ch.get_id();
    s.name = ch.get_name();
    s.mat = ch.get_matrix();
    s.cx = ch.get_cxform();
    s.ratio = ch.get_ratio();
    s.clip_depth = ch.get_clip_depth();
    s.blend_mode = ch.get_blend_mode();
    return s;
}

void set_state(character& ch, const depth_state& s) {
    ch.set_name(s.name);
    ch.set_matrix(s.mat);
    ch.set_cxform(s.cx);
    ch.set_ratio(s.ratio);
    ch.set_clip_depth(s.clip_depth);
    ch.set_blend_mode(s.blend_mode);
}

}  // namespace

// ---- character ----

character::character(character_def* def, character* parent, int id, int nesting)
    : m_def(def), m_parent(parent), m_id(id), m_nesting(nesting) {}

character::~character() = default;

avm2::script_state& character::script_state() {
    // Created on first use, so a character no code has touched carries no script state.
    // run_frame_script tests the pointer directly to avoid creating one.
    if (!m_script) m_script = std::make_unique<avm2::script_state>();
    return *m_script;
}

void character::get_bound(rect& r) const {
    if (m_def) {
        m_def->get_bound(r);
    } else {
        r = rect();
    }
}

// ---- sprite_instance ----

sprite_instance::sprite_instance(movie_def_impl* movie, sprite_definition* def, character* parent, int id,
                                 int nesting)
    : character(def, parent, id, nesting), m_movie(movie), m_sprite_def(def) {
    // A new clip shows its first frame at once, before any advance. This places the children,
    // whose constructors do the same, so one new builds the whole subtree.
    if (get_frame_count() > 0) execute_frame_tags(0);
}

sprite_instance::~sprite_instance() {
    // Children can outlive the clip when someone else holds a reference, and their parent pointer
    // would then point to a destroyed object.
    for (const smart_ptr<character>& ch : m_display_list) ch->clear_parent();
}

void sprite_instance::set_play_state(int state) {
    // Other values are ignored and the old state stays.
    if (state == PLAY || state == STOP) m_play_state = static_cast<play_state>(state);
}

character* sprite_instance::get_character_at_depth(int depth) const {
    // The binary search relies on the list being sorted by depth with one character per depth,
    // which insert keeps true.
    const auto it = std::lower_bound(m_display_list.begin(), m_display_list.end(), depth,
                                     [](const smart_ptr<character>& c, int d) { return c->get_depth() < d; });
    return it != m_display_list.end() && (*it)->get_depth() == depth ? it->get() : nullptr;
}

// The character's depth must be set before the call, since it decides the position. With depths 1,
// 5 and 9 in the list, a character at 5 takes the place of the old one and a character at 7 goes
// in before 9.
void sprite_instance::insert(character* ch) {
    // Holds a reference from the start, so a fresh instance is owned while the list changes.
    smart_ptr<character> hold(ch);
    const int depth = ch->get_depth();
    auto it = std::lower_bound(m_display_list.begin(), m_display_list.end(), depth,
                               [](const smart_ptr<character>& c, int d) { return c->get_depth() < d; });
    if (it != m_display_list.end() && (*it)->get_depth() == depth) {
        (*it)->clear_parent();
        *it = hold;
    } else {
        m_display_list.insert(it, hold);
    }
}

void sprite_instance::remove_display_object(int depth) {
    const auto it = std::lower_bound(m_display_list.begin(), m_display_list.end(), depth,
                                     [](const smart_ptr<character>& c, int d) { return c->get_depth() < d; });
    if (it != m_display_list.end() && (*it)->get_depth() == depth) {
        (*it)->clear_parent();
        m_display_list.erase(it);
    }
}

character* sprite_instance::make_instance(character_def* def, int id) {
    return make_child(m_movie.get(), def, this, id, get_nesting() + 1);
}

character* sprite_instance::add_display_object(uint16_t character_id, const std::string& name,
                                               const matrix& mat, const cxform& cx, uint16_t ratio,
                                               uint16_t clip_depth, uint8_t blend_mode, int depth,
                                               bool replace_if_occupied) {
    operation_scope scope;
    character_def* def = m_movie->get_character_def(character_id);
    if (!def) {
        log_error("sprite::add_display_object(): unknown cid = %d\n", character_id);
        return nullptr;
    }
    character* existing = get_character_at_depth(depth);
    // The same character under the same name is updated in place, so a nested clip keeps its
    // current frame. This holds even when replace_if_occupied is false.
    if (existing && existing->get_id() == character_id && existing->get_name() == name) {
        existing->set_matrix(mat);
        existing->set_cxform(cx);
        existing->set_ratio(ratio);
        existing->set_clip_depth(clip_depth);
        existing->set_blend_mode(blend_mode);
        return existing;
    }
    if (existing && !replace_if_occupied) return nullptr;
    character* ch = make_instance(def, character_id);
    if (!ch) return nullptr;
    // The depth has to be known before insert sorts the character in.
    ch->set_depth(depth);
    depth_state s;
    s.name = name;
    s.mat = mat;
    s.cx = cx;
    s.ratio = ratio;
    s.clip_depth = clip_depth;
    s.blend_mode = blend_mode;
    set_state(*ch, s);
    insert(ch);
    return ch;
}

void sprite_instance::execute_place(const place_info& p) {
    character* existing = get_character_at_depth(p.m_depth);
    if (p.is_remove()) {
        remove_display_object(p.m_depth);
        return;
    }
    std::map<int, depth_state> states;
    // The state is read from the live instance, so a tag that changes only the matrix leaves its
    // other attributes as they are now, including changes the program made.
    if (existing) states[p.m_depth] = state_of(*existing);
    apply_tag(states, p);
    const auto it = states.find(p.m_depth);
    if (it == states.end()) return;
    const depth_state& s = it->second;
    // The instance is kept, so a child clip continues from its own frame instead of starting
    // again.
    if (existing && existing->get_id() == s.character_id) {
        set_state(*existing, s);
        existing->set_placed_by_timeline(true);
        return;
    }
    character* ch = make_instance(m_movie->get_character_def(s.character_id), s.character_id);
    if (!ch) return;  // unknown character or nesting bound: nothing is placed
    ch->set_depth(p.m_depth);
    set_state(*ch, s);
    ch->set_placed_by_timeline(true);
    insert(ch);
}

void sprite_instance::execute_frame_tags(int frame) {
    if (frame < 0 || frame >= get_frame_count()) return;
    for (const place_info& p : m_sprite_def->get_frame_tags(frame)) execute_place(p);
}

void sprite_instance::rebuild_to(int frame) {
    // Replays all tags from frame 0, because a frame stores only changes and the list at a frame
    // is the sum of those before it. If frame 0 places a character at depth 1 and frame 3 removes
    // it, a goto from frame 5 to frame 2 finds it in the states and creates it again.
    std::map<int, depth_state> states;
    for (int f = 0; f <= frame; ++f) {
        for (const place_info& p : m_sprite_def->get_frame_tags(f)) apply_tag(states, p);
    }
    // Timeline objects that the frame no longer has go; objects the program added stay.
    std::vector<int> gone;
    // Depths are collected first and removed afterwards, as removal would invalidate the loop over
    // the display list.
    for (const smart_ptr<character>& ch : m_display_list) {
        if (!ch->is_placed_by_timeline()) continue;
        const auto it = states.find(ch->get_depth());
        if (it == states.end() || it->second.character_id != ch->get_id()) gone.push_back(ch->get_depth());
    }
    for (int depth : gone) remove_display_object(depth);
    for (const auto& entry : states) {
        character* existing = get_character_at_depth(entry.first);
        // A character that is already right keeps its instance and only takes the new attributes.
        // One the program placed counts as the timeline's from then on, so a later goto may remove
        // it.
        if (existing && existing->get_id() == entry.second.character_id) {
            set_state(*existing, entry.second);
            existing->set_placed_by_timeline(true);
            continue;
        }
        character* ch =
            make_instance(m_movie->get_character_def(entry.second.character_id), entry.second.character_id);
        if (!ch) continue;
        ch->set_depth(entry.first);
        set_state(*ch, entry.second);
        ch->set_placed_by_timeline(true);
        // A program's object of another character at this depth is replaced here: such objects
        // stay only where the timeline does not need their depth.
        insert(ch);
    }
    m_current_frame = frame;
}

void sprite_instance::goto_frame(int frame) {
    go_to(frame, STOP);
}

void sprite_instance::goto_and_play(int frame) {
    go_to(frame, PLAY);
}

void sprite_instance::go_to(int frame, play_state state) {
    // A frame out of range leaves frame and play state untouched.
    if (frame < 0 || frame >= get_frame_count()) return;
    operation_scope scope;
    // Set before the frame script runs, so a stop or play in that script has the last word.
    m_play_state = state;
    m_reached_end = false;
    // Remembered now because rebuild_to overwrites the current frame.
    const int before = m_current_frame;
    rebuild_to(frame);
    // A goto to the frame the clip is on does not enter it again.
    if (frame != before) run_frame_script();
}

void sprite_instance::run_frame_script() {
    if (m_script && !m_script->frame_scripts.empty()) avm2::run_frame_script(this);
}

bool sprite_instance::goto_labeled_frame(const std::string& label) {
    const int frame = m_sprite_def->get_labeled_frame(label);
    // An unknown label returns false and leaves the clip as it was. A known one stops the clip on
    // that frame, as goto_frame does.
    if (frame < 0) return false;
    goto_frame(frame);
    return true;
}

std::string sprite_instance::get_current_frame_label() const {
    if (m_sprite_def->is_main_timeline()) return std::string();
    for (const frame_label& l : m_sprite_def->get_labels()) {
        // Only a label on exactly this frame counts, not the last one passed. If several share the
        // frame, the first in the list is returned.
        if (l.m_frame == m_current_frame) return l.m_name;
    }
    return std::string();
}

void sprite_instance::get_bound(rect& r) const {
    r = rect();
    for (const smart_ptr<character>& ch : m_display_list) {
        rect child;
        ch->get_bound(child);
        if (child.is_empty()) continue;
        // Each child's box is moved into this clip's coordinates before it is joined. The clip's
        // own matrix is left to the caller, as it is for the children here.
        r.expand_to_rect(ch->get_matrix().transform(child));
    }
}

void sprite_instance::advance_frame(bool loop) {
    end_notice_scope notices;
    // Keeps the clip alive to the end of the call even if it is taken out of its parent meanwhile.
    const smart_ptr<sprite_instance> keep(this);
    // A copy, so that changes to the display list during the loop do not disturb it. A child
    // removed meanwhile has lost its parent and is skipped by the test below.
    const std::vector<smart_ptr<character>> children = m_display_list;
    for (const smart_ptr<character>& ch : children) {
        if (ch->get_parent() == this) ch->advance_frame(loop);
    }
    // Comes after the children, so an instance placed by this step is not advanced before the next
    // one.
    if (m_play_state == PLAY) {
        const int count = get_frame_count();
        if (m_current_frame + 1 < count) {
            ++m_current_frame;
            execute_frame_tags(m_current_frame);
            run_frame_script();
        } else if (!loop) {
            // Set on the step after the last frame was shown. A clip of 3 frames starting at frame
            // 0 goes to 1, then 2, and the third call sets the flag.
            m_reached_end = true;
        } else if (count > 1 && !m_hold_last_frame) {
            // Looping goes through the goto rule, so characters that frame 0 shares with the last
            // frame keep their instances. A clip of one frame has nothing to rebuild.
            rebuild_to(0);
            run_frame_script();
        }
        // Tested after the frame script, which may have moved the clip. The notice comes on the
        // step that arrives at the last frame, one earlier than m_reached_end, and the flag is
        // cleared so that it fires once.
        if (m_end_notice && count > 0 && m_current_frame == count - 1) {
            m_end_notice = false;
            end_notice_scope::add(this, m_end_callback);
        }
    }
    // Does nothing inside a parent's or the root's advance, where the outer scope runs the
    // callbacks later.
    notices.run();
}

namespace {

/// Whether (x, y) lies in a triangle of the mesh; edges count as inside.
bool in_triangles(const shape_mesh& mesh, float x, float y) {
    for (const fill_mesh& fm : mesh.m_meshes) {
        const int16_t* v = mesh.mesh_coords(fm);
        for (uint32_t t = 0; t + 3 <= fm.m_count; t += 3, v += 6) {
            const float ax = v[0], ay = v[1], bx = v[2], by = v[3], cx = v[4], cy = v[5];
            // Each value tells on which side of one edge the point lies. All of one sign means
            // inside, whichever way the triangle winds. For (0,0), (10,0), (0,10) the point (2,2)
            // gives 20, 60, 20 and is inside, while (8,8) gives 80, -60, 80 and is outside.
            const float d1 = (bx - ax) * (y - ay) - (by - ay) * (x - ax);
            const float d2 = (cx - bx) * (y - by) - (cy - by) * (x - bx);
            const float d3 = (ax - cx) * (y - cy) - (ay - cy) * (x - cx);
            const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
            const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
            if (!(neg && pos)) return true;
        }
    }
    return false;
}

bool hit_shape(const shape_character_def& shape, float x, float y, const matrix& m) {
    if (!shape.m_mesh) return false;
    const float a = m.m_[0][0], c = m.m_[0][1], b = m.m_[1][0], d = m.m_[1][1];
    const float det = a * d - b * c;
    if (!(std::fabs(det) > 1e-12f) || !std::isfinite(det)) return false;  // a flattened shape covers nothing
    const float px = x - m.m_[0][2], py = y - m.m_[1][2];
    // Undoes the matrix to bring the point into the shape's own coordinates. With scales 2 and 4
    // and an offset of (10, 20), the point (14, 28) becomes (4, 8) after the offset and (2, 2)
    // after the division by the determinant 8.
    const float lx = (d * px - c * py) / det;
    const float ly = (a * py - b * px) / det;
    const rect& r = shape.m_bound;
    // A cheap test that spares most misses the walk over the triangles.
    if (lx < r.m_x_min || lx > r.m_x_max || ly < r.m_y_min || ly > r.m_y_max) return false;
    return in_triangles(*shape.m_mesh, lx, ly);
}

// The matrix m already includes ch's own placement, so only a child's matrix is added on the way
// down. An invisible character hides everything below it.
bool hit_character(character* ch, float x, float y, const matrix& m) {
    if (!ch || !ch->get_visible()) return false;
    const auto hit_child = [&](character* child) {
        if (!child) return false;
        matrix wm = m;
        wm.concatenate(child->get_matrix());
        return hit_character(child, x, y, wm);
    };
    if (sprite_instance* s = ch->cast_to_sprite()) {
        for (const smart_ptr<character>& child : s->get_display_list())
            if (hit_child(child.get())) return true;
        return false;
    }
    if (button_character_instance* b = ch->cast_to_button()) {
        for (character* child : b->get_visible_children())
            if (hit_child(child)) return true;
        return false;
    }
    character_def* def = ch->get_def();
    if (def && std::strcmp(def->kind(), "shape") == 0)
        return hit_shape(*static_cast<shape_character_def*>(def), x, y, m);
    // Only shapes can be hit. Characters of other kinds let the point through.
    return false;
}

}  // namespace

bool sprite_instance::hitTestWithMatrix(float x, float y, const matrix& m) const {
    if (!std::isfinite(x) || !std::isfinite(y)) return false;
    // The cast is needed because the walk takes non-const characters; it only reads them. The
    // matrix must map this clip's own coordinates to those of x and y.
    return hit_character(const_cast<sprite_instance*>(this), x, y, m);
}

// ---- button_character_instance ----

button_character_instance::button_character_instance(movie_def_impl* movie, button_character_definition* def,
                                                     character* parent, int id, int nesting)
    : character(def, parent, id, nesting), m_button_def(def) {
    // Children for all records are made once, whatever state they belong to, so a change of state
    // only selects among them.
    for (const button_record& r : def->m_records) {
        character* ch = make_child(movie, movie->get_character_def(r.m_character_id), this, r.m_character_id,
                                   nesting + 1);
        if (ch) {
            ch->set_depth(r.m_depth);
            ch->set_matrix(r.m_matrix);
            ch->set_cxform(r.m_cxform);
            ch->set_blend_mode(r.m_blend_mode);
        }
        // Added even when null, because get_visible_children matches children to records by index.
        m_children.emplace_back(ch);
    }
}

button_character_instance::~button_character_instance() {
    for (const smart_ptr<character>& ch : m_children) {
        if (ch) ch->clear_parent();
    }
}

void button_character_instance::set_state(int state) {
    // 0 is up, 1 is over and 2 is down. Other values leave the state unchanged.
    if (state >= 0 && state <= 2) m_state = state;
}

std::vector<character*> button_character_instance::get_visible_children() const {
    std::vector<character*> out;
    for (std::size_t i = 0; i < m_children.size(); ++i) {
        const button_record& r = m_button_def->m_records[i];
        const bool shown = m_state == 0 ? r.m_up : m_state == 1 ? r.m_over : r.m_down;
        if (shown && m_children[i]) out.push_back(m_children[i].get());
    }
    return out;
}

void button_character_instance::get_bound(rect& r) const {
    r = rect();
    for (character* ch : get_visible_children()) {
        rect child;
        ch->get_bound(child);
        if (child.is_empty()) continue;
        r.expand_to_rect(ch->get_matrix().transform(child));
    }
}

void button_character_instance::advance_frame(bool loop) {
    // Children of the hidden states advance too, so their clips are not at the first frame when
    // the state appears.
    for (const smart_ptr<character>& ch : m_children) {
        if (ch) ch->advance_frame(loop);
    }
}

// ---- root ----

root::root(movie_def_impl* def) : m_def(def) {
    // Opened before the main clip is built, so the whole first frame counts as one operation.
    operation_scope scope;
    m_movie = new sprite_instance(def, def->get_main_timeline(), nullptr, 0, 0);
    set_frame_rate(def->get_frame_rate());
}

root::~root() = default;

void root::set_frame_rate(float rate) {
    // Written so that NaN fails as well. The old rate stays, and since an accepted rate is at most
    // 120 the frame time never becomes zero, which the loop in advance depends on.
    if (!(rate >= 1.0f && rate <= 120.0f)) return;
    m_frame_rate = rate;
    m_frame_time = 1.0 / static_cast<double>(rate);
}

void root::advance(float seconds, bool loop) {
    // Zero, negative, NaN and infinite steps are ignored.
    if (!(seconds > 0) || !std::isfinite(seconds)) return;
    // A long stall replays at most ten seconds of frames.
    m_time_remainder = std::min(m_time_remainder + static_cast<double>(seconds), 10.0);
    constexpr double kSlack = 1e-6;  // sums of float steps land a hair below a whole frame time
    // Outside the operation scope on purpose of order: callbacks run after all frames of this call
    // and after that scope has closed, so instances they create are not charged to the advance.
    end_notice_scope notices;
    {
        operation_scope scope;
        const smart_ptr<sprite_instance> movie = m_movie;
        while (m_time_remainder + kSlack >= m_frame_time) {
            // The slack can let a frame run slightly early, and the maximum keeps the remainder
            // from going below zero. At 25 frames a second a step of 0.1 runs two frames and
            // carries about 0.02 over.
            m_time_remainder = std::max(0.0, m_time_remainder - m_frame_time);
            movie->advance_frame(loop);
        }
    }
    notices.run();
}

}  // namespace gameswf
