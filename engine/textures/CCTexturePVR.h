#pragma once
// PVR (version 2 header, uncompressed formats) reader: lists the mipmap levels of a PVR file
// image and uploads them into a GL texture. Lives only inside a CCTexture2D PVR initialiser.
// Input is untrusted: levels are checked against the bytes actually supplied, and sides beyond
// CCConfiguration::largestTextureSide() are refused.

#include <cstddef>
#include <memory>
#include <string>

namespace cocos2d {

class CCData;

struct PVRMipmap {
    const unsigned char* address = nullptr;
    unsigned int length = 0;
};

class CCTexturePVR {
public:
    static constexpr unsigned int kMaxMipmaps = 16;
    static constexpr std::size_t kHeaderSize = 52;

    CCTexturePVR() = default;
    virtual ~CCTexturePVR();
    CCTexturePVR(const CCTexturePVR&) = delete;
    CCTexturePVR& operator=(const CCTexturePVR&) = delete;

    virtual unsigned int getName() const { return m_name; }
    virtual unsigned int getWidth() const { return m_width; }
    virtual unsigned int getHeight() const { return m_height; }
    virtual int getFormat() const { return m_format; }
    virtual bool hasAlpha() const { return m_hasAlpha; }
    virtual bool getRetainName() const { return m_retainName; }
    virtual void setRetainName(bool retain) { m_retainName = retain; }

    /// ".ccz" in the lowered path: CCZ container; ".gz": gzip file; else a plain PVR file.
    bool initWithFile(const std::string& fullPath);
    bool initWithData(const std::shared_ptr<CCData>& data);
    /// CCZ container, or (when it is none) a plain PVR.
    bool initWithCCZData(const std::shared_ptr<CCData>& data);
    /// zlib / gzip stream, or (when it is none) a plain PVR.
    bool initWithGZipData(const std::shared_ptr<CCData>& data);

    /// Lists the levels of a PVR file image of `length` bytes; refuses anything it cannot read
    /// within those bytes.
    bool unpackPVRData(const unsigned char* data, std::size_t length);
    bool createGLTexture();

    unsigned int getNumberOfMipmaps() const { return m_numberOfMipmaps; }
    const PVRMipmap& getMipmap(unsigned int i) const { return m_mipmaps[i]; }

private:
    /// An inflater of ZipUtils: the inflated length with *out malloc'd, or <= 0 with *out null.
    using Inflater = int (*)(const unsigned char* bytes, int length, unsigned char** out);

    bool initWithBytes(const unsigned char* data, std::size_t length);
    /// The bytes inflated by `inflate` read as a PVR; the bytes as they are when they do not inflate.
    bool initWithPackedData(const std::shared_ptr<CCData>& data, Inflater inflate);
    void resetState();

    unsigned int m_name = 0;
    unsigned int m_width = 0;
    unsigned int m_height = 0;
    int m_format = 0;
    bool m_hasAlpha = false;
    bool m_retainName = false;
    unsigned int m_tableIndex = 0;
    unsigned int m_numberOfMipmaps = 0;
    PVRMipmap m_mipmaps[kMaxMipmaps];
};

}  // namespace cocos2d
