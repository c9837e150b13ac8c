#pragma once
// Fighter body fixtures for the tests: the body-file writer of devserver/content/bodies (".baf"
// animation data, PVR atlases in CCZ containers with their frame lists, ustar archives) and the
// forms the client reads them in (shared byte buffers, parsed property lists), and the layout of
// the generated world's fighter bodies. Header-only.

#include <memory>
#include <string>
#include <vector>

#include "base/CCData.h"
#include "core/events/EventParams.h"
#include "core/utils/Plist.h"
#include "devserver/content/FighterBodies.h"
#include "devserver/content/bodies/BodyFiles.h"

namespace qm::test {

namespace bodies = qm::devcontent::bodies;

/// A shared copy of the bytes.
inline std::shared_ptr<cocos2d::CCData> bodyData(const std::vector<unsigned char>& bytes) {
    return cocos2d::CCData::createWithCopy(bytes.data(), bytes.size());
}

/// The property list parsed as the client parses it.
inline std::shared_ptr<EventParams> parsedPlist(const std::string& text) {
    auto data = cocos2d::CCData::createWithCopy(text.data(), text.size());
    return Utils::parsePlist(data);
}

/// Frames of one flat colour, one per name (8 x 8 pixels).
inline std::vector<qm::devcontent::AtlasFrame> flatFrames(const std::vector<std::string>& names) {
    std::vector<qm::devcontent::AtlasFrame> frames;
    for (const std::string& name : names) frames.push_back({name, 8, 8, {200, 100, 50}, {200, 100, 50}});
    return frames;
}

}  // namespace qm::test
