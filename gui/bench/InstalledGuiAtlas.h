#pragma once
// The installed GUI atlas ("static/data/atlas_gui.png" and its frame list under the resource root)
// loaded into the texture and sprite-frame caches, for the GUI benchmarks. Header only; call after
// the GL context exists.

#include "base/CCData.h"
#include "core/utils/Plist.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/CCTextureCache.h"
#include "base/PlatformFiles.h"
#include "gui/Tileset.h"

namespace qm::bench {

inline bool loadInstalledGuiAtlas() {
    auto texture = cocos2d::CCTextureCache::getInstance()->addImage(Tileset::atlasPath());
    auto plist = cocos2d::CCData::createWithFile(Platform::getFullPath("static/data/atlas_gui.plist"));
    auto description = Utils::parsePlist(plist);
    if (!texture || !description) return false;
    cocos2d::CCSpriteFrameCache::getInstance()->addSpriteFramesFromDictionary(description, texture);
    return true;
}

}  // namespace qm::bench
