/*
 * Turns the bitmap tags of a movie into bitmap characters, or into new images for bitmaps that
 * already exist. A loader reads the character id, registers an empty bitmap if the movie is set to
 * have none, and otherwise decodes the rest of the tag and registers the result. A reload function
 * reads the same layout but hands the image to the bitmap_info found under the id. JPEG data goes
 * through decode_jpeg and zlib data through read_lossless. Both charge their pixels to the current
 * parse budget and throw parse_error for a one-colour bitmap past the bound.
 */
#include "effects/swf/kit/gameswf_bitmaps.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "effects/swf/kit/gameswf.h"
#include "effects/swf/kit/gameswf_parse_internal.h"
#include "effects/swf/kit/gameswf_render.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/ZipUtils.h"

using gameswf::bitmap_character;
using gameswf::movie_def_impl;
using gameswf::parse_error;
using gameswf::smart_ptr;
using gameswf::stream;

namespace {

void take_pixels(uint64_t n) {
    // A thread of control without a current budget counts nothing.
    if (gameswf::parse_budget* b = gameswf::current_budget()) b->take_pixels(n);
}

/// True when every pixel (bpp bytes each) equals the first, that is each equals the one before.
bool one_colour(const uint8_t* data, uint64_t pixels, std::size_t bpp) {
    // Compares the buffer with itself shifted by one pixel, so no reference buffer is needed. With
    // three RGBA pixels, bytes 4 to 11 are compared with bytes 0 to 7. Zero or one pixel counts as
    // one colour.
    return pixels < 2 || std::memcmp(data + bpp, data, static_cast<std::size_t>(pixels - 1) * bpp) == 0;
}

/// JPEG bytes as the engine's image; an image without pixels when they do not decode. Some
/// encoders put an empty image (FF D9 FF D8) in front of the stream: it is skipped.
std::shared_ptr<cocos2d::CCImage> decode_jpeg(const uint8_t* data, std::size_t size, const uint8_t* alpha,
                                              std::size_t alpha_size) {
    // The size test comes first so that the four reads stay inside the data. Input of just these
    // four bytes ends with size 0 and gives an image without pixels.
    if (size >= 4 && data[0] == 0xFF && data[1] == 0xD9 && data[2] == 0xFF && data[3] == 0xD8) {
        data += 4;
        size -= 4;
    }
    auto image = std::make_shared<cocos2d::CCImage>();
    // The engine takes both lengths as int. A longer length would change value in the casts below,
    // so it is treated like data that does not decode.
    if (size > 0 && size <= static_cast<std::size_t>(INT32_MAX) &&
        alpha_size <= static_cast<std::size_t>(INT32_MAX)) {
        if (alpha_size > 0) {
            image->initWithImageDataAndAlpha(data, static_cast<int>(size), alpha,
                                             static_cast<int>(alpha_size), cocos2d::CCImage::JPEG);
        } else {
            image->initWithImageData(data, static_cast<int>(size), cocos2d::CCImage::JPEG);
        }
    }
    // A new image replaces the failed one, so callers see nothing that a half-finished decode left
    // in it.
    if (!image->getData()) return std::make_shared<cocos2d::CCImage>();
    const uint64_t pixels = static_cast<uint64_t>(image->getWidth()) * image->getHeight();
    // The dimensions are known only after decoding, so the charge comes here and not before the
    // work as in read_lossless.
    take_pixels(pixels);
    // The bytes per pixel follow from the buffer length: 64 x 64 pixels in 16384 bytes give 4. The
    // test for more than zero pixels keeps that division valid whatever the bound is.
    if (pixels > gameswf::limits::kMaxOneColourPixels && pixels > 0 &&
        one_colour(image->getData(), pixels, image->getDataLength() / pixels))
        throw parse_error("one-colour bitmap passes the size bound");
    return image;
}

// Takes everything left in the tag as the JPEG stream, so the caller must have read the character
// id already.
std::shared_ptr<cocos2d::CCImage> read_jpeg(stream* in) {
    const std::size_t n = in->left_in_tag();
    const uint8_t* p = in->read_block(n);
    return decode_jpeg(p, n, nullptr, 0);
}

// The tag holds a 32-bit JPEG length, the JPEG bytes, then the alpha data up to the tag's end. The
// alpha size is not stored: it is what is left once the JPEG block has been read, so the order of
// these reads matters.
std::shared_ptr<cocos2d::CCImage> read_jpeg3(stream* in) {
    const uint32_t length = in->read_u32();
    const uint8_t* jpeg = in->read_block(length);
    const std::size_t alpha_size = in->left_in_tag();
    const uint8_t* alpha = in->read_block(alpha_size);
    return decode_jpeg(jpeg, length, alpha, alpha_size);
}

/// Sets count pixels (bpp bytes each) to the colour.
void fill_pixels(uint8_t* out, std::size_t count, const uint8_t* colour, std::size_t bpp) {
    for (std::size_t i = 0; i < count; ++i) std::memcpy(out + i * bpp, colour, bpp);
}

/// A lossless bitmap decoded to RGB (tag 20) or RGBA (tag 36) bytes, rows unpadded.
struct lossless {
    int format = 0, width = 0, height = 0;
    // Empty when a side is 0. Otherwise width * height * 3 or 4 bytes, with the first row first.
    std::vector<uint8_t> pixels;
};

/// Reads a lossless bitmap tag. The data is inflated and decoded a row at a time, and the pixels
/// are kept only once a row differs from the first pixel: a bitmap of one colour larger than
/// limits::kMaxOneColourPixels (a few bytes of zlib data can make a huge one) is refused without
/// ever holding its pixels.
lossless read_lossless(stream* in, int tag_type, int id) {
    lossless out;
    out.format = in->read_u8();
    out.width = in->read_u16();
    out.height = in->read_u16();
    if (gameswf::get_verbose_parse()) {
        gameswf::log_msg("  defbitslossless2: tag_type = %d, id = %d, fmt = %d, w = %d, h = %d\n", tag_type,
                         id, out.format, out.width, out.height);
    }
    // Checked before any size is computed, which bounds the products below and every buffer made
    // from them.
    const unsigned side = cocos2d::CCConfiguration::largestTextureSide();
    if (static_cast<unsigned>(out.width) > side || static_cast<unsigned>(out.height) > side) {
        throw parse_error("lossless bitmap passes the side bound");
    }
    if (out.format != 3 && out.format != 4 && out.format != 5)
        throw parse_error("unknown lossless bitmap format");
    const bool alpha = tag_type == 36;
    // The stored byte is the entry count less one: 0 means one colour and 255 means 256. Only
    // format 3 has this byte, and it must be read before left_in_tag measures the packed data.
    const std::size_t table_entries = out.format == 3 ? static_cast<std::size_t>(in->read_u8()) + 1 : 0;
    const std::size_t entry_size = alpha ? 4 : 3;
    const std::size_t w = static_cast<std::size_t>(out.width), h = static_cast<std::size_t>(out.height);
    // Packed rows are padded to a multiple of four bytes. A row of 5 pixels takes 8 bytes in
    // format 3, and a row of 3 pixels takes 6, padded to 8, in format 4. Format 5 uses four bytes
    // a pixel and needs no padding.
    const std::size_t row = out.format == 3   ? (w + 3) & ~std::size_t(3)
                            : out.format == 4 ? (2 * w + 3) & ~std::size_t(3)
                                              : 4 * w;
    const std::size_t table = table_entries * entry_size;
    const std::size_t expected = table + row * h;
    // A bitmap without area is not an error: the rest of the tag is consumed and the pixels stay
    // empty.
    if (w == 0 || h == 0) {
        in->read_block(in->left_in_tag());
        return out;
    }
    // Charged from the header's size, before anything is inflated.
    take_pixels(static_cast<uint64_t>(w) * h);
    const std::size_t packed_size = in->left_in_tag();
    const uint8_t* packed = in->read_block(packed_size);
    const std::size_t bpp = alpha ? 4 : 3;

    std::vector<uint8_t> colours(table);
    std::vector<uint8_t> unit(table > 0 ? table : row);  // the table, then one row at a time
    std::size_t filled = 0, rows_done = 0;
    bool table_done = table == 0;
    std::vector<uint8_t> decoded(w * bpp);
    std::vector<uint8_t> first;  // the first pixel while every pixel so far equals it
    std::vector<uint8_t> last;   // the packed row decoded last while they do
    bool uniform = true;
    // Decodes one packed row into decoded, then either only counts it, while the bitmap is still
    // one colour, or stores it at its place in out.pixels.
    auto decode_row = [&](const uint8_t* src) {
        uint8_t* dst = decoded.data();
        for (std::size_t x = 0; x < w; ++x, dst += bpp) {
            switch (out.format) {
                case 3: {
                    const std::size_t index = src[x];
                    if (index >= table_entries) {
                        // An index past the table gives zero bytes: transparent black with alpha,
                        // black without.
                        std::memset(dst, 0, bpp);
                    } else {
                        std::memcpy(dst, colours.data() + index * entry_size, bpp);
                    }
                    break;
                }
                case 4: {
                    const unsigned b0 = src[2 * x], b1 = src[2 * x + 1];
                    dst[0] = static_cast<uint8_t>(b1 & 0xF8);
                    dst[1] = static_cast<uint8_t>(((b1 * 256 + b0) >> 3) & 0xFC);
                    dst[2] = static_cast<uint8_t>((b0 << 3) & 0xFF);
                    if (alpha) dst[3] = 255;
                    break;
                }
                default: {
                    const uint8_t* p = src + 4 * x;
                    // The four bytes are alpha, red, green, blue. The output puts alpha last, and
                    // drops it when the tag has none.
                    dst[0] = p[1];
                    dst[1] = p[2];
                    dst[2] = p[3];
                    if (alpha) dst[3] = p[0];
                    break;
                }
            }
        }
        if (first.empty()) first.assign(decoded.begin(), decoded.begin() + bpp);
        // The row must be of one colour and that colour must be the first pixel's. A plain blue
        // row after plain red ones fails the second test and ends the uniform state.
        if (uniform && one_colour(decoded.data(), w, bpp) &&
            std::equal(first.begin(), first.end(), decoded.begin())) {
            last.assign(src, src + row);
            ++rows_done;
            return;
        }
        if (uniform) {  // the rows so far were all of the first colour
            uniform = false;
            // The counted rows were never stored, so they are written now: with 3 rows done and a
            // width of 10, the first 30 pixels get the first colour.
            out.pixels.resize(w * h * bpp);
            fill_pixels(out.pixels.data(), rows_done * w, first.data(), bpp);
        }
        std::memcpy(out.pixels.data() + rows_done * w * bpp, decoded.data(), decoded.size());
        ++rows_done;
    };
    // Collects inflated pieces of any length into whole units. With rows of 8 bytes, pieces of 5
    // and 7 bytes leave 5 waiting, then complete one row and leave 4 waiting.
    auto take = [&](const uint8_t* p, std::size_t n) {
        while (n > 0) {
            const std::size_t k = std::min(n, unit.size() - filled);
            std::memcpy(unit.data() + filled, p, k);
            filled += k;
            p += k;
            n -= k;
            if (filled < unit.size()) break;
            filled = 0;
            if (!table_done) {
                colours = unit;
                // The colour table comes before the rows, and decode_row looks colours up in it.
                // From here the unit has the length of a row.
                table_done = true;
                unit.assign(row, 0);
            } else if (uniform && !last.empty() && std::memcmp(unit.data(), last.data(), row) == 0) {
                // Only a shortcut: rows that differ in their packed bytes can still decode to the
                // same colour, and decode_row finds that out.
                ++rows_done;  // the same packed bytes as the last row: the same colour again
            } else {
                decode_row(unit.data());
            }
        }
    };
    const bool whole = cocos2d::inflateMemoryInPieces(packed, packed_size, expected, take);
    // Data that ends early, inside the table or in the middle of a row is refused, so a returned
    // bitmap has all its rows.
    if (!whole || !table_done || rows_done != h || filled != 0) {
        throw parse_error("lossless bitmap data does not match its size");
    }
    // Still uniform here means no pixel has been stored yet. The size is tested before the buffer
    // is made.
    if (uniform) {
        if (static_cast<uint64_t>(w) * h > gameswf::limits::kMaxOneColourPixels)
            throw parse_error("one-colour bitmap passes the size bound");
        out.pixels.resize(w * h * bpp);
        fill_pixels(out.pixels.data(), w * h, first.data(), bpp);
    }
    return out;
}

// Expects four bytes a pixel. A bitmap without pixels gives an image that was never initialised,
// the same result as a failed JPEG.
std::shared_ptr<cocos2d::CCImage> rgba_image(const lossless& bits) {
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!bits.pixels.empty()) {
        image->initWithImageData(bits.pixels.data(), static_cast<int>(bits.pixels.size()),
                                 cocos2d::CCImage::RawRGBA, bits.width, bits.height, 8);
    }
    return image;
}

void add_image_bitmap(movie_def_impl* m, int id, const std::shared_ptr<cocos2d::CCImage>& image) {
    gameswf::bitmap_info* bi = gameswf::render::create_bitmap_info_image(make_bitmap_name(m, id), image);
    m->add_bitmap_character(id, new bitmap_character(id, bi, image->getWidth(), image->getHeight()));
}

// Registers a bitmap of size 0 x 0, so that the id still resolves when the movie is loaded without
// bitmaps. True tells the loader to stop, with the tag's data left undecoded.
bool add_empty_if_no_bitmaps(movie_def_impl* m, int id) {
    if (!m->get_no_bitmaps()) return false;
    m->add_bitmap_character(id, new bitmap_character(id, gameswf::render::create_bitmap_info_empty(), 0, 0));
    return true;
}

// The kind is tested first because the cast is unchecked: an id may belong to a shape or a sprite.
// Null means there is nothing to reload.
gameswf::bitmap_info* existing_bitmap(movie_def_impl* m, int id) {
    gameswf::character_def* def = m->get_character_def(id);
    if (!def || std::strcmp(def->kind(), "bitmap") != 0) return nullptr;
    return static_cast<bitmap_character*>(def)->get_bitmap_info();
}

}  // namespace

std::string make_bitmap_name(movie_def_impl* movie, int character_id) {
    if (!movie) return std::string();
    std::shared_ptr<gameswf::player> owner = movie->get_player();
    if (!owner) return std::string();
    // The registered path is kept whole: the texture cache is shared by every movie, and movies
    // of one file name in two folders must not show each other's bitmaps.
    std::string name = owner->get_definition_name(movie);
    // The match is exact and at the end only: "swf/bank.swf" loses its last four characters,
    // "swf/bank.SWF" keeps them.
    if (name.size() >= 4 && name.compare(name.size() - 4, 4, ".swf") == 0) name.resize(name.size() - 4);
    return name + "_" + std::to_string(character_id);
}

void jpeg_bitmap_loader(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    if (add_empty_if_no_bitmaps(m, id)) return;
    add_image_bitmap(m, id, read_jpeg(in));
}

void define_bits_jpeg2_loader(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    if (gameswf::get_verbose_parse()) {
        gameswf::log_msg("  define_bits_jpeg2_loader: charid = %d pos = 0x%x\n", id,
                         static_cast<unsigned>(in->get_position()));
    }
    if (add_empty_if_no_bitmaps(m, id)) return;
    add_image_bitmap(m, id, read_jpeg(in));
}

void define_bits_jpeg3_loader(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    if (gameswf::get_verbose_parse()) {
        gameswf::log_msg("  define_bits_jpeg3_loader: charid = %d pos = 0x%x\n", id,
                         static_cast<unsigned>(in->get_position()));
    }
    if (add_empty_if_no_bitmaps(m, id)) return;
    add_image_bitmap(m, id, read_jpeg3(in));
}

void lossless_bitmap_loader(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    if (add_empty_if_no_bitmaps(m, id)) return;
    const lossless bits = read_lossless(in, tag_type, id);
    if (tag_type == 36) {
        add_image_bitmap(m, id, rgba_image(bits));
        return;
    }
    gameswf::bitmap_info* bi;
    if (bits.pixels.empty()) {
        bi = gameswf::render::create_bitmap_info_empty();
    } else {
        // Copied row by row through scanline, since the packed source rows are width * 3 bytes and
        // the image lays out its own rows.
        image::rgb im(bits.width, bits.height);
        for (int y = 0; y < bits.height; ++y) {
            std::memcpy(im.scanline(y), bits.pixels.data() + static_cast<std::size_t>(y) * bits.width * 3,
                        static_cast<std::size_t>(bits.width) * 3);
        }
        bi = gameswf::render::create_bitmap_info_rgb(&im);
    }
    m->add_bitmap_character(id, new bitmap_character(id, bi, bits.width, bits.height));
}

void reload_jpeg_bitmap(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    gameswf::bitmap_info* bi = existing_bitmap(m, id);
    // The image is decoded only if the bitmap exists. Holders of the bitmap_info keep their
    // pointer, as only its image is replaced.
    if (bi) bi->set_image(read_jpeg(in));
}

void reload_jpeg3_bitmap(stream* in, int /*tag_type*/, movie_def_impl* m) {
    const int id = in->read_u16();
    gameswf::bitmap_info* bi = existing_bitmap(m, id);
    if (bi) bi->set_image(read_jpeg3(in));
}

void reload_lossless2_bitmap(stream* in, int tag_type, movie_def_impl* m) {
    const int id = in->read_u16();
    gameswf::bitmap_info* bi = existing_bitmap(m, id);
    if (bi) bi->set_image(rgba_image(read_lossless(in, tag_type, id)));
}
