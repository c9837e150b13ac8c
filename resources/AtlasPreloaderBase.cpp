/*
 * Gathers atlas lists and images in whatever order they arrive and joins them only at the end.
 * onFileLoaded keeps parsed lists in m_plists and sends images to the texture cache under their
 * URL; onAllLoaded then finds each image through texturePathOf, whose result therefore has to
 * equal that URL.
 */
#include "resources/AtlasPreloaderBase.h"

#include <boost/any.hpp>
#include <boost/variant/get.hpp>

#include "base/CCData.h"
#include "engine/cache/CCSpriteFrameCache.h"
#include "engine/cache/ImageService.h"

AtlasPreloaderBase::AtlasPreloaderBase(const std::string& caption)
    : LoadItemInterface(caption, false, boost::none, boost::none, false) {}

void AtlasPreloaderBase::onFileLoaded(const std::string& url, const LoadedData& data,
                                      const boost::optional<std::size_t>& size) {
    // Throws boost::bad_get if the data holds another alternative; a null pointer is skipped
    // below, yet the file still counts as loaded.
    const auto& bytes = boost::get<std::shared_ptr<cocos2d::CCData>>(data);
    if (bytes) {
        if (url.find(".plist") != std::string::npos)
            m_plists[url] = Utils::parsePlist(bytes);
        else
            Image::createTextureDecodedAside(url, bytes, true);
    }
    LoadItemInterface::onFileLoaded(url, data, size);
}

// For example "ui/bag.plist" with "bag.png" gives "ui/bag.png"; both slash directions are accepted
// as the separator.
std::string AtlasPreloaderBase::texturePathOf(const std::string& plistPath,
                                              const std::string& textureFileName) {
    if (textureFileName.empty()) return plistPath;
    const std::size_t separator = plistPath.find_last_of("/\\");
    const std::string folder = separator == std::string::npos ? plistPath : plistPath.substr(0, separator);
    return folder + "/" + textureFileName;
}

void AtlasPreloaderBase::onAllLoaded() {
    const auto frames = cocos2d::CCSpriteFrameCache::getInstance();
    for (const auto& entry : m_plists) {
        if (!entry.second) continue;
        const auto meta = entry.second->find("metadata");
        if (meta == entry.second->end()) continue;
        // The pointer form of any_cast returns null on a type mismatch instead of throwing, so one
        // odd list does not stop the others.
        const auto* metaDict = boost::any_cast<Utils::PlistDictPtr>(&meta->second);
        if (!metaDict || !*metaDict) continue;
        std::string name;
        const auto nameIt = (*metaDict)->find("textureFileName");
        if (nameIt != (*metaDict)->end())
            if (const auto* text = boost::any_cast<std::string>(&nameIt->second)) name = *text;
        const auto texture = Image::getCachedTexture(texturePathOf(entry.first, name));
        frames->addSpriteFramesFromDictionary(entry.second, texture);
    }
    m_plists.clear();
}
