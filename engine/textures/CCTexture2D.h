#pragma once
// The engine's texture: a GL_TEXTURE_2D name with its pixel format, allocated size, content size
// and the texture-coordinate extent of the picture. Always owned through std::shared_ptr; main
// thread only. CCConfiguration holds the GL limits and extension flags that decide sizing.

#include <future>
#include <memory>
#include <string>

#include "engine/base/CCGeometry.h"

namespace cocos2d {

class CCImage;
class CCData;

/// Smallest power of two not below x (0 for 0 and for values above 2^31).
unsigned int nextPowerOfTwo(unsigned int x);

class CCConfiguration {
public:
    /// Created on the first call; probed on the first call that finds a GL context current on the
    /// calling thread (until then every limit and flag is zero).
    static std::shared_ptr<CCConfiguration> getInstance();

    /// Probes the current GL context; false (nothing changed) when none is current.
    bool init();
    /// Probes the given extension string (null: every flag false) and texture size limit.
    void initWithExtensions(const char* extensions, int maxTextureSize);

    /// The side limit assumed while no GL context is current.
    static constexpr unsigned int kDefaultMaxTextureSide = 4096;
    /// The largest texture side the engine can use: the probed maxTextureSize when a GL context
    /// is current on the calling thread (and the probe gave one), else kDefaultMaxTextureSide.
    /// Image readers refuse larger pictures before decoding their pixels.
    static unsigned int largestTextureSide();

    int maxTextureSize = 0;
    bool supportsPVRTC = false;
    bool supportsATC = false;
    bool supportsATITC = false;
    bool supportsS3TC = false;
    bool supportsDXT1 = false;
    bool supportsDXT3 = false;
    bool supportsDXT5 = false;
    bool supports3DC = false;
    bool supportsNPOT = false;
    bool supportsBGRA8888 = false;
    bool supportsDiscardFramebuffer = false;
    const char* glExtensions = nullptr;
};

class CCTexture2D {
public:
    enum PixelFormat : int {
        kFormatRGBA8888 = 1,
        kFormatRGB888 = 2,
        kFormatRGB565 = 3,
        kFormatA8 = 4,
        kFormatRGBA4444 = 7,
        kFormatRGB5A1 = 8,
    };

    CCTexture2D() = default;
    virtual ~CCTexture2D();
    CCTexture2D(const CCTexture2D&) = delete;
    CCTexture2D& operator=(const CCTexture2D&) = delete;

    virtual int getPixelFormat() const { return m_pixelFormat; }
    virtual unsigned int getPixelsWide() const { return m_pixelsWide; }
    virtual unsigned int getPixelsHigh() const { return m_pixelsHigh; }
    /// The GL name; a texture made with initOnFirstUse reads and uploads its picture here (once,
    /// and again after releaseIfUndrawn gave its storage back), one made with initWhenDecoded
    /// waits for its picture and uploads it. Marks the texture as drawn.
    virtual unsigned int getName() const {
        m_askedSinceRelease = true;
        if (m_name == 0) {
            if (!m_firstUsePath.empty()) uploadOnFirstUse();
            if (m_decoding.valid()) uploadDecoded();
        }
        return m_name;
    }
    virtual const CCSize& getContentSize() const { return m_contentSize; }
    virtual float getMaxS() const { return m_maxS; }
    virtual void setMaxS(float v) { m_maxS = v; }
    virtual float getMaxT() const { return m_maxT; }
    virtual void setMaxT(float v) { m_maxT = v; }
    virtual float getFactorX() const { return m_factorX; }
    virtual void setFactorX(float v) { m_factorX = v; }
    virtual float getFactorY() const { return m_factorY; }
    virtual void setFactorY(float v) { m_factorY = v; }
    virtual bool hasPremultipliedAlpha() const { return m_hasPremultipliedAlpha; }
    virtual void setHasPremultipliedAlpha(bool v) { m_hasPremultipliedAlpha = v; }

    /// Null data allocates the texture with undefined contents. Formats outside the table upload
    /// nothing but still give a name.
    bool initWithData(const void* data, int pixelFormat, unsigned int pixelsWide, unsigned int pixelsHigh,
                      const CCSize& contentSize);
    bool initWithImage(const std::shared_ptr<CCImage>& image);
    /// The sides a picture of width x height is allocated with (rounded up to powers of two
    /// where the GL needs it); false when they are above the GL's limit, so that no texture of
    /// that picture can be made.
    static bool allocatedSides(unsigned int width, unsigned int height, unsigned int* pixelsWide,
                               unsigned int* pixelsHigh);
    bool initWithImageAtSize(const std::shared_ptr<CCImage>& image, unsigned int pixelsWide,
                             unsigned int pixelsHigh);
    /// A texture of the RGBA picture file (8 bits a channel, width x height) whose pixels are read
    /// and uploaded only when its name is first asked for (a first draw): its sizes are known at
    /// once, its memory is spent only if it is drawn. False for sizes the GL cannot take.
    bool initOnFirstUse(const std::string& fullPath, unsigned int width, unsigned int height);
    /// A picture decoded on another thread: null when the decode failed.
    using DecodedImage = std::shared_future<std::shared_ptr<CCImage>>;
    /// A texture of the picture (width x height) that another thread decodes: its sizes are known
    /// at once (RGBA assumed until the upload), the pixels are uploaded by uploadIfDecoded once
    /// they are there, or by the first getName, which waits for them. A picture of other sizes
    /// than announced, or none, leaves the texture without a name. False for sizes the GL cannot
    /// take.
    bool initWhenDecoded(DecodedImage image, unsigned int width, unsigned int height);
    /// Uploads the picture of initWhenDecoded when its decode has ended; true when the texture
    /// waits for no decode any more.
    bool uploadIfDecoded();
    /// Whether the texture has pixels in GL (asks nothing, uploads nothing).
    bool hasGLName() const { return m_name != 0; }
    /// Whether the picture of initOnFirstUse or initWhenDecoded still waits for its upload.
    bool isWaitingForFirstUse() const {
        return m_name == 0 && (!m_firstUsePath.empty() || m_decoding.valid());
    }
    /// For an uploaded texture of initOnFirstUse that nobody asked for its name since the previous
    /// call: deletes the GL texture and waits for the next draw to read and upload the picture
    /// again (true). Every other texture is left as it is. Either way the next call starts a new
    /// round of asking.
    bool releaseIfUndrawn();
    /// White glyphs with coverage in alpha.
    bool initWithString(const char* text, const char* fontName, float fontSize);

    // PVR (version 2, uncompressed formats), plain or in CCZ / gzip containers.
    bool initWithPVRFile(const std::string& fullPath);
    bool initWithPVRData(const std::shared_ptr<CCData>& data);
    bool initWithPVRCCZData(const std::shared_ptr<CCData>& data);
    bool initWithPVRGZipData(const std::shared_ptr<CCData>& data);

    void setAliasTexParameters();
    void setAntiAliasTexParameters();

private:
    /// The sides, format and texture coordinates of a picture uploaded later, as the GL can
    /// hold it; false when it cannot.
    bool initSidesForLaterUpload(unsigned int width, unsigned int height);
    template <class Init>
    bool initWithPVR(Init init);
    void uploadOnFirstUse() const;
    void uploadDecoded() const;

    int m_pixelFormat = 0;
    unsigned int m_pixelsWide = 0;
    unsigned int m_pixelsHigh = 0;
    unsigned int m_name = 0;
    CCSize m_contentSize;
    float m_maxS = 0.f;
    float m_maxT = 0.f;
    float m_factorX = 1.f;
    float m_factorY = 1.f;
    bool m_hasPremultipliedAlpha = false;
    // The picture file of initOnFirstUse until its upload (then empty, whatever the outcome).
    mutable std::string m_firstUsePath;
    // The picture file of a successful upload of initOnFirstUse: it can be read again.
    mutable std::string m_reloadPath;
    // The picture of initWhenDecoded until its upload.
    mutable DecodedImage m_decoding;
    // Whether getName was called since the last releaseIfUndrawn.
    mutable bool m_askedSinceRelease = false;
};

}  // namespace cocos2d
