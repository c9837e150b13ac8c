// Hooks, log, geometry and the definition classes' small operations.

#include <cmath>
#include <cstdarg>
#include <cstdio>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_abc.h"
#include "effects/swf/kit/gameswf_character.h"
#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/gameswf_render.h"
#include "effects/swf/kit/tu_file.h"

namespace gameswf {
namespace {

// Holds the process-wide hooks and switches as atomics, the geometry arithmetic, and the lookups
// on movie definitions and the player's name cache. Hook pointers are stored with release and
// loaded with acquire, so a thread that sees a new pointer also sees what was written before it
// was installed. The plain switches use relaxed order because no other data depends on them.
// Movies hold their player weakly, while the player's cache holds counted references to movies, so
// the two do not keep each other alive.
std::atomic<file_opener_callback> s_opener{nullptr};
std::atomic<log_callback> s_log{nullptr};
std::atomic<bool> s_verbose{false};
std::atomic<glyph_provider*> s_glyphs{nullptr};
std::atomic<render_handler*> s_handler{nullptr};
std::atomic<bool> s_separate_thread{true};
std::atomic<bool> s_definition_cache{true};
std::atomic<bool> s_no_bitmaps{false};

// Without a callback the message is dropped before any formatting. Text longer than 1023
// characters is cut to fit the buffer and still ends in a null.
void vlog(bool error, const char* format, va_list args) {
    const log_callback cb = s_log.load(std::memory_order_acquire);
    if (!cb) return;
    char buffer[1024];
    std::vsnprintf(buffer, sizeof buffer, format, args);
    cb(error, buffer);
}

}  // namespace

void register_file_opener_callback(file_opener_callback opener) {
    s_opener.store(opener, std::memory_order_release);
}
file_opener_callback get_file_opener() {
    return s_opener.load(std::memory_order_acquire);
}

void register_log_callback(log_callback callback) {
    s_log.store(callback, std::memory_order_release);
}

void log_msg(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(false, format, args);
    va_end(args);
}

void log_error(const char* format, ...) {
    va_list args;
    va_start(args, format);
    vlog(true, format, args);
    va_end(args);
}

bool log_enabled() {
    return s_log.load(std::memory_order_acquire) != nullptr;
}

bool get_verbose_parse() {
    return s_verbose.load(std::memory_order_relaxed);
}
void set_verbose_parse(bool verbose) {
    s_verbose.store(verbose, std::memory_order_relaxed);
}

bool get_no_bitmaps_mode() {
    return s_no_bitmaps.load(std::memory_order_relaxed);
}
// A movie_def_impl reads this mode once, in its constructor, so a change reaches only movies
// created afterwards.
void set_no_bitmaps_mode(bool on) {
    s_no_bitmaps.store(on, std::memory_order_relaxed);
}

void set_glyph_provider(glyph_provider* provider) {
    s_glyphs.store(provider, std::memory_order_release);
}
glyph_provider* get_glyph_provider() {
    return s_glyphs.load(std::memory_order_acquire);
}

void set_render_handler(render_handler* handler) {
    s_handler.store(handler, std::memory_order_release);
}
render_handler* get_render_handler() {
    return s_handler.load(std::memory_order_acquire);
}

bool player::use_separate_thread() {
    return s_separate_thread.load(std::memory_order_relaxed);
}
void player::set_use_separate_thread(bool on) {
    s_separate_thread.store(on, std::memory_order_relaxed);
}
bool player::use_definition_cache() {
    return s_definition_cache.load(std::memory_order_relaxed);
}
void player::set_use_definition_cache(bool on) {
    s_definition_cache.store(on, std::memory_order_relaxed);
}

// ---- geometry ----

void rect::expand_to_rect(const rect& r) {
    // An empty rectangle adds nothing, and an empty target takes the other one whole. Without both
    // tests the coordinates of an empty rectangle would be pulled into the union.
    if (r.is_empty()) return;
    if (is_empty()) {
        *this = r;
        return;
    }
    m_x_min = std::fmin(m_x_min, r.m_x_min);
    m_x_max = std::fmax(m_x_max, r.m_x_max);
    m_y_min = std::fmin(m_y_min, r.m_y_min);
    m_y_max = std::fmax(m_y_max, r.m_y_max);
}

bool matrix::is_identity() const {
    return *this == matrix();
}

// The result applies m first and then the old matrix. With a scale by 2 here and a move by 10 in
// m, the x offset becomes 2 * 10 + 0 = 20, so x = 3 maps to 26. The product is built in a
// temporary because every old element is still needed while it is computed.
void matrix::concatenate(const matrix& m) {
    matrix t;
    t.m_[0][0] = m_[0][0] * m.m_[0][0] + m_[0][1] * m.m_[1][0];
    t.m_[1][0] = m_[1][0] * m.m_[0][0] + m_[1][1] * m.m_[1][0];
    t.m_[0][1] = m_[0][0] * m.m_[0][1] + m_[0][1] * m.m_[1][1];
    t.m_[1][1] = m_[1][0] * m.m_[0][1] + m_[1][1] * m.m_[1][1];
    t.m_[0][2] = m_[0][0] * m.m_[0][2] + m_[0][1] * m.m_[1][2] + m_[0][2];
    t.m_[1][2] = m_[1][0] * m.m_[0][2] + m_[1][1] * m.m_[1][2] + m_[1][2];
    *this = t;
}

void matrix::transform(float& x, float& y) const {
    // Both results are computed before either is written back, since the second row needs the old
    // x.
    const float nx = m_[0][0] * x + m_[0][1] * y + m_[0][2];
    const float ny = m_[1][0] * x + m_[1][1] * y + m_[1][2];
    x = nx;
    y = ny;
}

void matrix::set_inverse(const matrix& m) {
    const double det =
        static_cast<double>(m.m_[0][0]) * m.m_[1][1] - static_cast<double>(m.m_[0][1]) * m.m_[1][0];
    // A matrix that flattens the plane has no inverse. The identity is used then, and the caller
    // gets no other sign of it.
    if (det == 0 || !std::isfinite(det)) {
        set_identity();
        return;
    }
    const double a = m.m_[1][1] / det, b = -m.m_[0][1] / det;
    const double c = -m.m_[1][0] / det, d = m.m_[0][0] / det;
    m_[0][0] = static_cast<float>(a);
    m_[0][1] = static_cast<float>(b);
    m_[1][0] = static_cast<float>(c);
    m_[1][1] = static_cast<float>(d);
    // The offset is undone through the inverted 2x2 part. For a scale by 2 with offset 20, a is
    // 0.5 and the new offset is -10, so 5 goes to 30 and back to 15 - 10 = 5.
    m_[0][2] = static_cast<float>(-(a * m.m_[0][2] + b * m.m_[1][2]));
    m_[1][2] = static_cast<float>(-(c * m.m_[0][2] + d * m.m_[1][2]));
}

// All four corners are needed because a rotation can make any of them the extreme. A quarter turn
// (x to -y, y to x) takes 0..10 by 0..4 to -4..0 by 0..10. The result is the upright box around
// the turned shape.
rect matrix::transform(const rect& r) const {
    float xs[4] = {r.m_x_min, r.m_x_max, r.m_x_min, r.m_x_max};
    float ys[4] = {r.m_y_min, r.m_y_min, r.m_y_max, r.m_y_max};
    rect out;
    for (int i = 0; i < 4; ++i) {
        transform(xs[i], ys[i]);
        // The first corner seeds the box, so the default coordinates of out never take part in the
        // minimum and maximum.
        if (i == 0) {
            out.m_x_min = out.m_x_max = xs[0];
            out.m_y_min = out.m_y_max = ys[0];
        } else {
            out.m_x_min = std::fmin(out.m_x_min, xs[i]);
            out.m_x_max = std::fmax(out.m_x_max, xs[i]);
            out.m_y_min = std::fmin(out.m_y_min, ys[i]);
            out.m_y_max = std::fmax(out.m_y_max, ys[i]);
        }
    }
    return out;
}

bool matrix::operator==(const matrix& o) const {
    for (int r = 0; r < 2; ++r) {
        for (int c = 0; c < 3; ++c) {
            // Elements are compared exactly, with no tolerance, so is_identity fails on the
            // slightest rounding difference.
            if (m_[r][c] != o.m_[r][c]) return false;
        }
    }
    return true;
}

bool cxform::operator==(const cxform& o) const {
    for (int r = 0; r < 4; ++r) {
        if (m_[r][0] != o.m_[r][0] || m_[r][1] != o.m_[r][1]) return false;
    }
    return true;
}

// ---- definitions ----

void bitmap_character::get_bound(rect& r) const {
    r = rect();
    // Sizes are in pixels and bounds in twips, 20 to the pixel: a width of 100 gives 2000.
    r.m_x_max = static_cast<float>(m_width) * 20.f;
    r.m_y_max = static_cast<float>(m_height) * 20.f;
}

int sprite_definition::get_labeled_frame(const std::string& label) const {
    for (const frame_label& l : m_labels) {
        // The first entry wins when a label occurs twice; -1 means there is none.
        if (l.m_name == label) return l.m_frame;
    }
    return -1;
}

movie_def_impl::movie_def_impl(const std::shared_ptr<player>& owner)
    : m_player(owner), m_no_bitmaps(get_no_bitmaps_mode()), m_main(new sprite_definition(0, true)) {}

movie_def_impl::~movie_def_impl() = default;

int movie_def_impl::get_width_pixels() const {
    // A partial pixel counts as a whole one: 11010 twips are 550.5 pixels and give 551. The
    // absolute value accepts edges stored in reverse order.
    return static_cast<int>(std::ceil(std::fabs(m_frame_rect.m_x_max - m_frame_rect.m_x_min) / 20.0f));
}

int movie_def_impl::get_height_pixels() const {
    return static_cast<int>(std::ceil(std::fabs(m_frame_rect.m_y_max - m_frame_rect.m_y_min) / 20.0f));
}

character_def* movie_def_impl::get_character_def(int id) const {
    const auto it = m_characters.find(id);
    return it == m_characters.end() ? nullptr : it->second.get();
}

character_def* movie_def_impl::get_exported_character(const std::string& name) const {
    for (const export_entry& e : m_exports) {
        // The first entry with the name decides, even when its id is 0 or unknown and the result
        // is null.
        if (e.m_name == name) return e.m_character_id == 0 ? nullptr : get_character_def(e.m_character_id);
    }
    return nullptr;
}

void movie_def_impl::add_character(int id, character_def* def) {
    // A later definition with the same id replaces the earlier one.
    m_characters[id] = def;
}

void movie_def_impl::add_bitmap_character(int id, bitmap_character* ch) {
    add_character(id, ch);
    if (ch->get_bitmap_info()) m_bitmaps.push_back(ch->get_bitmap_info());
}

std::shared_ptr<player> movie_def_impl::get_player() {
    // The lock is needed because an expired weak pointer is also reset here, which would race with
    // another caller's read. Callers must expect null once the player is gone.
    std::lock_guard<std::mutex> lock(m_player_mutex);
    std::shared_ptr<player> p = m_player.lock();
    if (!p) m_player.reset();
    return p;
}

std::shared_ptr<root> movie_def_impl::create_instance() {
    // The root keeps a counted reference to this movie, so the movie outlives its instances.
    return std::make_shared<root>(this);
}

// ---- player ----

player::~player() = default;

movie_def_impl* player::find_definition(const std::string& name) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    const auto it = m_definitions.find(name);
    // The pointer is used after the lock is released, so a caller that keeps it needs its own
    // reference in case the cache entry is replaced or cleared.
    return it == m_definitions.end() ? nullptr : it->second.get();
}

void player::register_definition(const std::string& name, movie_def_impl* def) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_definitions[name] = def;
}

std::string player::get_definition_name(const movie_def_impl* def) const {
    std::lock_guard<std::mutex> lock(m_mutex);
    for (const auto& entry : m_definitions) {
        // A movie registered under several names yields the first in the map's key order; an
        // unregistered one yields an empty string.
        if (entry.second.get() == def) return entry.first;
    }
    return std::string();
}

void player::clear_definitions() {
    // Declared outside the locked block so that the references are dropped after the mutex is
    // released, and movie destructors do not run under it.
    std::map<std::string, smart_ptr<movie_def_impl>> old;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        old.swap(m_definitions);
    }
}

}  // namespace gameswf
