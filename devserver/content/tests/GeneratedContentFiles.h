// The generated content as the tests read it back: the build's folders, tables and pictures.

#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>

#include <boost/any.hpp>

#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Plist.h"

namespace qm::test::generated {

// Reads files by path, most often below the executable's folder, and turns them into values that
// tests can compare. Failures mostly show up as empty results: an unreadable file gives an empty
// string, which in turn gives a size of 0 by 0. A table that does not load also records a test
// failure but does not stop the test.
inline std::string bin() {
    return Platform::getExecutableFolder();
}

inline std::string readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

inline core::Amf load(const std::string& relative) {
    core::Amf value;
    EXPECT_TRUE(value.loadFromFile(bin() + "/devserver/content/" + relative)) << relative;
    return value;
}

inline std::set<int> idsOf(const core::Amf& table) {
    std::set<int> ids;
    for (auto it = table.membersBegin(); it != table.membersEnd(); ++it)
        ids.insert(std::atoi(it->first.c_str()));
    return ids;
}

// The frame names of a member holding a sprite-frame property list.
inline std::set<std::string> frameNames(const std::string& plist) {
    std::set<std::string> names;
    const Utils::PlistDictPtr dict =
        Utils::parsePlist(cocos2d::CCData::createWithCopy(plist.data(), plist.size()));
    // Checked before at(), which would throw on a missing key.
    if (!dict || !dict->count("frames")) return names;
    for (const auto& entry : *boost::any_cast<Utils::PlistDictPtr>(dict->at("frames")))
        names.insert(entry.first);
    return names;
}

// Width and height from a PNG header.
inline std::pair<int, int> pngSize(const std::string& bytes) {
    // The signature takes 8 bytes and the first chunk's length and type another 8, so width starts
    // at 16 and height at 20, ending at byte 24.
    if (bytes.size() < 24 || bytes.compare(1, 3, "PNG") != 0) return {0, 0};
    // The casts to unsigned char stop bytes of 0x80 and above from being sign-extended.
    auto be = [&bytes](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) |
               (static_cast<unsigned char>(bytes[at + 1]) << 16) |
               (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return {static_cast<int>(be(16)), static_cast<int>(be(20))};
}

}  // namespace qm::test::generated
