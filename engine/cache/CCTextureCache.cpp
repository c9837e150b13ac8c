/*
 * Finds or creates textures for picture files and byte buffers and keeps them in one map, so that
 * a repeated request for a key gets the same object. The loaders look the key up first and enter a
 * new texture only after its initialisation succeeded, so a failed load is tried again at the next
 * request. addImageOnFirstUse measures a PNG from its first bytes and falls back to addImage for
 * what it cannot defer; addImage in turn passes PVR paths to addPVRImage. Clean-up relies on
 * shared_ptr counts: a texture whose only owner is the map counts as unused.
 */
#include "engine/cache/CCTextureCache.h"

#include <SDL.h>
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/process/TeardownTrace.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace cocos2d {

namespace {

// purge resets only this pointer. Code that still holds the old cache keeps it alive, beside the
// new one that getInstance then makes.
std::shared_ptr<CCTextureCache>& textureCacheHolder() {
    static std::shared_ptr<CCTextureCache> instance;
    return instance;
}

// Lives outside the cache object, so purge does not restart the numbering and keys from before and
// after it differ.
unsigned int g_renderTextureCounter = 1;

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

// The bytes 00 00 02 00 give 512. Widening before the shift matters: a plain byte would become a
// signed int, which a first byte of 0x80 or more would overflow.
std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/// The bytes of a PNG's signature and IHDR chunk up to its interlace method.
constexpr std::size_t kPngHeaderSize = 33;

/// Reads up to `count` bytes from the start of a regular file; how many, -1 when it cannot be read.
long readHead(const std::string& path, unsigned char* out, std::size_t count) {
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return -1;
    struct stat st;
    // On some systems fopen also opens a directory for reading, hence the check of the file type
    // on the open handle.
    if (::fstat(::fileno(f), &st) != 0 || !S_ISREG(st.st_mode)) {
        std::fclose(f);
        return -1;
    }
    // A file shorter than `count` is no error here: the smaller number goes back and the header
    // check turns it down.
    const std::size_t got = std::fread(out, 1, count, f);
    // Must be asked before fclose, after which the stream may not be used.
    const bool failed = std::ferror(f) != 0;
    std::fclose(f);
    return failed ? -1 : static_cast<long>(got);
}

/// The width and height of a PNG from its header; false for any other file.
bool pngSize(const unsigned char* bytes, std::size_t size, unsigned int* width, unsigned int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length test comes first because the comparisons and the reads after it, up to byte 28 in
    // rgbaPngSize, rely on it.
    if (size < 33 || std::memcmp(bytes, kSignature, 8) != 0 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    *width = bigEndian32(bytes + 16);
    *height = bigEndian32(bytes + 20);
    // PNG sides run from 1 to 2^31-1. Both outputs are already written at this point, so they mean
    // something only when the result is true.
    return *width > 0 && *height > 0 && *width <= 0x7fffffff && *height <= 0x7fffffff;
}

/// The width and height of an 8-bit RGBA PNG from its header; false for any other file.
bool rgbaPngSize(const unsigned char* bytes, std::size_t size, unsigned int* width, unsigned int* height) {
    if (!pngSize(bytes, size, width, height)) return false;
    const unsigned char bitDepth = bytes[24];
    const unsigned char colourType = bytes[25];
    const unsigned char interlace = bytes[28];
    // Colour type 6 is RGBA; interlace 0 is none and 1 is Adam7.
    return bitDepth == 8 && colourType == 6 && interlace <= 1;
}

/// Whether a picture the readers would decode (not above their side limit) could not become a
/// texture: above the GL's limit, or no GL to take it.
bool decodedForNothing(unsigned int width, unsigned int height) {
    const unsigned int readable = CCConfiguration::largestTextureSide();
    unsigned int w = 0;
    unsigned int h = 0;
    // If the readers' limit were 4096, a picture 5000 wide would answer false: it takes the
    // ordinary route, where the reader deals with it, and is not answered with an empty texture.
    return width <= readable && height <= readable && !CCTexture2D::allocatedSides(width, height, &w, &h);
}

}  // namespace

std::shared_ptr<CCTextureCache> CCTextureCache::getInstance() {
    auto& instance = textureCacheHolder();
    if (!instance) instance = std::make_shared<CCTextureCache>();
    return instance;
}

void CCTextureCache::purge() {
    textureCacheHolder().reset();
}

CCTextureCache::~CCTextureCache() {
    // The body runs before m_textures is destroyed, so the trace tells whether a context was
    // current just before the map lets go of its textures.
    Utils::traceTeardown(SDL_GL_GetCurrentContext() ? "CCTextureCache (GL context current)"
                                                    : "CCTextureCache (no GL context)");
}

std::shared_ptr<CCTexture2D> CCTextureCache::getTexture(const std::string& key) const {
    auto it = m_textures.find(key);
    return it == m_textures.end() ? nullptr : it->second;
}

std::shared_ptr<CCTexture2D> CCTextureCache::addImage(const std::string& path) {
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second;
    const std::string fullPath = Platform::getFullPath(path);

    // The lower-case copy serves the extension tests alone; the map key stays the caller's exact
    // string, so "A.png" and "a.png" are two entries.
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Tested before the others and anywhere in the path, so "a.pvr.png" is loaded as PVR.
    if (contains(lower, ".pvr")) return addPVRImage(path);
    const int format = contains(lower, ".jpg") || contains(lower, ".jpeg") ? CCImage::JPEG : CCImage::PNG;

    std::size_t size = 0;
    auto bytes = Platform::getFileData(fullPath, "rb", &size);
    if (!bytes) return nullptr;
    // The upload would refuse the picture: its pixels are not decoded for that (a label made
    // without a GL context would otherwise decode its font's page every time).
    unsigned int width = 0;
    unsigned int height = 0;
    // Left out of the map, so a later call with a usable GL can still load the picture.
    if (format == CCImage::PNG && pngSize(bytes.get(), size, &width, &height) && decodedForNothing(width, height))
        return std::make_shared<CCTexture2D>();
    auto image = std::make_shared<CCImage>();
    // The decoder takes an int, so the size is checked before the cast could cut it.
    if (size > static_cast<std::size_t>(0x7fffffff) ||
        !image->initWithImageData(bytes.get(), static_cast<int>(size), format))
        return nullptr;
    auto texture = std::make_shared<CCTexture2D>();
    // A failed upload still returns the texture object, but uncached; null is kept for files that
    // cannot be read or decoded.
    if (texture->initWithImage(image)) m_textures[path] = texture;
    return texture;
}

std::shared_ptr<CCTexture2D> CCTextureCache::addImageOnFirstUse(const std::string& path) {
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second;
    std::string lower = path;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    if (!contains(lower, ".png") || contains(lower, ".pvr")) return addImage(path);
    const std::string fullPath = Platform::getFullPath(path);
    // Only the header is read now: the pixels wait for the first draw.
    unsigned char head[kPngHeaderSize];
    const long size = readHead(fullPath, head, sizeof head);
    if (size < 0) return nullptr;
    unsigned int width = 0;
    unsigned int height = 0;
    if (!rgbaPngSize(head, static_cast<std::size_t>(size), &width, &height)) return addImage(path);
    auto texture = std::make_shared<CCTexture2D>();
    // The texture gets the full path because it opens the file itself later, while the map below
    // uses the caller's path.
    if (!texture->initOnFirstUse(fullPath, width, height)) {
        // What addImage gives for this picture when no texture can hold it (no GL, or above its
        // limit), without reading the whole file for it at every label.
        if (!contains(lower, ".jpg") && !contains(lower, ".jpeg") && decodedForNothing(width, height))
            return std::make_shared<CCTexture2D>();
        return addImage(path);
    }
    // Cached before any pixels exist, so later requests share this texture and its one deferred
    // load.
    m_textures[path] = texture;
    return texture;
}

void CCTextureCache::addTexture(const std::string& key, const std::shared_ptr<CCTexture2D>& texture) {
    // A null texture is ignored and leaves the present entry in place.
    if (texture) m_textures[key] = texture;
}

std::shared_ptr<CCTexture2D> CCTextureCache::addPVRImage(const std::string& path) {
    auto it = m_textures.find(path);
    if (it != m_textures.end()) return it->second;
    auto texture = std::make_shared<CCTexture2D>();
    if (texture->initWithPVRFile(Platform::getFullPath(path))) m_textures[path] = texture;
    return texture;
}

std::shared_ptr<CCTexture2D> CCTextureCache::addUIImage(const std::shared_ptr<CCImage>& image,
                                                        const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        // Initialised in place, so everyone already holding this texture gets the new pixels
        // without asking again.
        if (it->second && it->second->getName() == 0 && image) it->second->initWithImage(image);
        return it->second;
    }
    if (!image) return nullptr;
    auto texture = std::make_shared<CCTexture2D>();
    // Unlike addImage, a refused picture gives null here, not an empty texture.
    if (!texture->initWithImage(image)) return nullptr;
    m_textures[key] = texture;
    return texture;
}

std::shared_ptr<CCTexture2D> CCTextureCache::addPVRData(const std::shared_ptr<CCData>& data,
                                                        const std::string& key) {
    auto it = m_textures.find(key);
    if (it != m_textures.end()) {
        const auto& texture = it->second;
        if (texture && texture->getName() == 0) {
            // "ui.pvr.gz" is unpacked as gzip, "ui.pvr.ccz" as CCZ and "ui.pvr" is read plain.
            // Gzip wins when a key holds both marks, and a mixed spelling such as ".Gz" counts as
            // plain.
            if (contains(key, ".gz") || contains(key, ".GZ"))
                texture->initWithPVRGZipData(data);
            else if (!contains(key, ".ccz") && !contains(key, ".CCZ"))
                texture->initWithPVRData(data);
            else
                texture->initWithPVRCCZData(data);
        }
        return texture;
    }
    auto texture = std::make_shared<CCTexture2D>();
    bool ok;
    // Must keep the same precedence as the branch above, or one key would be read differently when
    // its texture is re-initialised.
    if (contains(key, ".gz") || contains(key, ".GZ"))
        ok = texture->initWithPVRGZipData(data);
    else if (contains(key, ".ccz") || contains(key, ".CCZ"))
        ok = texture->initWithPVRCCZData(data);
    else
        ok = texture->initWithPVRData(data);
    if (!ok) return nullptr;
    m_textures[key] = texture;
    return texture;
}

std::string CCTextureCache::addRenderTexture(const std::shared_ptr<CCTexture2D>& texture,
                                             const std::string& name) {
    // An empty name with the counter at 7 gives "rendertexture_unknow_7".
    const std::string key = "rendertexture_" + (name.empty() ? std::string("unknow") : name) + "_" +
                            std::to_string(g_renderTextureCounter);
    ++g_renderTextureCounter;
    // An entry already under the key is kept. A null texture is stored as it is, which is why the
    // loops below test the pointer.
    if (m_textures.find(key) == m_textures.end()) m_textures[key] = texture;
    return key;
}

void CCTextureCache::removeTexture(const std::shared_ptr<CCTexture2D>& texture) {
    if (!texture) return;
    for (auto it = m_textures.begin(); it != m_textures.end(); ++it) {
        // Compares the object, not the key, and drops just the first match in key order: a texture
        // cached under two keys stays under the second.
        if (it->second == texture) {
            m_textures.erase(it);
            return;
        }
    }
}

void CCTextureCache::removeAllTextures() {
    // The map is empty before the first texture is destroyed, so nothing that runs during the
    // destruction sees a half-cleared table.
    TextureTable dropped;
    dropped.swap(m_textures);
}

void CCTextureCache::removeUnusedTextures() {
    for (auto it = m_textures.begin(); it != m_textures.end();) {
        // A count of 1 is the map's own reference. Weak pointers do not count, so they do not save
        // a texture, and null entries (count 0) stay.
        if (it->second && it->second.use_count() == 1)
            it = m_textures.erase(it);
        else
            ++it;
    }
}

std::size_t CCTextureCache::releaseUndrawnTextures() {
    std::size_t released = 0;
    // The entries stay in the map; only storage is given back, so keys and shared pointers remain
    // valid.
    for (const auto& entry : m_textures)
        if (entry.second && entry.second->releaseIfUndrawn()) ++released;
    return released;
}

}  // namespace cocos2d
