#pragma once
// Bitmap tags of SWF movies, decoded by the engine's image loader (JPEG) or from their zlib data
// (lossless), and the names their engine textures are cached under. The loaders and re-readers
// run on the kit's loader thread: they decode and attach images, and make no GL or texture-cache
// call.

#include <string>

namespace gameswf {
class movie_def_impl;
class stream;
}  // namespace gameswf

/// The texture-cache key of a movie's bitmap: the registered name without ".swf", "_" and the
/// character id ("swf/bank_12"); empty when the movie's player is gone.
std::string make_bitmap_name(gameswf::movie_def_impl* movie, int character_id);

// First-load loaders (tags 6; 20 and 36; 21; 35).
void jpeg_bitmap_loader(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
void lossless_bitmap_loader(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
void define_bits_jpeg2_loader(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
void define_bits_jpeg3_loader(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);

// Re-readers: decode as the loaders do and hand the image to the existing bitmap of the id.
void reload_jpeg_bitmap(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
void reload_jpeg3_bitmap(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
void reload_lossless2_bitmap(gameswf::stream* in, int tag_type, gameswf::movie_def_impl* m);
