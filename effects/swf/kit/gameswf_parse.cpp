// Reading a movie: the header at once, the tags on the kit's loader thread.

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_bitmaps.h"
#include "effects/swf/kit/gameswf_parse_internal.h"
#include "effects/swf/kit/loader/gameswf_loader.h"
#include "effects/swf/kit/tu_file.h"
#include "engine/textures/ZipUtils.h"

namespace gameswf {

// Reads a SWF movie in two stages: the eight-byte header is checked on the calling thread, then a
// job walks the body's tags and fills the movie, on the loader thread or inline. Timeline tags are
// handled directly, and other definitions go through a table of loader functions indexed by tag
// code. A second kind of job revisits a movie only to reload its bitmaps. Jobs of one movie share
// a pending count, and the one that brings it to zero publishes the final state. Parse errors end
// a job and are logged, not passed to the caller.
void define_shape_loader(stream* in, int tag_type, movie_def_impl* m);
void define_font_loader(stream* in, int tag_type, movie_def_impl* m);
void define_text_loader(stream* in, int tag_type, movie_def_impl* m);
void define_edit_text_loader(stream* in, int tag_type, movie_def_impl* m);
void define_button_loader(stream* in, int tag_type, movie_def_impl* m);
bool skip_filter_list(stream* in);
void do_abc_loader(stream* in, int tag_type, movie_def_impl* m);

namespace {

// A SWF tag code is ten bits wide, so 1024 entries cover every code from 0 to 1023.
constexpr int kTagTableSize = 1024;

// Entries left null mean the tag is skipped. Codes that main_timeline handles in its own switch
// never reach this table, so a loader registered for one of them, such as 39, is not called.
struct loader_table {
    loader_function loaders[kTagTableSize] = {};
    loader_table() {
        for (int t : {2, 22, 32, 83}) loaders[t] = define_shape_loader;
        for (int t : {10, 48, 75}) loaders[t] = define_font_loader;
        for (int t : {11, 33}) loaders[t] = define_text_loader;
        loaders[37] = define_edit_text_loader;
        loaders[7] = define_button_loader;
        loaders[34] = define_button_loader;
        loaders[6] = jpeg_bitmap_loader;
        loaders[20] = lossless_bitmap_loader;
        loaders[21] = define_bits_jpeg2_loader;
        loaders[35] = define_bits_jpeg3_loader;
        loaders[36] = lossless_bitmap_loader;
        loaders[72] = do_abc_loader;
        loaders[82] = do_abc_loader;
    }
};

// Built on first use with the default loaders. Callers hold table_mutex while they touch an entry.
loader_table& table() {
    static loader_table t;
    return t;
}

std::mutex& table_mutex() {
    static std::mutex m;
    return m;
}

// Points at a budget on run_job's stack while a read runs on this thread, and is null otherwise,
// hence the tests before each charge. Being per thread, an inline read and one on the loader
// thread do not charge each other.
thread_local parse_budget* t_budget = nullptr;

struct stopped {};  // thrown when a movie is dropped during its read

// Memory the parsed structures may take: a factor of the body's size plus a fixed allowance.
// Shapes of a few bytes each cost a few hundred bytes as objects, so the factor is set where a
// movie of nothing but tiny shapes still loads; what a hostile file can make stays bounded.
constexpr std::size_t kBudgetFactor = 16;
// A body of 1,000 bytes may take 16 * 1,000 + 1,048,576 = 1,064,576 bytes of parsed structures.
constexpr std::size_t kBudgetAllowance = 1024 * 1024;

/// The header: signature, version and declared length.
struct header_info {
    bool compressed = false;
    int version = 0;
    uint32_t length = 0;
};

bool read_header(const tu_file& file, header_info& h) {
    if (file.size() > limits::kMaxInputBytes) {
        log_error("gameswf: movie of %zu bytes passes the input bound\n", file.size());
        return false;
    }
    const uint8_t* d = file.data();
    // The size test comes first, so the eight header bytes exist before they are read. FWS is a
    // plain body and CWS a zlib one; other signatures are refused.
    if (file.size() < 8 || !((d[0] == 'F' || d[0] == 'C') && d[1] == 'W' && d[2] == 'S')) {
        log_error("%s", kBadHeaderMessage);
        return false;
    }
    h.compressed = d[0] == 'C';
    h.version = d[3];
    // Little-endian: bytes 10 27 00 00 (hex) give 10,000.
    h.length = static_cast<uint32_t>(d[4]) | (static_cast<uint32_t>(d[5]) << 8) |
               (static_cast<uint32_t>(d[6]) << 16) | (static_cast<uint32_t>(d[7]) << 24);
    // The lower bound lets open_body subtract the eight header bytes without wrapping below zero.
    if (h.length > limits::kMaxDeclaredLength || h.length < 8) {
        log_error("gameswf: declared movie length %u out of bounds\n", h.length);
        return false;
    }
    return true;
}

/// The body after the 8-byte header: the file's own bytes, or the inflated ones.
struct body {
    /// The inflated bytes as the inflater allocated them (no copy of a body of megabytes).
    std::unique_ptr<uint8_t, void (*)(void*)> inflated{nullptr, &std::free};
    // Points into the tu_file for a plain body and into inflated for a compressed one, so the file
    // must outlive the body in the first case.
    const uint8_t* data = nullptr;
    std::size_t size = 0;
};

// Throws parse_error when a compressed body yields nothing, so callers need a handler around it.
void open_body(tu_file& file, const header_info& h, body& b) {
    const std::size_t wanted = h.length - 8;
    if (!h.compressed) {
        b.data = file.data() + 8;
        // Takes the smaller of the declared and the present size. A declared length of 100 in a
        // 60-byte file gives min(92, 52) = 52 bytes; bytes past the declared length are ignored.
        b.size = std::min(wanted, file.size() - 8);
        return;
    }
    // An empty body stays null with size 0 and is not treated as an inflate failure.
    if (wanted == 0) return;
    unsigned char* out = nullptr;
    const int n = cocos2d::inflateMemory(file.data() + 8, static_cast<int>(file.size() - 8), &out, wanted);
    if (n <= 0 || !out) throw parse_error("compressed body does not inflate");
    // Ownership passes to the body, which releases the buffer with free rather than delete.
    b.inflated.reset(out);
    b.data = out;
    // The size is what was really inflated, not the length the header declares.
    b.size = static_cast<std::size_t>(n);
    file.release();  // the compressed bytes are no longer needed
}

/// The frame rectangle, rate and count. A re-read checks them without storing: the main thread
/// keeps reading the movie's while the pass runs.
void read_frame_header(stream& in, movie_def_impl* m, bool store) {
    rect frame;
    // The fields are read even when they are not stored, because the first tag starts right after
    // them.
    in.read_rect(frame);
    const uint16_t rate = in.read_u16();
    const uint16_t count = in.read_u16();
    if (!store) return;
    m->m_frame_rect = frame;
    // The rate is 8.8 fixed point: 0x1E00 is 7680, and 7680 / 256 gives 30 frames a second.
    m->m_frame_rate = static_cast<float>(rate) / 256.0f;
    m->m_frame_count = count == 0 ? 1 : count;
}

// Fields are read strictly in the order the tag stores them. Each optional one must be consumed
// when its flag is set, even if unused, or all later fields would be read from the wrong place.
void read_place(stream* in, int tag_type, place_info& p) {
    p.m_tag_type = tag_type;
    if (tag_type == 4) {
        p.m_character_id = in->read_u16();
        p.m_depth = in->read_u16();
        p.m_has_matrix = true;
        in->read_matrix(p.m_matrix);
        // Tag 4 has no flags byte, so bytes left after the matrix are the only sign that a colour
        // transform follows.
        if (in->left_in_tag() > 0) {
            p.m_has_cxform = true;
            in->read_cxform(p.m_cxform, false);
        }
        return;
    }
    const uint8_t flags = in->read_u8();
    // Tag 26 has no second flags byte; zero switches off the parts that belong to tag 70 alone.
    const uint8_t flags2 = tag_type == 70 ? in->read_u8() : 0;
    p.m_move = (flags & 0x01) != 0;
    p.m_depth = in->read_u16();
    if (tag_type == 70 && ((flags2 & 0x08) || ((flags2 & 0x10) && (flags & 0x02))))
        in->read_string();  // class name
    if (flags & 0x02) p.m_character_id = in->read_u16();
    if (flags & 0x04) {
        p.m_has_matrix = true;
        in->read_matrix(p.m_matrix);
    }
    if (flags & 0x08) {
        p.m_has_cxform = true;
        in->read_cxform(p.m_cxform, true);
    }
    if (flags & 0x10) {
        p.m_has_ratio = true;
        p.m_ratio = in->read_u16();
    }
    if (flags & 0x20) {
        p.m_has_name = true;
        p.m_name = in->read_string();
    }
    if (flags & 0x40) {
        p.m_has_clip_depth = true;
        p.m_clip_depth = in->read_u16();
    }
    if (tag_type == 70) {
        // The blend mode sits after a filter list of variable length. If the list cannot be
        // skipped, its position is unknown, so the placement keeps just what was read so far.
        if ((flags2 & 0x01) && !skip_filter_list(in)) return;
        if (flags2 & 0x02) {
            p.m_has_blend_mode = true;
            p.m_blend_mode = in->read_u8();
        }
    }
    // Cache-as-bitmap, visibility and clip actions are skipped.
}

void read_remove(stream* in, int tag_type, place_info& p) {
    p.m_tag_type = tag_type;
    // Tag 28 carries only a depth, so the character id stays at -1.
    if (tag_type == 5) p.m_character_id = in->read_u16();
    p.m_depth = in->read_u16();
}

// State of one pass over a body. The tag count is shared by the main timeline and the sprites
// nested in it, so splitting tags among sprites does not raise the bound.
struct reader {
    stream& in;
    movie_def_impl* m;
    int tags = 0;

    void check_stop() {
        // The running job holds one reference itself. A count of 1 therefore means nobody else,
        // the definition cache included, still holds the movie, and the read is given up.
        if (m->is_stopped() || m->get_ref_count() <= 1) throw stopped();
    }

    /// The next tag's code; End does not count towards the tag bound.
    int open() {
        check_stop();
        const int code = in.open_tag();
        if (code != 0 && ++tags > limits::kMaxTags) throw parse_error("too many tags");
        return code;
    }

    // Charges only for the frame's vector, as its placements were charged when read. The clear
    // after the move leaves pending in a known empty state for the next frame.
    void frame_done(sprite_definition* sd, std::vector<place_info>& pending) {
        if (t_budget) t_budget->charge(sizeof(std::vector<place_info>));
        sd->m_frames.push_back(std::move(pending));
        pending.clear();
    }

    void control_tag(int code, sprite_definition* sd, std::vector<place_info>& pending) {
        switch (code) {
            case 1:
                frame_done(sd, pending);
                break;
            case 43: {
                frame_label l;
                l.m_name = in.read_string();
                // The frame count covers finished frames only, so this is the zero-based index of
                // the frame being built: after two ShowFrame tags a label gets 2.
                l.m_frame = sd->get_frame_count();
                if (t_budget) t_budget->charge(sizeof(frame_label) + l.m_name.size());
                sd->m_labels.push_back(std::move(l));
                break;
            }
            case 4:
            case 26:
            case 70: {
                place_info p;
                read_place(&in, code, p);
                if (t_budget) t_budget->charge(sizeof(place_info) + p.m_name.size());
                pending.push_back(std::move(p));
                break;
            }
            case 5:
            case 28: {
                place_info p;
                read_remove(&in, code, p);
                if (t_budget) t_budget->charge(sizeof(place_info));
                pending.push_back(std::move(p));
                break;
            }
            default:
                break;
        }
    }

    // Tags after the last ShowFrame become a final frame of their own, and a timeline without any
    // ShowFrame still gets one frame, so frame 0 exists once a timeline has been read to its end.
    void finish(sprite_definition* sd, std::vector<place_info>& pending) {
        if (!pending.empty() || sd->m_frames.empty()) frame_done(sd, pending);
    }

    void sprite() {
        const int id = in.read_u16();
        if (t_budget) t_budget->charge(sizeof(sprite_definition));
        // The smart pointer frees the half-read sprite if a later tag throws. The movie gets it
        // only after finish, so its character map never holds a partial one.
        smart_ptr<sprite_definition> sd(new sprite_definition(id, false));
        sd->m_declared_frame_count = in.read_u16();
        // The sprite's tags lie inside the DefineSprite tag. The outer state is kept here and
        // handed back at the end, so that the main loop's close_tag applies to the DefineSprite
        // itself.
        const stream::container outer = in.begin_container();
        std::vector<place_info> pending;
        while (in.get_position() < in.get_limit()) {
            const int code = open();
            if (code == 0) {
                in.close_tag();
                break;
            }
            // Only nesting is an error. Other definition tags found here fall to the default case
            // of control_tag and are skipped.
            if (code == 39) throw parse_error("DefineSprite inside a DefineSprite");
            control_tag(code, sd.get(), pending);
            in.close_tag();
        }
        finish(sd.get(), pending);
        in.end_container(outer);
        m->add_character(id, sd.get());
    }

    void exports(int code) {
        const int count = in.read_u16();
        for (int i = 0; i < count; ++i) {
            export_entry e;
            e.m_character_id = in.read_u16();
            e.m_name = in.read_string();
            if (t_budget) t_budget->charge(sizeof(export_entry) + e.m_name.size());
            // The copy must come before the move below, which empties e. SymbolClass names thus
            // land in both lists, ExportAssets names only in the exports.
            if (code == 76) m->m_symbol_classes.push_back(e);
            m->m_exports.push_back(std::move(e));
        }
    }

    void video() {
        const int id = in.read_u16();
        in.read_u16();  // frame count
        const int width = in.read_u16();
        const int height = in.read_u16();
        smart_ptr<video_stream_definition> v(new video_stream_definition(id));
        // The tag gives pixels, while bounds are in twips: 320 pixels become 6,400.
        v->m_bound.m_x_max = static_cast<float>(width) * 20.f;
        v->m_bound.m_y_max = static_cast<float>(height) * 20.f;
        m->add_character(id, v.get());
    }

    // Definitions and placements come mixed in one stream, so characters are added to the movie
    // while the frame being built collects in pending.
    void main_timeline() {
        sprite_definition* sd = m->get_main_timeline();
        std::vector<place_info> pending;
        while (in.get_position() < in.get_data_size()) {
            const int code = open();
            if (code == 0) {
                in.close_tag();
                break;
            }
            switch (code) {
                case 1:
                case 4:
                case 5:
                case 26:
                case 28:
                case 43:
                case 70:
                    control_tag(code, sd, pending);
                    break;
                case 9:
                    in.read_rgb(m->m_background);
                    break;
                case 39:
                    sprite();
                    break;
                case 56:
                case 76:
                    exports(code);
                    break;
                case 60:
                    video();
                    break;
                default:
                    if (code < kTagTableSize) {
                        loader_function f = get_tag_loader(code);
                        // A loader need not consume its whole tag, since close_tag below moves on
                        // to the next one.
                        if (f) f(&in, code, m);
                    }
                    break;
            }
            in.close_tag();
        }
        finish(sd, pending);
    }

    // Walks only the top-level tags and calls the reload functions directly, not through the
    // loader table. Everything else, whole sprites included, is stepped over by close_tag, so
    // timelines and characters are not built twice.
    void bitmap_pass() {
        while (in.get_position() < in.get_data_size()) {
            const int code = open();
            if (code == 0) break;
            if (code == 6 || code == 21) {
                reload_jpeg_bitmap(&in, code, m);
            } else if (code == 35) {
                reload_jpeg3_bitmap(&in, code, m);
            } else if (code == 36) {
                reload_lossless2_bitmap(&in, code, m);
            }
            in.close_tag();
        }
    }
};

// ---- the loader thread ----

struct job {
    // Keeps the movie alive while the job is queued or running; this is the reference that
    // check_stop allows for.
    smart_ptr<movie_def_impl> movie;
    std::shared_ptr<tu_file> file;  // a copy of the bytes, released when the job ends
    bool bitmaps_only = false;
    bool header_ok = false;
    header_info header;
};

// No parse failure leaves this function: whatever happens, the pending count goes down and the
// result is recorded, or the movie would stay in the loading state.
void run_job(job& j) {
    movie_def_impl* m = j.movie.get();
    // A bitmap pass that fails midway still ends as loaded, as the movie was complete before it. A
    // full read counts as failed until its whole timeline has been read.
    movie_def_impl::load_state result = j.bitmaps_only ? movie_def_impl::LOADED : movie_def_impl::FAILED;
    bool failed_before;
    {
        std::lock_guard<std::mutex> lock(m->m_jobs_mutex);
        // Looked up when the job runs, not when it is queued, because an earlier job of the same
        // movie may have failed in between.
        failed_before = j.bitmaps_only && m->m_load_result == movie_def_impl::FAILED;
    }
    if (j.header_ok && !failed_before && j.file) {
        body b;
        parse_budget budget;
        try {
            open_body(*j.file, j.header, b);
            // Set after open_body, since it depends on the size of the inflated body.
            budget.left = kBudgetFactor * b.size + kBudgetAllowance;
            t_budget = &budget;
            stream in(b.data, b.size);
            reader r{in, m};
            read_frame_header(in, m, !j.bitmaps_only);
            if (j.bitmaps_only) {
                r.bitmap_pass();
            } else {
                r.main_timeline();
                result = movie_def_impl::LOADED;
            }
        } catch (const parse_error& e) {
            log_error("gameswf: %s\n", e.what());
        } catch (const stopped&) {
        } catch (const std::bad_alloc&) {
            log_error("gameswf: out of memory while reading a movie\n");
        } catch (const std::exception& e) {
            log_error("gameswf: %s\n", e.what());
        }
        // The budget is a local of this block, so the pointer must be cleared before the block
        // ends, also after an exception.
        t_budget = nullptr;
    }
    // Reloading bitmaps cannot turn a movie whose read failed into a loaded one.
    if (failed_before) result = movie_def_impl::FAILED;
    j.file.reset();
    std::lock_guard<std::mutex> lock(m->m_jobs_mutex);
    m->m_load_result = result;
    // With a load and a reload queued the count is 2: the load ends at 1 and publishes nothing,
    // then the reload ends at 0 and publishes its result.
    if (--m->m_pending_jobs == 0) m->publish_state(result);
}

/// Queues a read of the movie (or runs it inline). A re-read clears the marks in the same step
/// that counts it, so that a read ending meanwhile cannot publish the loaded mark.
void start(job j) {
    {
        std::lock_guard<std::mutex> lock(j.movie->m_jobs_mutex);
        // Counted before the job is posted, since the loader thread could finish it before this
        // function returns.
        ++j.movie->m_pending_jobs;
        if (j.bitmaps_only) {
            j.movie->set_state_loading();
            j.movie->set_textures_ready(false);
        }
    }
    if (player::use_separate_thread()) {
        // The callable shares one job, so the reset in run_job drops the file bytes even if copies
        // of the callable live longer.
        auto shared = std::make_shared<job>(std::move(j));
        loader_thread::instance().post(shared->movie.get(), [shared] { run_job(*shared); });
    } else {
        run_job(j);
    }
}

}  // namespace

// Replaces the loader of a tag code; null makes the tag be skipped. Codes outside 0 to 1023 are
// ignored without a message.
void register_tag_loader(int tag_type, loader_function loader_fn) {
    if (tag_type < 0 || tag_type >= kTagTableSize) return;
    std::lock_guard<std::mutex> lock(table_mutex());
    table().loaders[tag_type] = loader_fn;
}

loader_function get_tag_loader(int tag_type) {
    if (tag_type < 0 || tag_type >= kTagTableSize) return nullptr;
    std::lock_guard<std::mutex> lock(table_mutex());
    // Returns a copy of the pointer, so the lock is released before the loader runs and a loader
    // may itself register another.
    return table().loaders[tag_type];
}

parse_budget* current_budget() {
    return t_budget;
}

// Lists the top-level tags on the calling thread without building a movie. A parse error ends the
// list early and the tags found so far are returned; a bad header gives an empty list.
std::vector<tag_entry> list_tags(const void* data, std::size_t size) {
    std::vector<tag_entry> out;
    tu_file file(data, size);
    header_info h;
    if (!read_header(file, h)) return out;
    body b;
    try {
        open_body(file, h, b);
        stream in(b.data, b.size);
        rect frame;
        in.read_rect(frame);
        // Skips the frame rate and frame count, two bytes each.
        in.skip(4);
        while (in.get_position() < in.get_data_size()) {
            const int code = in.open_tag();
            out.push_back(tag_entry{code, in.left_in_tag()});
            in.close_tag();
            if (code == 0) break;
        }
    } catch (const parse_error&) {}
    return out;
}

void shutdown_loader() {
    loader_thread::instance().shutdown();
}

// Returns at once with a movie that may still be loading. Null means only that no file opener is
// registered; bad bytes give a movie marked as failed, so callers must check its state.
smart_ptr<movie_def_impl> load_movie_from_buffer(const std::shared_ptr<player>& owner, const void* data,
                                                 std::size_t size, const char* name) {
    const std::string key = name ? name : "";
    if (owner && player::use_definition_cache()) {
        // A hit is returned whatever its state, and the new bytes are not looked at. Calls with a
        // null name share the empty key.
        if (movie_def_impl* cached = owner->find_definition(key)) return cached;
    }
    if (!get_file_opener()) {
        log_error(
            "error: no file opener function; can't create movie.\tSee "
            "gameswf::register_file_opener_callback\n");
        return nullptr;
    }
    smart_ptr<movie_def_impl> m(new movie_def_impl(owner));
    // Registered before the read starts, so a second request for the same name during loading gets
    // this movie instead of parsing again.
    if (owner && player::use_definition_cache()) owner->register_definition(key, m.get());

    job j;
    j.movie = m;
    if (size <= limits::kMaxInputBytes) {
        j.file = std::make_shared<tu_file>(data, size);
    } else {
        log_error("gameswf: movie of %zu bytes passes the input bound\n", size);
    }
    j.header_ok = j.file && read_header(*j.file, j.header);
    if (j.header_ok) {
        // Stored before start, while no other thread is reading the movie's body.
        m->m_version = j.header.version;
        m->m_compressed = j.header.compressed;
        m->m_file_length = j.header.length;
        start(std::move(j));
    } else {
        // No job was queued, so there is no run_job to record and publish the failure.
        m->m_load_result = movie_def_impl::FAILED;
        m->publish_state(movie_def_impl::FAILED);
    }
    return m;
}

void reload_movie_bitmaps(movie_def_impl* movie, const void* data, std::size_t size) {
    if (!movie) return;
    job j;
    j.movie = movie;
    j.bitmaps_only = true;
    if (size <= limits::kMaxInputBytes) {
        j.file = std::make_shared<tu_file>(data, size);
    } else {
        log_error("gameswf: movie of %zu bytes passes the input bound\n", size);
    }
    // A bad header ends the pass at once; the job still runs after any earlier read of the movie
    // and then sets the loaded mark again, so the movie stays usable with the bitmaps it has.
    j.header_ok = j.file && read_header(*j.file, j.header);
    // Frees the bytes now instead of holding them while the job waits in the queue; run_job does
    // not open the file when header_ok is false.
    if (!j.header_ok) j.file.reset();
    start(std::move(j));
}

}  // namespace gameswf
