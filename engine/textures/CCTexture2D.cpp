/*
 * Creates GL textures from pictures and records what the GL context supports. Uploads meet in
 * initWithData: initWithImage gets there at once, while initOnFirstUse and initWhenDecoded store
 * the sides now and leave the pixels to uploadOnFirstUse or uploadDecoded. allocatedSides derives
 * the GL size from CCConfiguration, so the deferred ways know size and texture coordinates before
 * any pixel exists. Pending draw batches are flushed before a texture's parameters change or it is
 * deleted, because their triangles may still refer to it.
 */
#include "engine/textures/CCTexture2D.h"

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/PlatformFiles.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/textures/CCImage.h"

namespace cocos2d {

namespace {

struct FormatInfo {
    int format;
    GLenum glFormat;
    GLenum glType;
    unsigned int bytesPerPixel;
};

// The GL format also serves as the internal format in initWithData, since OpenGL ES 2 wants the
// two equal.
const FormatInfo kFormats[] = {
    {CCTexture2D::kFormatRGBA8888, GL_RGBA, GL_UNSIGNED_BYTE, 4},
    {CCTexture2D::kFormatRGB888, GL_RGB, GL_UNSIGNED_BYTE, 3},
    {CCTexture2D::kFormatRGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5, 2},
    {CCTexture2D::kFormatA8, GL_ALPHA, GL_UNSIGNED_BYTE, 1},
    {CCTexture2D::kFormatRGBA4444, GL_RGBA, GL_UNSIGNED_SHORT_4_4_4_4, 2},
    {CCTexture2D::kFormatRGB5A1, GL_RGBA, GL_UNSIGNED_SHORT_5_5_5_1, 2},
};

const FormatInfo* findFormat(int format) {
    for (const FormatInfo& f : kFormats)
        if (f.format == format) return &f;
    return nullptr;
}

std::shared_ptr<CCConfiguration>& configurationHolder() {
    static std::shared_ptr<CCConfiguration> holder;
    return holder;
}

/// Whether the shared configuration holds the limits of a GL context.
bool& probedHolder() {
    static bool probed = false;
    return probed;
}

bool glContextCurrent() {
    return SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_GL_GetCurrentContext() != nullptr;
}

// glGetString can return null, which then reads as no extension at all.
bool hasExtension(const char* extensions, const char* name) {
    return extensions && std::strstr(extensions, name) != nullptr;
}

}  // namespace

// Smears the highest set bit of x - 1 into all lower bits, then adds one. 100 becomes 99, then
// 127, then 128; the initial subtraction keeps 64 at 64. Zero wraps around and comes back as 0.
unsigned int nextPowerOfTwo(unsigned int x) {
    x = x - 1;
    x |= x >> 1;
    x |= x >> 2;
    x |= x >> 4;
    x |= x >> 8;
    x |= x >> 16;
    return x + 1;
}

std::shared_ptr<CCConfiguration> CCConfiguration::getInstance() {
    auto& holder = configurationHolder();
    if (!holder) holder = std::make_shared<CCConfiguration>();
    // A call before any GL context is current (a picture made before the window) reads no limits;
    // the first call with a context probes them, so such a call cannot leave every later texture
    // refused.
    if (!probedHolder() && glContextCurrent()) holder->init();
    return holder;
}

bool CCConfiguration::init() {
    if (!glContextCurrent()) return false;
    GLint maxSize = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    initWithExtensions(reinterpret_cast<const char*>(glGetString(GL_EXTENSIONS)), maxSize);
    // Only the shared instance marks the probe as done; another instance keeps its limits to
    // itself, and getInstance still has to probe.
    if (this == configurationHolder().get()) probedHolder() = true;
    return true;
}

// Usable before a window exists: without a context it gives the default and leaves the shared
// configuration alone. A probed value of 0 or less also yields the default, not a limit that would
// refuse every picture.
unsigned int CCConfiguration::largestTextureSide() {
    if (!glContextCurrent()) return kDefaultMaxTextureSide;
    getInstance();
    const int probed = configurationHolder()->maxTextureSize;
    return probed > 0 ? static_cast<unsigned int>(probed) : kDefaultMaxTextureSide;
}

// Works from plain values, without a context. supportsNPOT and maxTextureSize are the two results
// that allocatedSides depends on.
void CCConfiguration::initWithExtensions(const char* extensions, int maxSize) {
    glExtensions = extensions;
    maxTextureSize = maxSize;
    supportsPVRTC = hasExtension(extensions, "GL_IMG_texture_compression_pvrtc");
    supportsATC = hasExtension(extensions, "GL_AMD_compressed_ATC_texture");
    supportsATITC = hasExtension(extensions, "GL_ATI_texture_compression_atitc");
    supportsS3TC = hasExtension(extensions, "GL_OES_texture_compression_S3TC") ||
                   hasExtension(extensions, "GL_EXT_texture_compression_s3tc");
    supportsDXT1 = hasExtension(extensions, "GL_EXT_texture_compression_dxt1");
    supportsDXT3 = hasExtension(extensions, "GL_EXT_texture_compression_dxt3");
    supportsDXT5 = hasExtension(extensions, "GL_EXT_texture_compression_dxt5");
    supports3DC = hasExtension(extensions, "GL_AMD_compressed_3DC_texture");
    supportsNPOT = hasExtension(extensions, "GL_APPLE_texture_2D_limited_npot") ||
                   hasExtension(extensions, "GL_ARB_texture_non_power_of_two");
    supportsBGRA8888 = hasExtension(extensions, "GL_IMG_texture_format_BGRA888");
    supportsDiscardFramebuffer = hasExtension(extensions, "GL_EXT_discard_framebuffer");
}

CCTexture2D::~CCTexture2D() {
    // A texture that was never uploaded has name 0, so destroying it makes no GL call.
    if (m_name != 0) {
        // Pending triangles may still sample the texture.
        CCDrawBatch::flushPending();
        glDeleteTextures(1, &m_name);
        CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    }
}

// The size, format and coordinate fields are written only after the GL error check; an error
// deletes the new name, leaves m_name at 0 and keeps those fields as they were.
bool CCTexture2D::initWithData(const void* data, int pixelFormat, unsigned int pixelsWide,
                               unsigned int pixelsHigh, const CCSize& contentSize) {
    // Other pixels than the picture file's: nothing to read again (uploadOnFirstUse sets it).
    m_reloadPath.clear();
    CCGLState& state = CCGLState::getInstance();
    // The check after the upload must see only this upload's errors. The bound ends the loop even
    // if glGetError keeps reporting one, as can happen without a usable context.
    for (int i = 0; i < 16 && glGetError() != GL_NO_ERROR; ++i) {
        // discard errors left by earlier calls
    }
    // Rows are packed tightly. GL's default alignment of 4 would step over a 5 pixel wide RGB row
    // as 16 bytes instead of 15.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    GLuint name = 0;
    glGenTextures(1, &name);
    m_name = name;
    state.bindTexture(GL_TEXTURE_2D, m_name);
    // Flushes pending triangles, which may bind other textures, and then binds m_name again, so
    // the upload below still fills this texture.
    setAntiAliasTexParameters();
    if (const FormatInfo* f = findFormat(pixelFormat))
        state.texImage2D(GL_TEXTURE_2D, 0, static_cast<int>(f->glFormat), static_cast<int>(pixelsWide),
                         static_cast<int>(pixelsHigh), 0, f->glFormat, f->glType, data);
    if (glGetError() != GL_NO_ERROR) {
        glDeleteTextures(1, &m_name);
        state.bindTexture(GL_TEXTURE_2D, 0);
        m_name = 0;
    }
    if (m_name == 0) return false;
    m_contentSize = contentSize;
    m_pixelsWide = pixelsWide;
    m_pixelsHigh = pixelsHigh;
    m_pixelFormat = pixelFormat;
    // Share of the texture that the picture covers: 100 pixels in a width of 128 give 0.78125.
    m_maxS = contentSize.width / static_cast<float>(pixelsWide);
    m_maxT = contentSize.height / static_cast<float>(pixelsHigh);
    return true;
}

bool CCTexture2D::initWithImage(const std::shared_ptr<CCImage>& image) {
    if (!image) return false;
    unsigned int w = 0;
    unsigned int h = 0;
    if (!allocatedSides(image->getWidth(), image->getHeight(), &w, &h)) return false;
    return initWithImageAtSize(image, w, h);
}

// Writes the outputs only on success. Without NPOT support 100 x 50 becomes 128 x 64. The limit is
// checked after rounding, so under a limit of 2048 a side of 2049 grows to 4096 and is refused.
bool CCTexture2D::allocatedSides(unsigned int width, unsigned int height, unsigned int* pixelsWide,
                                 unsigned int* pixelsHigh) {
    auto config = CCConfiguration::getInstance();
    unsigned int w = width;
    unsigned int h = height;
    if (!config->supportsNPOT) {
        w = nextPowerOfTwo(w);
        h = nextPowerOfTwo(h);
    }
    if (config->maxTextureSize < static_cast<int>(w) || config->maxTextureSize < static_cast<int>(h))
        return false;
    *pixelsWide = w;
    *pixelsHigh = h;
    return true;
}

bool CCTexture2D::initWithImageAtSize(const std::shared_ptr<CCImage>& image, unsigned int pixelsWide,
                                      unsigned int pixelsHigh) {
    // Both formats used here have one byte per component, so raw pictures declared with another
    // depth are refused.
    if (!image || !image->getData() || image->getBitsPerComponent() != 8) return false;
    const bool alpha = image->hasAlpha();
    const int format = alpha ? kFormatRGBA8888 : kFormatRGB888;
    const std::size_t bpp = alpha ? 4 : 3;
    const unsigned int imageW = image->getWidth();
    const unsigned int imageH = image->getHeight();
    const CCSize contentSize(static_cast<float>(imageW), static_cast<float>(imageH));

    if (imageW == pixelsWide && imageH == pixelsHigh)
        return initWithData(image->getData(), format, pixelsWide, pixelsHigh, contentSize);

    // Copy into a zeroed buffer of the texture's size, first row first; never more rows or
    // columns than both sizes have.
    std::vector<unsigned char> buffer(static_cast<std::size_t>(pixelsWide) * pixelsHigh * bpp, 0);
    // For a 100 x 50 RGBA picture in a 128 x 64 texture, each of the 50 rows copies 400 bytes to a
    // multiple of 512. The remainder stays zero, beyond m_maxS and m_maxT.
    const std::size_t rowBytes = static_cast<std::size_t>(std::min(imageW, pixelsWide)) * bpp;
    const unsigned int rows = std::min(imageH, pixelsHigh);
    for (unsigned int i = 0; i < rows; ++i)
        std::memcpy(buffer.data() + static_cast<std::size_t>(i) * pixelsWide * bpp,
                    image->getData() + static_cast<std::size_t>(i) * imageW * bpp, rowBytes);
    return initWithData(buffer.data(), format, pixelsWide, pixelsHigh, contentSize);
}

bool CCTexture2D::initSidesForLaterUpload(unsigned int width, unsigned int height) {
    // A zero side would stay zero after rounding and turn the divisions for m_maxS and m_maxT into
    // 0 by 0.
    if (width == 0 || height == 0) return false;
    unsigned int w = 0;
    unsigned int h = 0;
    if (!allocatedSides(width, height, &w, &h)) return false;
    m_contentSize = CCSize(static_cast<float>(width), static_cast<float>(height));
    m_pixelsWide = w;
    m_pixelsHigh = h;
    // Provisional: initWithData stores the actual format at upload.
    m_pixelFormat = kFormatRGBA8888;
    m_maxS = static_cast<float>(width) / static_cast<float>(w);
    m_maxT = static_cast<float>(height) / static_cast<float>(h);
    return true;
}

bool CCTexture2D::initOnFirstUse(const std::string& fullPath, unsigned int width, unsigned int height) {
    if (fullPath.empty() || !initSidesForLaterUpload(width, height)) return false;
    m_firstUsePath = fullPath;
    return true;
}

void CCTexture2D::uploadOnFirstUse() const {
    auto* self = const_cast<CCTexture2D*>(this);
    // Emptying the path first makes this a single attempt: after a failure nothing is left to
    // retry, and the texture keeps its sides but no name.
    const std::string path = std::exchange(m_firstUsePath, std::string());
    std::size_t size = 0;
    auto bytes = Platform::getFileData(path, "rb", &size);
    auto image = std::make_shared<CCImage>();
    // The picture must still be what its sizes promised; else the texture stays without a name.
    if (!bytes || size > static_cast<std::size_t>(0x7fffffff) ||
        !image->initWithImageData(bytes.get(), static_cast<int>(size), CCImage::PNG) || !image->hasAlpha() ||
        static_cast<float>(image->getWidth()) != m_contentSize.width ||
        static_cast<float>(image->getHeight()) != m_contentSize.height)
        return;
    // Set after the upload, because initWithData clears it on the way. With it in place
    // releaseIfUndrawn may drop the GL texture.
    if (self->initWithImageAtSize(image, m_pixelsWide, m_pixelsHigh)) m_reloadPath = path;
}

bool CCTexture2D::initWhenDecoded(DecodedImage image, unsigned int width, unsigned int height) {
    if (!image.valid() || !initSidesForLaterUpload(width, height)) return false;
    m_decoding = std::move(image);
    return true;
}

// False only while the decode is still running. True says that nothing is left to wait for, not
// that the texture has a name.
bool CCTexture2D::uploadIfDecoded() {
    if (!m_decoding.valid()) return true;
    if (m_decoding.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
    uploadDecoded();
    return true;
}

void CCTexture2D::uploadDecoded() const {
    auto* self = const_cast<CCTexture2D*>(this);
    // get waits for a decode that has not finished; uploadIfDecoded polls first and so avoids the
    // wait. The exchange empties m_decoding, so the result is taken once.
    const std::shared_ptr<CCImage> image = std::exchange(m_decoding, DecodedImage()).get();
    // The picture must be what its sizes promised; else the texture stays without a name.
    if (!image || static_cast<float>(image->getWidth()) != m_contentSize.width ||
        static_cast<float>(image->getHeight()) != m_contentSize.height)
        return;
    // No reload path is recorded, so releaseIfUndrawn keeps a texture made this way.
    self->initWithImageAtSize(image, m_pixelsWide, m_pixelsHigh);
}

bool CCTexture2D::releaseIfUndrawn() {
    // Each call clears the flag, so a texture goes only if nothing has set it since the previous
    // call. Without m_reloadPath the pixels could not be read again, so the texture stays.
    const bool asked = std::exchange(m_askedSinceRelease, false);
    if (asked || m_name == 0 || m_reloadPath.empty()) return false;
    // Pending triangles may still sample the texture.
    CCDrawBatch::flushPending();
    glDeleteTextures(1, &m_name);
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, 0);
    m_name = 0;
    // Returns to the state initOnFirstUse left: sides kept, path waiting for uploadOnFirstUse.
    m_firstUsePath = std::exchange(m_reloadPath, std::string());
    return true;
}

bool CCTexture2D::initWithString(const char* text, const char* fontName, float fontSize) {
    auto image = std::make_shared<CCImage>();
    // The cast cuts the size to a whole number, 12.9 to 12.
    if (!image->initWithString(text, fontName, static_cast<int>(fontSize))) return false;
    return initWithImage(image);
}

void CCTexture2D::setAliasTexParameters() {
    // Pending triangles sample the texture as it was.
    CCDrawBatch::flushPending();
    // Bound after the flush, which may itself bind other textures; glTexParameteri acts on
    // whatever is bound.
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

// Neither filter uses mipmaps, since only level 0 is uploaded; GL's default minifying filter would
// leave the texture incomplete. Clamping is what OpenGL ES 2 requires for sides that are not
// powers of two.
void CCTexture2D::setAntiAliasTexParameters() {
    CCDrawBatch::flushPending();
    CCGLState::getInstance().bindTexture(GL_TEXTURE_2D, m_name);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
}

}  // namespace cocos2d
