/*
 * Turns PNG or JPEG bytes, raw RGBA or rendered text into one malloc'd pixel buffer held by
 * CCImage. The public init methods check their arguments and end in setPixels, the single place
 * that replaces the held buffer. PNG and JPEG go through readPng and readJpeg, which fill a
 * heap-allocated decode struct; their callers release the library state on success and failure
 * alike, and pass the pixels on only after a full decode. Since setPixels comes last, a failed
 * load leaves the earlier picture in place.
 */
#include "engine/textures/CCImage.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <jpeglib.h>
#include <png.h>

#include <csetjmp>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "base/PlatformFiles.h"
#include "engine/fonts/CCFontNames.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/ZipUtils.h"

namespace cocos2d {

namespace {

// Pixel buffers are malloc'd and released with free.
struct FreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};
using PixelBuffer = std::unique_ptr<unsigned char, FreeDeleter>;

// 64-bit arithmetic keeps the product exact: 65535 x 65535 x 4 is about 17 billion, beyond 32
// bits. The limit itself is accepted, so 8192 x 8192 x 4 = 268435456 bytes passes and one more row
// does not.
bool sizeAcceptable(std::uint64_t width, std::uint64_t height, std::uint64_t bytesPerPixel) {
    if (width == 0 || height == 0 || width > CCImage::kMaxSide || height > CCImage::kMaxSide) return false;
    return width * height * bytesPerPixel <= CCImage::kMaxPixelBytes;
}

/// A file's announced sides, checked before any pixel is decoded: no texture can hold more.
bool fitsTexture(std::uint64_t width, std::uint64_t height, std::uint64_t side) {
    return width <= side && height <= side;
}

// Read position in the caller's bytes, which are not copied and must outlive the decode. The
// callback keeps offset at or below length.
struct PngSource {
    const unsigned char* data;
    std::size_t length;
    std::size_t offset;
};

void pngReaderCallback(png_structp png, png_bytep out, png_size_t count) {
    auto* src = static_cast<PngSource*>(png_get_io_ptr(png));
    // Comparing with the remainder avoids an overflowing sum. With length 100 and offset 90, a
    // request for 20 exceeds the 10 left; png_error then jumps to the setjmp in readPng and does
    // not return.
    if (!src || count > src->length - src->offset) {
        png_error(png, "pngReaderCallback failed");
        return;
    }
    std::memcpy(out, src->data + src->offset, count);
    src->offset += count;
}

// mgr must stay the first member: libjpeg hands back a pointer to it, and jpegErrorExit casts that
// pointer to JpegError to reach the jump buffer.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg's default handler ends the process, and a replacement must not return to the library.
// This one prints the message, then resumes at the setjmp in readJpeg.
void jpegErrorExit(j_common_ptr cinfo) {
    (*cinfo->err->output_message)(cinfo);
    std::longjmp(reinterpret_cast<JpegError*>(cinfo->err)->jump, 1);
}

}  // namespace

CCImage::~CCImage() {
    std::free(m_data);
}

// Takes ownership of data, which must come from malloc and must not be the current m_data, since
// that is freed first. The 16-bit casts lose nothing because the sides were held to kMaxSide
// beforehand.
void CCImage::setPixels(unsigned char* data, std::size_t length, unsigned int width, unsigned int height,
                        bool hasAlpha) {
    std::free(m_data);
    m_data = data;
    m_dataLength = length;
    m_width = static_cast<unsigned short>(width);
    m_height = static_cast<unsigned short>(height);
    m_hasAlpha = hasAlpha;
    m_bitsPerComponent = 8;
}

// The sizes and bitsPerComponent matter only for RawRGBA; PNG and JPEG carry their own. The
// texture limit comes from the GL context current on this thread, or is the default without one.
bool CCImage::initWithImageData(const void* data, int length, int format, int width, int height,
                                int bitsPerComponent) {
    if (!data || length <= 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    switch (format) {
        case PNG:
            return initWithPngData(bytes, static_cast<std::size_t>(length),
                                   CCConfiguration::largestTextureSide());
        case JPEG:
            return initWithJpegData(bytes, static_cast<std::size_t>(length),
                                    CCConfiguration::largestTextureSide());
        case RawRGBA: {
            if (width <= 0 || height <= 0) return false;
            // Bounding the size first keeps need within kMaxPixelBytes. A 2 x 2 picture needs 16
            // bytes; longer input is accepted and its tail ignored, shorter input is refused.
            if (!sizeAcceptable(static_cast<unsigned>(width), static_cast<unsigned>(height), 4)) return false;
            const std::size_t need = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
            if (static_cast<std::size_t>(length) < need) return false;
            auto* pixels = static_cast<unsigned char*>(std::malloc(need));
            if (!pixels) return false;
            std::memcpy(pixels, bytes, need);
            setPixels(pixels, need, static_cast<unsigned>(width), static_cast<unsigned>(height), true);
            // Must follow setPixels, which resets the value to 8.
            m_bitsPerComponent = bitsPerComponent;
            return true;
        }
        default:
            return false;
    }
}

// Ownership passes at the call: a refused size frees the pixels here, so the caller must not touch
// them after a false return either.
bool CCImage::initWithRawRGBA(unsigned char* pixels, int width, int height) {
    if (!pixels) return false;
    if (width <= 0 || height <= 0 ||
        !sizeAcceptable(static_cast<unsigned>(width), static_cast<unsigned>(height), 4)) {
        std::free(pixels);
        return false;
    }
    const std::size_t length = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
    setPixels(pixels, length, static_cast<unsigned>(width), static_cast<unsigned>(height), true);
    return true;
}

namespace {

// Decode state kept off the stack so that nothing local is changed between setjmp and longjmp.
struct PngDecode {
    PngSource source{};
    PixelBuffer pixels;
    std::unique_ptr<png_bytep[]> rows;
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    bool alpha = false;
    std::size_t length = 0;
};

// Returns false on a libpng error (longjmp) or an unacceptable picture.
bool readPng(png_structp png, png_infop info, PngDecode* d, unsigned int largestSide) {
    // Any png_error in the calls below resumes here with a nonzero value. The struct d belongs to
    // initWithPngData, so buffers already allocated are freed there.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_read_fn(png, &d->source, pngReaderCallback);
    png_read_info(png, info);
    if (!fitsTexture(png_get_image_width(png, info), png_get_image_height(png, info), largestSide))
        return false;

    // 16-bit to 8, unpacked sub-byte samples, palettes and transparency expanded, grey to RGB.
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_expand(png);
    png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    // Read again after png_read_update_info, since only then do colour type, channels and row
    // bytes describe the converted output. A palette picture with transparency, for one, now
    // reports RGBA.
    d->width = png_get_image_width(png, info);
    d->height = png_get_image_height(png, info);
    d->alpha = (png_get_color_type(png, info) & PNG_COLOR_MASK_ALPHA) != 0;
    const unsigned channels = d->alpha ? 4 : 3;
    // The row pointers below assume tightly packed 8-bit RGB or RGBA, so any other layout is
    // refused before memory is allocated.
    if (png_get_channels(png, info) != channels || png_get_bit_depth(png, info) != 8 ||
        !sizeAcceptable(d->width, d->height, channels))
        return false;
    const std::size_t stride = static_cast<std::size_t>(d->width) * channels;
    if (png_get_rowbytes(png, info) != stride) return false;
    d->length = stride * d->height;
    d->pixels.reset(static_cast<unsigned char*>(std::malloc(d->length)));
    if (!d->pixels) return false;
    d->rows.reset(new png_bytep[d->height]);
    // For a width of 10 in RGB the stride is 30 and row 2 starts at byte 60. An interlaced file is
    // read in several passes over the picture, so every row needs its place in advance.
    for (png_uint_32 i = 0; i < d->height; ++i) d->rows[i] = d->pixels.get() + stride * i;
    png_read_image(png, d->rows.get());
    png_read_end(png, nullptr);
    return true;
}

struct JpegDecode {
    jpeg_decompress_struct cinfo;
    JpegError err;
    PixelBuffer pixels;
    unsigned int width = 0;
    unsigned int height = 0;
    std::size_t length = 0;
};

bool readJpeg(const unsigned char* data, std::size_t length, JpegDecode* d, unsigned int largestSide) {
    jpeg_decompress_struct* cinfo = &d->cinfo;
    // The error manager and its exit hook must be in place before jpeg_create_decompress, which
    // can already fail.
    cinfo->err = jpeg_std_error(&d->err.mgr);
    d->err.mgr.error_exit = jpegErrorExit;
    if (setjmp(d->err.jump)) return false;
    jpeg_create_decompress(cinfo);
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(length));
    jpeg_read_header(cinfo, TRUE);

    // RGB-coded files are refused; grey and YCbCr become RGB; other colour spaces (CMYK, YCCK)
    // would not give 3-byte pixels and are refused as well.
    if (cinfo->jpeg_color_space != JCS_GRAYSCALE && cinfo->jpeg_color_space != JCS_YCbCr) return false;
    // Belongs between jpeg_read_header, which picks a default, and jpeg_start_decompress, which
    // fixes the output layout.
    cinfo->out_color_space = JCS_RGB;
    if (!fitsTexture(cinfo->image_width, cinfo->image_height, largestSide) ||
        !sizeAcceptable(cinfo->image_width, cinfo->image_height, 3))
        return false;
    jpeg_start_decompress(cinfo);
    if (cinfo->output_components != 3) return false;
    const std::size_t stride = static_cast<std::size_t>(cinfo->output_width) * 3;
    d->length = stride * cinfo->output_height;
    d->pixels.reset(static_cast<unsigned char*>(std::malloc(d->length)));
    if (!d->pixels) return false;
    // jpeg_read_scanlines advances output_scanline, which gives both the end of the loop and the
    // place of the next row.
    while (cinfo->output_scanline < cinfo->output_height) {
        JSAMPROW row = d->pixels.get() + stride * cinfo->output_scanline;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    d->width = cinfo->output_width;
    d->height = cinfo->output_height;
    jpeg_finish_decompress(cinfo);
    return true;
}

}  // namespace

bool CCImage::initWithPngData(const unsigned char* data, std::size_t length, unsigned int largestSide) {
    // The signature takes 8 bytes, so shorter input is refused before png_sig_cmp reads it.
    if (length < 8 || png_sig_cmp(const_cast<png_bytep>(data), 0, 8) != 0) return false;

    // With null handlers libpng uses its own, and its error handler jumps to the png_jmpbuf that
    // readPng sets.
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return false;
    }
    auto decode = std::make_unique<PngDecode>();
    decode->source = PngSource{data, length, 0};
    const bool ok = readPng(png, info, decode.get(), largestSide);
    png_destroy_read_struct(&png, &info, nullptr);
    if (!ok) return false;
    setPixels(decode->pixels.release(), decode->length, decode->width, decode->height, decode->alpha);
    return true;
}

bool CCImage::initWithJpegData(const unsigned char* data, std::size_t length, unsigned int largestSide) {
    auto decode = std::make_unique<JpegDecode>();  // zero-initialised: destroying it is safe on every path
    const bool ok = readJpeg(data, length, decode.get(), largestSide);
    jpeg_destroy_decompress(&decode->cinfo);
    if (!ok) return false;
    setPixels(decode->pixels.release(), decode->length, decode->width, decode->height, false);
    return true;
}

bool CCImage::initWithImageDataAndAlpha(const void* data, int length, const void* alpha, int alphaLength,
                                        int format, int width, int height, int bitsPerComponent) {
    if (!initWithImageData(data, length, format, width, height, bitsPerComponent)) return false;
    // From here on each exit reports success: the picture itself is decoded, and absent or
    // unusable alpha only leaves it unchanged.
    if (!alpha || alphaLength <= 0) return true;

    const std::size_t pixelCount = static_cast<std::size_t>(m_width) * m_height;
    unsigned char* plane = nullptr;
    const int n = inflateMemory(static_cast<const unsigned char*>(alpha), alphaLength, &plane, pixelCount);
    if (n <= 0) return true;
    PixelBuffer planeOwner(plane);
    if (static_cast<std::size_t>(n) != pixelCount) return true;  // a plane must cover every pixel exactly

    // Alpha the picture already had is stepped over and replaced by the plane.
    const std::size_t srcBpp = m_hasAlpha ? 4 : 3;
    auto* rgba = static_cast<unsigned char*>(std::malloc(pixelCount * 4));
    if (!rgba) return true;
    for (std::size_t i = 0; i < pixelCount; ++i) {
        rgba[4 * i] = m_data[srcBpp * i];
        rgba[4 * i + 1] = m_data[srcBpp * i + 1];
        rgba[4 * i + 2] = m_data[srcBpp * i + 2];
        rgba[4 * i + 3] = plane[i];
    }
    // setPixels frees the old m_data, so the copy must be complete by now; it also resets the bits
    // per component, hence the saved value.
    const int bits = m_bitsPerComponent;
    setPixels(rgba, pixelCount * 4, m_width, m_height, true);
    m_bitsPerComponent = bits;
    return true;
}

bool CCImage::initWithImageFile(const char* path, int format) {
    if (!path || (format != PNG && format != JPEG)) return false;
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = Platform::getFileData(Platform::getFullPath(path), "rb", &size);
    if (!bytes || size == 0) return false;
    const unsigned int side = CCConfiguration::largestTextureSide();
    return format == PNG ? initWithPngData(bytes.get(), size, side)
                         : initWithJpegData(bytes.get(), size, side);
}

// Goes straight to the decoders with the given limit, so no GL context is queried on this thread.
bool CCImage::initWithEncodedData(const void* data, std::size_t length, int format,
                                  unsigned int largestSide) {
    if (!data || length == 0) return false;
    const auto* bytes = static_cast<const unsigned char*>(data);
    if (format == PNG) return initWithPngData(bytes, length, largestSide);
    if (format == JPEG) return initWithJpegData(bytes, length, largestSide);
    return false;
}

bool CCImage::initWithString(const char* text, const char* fontName, int fontSize) {
    if (!text || !fontName) return false;
    const std::string path = fontFilePath(fontName);
    if (path.empty()) return false;
    TTF_Font* font = TTF_OpenFont(path.c_str(), fontSize);
    if (!font) return false;

    // Stays false until setPixels has run. Failures fall through to the common cleanup, so the
    // font and both surfaces are released on each path.
    bool ok = false;
    const SDL_Color white = {255, 255, 255, 255};
    SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, text, white);
    if (rendered) {
        // Normalise to R, G, B, A bytes in memory order whatever the surface layout.
        SDL_Surface* surface = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(rendered);
        if (surface &&
            sizeAcceptable(static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), 4)) {
            const std::size_t stride = static_cast<std::size_t>(surface->w) * 4;
            auto* pixels =
                static_cast<unsigned char*>(std::malloc(stride * static_cast<std::size_t>(surface->h)));
            if (pixels) {
                SDL_LockSurface(surface);
                // Rows are copied one at a time because pitch may exceed stride: a surface 10
                // pixels wide has 40 bytes of pixels per row, whatever padding follows them.
                for (int y = 0; y < surface->h; ++y)
                    std::memcpy(pixels + stride * static_cast<std::size_t>(y),
                                static_cast<const unsigned char*>(surface->pixels) +
                                    static_cast<std::size_t>(surface->pitch) * static_cast<std::size_t>(y),
                                stride);
                SDL_UnlockSurface(surface);
                setPixels(pixels, stride * static_cast<std::size_t>(surface->h),
                          static_cast<unsigned>(surface->w), static_cast<unsigned>(surface->h), true);
                ok = true;
            }
        }
        if (surface) SDL_FreeSurface(surface);
    }
    TTF_CloseFont(font);
    return ok;
}

}  // namespace cocos2d
