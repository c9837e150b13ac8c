#pragma once
// The SWF kit's process-wide hooks: the file opener, the log, the render handler (gameswf_render.h)
// and the glyph provider; the kit's size bounds for outside input; movie reading from memory.
// Every hook may be read from the loader thread, so each is an atomic pointer.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "effects/swf/kit/gameswf_types.h"

class tu_file;

namespace gameswf {

class movie_def_impl;
class player;

/// Opens a path as a read-only file ("rb"); null when it cannot. The kit's only way to a file.
using file_opener_callback = tu_file* (*)(const char* url);
void register_file_opener_callback(file_opener_callback opener);
file_opener_callback get_file_opener();

/// Receives every log line (error true for errors). Without a callback the log is silent.
using log_callback = void (*)(bool error, const char* message);
void register_log_callback(log_callback callback);
void log_msg(const char* format, ...) __attribute__((format(printf, 1, 2)));
void log_error(const char* format, ...) __attribute__((format(printf, 1, 2)));
/// Whether a log callback is installed (callers may skip building lines nobody receives).
bool log_enabled();

/// Verbose parsing adds one log line per bitmap tag read.
bool get_verbose_parse();
void set_verbose_parse(bool verbose);

/// No-bitmaps mode for movies read from now on: their bitmap tags make empty bitmaps.
bool get_no_bitmaps_mode();
void set_no_bitmaps_mode(bool on);

class bitmap_info;

/// Supplies glyphs of device fonts to the display of edit texts. Main thread only.
class glyph_provider {
public:
    struct glyph {
        bitmap_info* bitmap = nullptr;  // coverage bitmap, kept by the provider; null for a blank
        int width = 0;                  // of the bitmap, pixels
        int height = 0;                 // the font's line height: row 0 is the ascent line
        float advance = 0;              // pixels
    };
    virtual ~glyph_provider() = default;
    /// One character at a pixel size; false when the provider cannot draw it.
    virtual bool get_glyph(uint32_t code, int size, glyph& out) {
        (void)code;
        (void)size;
        (void)out;
        return false;
    }
    /// Ascent and line height at a pixel size, in pixels; false without a font.
    virtual bool get_metrics(int size, float& ascent, float& line_height) {
        (void)size;
        (void)ascent;
        (void)line_height;
        return false;
    }
};
/// The provider of the engine's TrueType font (SDL2_ttf, DejaVu Sans through the engine's font
/// name map): coverage bitmaps made with the render handler's alpha bitmaps, cached per glyph
/// and size.
glyph_provider* create_glyph_provider_tu();
void set_glyph_provider(glyph_provider* provider);
glyph_provider* get_glyph_provider();

/// Bounds of outside input: a movie that passes one fails to load.
namespace limits {
constexpr std::size_t kMaxInputBytes = 64u * 1024u * 1024u;
constexpr std::size_t kMaxDeclaredLength = 64u * 1024u * 1024u;
constexpr int kMaxTags = 1000000;
constexpr std::size_t kMaxStringBytes = 1024;
constexpr int kMaxEdgesPerShape = 1000000;
/// Decoded bitmap pixels of one read: room for several full-screen pictures (the largest movie
/// of the content has under a million).
constexpr uint64_t kMaxPixelsPerMovie = 32ull * 1024u * 1024u;
/// A bitmap of one colour beyond this many pixels (a flat picture is a small bitmap scaled up by
/// its fill; a huge one is a few bytes of zlib data blown up).
constexpr uint64_t kMaxOneColourPixels = 1024u * 1024u;
constexpr int kMaxNesting = 64;
constexpr int kMaxCurveSegments = 16;
constexpr uint64_t kMaxTrianglesPerMovie = 4ull * 1024u * 1024u;
constexpr std::size_t kMaxAbcStringBytes = 64u * 1024u;
}  // namespace limits

/// Reads a movie from bytes under a name (see gameswf_movie.h for the movie and its marks).
/// Returns at once: the header is checked now, the tags are parsed on the kit's loader thread
/// from a copy of the bytes. A name the player's definition cache holds gives the cached movie
/// (nothing is read); without a file opener the answer is null. Bytes that are no movie give a
/// movie whose state is failed.
smart_ptr<movie_def_impl> load_movie_from_buffer(const std::shared_ptr<player>& owner, const void* data,
                                                 std::size_t size, const char* name);
/// Re-reads only the bitmaps of a loaded movie from fresh bytes into its existing bitmaps, on
/// the loader thread after any earlier read of the movie. Clears the loaded and textures-ready
/// marks; the loaded mark is set again when the pass ends, whether it succeeded or not (a movie
/// that failed to load stays failed).
void reload_movie_bitmaps(movie_def_impl* movie, const void* data, std::size_t size);

/// The top-level tags of a movie (code and body length) in file order, up to End or the first tag
/// that cannot be read; empty for bytes that are no movie. For tools: it keeps nothing.
struct tag_entry {
    int code;
    std::size_t length;
};
std::vector<tag_entry> list_tags(const void* data, std::size_t size);

/// Stops the loader thread: queued work is dropped, the movie in work stops at its next tag.
/// The next read starts a new thread.
void shutdown_loader();

}  // namespace gameswf
