/*
 * Reads a PVR image from a file or from memory, unpacking a CCZ or gzip container where there is
 * one, and uploads its mipmap levels into a new GL texture. The init methods lead to
 * initWithBytes: unpackPVRData checks the header and lists the levels as pointers into the input,
 * then createGLTexture uploads them with the format row that unpacking picked. The input must
 * therefore stay alive until the upload is done. The CCTexture2D initialisers at the end run this
 * on a temporary reader, take over its GL name and copy its sizes and format.
 */
#include "engine/textures/CCTexturePVR.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/ZipUtils.h"

namespace cocos2d {

namespace {

// pixelType is matched against the low byte of the header's flags, the GL fields go to texImage2D
// as they stand, and textureFormat is what getFormat reports.
struct PVRFormat {
    unsigned int pixelType;
    GLenum internalFormat;
    GLenum format;
    GLenum type;
    unsigned int bitsPerPixel;
    int textureFormat;
};

// bitsPerPixel has to agree with format and type: level sizes are checked with the former, while
// GL reads memory by the latter. A count that is too small would let GL read past the checked
// bytes.
const PVRFormat kPVRFormats[] = {
    {0x10, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 16, CCTexture2D::kFormatRGBA4444},
    {0x11, GL_RGBA, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 16, CCTexture2D::kFormatRGB5A1},
    {0x12, GL_RGBA, GL_RGBA, GL_UNSIGNED_BYTE, 32, CCTexture2D::kFormatRGBA8888},
    {0x13, GL_RGB, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 16, CCTexture2D::kFormatRGB565},
    {0x1B, GL_ALPHA, GL_ALPHA, GL_UNSIGNED_BYTE, 8, CCTexture2D::kFormatA8},
};

// Assembled byte by byte, so p needs no alignment and the host's byte order does not matter: 00 01
// 00 00 gives 256.
unsigned int readLE32(const unsigned char* p) {
    return static_cast<unsigned int>(p[0]) | (static_cast<unsigned int>(p[1]) << 8) |
           (static_cast<unsigned int>(p[2]) << 16) | (static_cast<unsigned int>(p[3]) << 24);
}

// The inflaters hand out malloc'd memory, which has to go back through free and not delete[].
struct PvrFreeDeleter {
    void operator()(unsigned char* p) const { std::free(p); }
};

}  // namespace

CCTexturePVR::~CCTexturePVR() {
    // A retained name belongs to the CCTexture2D that took it over and must survive this reader.
    if (m_name != 0 && !m_retainName) {
        // Pending triangles may still sample the texture.
        CCDrawBatch::flushPending();
        glDeleteTextures(1, &m_name);
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    }
}

void CCTexturePVR::resetState() {
    m_numberOfMipmaps = 0;
    m_name = 0;
    m_width = 0;
    m_height = 0;
    m_retainName = false;
}

// Both steps run while the caller still holds data, because the listed levels point into it and
// are not copies.
bool CCTexturePVR::initWithBytes(const unsigned char* data, std::size_t length) {
    return unpackPVRData(data, length) && createGLTexture();
}

bool CCTexturePVR::initWithFile(const std::string& fullPath) {
    resetState();
    std::string lowered = fullPath;
    // The lowered copy serves only to recognise the container; the file is opened by its original
    // path, since file systems may be case-sensitive. The unsigned char parameter matters because
    // tolower is undefined for negative values other than EOF.
    std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });

    if (lowered.find(".ccz") != std::string::npos || lowered.find(".gz") != std::string::npos) {
        unsigned char* inflated = nullptr;
        const int n = lowered.find(".ccz") != std::string::npos ? inflateCCZFile(fullPath, &inflated)
                                                                : inflateGZipFile(fullPath, &inflated);
        if (n < 0) return false;
        std::unique_ptr<unsigned char, PvrFreeDeleter> owner(inflated);
        return initWithBytes(inflated, static_cast<std::size_t>(n));
    }
    std::size_t size = 0;
    std::unique_ptr<unsigned char[]> bytes = Platform::getFileData(fullPath, "rb", &size);
    if (!bytes) return false;
    return initWithBytes(bytes.get(), size);
}

bool CCTexturePVR::initWithData(const std::shared_ptr<CCData>& data) {
    resetState();
    if (!data || !data->getBytes()) return false;
    return initWithBytes(data->getBytes(), data->getSize());
}

bool CCTexturePVR::initWithCCZData(const std::shared_ptr<CCData>& data) {
    return initWithPackedData(data, inflateCCZBuffer);
}

bool CCTexturePVR::initWithGZipData(const std::shared_ptr<CCData>& data) {
    // inflateMemory takes a fourth parameter, so it does not fit the Inflater pointer type itself;
    // a lambda without captures converts to it.
    return initWithPackedData(data, [](const unsigned char* bytes, int length, unsigned char** out) {
        return inflateMemory(bytes, length, out);
    });
}

bool CCTexturePVR::initWithPackedData(const std::shared_ptr<CCData>& data, Inflater inflate) {
    resetState();
    if (!data || !data->getBytes()) return false;
    if (data->getSize() <= static_cast<std::size_t>(INT_MAX)) {
        unsigned char* inflated = nullptr;
        const int n = inflate(data->getBytes(), static_cast<int>(data->getSize()), &inflated);
        // Owned before n is tested, so that a buffer delivered with a length of 0 is freed as
        // well.
        std::unique_ptr<unsigned char, PvrFreeDeleter> owner(inflated);
        if (n > 0) return initWithBytes(inflated, static_cast<std::size_t>(n));
    }
    // Reached when the bytes did not inflate or are too long for an int length. Bytes that inflate
    // to something other than a PVR fail above and are not tried again as they are.
    return initWithData(data);
}

bool CCTexturePVR::unpackPVRData(const unsigned char* data, std::size_t length) {
    m_numberOfMipmaps = 0;
    // This check also keeps length - kHeaderSize from wrapping around further down.
    if (!data || length < kHeaderSize) return false;
    if (std::memcmp(data + 44, "PVR!", 4) != 0) return false;

    // Height is stored before width. Of the flags word only the low byte names the pixel type:
    // 0x112 is masked to 0x12, which is RGBA8888.
    const unsigned int height = readLE32(data + 4);
    const unsigned int width = readLE32(data + 8);
    const unsigned int pixelType = readLE32(data + 16) & 0xFF;
    const unsigned int dataLength = readLE32(data + 20);
    const unsigned int alphaMask = readLE32(data + 40);

    // PVR textures are always power-of-two sized, whatever the GL supports (zero passes).
    if (width != nextPowerOfTwo(width) || height != nextPowerOfTwo(height)) return false;
    // Checked before any level is listed, so an oversized picture is refused without reaching GL.
    const unsigned int side = CCConfiguration::largestTextureSide();
    if (width > side || height > side) return false;

    const PVRFormat* row = nullptr;
    for (unsigned int i = 0; i < sizeof(kPVRFormats) / sizeof(kPVRFormats[0]); ++i)
        if (kPVRFormats[i].pixelType == pixelType) {
            row = &kPVRFormats[i];
            m_tableIndex = i;
        }
    if (!row) return false;

    // The announced pixel data must be present.
    if (dataLength > length - kHeaderSize) return false;

    m_width = width;
    m_height = height;
    m_hasAlpha = alphaMask != 0;
    m_format = row->textureFormat;

    const unsigned char* start = data + kHeaderSize;
    using Wide = unsigned __int128;  // sides up to 2^31: products must not wrap
    const Wide bytesPerPixel = row->bitsPerPixel / 8;
    // Example for a 4x4 RGBA8888 picture with 84 bytes of data: level 0 takes 64 bytes and the 2x2
    // level 16. The 1x1 level would count as 2x2, again 16 bytes, but only 4 are left; these cover
    // its single pixel, so it is listed with length 4 and the loop ends. With 70 bytes the 2x2
    // level finds only 6, and the list stops after level 0.
    std::uint64_t w = width, h = height, offset = 0;
    while (offset < dataLength) {
        const std::uint64_t left = dataLength - offset;
        // Level size with thin levels counted 2 pixels thick; the last level takes what is left.
        const Wide counted =
            Wide(std::max<std::uint64_t>(w, 2)) * std::max<std::uint64_t>(h, 2) * bytesPerPixel;
        const std::uint64_t size = counted < left ? static_cast<std::uint64_t>(counted) : left;
        // GL reads w x h pixels of the level: a level shorter than that ends the list.
        if (Wide(w) * h * bytesPerPixel > size || m_numberOfMipmaps == kMaxMipmaps) break;
        m_mipmaps[m_numberOfMipmaps].address = start + offset;
        // The cast loses nothing: size is at most left, which is at most the 32-bit dataLength.
        m_mipmaps[m_numberOfMipmaps].length = static_cast<unsigned int>(size);
        ++m_numberOfMipmaps;
        offset += size;
        // Sides halve separately and stop at 1, so an 8x2 picture goes on with 4x1, 2x1 and 1x1.
        // createGLTexture repeats the same steps and must stay in line with them.
        w = std::max<std::uint64_t>(w / 2, 1);
        h = std::max<std::uint64_t>(h / 2, 1);
    }
    // Pixel data whose first level is incomplete cannot be uploaded.
    if (dataLength > 0 && m_numberOfMipmaps == 0) return false;
    return true;
}

bool CCTexturePVR::createGLTexture() {
    // A header that announces no pixel data counts as success, but leaves the reader without a GL
    // name.
    if (m_numberOfMipmaps == 0) return true;
    CCGLState& state = CCGLState::getInstance();
    // Calling this again replaces the earlier texture; triangles still waiting to be drawn go out
    // first, as they may sample it.
    if (m_name != 0) {
        CCDrawBatch::flushPending();
        glDeleteTextures(1, &m_name);
        state.bindTexture(GL_TEXTURE_2D, 0);
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    m_name = name;
    state.bindTexture(GL_TEXTURE_2D, m_name);

    // Levels hold rows of exactly w x bytes-per-pixel bytes: GL must not pad them.
    GLint alignment = 4;
    glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
    // With an alignment of 4, GL would step 4 bytes per row through a 2x2 A8 level and read 6
    // bytes where only 4 are stored. The previous value is put back after the upload, so other
    // uploads keep their setting.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    const PVRFormat& row = kPVRFormats[m_tableIndex];
    unsigned int w = m_width, h = m_height;
    for (unsigned int i = 0; i < m_numberOfMipmaps; ++i) {
        state.texImage2D(GL_TEXTURE_2D, static_cast<int>(i), static_cast<int>(row.internalFormat),
                         static_cast<int>(w), static_cast<int>(h), 0, row.format, row.type,
                         m_mipmaps[i].address);
        w = std::max(w / 2, 1u);
        h = std::max(h / 2, 1u);
    }
    glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
    return true;
}

// CCTexture2D's PVR initialisers: the PVR object hands its GL name over on success.

template <class Init>
bool CCTexture2D::initWithPVR(Init init) {
    // The reader lives only for this call. When init fails, this texture's members are left
    // untouched.
    auto pvr = std::make_shared<CCTexturePVR>();
    if (!init(*pvr)) return false;
    // Without this the reader's destructor would delete the texture whose name is taken over on
    // the next line.
    pvr->setRetainName(true);
    m_name = pvr->getName();
    // The pixels no longer come from a picture file of initOnFirstUse, so a path remembered from
    // one must not be used to load them again.
    m_reloadPath.clear();
    // The picture fills the whole texture without padding, so the coordinates run to 1 and the
    // content size equals the pixel size.
    m_maxS = 1.f;
    m_maxT = 1.f;
    m_pixelsWide = pvr->getWidth();
    m_pixelsHigh = pvr->getHeight();
    m_contentSize = CCSize(static_cast<float>(m_pixelsWide), static_cast<float>(m_pixelsHigh));
    m_hasPremultipliedAlpha = false;
    m_pixelFormat = pvr->getFormat();
    setAntiAliasTexParameters();
    return true;
}

bool CCTexture2D::initWithPVRFile(const std::string& fullPath) {
    return initWithPVR([&](CCTexturePVR& pvr) { return pvr.initWithFile(fullPath); });
}

bool CCTexture2D::initWithPVRData(const std::shared_ptr<CCData>& data) {
    return initWithPVR([&](CCTexturePVR& pvr) { return pvr.initWithData(data); });
}

bool CCTexture2D::initWithPVRCCZData(const std::shared_ptr<CCData>& data) {
    return initWithPVR([&](CCTexturePVR& pvr) { return pvr.initWithCCZData(data); });
}

bool CCTexture2D::initWithPVRGZipData(const std::shared_ptr<CCData>& data) {
    return initWithPVR([&](CCTexturePVR& pvr) { return pvr.initWithGZipData(data); });
}

}  // namespace cocos2d
