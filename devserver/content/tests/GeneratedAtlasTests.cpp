// The generated atlases: every frame inside its picture, the quality filters' and the doll's frames.

#include "devserver/content/tests/GeneratedContentFiles.h"

#include <gtest/gtest.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <set>
#include <sstream>
#include <vector>
#include <string>
#include <vector>
#include <boost/any.hpp>
#include "base/CCData.h"
#include "base/PlatformFiles.h"
#include "core/amf/Amf.h"
#include "core/utils/Plist.h"
#include "effects/particles/engine/PtcFile.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/AchievementFacts.h"
#include "devserver/content/AtlasFrames.h"
#include "devserver/content/ContentWriter.h"
#include "devserver/content/ProfessionFacts.h"
#include "devserver/content/SpellBookFacts.h"
#include "devserver/content/DragonFacts.h"
#include "devserver/content/WorldFacts.h"

namespace qm::test {
namespace {

using namespace generated;
using qm::devcontent::kLanguages;

// Parses "{{x,y},{w,h}}".
bool frameRect(const std::string& text, int (&r)[4]) {
    return std::sscanf(text.c_str(), "{{%d,%d},{%d,%d}}", &r[0], &r[1], &r[2], &r[3]) == 4;
}

TEST(GeneratedContent, AtlasesParseAndEveryFrameLiesInsideItsPicture) {
    std::vector<std::string> stems = {"atlas_gui"};
    for (const char* lang : kLanguages) stems.push_back(std::string("atlas_locale_") + lang);
    for (const std::string& stem : stems) {
        SCOPED_TRACE(stem);
        const std::string plist = readBytes(bin() + "/static/data/" + stem + ".plist");
        const auto [width, height] = pngSize(readBytes(bin() + "/static/data/" + stem + ".png"));
        ASSERT_GT(width, 0);
        const Utils::PlistDictPtr dict =
            Utils::parsePlist(cocos2d::CCData::createWithCopy(plist.data(), plist.size()));
        ASSERT_TRUE(dict);
        const auto metadata = boost::any_cast<Utils::PlistDictPtr>(dict->at("metadata"));
        EXPECT_EQ(boost::any_cast<std::string>(metadata->at("textureFileName")), stem + ".png");
        const auto frames = boost::any_cast<Utils::PlistDictPtr>(dict->at("frames"));
        ASSERT_FALSE(frames->empty());
        for (const auto& [name, value] : *frames) {
            const auto frame = boost::any_cast<Utils::PlistDictPtr>(value);
            int r[4];
            ASSERT_TRUE(frameRect(boost::any_cast<std::string>(frame->at("frame")), r)) << name;
            EXPECT_TRUE(r[0] >= 0 && r[1] >= 0 && r[2] > 0 && r[3] > 0 && r[0] + r[2] <= width &&
                        r[1] + r[3] <= height)
                << name;
            // One frame of a name: of two, the client shows whichever it reads (a plain plate
            // instead of a caption drawn as text).
            const std::string key = "<key>" + name + "</key>";
            std::size_t count = 0;
            for (std::size_t at = plist.find(key); at != std::string::npos; at = plist.find(key, at + key.size()))
                ++count;
            EXPECT_EQ(count, 1u) << name;
        }
        if (stem == "atlas_gui") {
            for (const auto& f : qm::devcontent::guiAtlasFrames())
                EXPECT_EQ(frames->count(f.name), 1u) << f.name;
        }
    }
    {
        // The GUI particles load with the client's reader and hold the effects the client plays.
        const std::string ptc = readBytes(bin() + "/static/data/particles/qmr_fx.ptc");
        particles::PtcFile file;
        std::string error;
        ASSERT_TRUE(particles::readPtcFile(reinterpret_cast<const unsigned char*>(ptc.data()), ptc.size(),
                                           file, error))
            << error;
        std::vector<std::string> names;
        for (const auto& e : file.emitters) names.push_back(e.name);
        EXPECT_EQ(names, (std::vector<std::string>{"tap_uni", "fight_2150ms", "userinfo_bg"}));
        EXPECT_EQ(file.atlas, "qmr_fx.png");
    }
    EXPECT_GT(pngSize(readBytes(bin() + "/static/data/particles/qmr_fx.png")).first, 0);
}

// The auction's quality filter: every generated quality code is named in the "enum" group
// "quality", and the four pictures of that name are in the GUI atlas.
TEST(GeneratedContent, EveryQualityCodeHasANameAndItsFourFilterPictures) {
    const core::Amf qualities = load("data/qualities.amf");
    const core::Amf names = load("data/enum.amf").get("quality");
    const std::set<std::string> gui = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    ASSERT_FALSE(qualities.members().empty());
    for (auto it = qualities.membersBegin(); it != qualities.membersEnd(); ++it) {
        const int code = it->second.get("code").toInt();
        std::string name;
        for (auto n = names.membersBegin(); n != names.membersEnd(); ++n)
            if (n->second.toInt() == code) name = n->first;
        ASSERT_FALSE(name.empty()) << "quality code " << code << " has no name";
        for (const char* prefix : {"quality_", "small_"})
            for (const char* state : {"0.png", "1.png"}) {
                const std::string frame = std::string("static/data/gui/auction/") + prefix + name + state;
                EXPECT_EQ(gui.count(frame), 1u) << frame;
            }
    }
    EXPECT_EQ(gui.count("static/data/gui/auction/auction_dash.png"), 1u);
}

// The paper doll has a cell for every generated slot: each slot's mask is a "slotMask" value,
// and the doll's frames are in the GUI atlas.
TEST(GeneratedContent, EverySlotHasASlotMaskNameAndTheDollHasItsFrames) {
    const core::Amf enums = load("data/enum.amf");
    const core::Amf slots = load("data/slots.amf");
    std::set<int> values;
    const core::Amf& masks = enums.get("slotMask");
    for (auto it = masks.membersBegin(); it != masks.membersEnd(); ++it) values.insert(it->second.toInt());
    // A row with a "dragonMask" is a dragon's slot: its mask is a "dragonSlotMask" value, one
    // row per value.
    std::multiset<int> dragonRows;
    std::set<int> dragonValues;
    const core::Amf& dragonMasks = enums.get("dragonSlotMask");
    for (auto it = dragonMasks.membersBegin(); it != dragonMasks.membersEnd(); ++it)
        dragonValues.insert(it->second.toInt());
    EXPECT_EQ(dragonValues.size(), 6u);
    int count = 0;
    for (auto it = slots.membersBegin(); it != slots.membersEnd(); ++it, ++count) {
        if (it->second.get("dragonMask").toInt() != 0) {
            EXPECT_EQ(dragonValues.count(it->second.get("dragonMask").toInt()), 1u) << it->first;
            dragonRows.insert(it->second.get("dragonMask").toInt());
            continue;
        }
        // The mount's, the dragonform's and the ship's slots are named by their own masks.
        if (it->second.get("mountMask").toInt() != 0 || it->second.get("dragonFormMask").toInt() != 0 ||
            it->second.get("shipMask").toInt() != 0)
            continue;
        EXPECT_EQ(values.count(it->second.get("mask").toInt()), 1u) << it->first;
    }
    for (int value : dragonValues) EXPECT_EQ(dragonRows.count(value), 1u) << value;
    EXPECT_GE(count, 3);
    EXPECT_EQ(masks.get("rightHand").toInt(), 2);
    const std::set<std::string> frames = frameNames(readBytes(bin() + "/static/data/atlas_gui.plist"));
    for (const char* name : {"static/data/gui/userInfo/cellLong.png", "static/data/gui/userInfo/cellSmall.png",
                             "static/data/gui/slots/smallQuestionIcon.png", "static/data/gui/slots/bigQuestionIcon.png",
                             "static/data/gui/userInfo/userInfoHall.jpg", "static/data/gui/userInfo/mountBg.jpg"})
        EXPECT_EQ(frames.count(name), 1u) << name;
}

}  // namespace
}  // namespace qm::test
