#include "engine/cache/ImageService.h"

#include <map>

#include "base/CCData.h"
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

std::function<void()>& restartHook() {
    static std::function<void()> hook;
    return hook;
}

bool contains(const std::string& text, const char* part) {
    return text.find(part) != std::string::npos;
}

enum class Kind { Png, Jpeg, Pvr };

Kind kindOf(const std::string& path) {
    if (contains(path, ".png") || contains(path, ".PNG")) return Kind::Png;
    if (contains(path, ".jpg") || contains(path, ".JPG")) return Kind::Jpeg;
    if (contains(path, ".pvr") || contains(path, ".PVR")) return Kind::Pvr;
    return Kind::Jpeg;
}

std::shared_ptr<CCTexture2D> makeFromData(const std::string& path, const std::shared_ptr<CCData>& data) {
    auto cache = CCTextureCache::getInstance();
    const Kind kind = kindOf(path);
    if (kind == Kind::Pvr) return cache->addPVRData(data, path);
    auto image = std::make_shared<CCImage>();
    // The decode result is not consulted: a picture without pixels is refused by the texture.
    if (data && data->getBytes() && data->getSize() <= static_cast<std::size_t>(0x7fffffff))
        image->initWithImageData(data->getBytes(), static_cast<int>(data->getSize()),
                                 kind == Kind::Png ? CCImage::PNG : CCImage::JPEG, 0, 0, 8);
    return cache->addUIImage(image, path);
}

}  // namespace

std::shared_ptr<CCTexture2D> createTexture(const std::string& path, const std::shared_ptr<CCData>& data,
                                           bool pin) {
    auto cache = CCTextureCache::getInstance();
    if (auto found = cache->getTexture(path)) {
        if (found->getName() != 0 || !data) return found;
        return makeFromData(path, data);
    }
    if (!data) return nullptr;
    auto texture = makeFromData(path, data);
    if (!texture)
        Varnok::Log::Logger::getInstance()->write(1, "Image::createTexture", path);
    else if (pin)
        pinned()[path] = texture;
    return texture;
}

std::shared_ptr<CCTexture2D> createTextureFromImage(const std::shared_ptr<CCImage>& image,
                                                    const std::string& path) {
    auto cache = CCTextureCache::getInstance();
    auto texture = cache->getTexture(path);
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
    pinned().erase(path);
}

void clear() {
    std::map<std::string, std::shared_ptr<CCTexture2D>> dropped;
    dropped.swap(pinned());
    CCTextureCache::getInstance()->removeAllTextures();
}

void restartWorld() {
    if (restartHook()) restartHook()();
}

void setRestartWorldHook(std::function<void()> hook) {
    restartHook() = std::move(hook);
}

std::size_t pinnedCount() {
    return pinned().size();
}

}  // namespace Image
