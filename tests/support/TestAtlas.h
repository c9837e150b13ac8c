#pragma once
// The GUI atlas for display tests (the frame list of devserver/content/AtlasFrames.h, drawn by its
// writer), entered into the texture cache under "static/data/atlas_gui.png" and into the
// sprite-frame cache. Header-only: it needs the engine, which the test executables that use it
// link. Call after the GL context exists. The atlas is drawn once per process.

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParams.h"
#include "devserver/content/AtlasFrames.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "engine/textures/CCImage.h"
#include "engine/textures/CCTexture2D.h"

namespace qm::test {

using qm::devcontent::AtlasColour;
using qm::devcontent::AtlasFrame;
using qm::devcontent::nineSliceFrames;
using qm::devcontent::testNineColours;

inline const char* testAtlasKey() {
    return "static/data/atlas_gui.png";
}

inline std::vector<AtlasFrame> testAtlasFrames() {
    return qm::devcontent::guiAtlasFrames();
}

/// The drawn atlas of testAtlasFrames().
inline const qm::devcontent::AtlasImage& testAtlasImage() {
    static const qm::devcontent::AtlasImage atlas = qm::devcontent::drawAtlas(testAtlasFrames());
    return atlas;
}

/// The atlas as an engine image and its frame description, both made once per process: every
/// display case starts with empty caches and enters the atlas again from these.
inline const std::shared_ptr<cocos2d::CCImage>& testAtlasEngineImage() {
    static const std::shared_ptr<cocos2d::CCImage> image = [] {
        const qm::devcontent::AtlasImage& atlas = testAtlasImage();
        auto made = std::make_shared<cocos2d::CCImage>();
        if (!made->initWithImageData(const_cast<unsigned char*>(atlas.rgba.data()),
                                     static_cast<int>(atlas.rgba.size()), cocos2d::CCImage::RawRGBA, atlas.width,
                                     atlas.height))
            made.reset();
        return made;
    }();
    return image;
}

/// The sprite-frame description of a drawn atlas.
inline cocos2d::CCSpriteFrameCache::Dictionary atlasDescription(const qm::devcontent::AtlasImage& atlas) {
    auto frameDicts = std::make_shared<EventParams>();
    for (const qm::devcontent::PlacedFrame& f : atlas.frames) {
        auto dict = std::make_shared<EventParams>();
        (*dict)["frame"] = "{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + std::to_string(f.width) +
                           "," + std::to_string(f.height) + "}}";
        (*dict)["offset"] = std::string("{0,0}");
        (*dict)["rotated"] = std::string("0");
        (*dict)["sourceSize"] = "{" + std::to_string(f.width) + "," + std::to_string(f.height) + "}";
        (*frameDicts)[f.name] = cocos2d::CCSpriteFrameCache::Dictionary(dict);
    }
    auto metadata = std::make_shared<EventParams>();
    (*metadata)["format"] = std::string("2");
    auto made = std::make_shared<EventParams>();
    (*made)["metadata"] = cocos2d::CCSpriteFrameCache::Dictionary(metadata);
    (*made)["frames"] = cocos2d::CCSpriteFrameCache::Dictionary(frameDicts);
    return cocos2d::CCSpriteFrameCache::Dictionary(made);
}

inline const cocos2d::CCSpriteFrameCache::Dictionary& testAtlasDescription() {
    static const cocos2d::CCSpriteFrameCache::Dictionary description = atlasDescription(testAtlasImage());
    return description;
}

/// Loads the atlas into both caches. Returns the atlas texture.
inline std::shared_ptr<cocos2d::CCTexture2D> loadTestAtlas() {
    const std::shared_ptr<cocos2d::CCImage>& image = testAtlasEngineImage();
    if (!image) return nullptr;
    auto texture = cocos2d::CCTextureCache::getInstance()->addUIImage(image, testAtlasKey());
    if (!texture) return nullptr;
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(testAtlasDescription(), texture);
    return texture;
}

/// Draws the generated locale pictures under `folder` (the fight and popup art of
/// devserver/content) once per process and folder and enters them into both caches under `key`. Returns
/// the texture, or null.
inline std::shared_ptr<cocos2d::CCTexture2D> loadLocaleFrames(const std::string& folder, const std::string& key) {
    static std::map<std::string, qm::devcontent::AtlasImage> drawn;
    auto found = drawn.find(folder);
    if (found == drawn.end())
        found = drawn.emplace(folder, qm::devcontent::drawAtlas(qm::devcontent::fightLocaleFrames(folder))).first;
    const qm::devcontent::AtlasImage& atlas = found->second;
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!image->initWithImageData(const_cast<unsigned char*>(atlas.rgba.data()), static_cast<int>(atlas.rgba.size()),
                                  cocos2d::CCImage::RawRGBA, atlas.width, atlas.height))
        return nullptr;
    auto texture = cocos2d::CCTextureCache::getInstance()->addUIImage(image, key);
    if (!texture) return nullptr;
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(atlasDescription(atlas), texture);
    return texture;
}

/// Draws the frames whose names start with one of the prefixes as the installed GUI atlas draws
/// its pictures (with the art of devserver/content's addInstalledArt: busts, flags, emblems; the
/// marks of the icon strips are left out), once per process and key, and enters them into both
/// caches under `key`, in place of the display atlas's frames of the same names. Returns the
/// texture, or null.
inline std::shared_ptr<cocos2d::CCTexture2D> loadInstalledFrames(const std::vector<std::string>& prefixes,
                                                                 const std::string& key) {
    static std::map<std::string, qm::devcontent::AtlasImage> drawn;
    auto found = drawn.find(key);
    if (found == drawn.end()) {
        std::vector<AtlasFrame> frames;
        for (const AtlasFrame& f : qm::devcontent::guiAtlasFrames())
            if (std::any_of(prefixes.begin(), prefixes.end(), [&](const std::string& prefix) {
                    return f.name.compare(0, prefix.size(), prefix) == 0;
                }))
                frames.push_back(f);
        qm::devcontent::addInstalledArt(frames);
        found = drawn.emplace(key, qm::devcontent::drawAtlas(frames)).first;
    }
    const qm::devcontent::AtlasImage& atlas = found->second;
    auto image = std::make_shared<cocos2d::CCImage>();
    if (!image->initWithImageData(const_cast<unsigned char*>(atlas.rgba.data()),
                                  static_cast<int>(atlas.rgba.size()), cocos2d::CCImage::RawRGBA, atlas.width,
                                  atlas.height))
        return nullptr;
    auto texture = cocos2d::CCTextureCache::getInstance()->addUIImage(image, key);
    if (!texture) return nullptr;
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(atlasDescription(atlas),
                                                                              texture);
    return texture;
}

}  // namespace qm::test
