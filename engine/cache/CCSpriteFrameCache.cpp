/*
 * Turns atlas descriptions into named sprite frames and finds them again by name or alias. A
 * description passes through a per-format reader, which uses the small text parsers for points,
 * sizes and rectangles, and ends as a frame that shares ownership of the texture. Frames and
 * aliases live in two separate maps: an alias stores only a frame's name, so a lookup may take two
 * steps. Malformed geometry text becomes zero values instead of an error, and a damaged entry is
 * logged and skipped while the rest still load.
 */
#include "engine/cache/CCSpriteFrameCache.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/log/Logger.h"
#include "engine/cache/GetParam.h"

namespace cocos2d {

namespace {

using Dictionary = CCSpriteFrameCache::Dictionary;
using TextList = std::shared_ptr<std::vector<std::string>>;

// Holds the one shared instance for getInstance and purge, created as an empty pointer on first
// use.
std::shared_ptr<CCSpriteFrameCache>& spriteFrameCacheHolder() {
    static std::shared_ptr<CCSpriteFrameCache> instance;
    return instance;
}

std::string text(const Dictionary& dict, const char* key) {
    return getParam<std::string>(dict, key, std::string());
}
// Numbers arrive as text. An empty text gives 0, and characters after a leading number are
// ignored.
float number(const Dictionary& dict, const char* key) {
    return static_cast<float>(std::atof(text(dict, key).c_str()));
}
int integer(const Dictionary& dict, const char* key) {
    return std::atoi(text(dict, key).c_str());
}

// "{a,b}" into two numbers; false when it does not parse.
bool parsePair(const std::string& s, float& a, float& b) {
    // Takes the text between the first opening and the first closing brace, and ignores what lies
    // outside them. A nested brace, a second comma or an empty half is refused, leaving a and b
    // untouched. A half that is not a number still counts as parsed and becomes 0: "{x,5}" gives 0
    // and 5.
    const std::size_t open = s.find('{');
    const std::size_t close = s.find('}');
    if (open == std::string::npos || close == std::string::npos || close < open) return false;
    const std::string content = s.substr(open + 1, close - open - 1);
    if (content.empty() || content.find('{') != std::string::npos) return false;
    const std::size_t comma = content.find(',');
    if (comma == std::string::npos || content.find(',', comma + 1) != std::string::npos) return false;
    const std::string first = content.substr(0, comma);
    const std::string second = content.substr(comma + 1);
    if (first.empty() || second.empty()) return false;
    a = static_cast<float>(std::atof(first.c_str()));
    b = static_cast<float>(std::atof(second.c_str()));
    return true;
}

}  // namespace

// Null or malformed text gives (0, 0), which a caller cannot tell from a real "{0,0}".
CCPoint pointFromString(const char* s) {
    float a = 0.f, b = 0.f;
    if (!s || !parsePair(s, a, b)) return CCPoint();
    return CCPoint(a, b);
}

CCSize sizeFromString(const char* s) {
    float a = 0.f, b = 0.f;
    if (!s || !parsePair(s, a, b)) return CCSize();
    return CCSize(a, b);
}

CCRect rectFromString(const char* s) {
    if (!s) return CCRect();
    const std::string str(s);
    const std::size_t open = str.find('{');
    // The third closing brace ends the outer pair. In "{{64,32},{32,32}}" it is the last
    // character, and the content between the outer braces is "{64,32},{32,32}".
    std::size_t close = str.find('}');
    if (close != std::string::npos) close = str.find('}', close + 1);
    if (close != std::string::npos) close = str.find('}', close + 1);
    if (open == std::string::npos || close == std::string::npos || close < open) return CCRect();
    const std::string content = str.substr(open + 1, close - open - 1);
    const std::size_t brace = content.find('}');
    if (brace == std::string::npos) return CCRect();
    // Searching from the first inner closing brace skips the comma between x and y, and finds the
    // one that separates the two pairs.
    const std::size_t comma = content.find(',', brace);
    if (comma == std::string::npos) return CCRect();
    float x = 0.f, y = 0.f, w = 0.f, h = 0.f;
    if (!parsePair(content.substr(0, comma), x, y) || !parsePair(content.substr(comma + 1), w, h))
        return CCRect();
    return CCRect(x, y, w, h);
}

std::shared_ptr<CCSpriteFrameCache> CCSpriteFrameCache::getInstance() {
    auto& instance = spriteFrameCacheHolder();
    if (!instance) instance = std::make_shared<CCSpriteFrameCache>();
    return instance;
}

// Drops only the holder's reference: code that still keeps the pointer goes on using the old
// cache, while the next getInstance starts an empty one.
void CCSpriteFrameCache::purge() {
    spriteFrameCacheHolder().reset();
}

void CCSpriteFrameCache::addSpriteFramesFromDictionary(const Dictionary& description,
                                                       const std::shared_ptr<CCTexture2D>& texture) {
    if (!description || !texture) return;
    const Dictionary metadata = getParam<Dictionary>(description, "metadata", nullptr);
    const std::string format = text(metadata, "format");
    // A missing format selects the flat layout of version 0, as does a text that does not start
    // with a number.
    const int version = format.empty() ? 0 : std::atoi(format.c_str());
    const Dictionary frames = getParam<Dictionary>(description, "frames", nullptr);
    if (!frames) return;

    for (const auto& entry : *frames) {
        const std::string& name = entry.first;
        // The pointer form of any_cast returns null for another type instead of throwing; the
        // second test catches a null dictionary stored under the right type.
        const Dictionary* held = boost::any_cast<Dictionary>(&entry.second);
        if (!held || !*held) {
            // A damaged download must not take the cache (or the program) down.
            Varnok::Log::Logger::getInstance()->write(1, "CCSpriteFrameCache::addSpriteFramesFromDictionary",
                                                      "frame entry is not a dictionary: " + name);
            continue;
        }
        const Dictionary& dict = *held;
        // The old frame goes before the new one is read, so an entry in an unknown format still
        // removes its predecessor. Aliases are left alone.
        m_frames.erase(name);

        CCRect rect;
        CCPoint offset;
        CCSize untrimmed;
        bool rotated = false;
        if (version == 0) {
            rect =
                CCRect(number(dict, "x"), number(dict, "y"), number(dict, "width"), number(dict, "height"));
            offset = CCPoint(number(dict, "offsetX"), number(dict, "offsetY"));
            // The untrimmed size is read as whole numbers and loses its sign, so "-64" becomes 64.
            untrimmed =
                CCSize(static_cast<float>(std::fabs(static_cast<double>(integer(dict, "originalWidth")))),
                       static_cast<float>(std::fabs(static_cast<double>(integer(dict, "originalHeight")))));
        } else if (version == 1 || version == 2) {
            // Versions 1 and 2 share these keys; only version 2 reads the rotation flag, which
            // must be a non-zero number such as "1".
            rect = rectFromString(text(dict, "frame").c_str());
            if (version == 2) rotated = integer(dict, "rotated") != 0;
            offset = pointFromString(text(dict, "offset").c_str());
            untrimmed = sizeFromString(text(dict, "sourceSize").c_str());
        } else if (version == 3) {
            const CCSize spriteSize = sizeFromString(text(dict, "spriteSize").c_str());
            const CCRect textureRect = rectFromString(text(dict, "textureRect").c_str());
            // Only the origin comes from textureRect; the extent is that of spriteSize.
            rect = CCRect(textureRect.x, textureRect.y, spriteSize.width, spriteSize.height);
            offset = pointFromString(text(dict, "spriteOffset").c_str());
            untrimmed = sizeFromString(text(dict, "spriteSourceSize").c_str());
            rotated = integer(dict, "textureRotated") != 0;
            // An alias records the frame's name, not the frame, so it follows later replacements.
            // If two frames claim one alias, the entry handled last wins.
            if (const TextList aliases = getParam<TextList>(dict, "aliases", nullptr))
                for (const std::string& alias : *aliases) m_aliases[alias] = name;
        } else {
            continue;  // unknown format: the replaced frame is simply gone
        }
        auto frame = CCSpriteFrame::create();
        frame->initWithTexture(texture, rect, rotated, offset, untrimmed);
        m_frames[name] = frame;
    }
}

// A real frame name takes precedence over an equal alias. An alias is followed once only: it must
// lead to a frame name, not to another alias.
std::shared_ptr<CCSpriteFrame> CCSpriteFrameCache::getSpriteFrame(const std::string& name) const {
    auto it = m_frames.find(name);
    if (it != m_frames.end()) return it->second;
    auto alias = m_aliases.find(name);
    if (alias == m_aliases.end()) return nullptr;
    // Aliases can outlive their frame, so the target may be gone and the result null.
    it = m_frames.find(alias->second);
    return it == m_frames.end() ? nullptr : it->second;
}

// Compares texture pointers, not contents. Erasing yields the next position, which keeps the loop
// valid. Aliases stay and work again once a frame of that name is added.
void CCSpriteFrameCache::removeSpriteFramesFromTexture(const std::shared_ptr<CCTexture2D>& texture) {
    if (!texture) return;
    for (auto it = m_frames.begin(); it != m_frames.end();) {
        if (it->second && it->second->getTexture() == texture)
            it = m_frames.erase(it);
        else
            ++it;
    }
}

// Aliases are not counted. Null is not refused here, unlike in the removal: it would match frames
// holding no texture.
int CCSpriteFrameCache::countSpriteFramesForTexture(const std::shared_ptr<CCTexture2D>& texture) const {
    int count = 0;
    for (const auto& entry : m_frames)
        if (entry.second && entry.second->getTexture() == texture) ++count;
    return count;
}

}  // namespace cocos2d
