/*
 * Makes textures from file bytes through the shared texture cache, on the calling thread or with
 * the PNG decode moved to another one. decodeAhead may park a running decode in a table;
 * createTextureDecodedAside takes it or starts its own, caches the texture at once and lists it,
 * and uploadDecodedTextures empties that list as decodes end. The tables are function-local
 * statics without locks: the decoding threads touch only the bytes they were given and their own
 * result. Pinning is a second strong reference, which keeps a texture from counting as unused in
 * the cache.
 */
#include "engine/cache/ImageService.h"

#include <cstdint>
#include <cstring>
#include <exception>
#include <future>
#include <map>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/log/Logger.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace Image {

namespace {

using cocos2d::CCData;
using cocos2d::CCImage;
using cocos2d::CCTexture2D;
using cocos2d::CCTextureCache;

std::map<std::string, std::shared_ptr<CCTexture2D>>& pinned() {
    static std::map<std::string, std::shared_ptr<CCTexture2D>> table;
    return table;
}

/// The textures whose pictures other threads decode, with their paths, until their upload.
std::vector<std::pair<std::string, std::weak_ptr<CCTexture2D>>>& decoding() {
    // Weak, so that waiting for an upload does not keep a texture alive that everyone else has
    // dropped.
    static std::vector<std::pair<std::string, std::weak_ptr<CCTexture2D>>> list;
    return list;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

/// The sides a PNG file's header announces; false when the bytes do not start like a PNG file.
bool pngSides(const CCData& data, unsigned int* width, unsigned int* height) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    const unsigned char* bytes = data.getBytes();
    // The 33-byte test precedes the comparisons and reads, which go as far as byte 23.
    if (!bytes || data.getSize() < 33 || std::memcmp(bytes, kSignature, 8) != 0 ||
        std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    *width = bigEndian32(bytes + 16);
    *height = bigEndian32(bytes + 20);
    // Sides above kMaxSide also answer false, which sends the picture to the plain createTexture
    // route.
    return *width > 0 && *height > 0 && *width <= CCImage::kMaxSide && *height <= CCImage::kMaxSide;
}

std::function<void()>& restartHook() {
    static std::function<void()> hook;
    return hook;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

enum class Kind { Png, Jpeg, Pvr };

// The first match anywhere in the path decides: "a.png.pvr" is a PNG here, and "a.Png" matches
// nothing and is tried as JPEG.
Kind kindOf(const std::string& path) {
    if (contains(path, ".png") || contains(path, ".PNG")) return Kind::Png;
    if (contains(path, ".jpg") || contains(path, ".JPG")) return Kind::Jpeg;
    if (contains(path, ".pvr") || contains(path, ".PVR")) return Kind::Pvr;
    return Kind::Jpeg;
}

std::shared_ptr<CCTexture2D> makeFromData(const std::string& path, const std::shared_ptr<CCData>& data) {
    auto cache = CCTextureCache::getInstance();
    const Kind kind = kindOf(path);
    // PVR bytes go on undecoded, even when null; the cache picks the unpacking by the key.
    if (kind == Kind::Pvr) return cache->addPVRData(data, path);
    auto image = std::make_shared<CCImage>();
    // The decode result is not consulted: a picture without pixels is refused by the texture.
    if (data && data->getBytes() && data->getSize() <= static_cast<std::size_t>(0x7fffffff))
        image->initWithImageData(data->getBytes(), static_cast<int>(data->getSize()),
                                 kind == Kind::Png ? CCImage::PNG : CCImage::JPEG, 0, 0, 8);
    return cache->addUIImage(image, path);
}

/// A PNG decode on a thread of its own; a null picture when the bytes do not decode, no decode
/// (an invalid result) when no thread can be started.
CCTexture2D::DecodedImage decodeOnItsOwnThread(const std::shared_ptr<CCData>& data,
                                               unsigned int largestSide) try {
    // The lambda holds its own reference to the bytes, so the caller may drop its one while the
    // thread runs. The async policy is needed because the default one may put the work off until
    // someone waits for it. The shared form lets the table and a texture hold the same result.
    return std::async(std::launch::async,
                      [data, largestSide]() -> std::shared_ptr<CCImage> {
                          // An exception left uncaught would be stored in the future and thrown
                          // again at whoever reads it; here it becomes a null picture.
                          try {
                              auto decoded = std::make_shared<CCImage>();
                              if (decoded->initWithEncodedData(data->getBytes(), data->getSize(),
                                                               CCImage::PNG, largestSide))
                                  return decoded;
                          } catch (const std::exception&) {}
                          return nullptr;
                      })
        .share();
} catch (const std::system_error&) {
    // std::async throws this error when it cannot start a thread. The invalid result tells callers
    // to do without one, unlike a valid result holding null, which means the decode failed.
    return CCTexture2D::DecodedImage();
}

/// The decodes decodeAhead started, with the bytes they decode, until a texture takes them.
struct AheadDecode {
    std::shared_ptr<CCData> bytes;
    CCTexture2D::DecodedImage image;
};
std::map<std::string, AheadDecode>& aheadDecodes() {
    static std::map<std::string, AheadDecode> table;
    return table;
}

bool sameBytes(const CCData& a, const CCData& b) {
    // Sizes are compared first so that memcmp stays within both buffers, and null bytes never
    // match.
    return a.getSize() == b.getSize() && a.getBytes() && b.getBytes() &&
           std::memcmp(a.getBytes(), b.getBytes(), a.getSize()) == 0;
}

}  // namespace

std::shared_ptr<CCTexture2D> createTexture(const std::string& path, const std::shared_ptr<CCData>& data,
                                           bool pin) {
    auto cache = CCTextureCache::getInstance();
    if (auto found = cache->getTexture(path)) {
        // A texture with name 0 is rebuilt if bytes are at hand. The pin flag counts only for a
        // texture first made by this call; one found in the cache keeps the pin state it had.
        if (found->getName() != 0 || !data) return found;
        return makeFromData(path, data);
    }
    // Without bytes nothing was attempted, so null goes back with no log record.
    if (!data) return nullptr;
    auto texture = makeFromData(path, data);
    if (!texture)
        Varnok::Log::Logger::getInstance()->write(1, "Image::createTexture", path);
    else if (pin)
        pinned()[path] = texture;
    return texture;
}

std::shared_ptr<CCTexture2D> createTextureDecodedAside(const std::string& path,
                                                       const std::shared_ptr<CCData>& data, bool pin) {
    auto cache = CCTextureCache::getInstance();
    unsigned int width = 0;
    unsigned int height = 0;
    // The GL limit is read here: the decoding thread has no GL context.
    const unsigned int side = cocos2d::CCConfiguration::largestTextureSide();
    // The order matters: the null test guards the later uses of data, and pngSides fills the sides
    // before they are compared. Whatever fails a test is decoded on the calling thread.
    if (cache->getTexture(path) || !data || kindOf(path) != Kind::Png || data->getSize() > 0x7fffffff ||
        !pngSides(*data, &width, &height) || width > side || height > side)
        return createTexture(path, data, pin);
    CCTexture2D::DecodedImage image;
    const auto ahead = aheadDecodes().find(path);
    if (ahead != aheadDecodes().end()) {
        // Started before the GL existed: taken when it decodes the same bytes (its sides were
        // checked against the GL above).
        if (sameBytes(*ahead->second.bytes, *data)) image = ahead->second.image;
        aheadDecodes().erase(ahead);
    }
    if (!image.valid()) image = decodeOnItsOwnThread(data, side);
    // No thread could be started, so the picture is decoded right here.
    if (!image.valid()) return createTexture(path, data, pin);
    auto texture = std::make_shared<CCTexture2D>();
    if (!texture->initWhenDecoded(image, width, height)) {
        Varnok::Log::Logger::getInstance()->write(1, "Image::createTexture", path);
        return nullptr;
    }
    // Cached while the decode may still run, so a later request for the path goes to createTexture
    // and does not start another thread.
    cache->addTexture(path, texture);
    if (pin) pinned()[path] = texture;
    decoding().emplace_back(path, texture);
    return texture;
}

void decodeAhead(const std::string& path) {
    // A path already being decoded or already cached is left alone. The path string is the key, so
    // the later request has to spell it the same way.
    if (kindOf(path) != Kind::Png || aheadDecodes().count(path) != 0 ||
        CCTextureCache::getInstance()->getTexture(path))
        return;
    auto data = CCData::createWithFile(Platform::getFullPath(path));
    if (!data || !data->getBytes() || data->getSize() == 0) return;
    // No GL context tells the limit yet: the sides are checked when a texture takes the picture.
    CCTexture2D::DecodedImage image = decodeOnItsOwnThread(data, CCImage::kMaxSide);
    // A decode that could not start leaves no entry, and the later request then starts its own.
    if (image.valid()) aheadDecodes()[path] = AheadDecode{data, std::move(image)};
}

void uploadDecodedTextures() {
    auto& list = decoding();
    for (auto it = list.begin(); it != list.end();) {
        // The strong reference keeps the texture alive through the upload and the check after it.
        const std::shared_ptr<CCTexture2D> texture = it->second.lock();
        // Still decoding: the entry waits for the next call. An expired texture skips this and is
        // erased below.
        if (texture && !texture->uploadIfDecoded()) {
            ++it;
            continue;
        }
        // The decode has ended yet there is no GL name, so the failure is logged once, as the
        // entry goes away next.
        if (texture && !texture->hasGLName())
            Varnok::Log::Logger::getInstance()->write(1, "Image::createTexture", it->first);
        it = list.erase(it);
    }
}

std::shared_ptr<CCTexture2D> createTextureFromImage(const std::shared_ptr<CCImage>& image,
                                                    const std::string& path) {
    auto cache = CCTextureCache::getInstance();
    auto texture = cache->getTexture(path);
    // A cached texture comes back as it is, even with name 0; only createTexture rebuilds one.
    if (!texture && image) texture = cache->addUIImage(image, path);
    return texture;
}

std::shared_ptr<CCTexture2D> getCachedTexture(const std::string& path) {
    return CCTextureCache::getInstance()->getTexture(path);
}

void removeUnusedTextures() {
    CCTextureCache::getInstance()->removeUnusedTextures();
}

void releaseUndrawnTextures() {
    CCTextureCache::getInstance()->releaseUndrawnTextures();
}

void unpin(const std::string& path) {
    // Drops just the pin's reference; if the cache is then the sole owner, the next
    // removeUnusedTextures frees the texture.
    pinned().erase(path);
}

void clear() {
    // May wait for decodes still running, since the table can hold the last reference to their
    // results.
    aheadDecodes().clear();
    std::map<std::string, std::shared_ptr<CCTexture2D>> dropped;
    // The pinned textures live on in the local map until the function returns, so they are
    // destroyed when both tables are already empty. The list of pending uploads is not touched:
    // entries whose textures are gone fall out at the next uploadDecodedTextures.
    dropped.swap(pinned());
    CCTextureCache::getInstance()->removeAllTextures();
}

void restartWorld() {
    // The test is needed because calling an empty std::function throws.
    if (restartHook()) restartHook()();
}

void setRestartWorldHook(std::function<void()> hook) {
    restartHook() = std::move(hook);
}

std::size_t pinnedCount() {
    return pinned().size();
}

}  // namespace Image
