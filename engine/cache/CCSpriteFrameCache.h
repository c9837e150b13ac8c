#pragma once
// Sprite frames read from atlas descriptions (parsed property lists, format versions 0 to 3),
// looked up by name or alias. Main thread only.

#include <memory>
#include <string>
#include <unordered_map>

#include "core/events/EventParams.h"
#include "engine/base/CCGeometry.h"
#include "engine/cache/CCSpriteFrame.h"

namespace cocos2d {

class CCSpriteFrameCache {
public:
    /// Parsed property-list dictionary (string-keyed map of boost::any).
    using Dictionary = std::shared_ptr<EventParams>;

    static std::shared_ptr<CCSpriteFrameCache> getInstance();
    /// Drops the instance; the next getInstance makes a fresh, empty cache.
    static void purge();

    /// Adds (or replaces) the frames of the description, all on the given texture. Nothing when
    /// either is null. An entry that is not a dictionary is skipped and logged.
    void addSpriteFramesFromDictionary(const Dictionary& description,
                                       const std::shared_ptr<CCTexture2D>& texture);
    /// By name, else by alias; null when neither is known.
    std::shared_ptr<CCSpriteFrame> getSpriteFrame(const std::string& name) const;
    void removeSpriteFramesFromTexture(const std::shared_ptr<CCTexture2D>& texture);
    int countSpriteFramesForTexture(const std::shared_ptr<CCTexture2D>& texture) const;

    std::size_t frameCount() const { return m_frames.size(); }

private:
    std::unordered_map<std::string, std::shared_ptr<CCSpriteFrame>> m_frames;
    std::unordered_map<std::string, std::string> m_aliases;
};

/// "{x,y}"; the zero point when the text does not parse.
CCPoint pointFromString(const char* text);
/// "{w,h}"; the zero size when the text does not parse.
CCSize sizeFromString(const char* text);
/// "{{x,y},{w,h}}"; the zero rectangle when the text does not parse.
CCRect rectFromString(const char* text);

}  // namespace cocos2d
