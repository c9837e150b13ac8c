/*
 * Builds test inputs byte by byte or through zlib, libpng and libjpeg, so the tests need no
 * picture files of their own. The builders return finished files as Bytes; misleading ones are
 * made by announcing a length that differs from the data, or by announceJPEG and announcePNG,
 * which rewrite the sides of a finished picture. The put helpers write into space that must
 * already exist. TempFile puts such bytes on disk for the calls that take a path.
 */
#pragma once
// Builders of small fixtures: CCZ containers, zlib and gzip streams, PVR v2 files, PNG and JPEG
// images, and temporary files.

#include <jpeglib.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace qm::test {

using Bytes = std::vector<unsigned char>;

inline Bytes zlibCompress(const Bytes& in) {
    uLongf len = compressBound(static_cast<uLong>(in.size()));
    Bytes out(len);
    compress(out.data(), &len, in.data(), static_cast<uLong>(in.size()));
    out.resize(len);
    return out;
}

inline Bytes gzipCompress(const Bytes& in) {
    z_stream s;
    std::memset(&s, 0, sizeof(s));
    // 15 is the window size, and the added 16 makes zlib write a gzip header and trailer.
    // deflateBound is asked after this call because it depends on these settings, and with that
    // much room a single Z_FINISH call completes the stream.
    deflateInit2(&s, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY);
    Bytes out(deflateBound(&s, static_cast<uLong>(in.size())) + 32);
    s.next_in = const_cast<Bytef*>(in.data());
    s.avail_in = static_cast<uInt>(in.size());
    s.next_out = out.data();
    s.avail_out = static_cast<uInt>(out.size());
    deflate(&s, Z_FINISH);
    out.resize(s.total_out);
    deflateEnd(&s);
    return out;
}

// Writes the low n bytes of v, highest first: 0x1234 with n = 2 gives 0x12, 0x34.
inline void putBE(Bytes& b, std::size_t at, std::uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * (n - 1 - i)));
}

/// CCZ container: magic, type, version, reserved, announced length, zlib stream of `payload`.
inline Bytes makeCCZ(const Bytes& payload, std::uint32_t announced, int type = 0, int version = 2) {
    Bytes out(16, 0);
    std::memcpy(out.data(), "CCZ!", 4);
    putBE(out, 4, static_cast<std::uint32_t>(type), 2);
    putBE(out, 6, static_cast<std::uint32_t>(version), 2);
    // The announced length is written as given and may differ from the payload, so that a stream
    // can be made to end early or run over.
    putBE(out, 12, announced, 4);
    const Bytes z = zlibCompress(payload);
    out.insert(out.end(), z.begin(), z.end());
    return out;
}

inline Bytes makeCCZ(const Bytes& payload) {
    return makeCCZ(payload, static_cast<std::uint32_t>(payload.size()));
}

inline void putLE32(Bytes& b, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>(v >> (8 * i));
}

/// PVR v2 file: 52-byte header then `data` (dataLength defaults to data.size()).
inline Bytes makePVR(std::uint32_t width, std::uint32_t height, std::uint32_t pixelType, const Bytes& data,
                     std::uint32_t alphaMask = 0xFF, long dataLength = -1) {
    Bytes out(52, 0);
    putLE32(out, 0, 52);
    putLE32(out, 4, height);
    putLE32(out, 8, width);
    putLE32(out, 16, 0x8000u | pixelType);
    // A given dataLength may disagree with data, such as 65 for 64 bytes; a negative one means the
    // true size.
    putLE32(
        out, 20,
        dataLength < 0 ? static_cast<std::uint32_t>(data.size()) : static_cast<std::uint32_t>(dataLength));
    putLE32(out, 40, alphaMask);
    std::memcpy(out.data() + 44, "PVR!", 4);
    putLE32(out, 48, 1);
    out.insert(out.end(), data.begin(), data.end());
    return out;
}

inline void pngWrite(png_structp png, png_bytep data, png_size_t len) {
    auto* out = static_cast<Bytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + len);
}

inline void pngFlush(png_structp) {}

/// PNG of the given colour type and bit depth; rows are packed as libpng expects them.
inline Bytes makePNG(int width, int height, int colorType, int bitDepth, const std::vector<Bytes>& rows,
                     const std::vector<png_color>& palette = {}, const Bytes& trns = {}) {
    Bytes out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here; both structures are then freed and the result is
    // empty.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return {};
    }
    png_set_write_fn(png, &out, pngWrite, pngFlush);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), bitDepth,
                 colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!trns.empty()) png_set_tRNS(png, info, trns.data(), static_cast<int>(trns.size()), nullptr);
    png_write_info(png, info);
    for (const Bytes& r : rows) png_write_row(png, r.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// JPEG from 8-bit samples (1 component for grey, 3 for RGB input) coded in `coded` space.
inline Bytes makeJPEG(int width, int height, int components, const Bytes& samples, J_COLOR_SPACE coded,
                      bool progressive = false) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char* mem = nullptr;
    unsigned long memSize = 0;
    jpeg_mem_dest(&cinfo, &mem, &memSize);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = components;
    cinfo.in_color_space = components == 1 ? JCS_GRAYSCALE : JCS_RGB;
    jpeg_set_defaults(&cinfo);
    // The order matters: jpeg_set_defaults needs in_color_space and itself picks YCbCr for RGB
    // input, so the coded space is set after it. jpeg_simple_progression builds its scans from the
    // components and has to follow both.
    jpeg_set_colorspace(&cinfo, coded);
    jpeg_set_quality(&cinfo, 100, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<unsigned char*>(samples.data()) +
            static_cast<std::size_t>(cinfo.next_scanline) * static_cast<std::size_t>(width * components);
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // jpeg_mem_dest allocates mem and may replace it as the output grows, so pointer and size are
    // final only after jpeg_finish_compress. The caller owns the buffer, hence the free below.
    Bytes out(mem, mem + memSize);
    jpeg_destroy_compress(&cinfo);
    std::free(mem);
    return out;
}

/// The JPEG with other sides written into its frame header (the coded data stays as it was).
inline Bytes announceJPEG(Bytes jpeg, std::uint16_t width, std::uint16_t height) {
    // The search starts after the two-byte start marker and stops at the first baseline (0xC0) or
    // progressive (0xC2) frame header. Marker, length and precision take five bytes, so the height
    // is at i + 5 and the width at i + 7. Without a match the bytes come back unchanged.
    for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            putBE(jpeg, i + 5, height, 2);
            putBE(jpeg, i + 7, width, 2);
            break;
        }
    }
    return jpeg;
}

/// The PNG with other sides written into its header chunk (its CRC made good again).
inline Bytes announcePNG(Bytes png, std::uint32_t width, std::uint32_t height) {
    putBE(png, 16, width, 4);
    putBE(png, 20, height, 4);
    // The CRC covers the chunk type and its 13 data bytes, 17 from offset 12, and is computed once
    // the new sides are in place; otherwise the file would be refused for its checksum and not for
    // its sides.
    putBE(png, 29, static_cast<std::uint32_t>(crc32(0, png.data() + 12, 17)), 4);
    return png;
}

/// A file removed when the object goes.
class TempFile {
public:
    explicit TempFile(const std::string& suffix, const Bytes& content = {}) {
        char tmpl[] = "/tmp/qm_engine_testXXXXXX";
        const int fd = mkstemp(tmpl);
        if (fd >= 0) close(fd);
        std::remove(tmpl);
        m_path = std::string(tmpl) + suffix;
        write(content);
    }
    ~TempFile() { std::remove(m_path.c_str()); }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    void write(const Bytes& content) const {
        FILE* f = std::fopen(m_path.c_str(), "wb");
        if (!f) return;
        if (!content.empty()) std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
    }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
};

/// Deterministic filler bytes.
inline Bytes pattern(std::size_t n, unsigned seed = 1) {
    Bytes b(n);
    std::uint32_t x = seed * 2654435761u + 1;
    for (auto& v : b) {
        // Unsigned arithmetic wraps by definition, so a seed gives the same bytes on each run. The
        // byte is taken from bits 16 to 23 because the low bits of such a generator repeat after
        // short cycles.
        x = x * 1103515245u + 12345u;
        v = static_cast<unsigned char>(x >> 16);
    }
    return b;
}

}  // namespace qm::test
