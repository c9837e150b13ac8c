#pragma once
// Internal parts of the movie reader shared by its source files: the tag loader table, the
// style and shape readers and the parse budget.

#include <cstddef>
#include <cstdint>

#include "effects/swf/kit/gameswf_movie.h"
#include "effects/swf/kit/gameswf_stream.h"

namespace gameswf {

/// Reads one definition tag from the stream (positioned after its header) into the movie.
using loader_function = void (*)(stream* in, int tag_type, movie_def_impl* m);
void register_tag_loader(int tag_type, loader_function loader);
loader_function get_tag_loader(int tag_type);

/// Memory the parsed structures of one movie may take: charged as they are made, a movie that
/// passes it fails (outside input must not blow a small file up into a large tree).
struct parse_budget {
    std::size_t left = 0;
    uint64_t pixels = 0;  // decoded bitmap pixels of this read
    /// Counts decoded pixels; throws when the read passes the per-movie pixel bound.
    void take_pixels(uint64_t n) {
        if (n > limits::kMaxPixelsPerMovie - pixels) throw parse_error("bitmaps pass the pixel bound");
        pixels += n;
    }
    uint64_t triangles = 0;  // tessellated triangles of this read
    /// Counts triangles; throws when the read passes the per-movie triangle bound.
    void take_triangles(uint64_t n) {
        if (n > limits::kMaxTrianglesPerMovie - triangles)
            throw parse_error("shapes pass the triangle bound");
        triangles += n;
    }
    uint64_t tessellation = 0;  // estimated tessellation cost of this read's shapes
    /// Adds a shape's estimated tessellation cost; false (nothing added) past the movie's bound.
    bool take_tessellation(uint64_t cost);
    void charge(std::size_t bytes) {
        if (bytes > left) throw parse_error("movie structures pass the memory bound");
        left -= bytes;
    }
};

/// The budget of the movie being parsed on this thread (null outside a parse).
parse_budget* current_budget();

}  // namespace gameswf
