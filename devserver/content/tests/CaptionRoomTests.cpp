// The room the generated frames leave the captions the client lays out beside or on them. Frame
// sizes are in atlas pixels, half a design unit each (the client draws them at twice the design
// scale).

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "devserver/content/AtlasFrames.h"

namespace qm::test {
namespace {

const std::string kRoomGui = "static/data/gui/";

const std::map<std::string, devcontent::AtlasFrame>& roomFrames() {
    static const auto list = [] {
        std::map<std::string, devcontent::AtlasFrame> out;
        for (const auto& frame : devcontent::guiAtlasFrames()) out.emplace(frame.name, frame);
        return out;
    }();
    return list;
}

const devcontent::AtlasFrame* roomFrame(const std::string& name) {
    auto it = roomFrames().find(name);
    return it == roomFrames().end() ? nullptr : &it->second;
}

// The experience figures of the award lists (fight results, task awards) carry the big icon; the
// small one serves the other lists.
TEST(CaptionRoom, TheExperienceFiguresHaveTheirIcons) {
    for (const char* name : {"icons/expIcon.png", "icons/expIconBig.png"}) {
        const auto* icon = roomFrame(kRoomGui + name);
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_GT(icon->width, 0) << name;
    }
    EXPECT_GT(roomFrame(kRoomGui + "icons/expIconBig.png")->height, roomFrame(kRoomGui + "icons/expIcon.png")->height);
}

// The fight's stance icons stand beside the mana bar, 32 design units out from its sides and from
// 4 units above its bottom; the stance title ("Атака") sits from 8 units above the bar's top.
// An icon wider than the offset or higher than the bar's row covers the title.
TEST(CaptionRoom, TheStanceIconsLeaveTheirTitlesClear) {
    const auto* bar = roomFrame(kRoomGui + "fight/fightPanelManaBg.png");
    ASSERT_NE(bar, nullptr);
    const int titleBottom = 4 + 2 * bar->height + 8;
    for (const char* name : {"stanceAttack", "stanceGuard", "stanceMagic"}) {
        const auto* icon = roomFrame(kRoomGui + "fight/buttons/" + name + ".png");
        ASSERT_NE(icon, nullptr) << name;
        EXPECT_LE(2 * icon->width, 32) << name;
        EXPECT_LE(4 + 2 * icon->height, titleBottom) << name;
    }
}

// The quality drop-down is as high as its face's top and bottom borders; its caption hangs from
// 8 units under its top and its row of quality squares stands 8 units over its bottom, each about
// a line of the normal font (some 30 design units) high.
TEST(CaptionRoom, TheQualityDropDownHoldsItsCaptionAndItsRow) {
    for (const char* face : {"yellow_small", "yellow_green_small"}) {
        const std::string prefix = kRoomGui + "tilesets/auction/" + face;
        const auto* top = roomFrame(prefix + "T.png");
        const auto* bottom = roomFrame(prefix + "B.png");
        ASSERT_TRUE(top && bottom) << face;
        EXPECT_GE(2 * (top->height + bottom->height), 8 + 30 + 30 + 8) << face;
    }
}

// The halls behind the figure fill the 410 x 402 pictures that show them, scaled with the
// picture (the character views, the class cards): a class card's title, 60 units over the
// picture's bottom, stands on the hall and not on the card's light face beside it.
TEST(CaptionRoom, TheHallsFillTheirPictures) {
    for (const char* name : {"userInfo/userInfoHall.jpg", "userInfo/mountBg.jpg"}) {
        const auto* hall = roomFrame(kRoomGui + name);
        ASSERT_NE(hall, nullptr) << name;
        EXPECT_GE(hall->width, 410) << name;
        EXPECT_GE(hall->height, 402) << name;
    }
}

}  // namespace
}  // namespace qm::test
