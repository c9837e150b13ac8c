#pragma once
// A decoded picture in memory: 8-bit RGB or RGBA, rows top to bottom, never premultiplied.
// Made from PNG or JPEG bytes, raw RGBA, a file, or one line of text rendered by SDL2_ttf.
// All decoders treat their input as untrusted and report failure by false.

#include <cstddef>

namespace cocos2d {

class CCImage {
public:
    enum Format : int {
        JPEG = 0,
        PNG = 1,
        RawRGBA = 2,
    };

    /// Largest accepted side (the stored size is 16-bit). PNG and JPEG files whose sides exceed
    /// CCConfiguration::largestTextureSide() are refused before their pixels are decoded.
    static constexpr unsigned int kMaxSide = 65535;
    /// Largest accepted pixel buffer.
    static constexpr std::size_t kMaxPixelBytes = 256u * 1024u * 1024u;

    CCImage() = default;
    virtual ~CCImage();
    CCImage(const CCImage&) = delete;
    CCImage& operator=(const CCImage&) = delete;

    bool initWithImageData(const void* data, int length, int format, int width = 0, int height = 0,
                           int bitsPerComponent = 8);
    /// As initWithImageData; then alpha bytes (zlib or gzip stream) that inflate to exactly
    /// width x height bytes become the alpha channel. Other alpha data leaves the picture as decoded.
    bool initWithImageDataAndAlpha(const void* data, int length, const void* alpha, int alphaLength,
                                   int format, int width = 0, int height = 0, int bitsPerComponent = 8);
    /// Takes the RGBA pixels (width x height x 4 bytes, rows top to bottom, from malloc) as its
    /// own, without a copy; frees them and returns false for a size initWithImageData refuses.
    bool initWithRawRGBA(unsigned char* pixels, int width, int height);
    /// PNG or JPEG bytes as initWithImageData, refusing sides above largestSide instead of the
    /// current GL context's limit: for a decode on another thread than the GL context's (the
    /// caller reads the limit there).
    bool initWithEncodedData(const void* data, std::size_t length, int format, unsigned int largestSide);
    /// Path resolved against the resource root; format 0 (JPEG) or 1 (PNG).
    bool initWithImageFile(const char* path, int format);
    /// White text (coverage in alpha) in the named font at the given point size.
    bool initWithString(const char* text, const char* fontName, int fontSize);

    virtual unsigned short getWidth() const { return m_width; }
    virtual unsigned short getHeight() const { return m_height; }
    virtual int getBitsPerComponent() const { return m_bitsPerComponent; }

    unsigned char* getData() const { return m_data; }
    bool hasAlpha() const { return m_hasAlpha; }
    std::size_t getDataLength() const { return m_dataLength; }

private:
    bool initWithPngData(const unsigned char* data, std::size_t length, unsigned int largestSide);
    bool initWithJpegData(const unsigned char* data, std::size_t length, unsigned int largestSide);
    void setPixels(unsigned char* data, std::size_t length, unsigned int width, unsigned int height,
                   bool hasAlpha);

    unsigned short m_width = 0;
    unsigned short m_height = 0;
    int m_bitsPerComponent = 0;
    unsigned char* m_data = nullptr;
    bool m_hasAlpha = false;
    std::size_t m_dataLength = 0;
};

}  // namespace cocos2d
