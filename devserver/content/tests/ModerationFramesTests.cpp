// The moderation window and its pages draw only frames the GUI atlas lists: the window, its tabs
// and title buttons, the punishment rows' panels and lift button, the name and reason fields, the
// separator and the pages' buttons.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "devserver/content/AtlasFrames.h"

namespace qm::test {
namespace {

TEST(ModerationFrames, EveryFrameTheModerationPagesNameIsListed) {
    std::set<std::string> listed;
    for (const auto& frame : devcontent::guiAtlasFrames()) listed.insert(frame.name);
    const std::string t = "static/data/gui/tilesets/";
    // Nine-piece tilesets, by prefix.
    const char* const kPieces[9] = {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"};
    const std::string tilesets[] = {
        t + "windows/general_",                              // the window body
        t + "windows/title_panel_",                          // its title
        t + "general/buttons/btn_green_",                    // "Свернуть", "Развернуть"
        t + "tabpanel/big_unselect_",                        // the tabs
        t + "tabpanel/big_select_",
        t + "general/buttons/btn_light_red_shadow_h34_",     // the lift button
        t + "general/frames/panel_dark_yellow_",             // the dark rows, the reason field
        t + "general/frames/panel_yellow_",                  // the light rows
        t + "general/edit_fields/edit_small_normal_",        // the name fields
        t + "general/buttons/btn_light_yellow_shadow_h34_",  // request, paste and send
        t + "general/buttons/btn_light_yellow_pressed_h34_",
    };
    for (const std::string& prefix : tilesets)
        for (const char* piece : kPieces) EXPECT_EQ(listed.count(prefix + piece + ".png"), 1u) << prefix << piece;
    for (const std::string& single : {std::string("static/data/gui/separators/horizontal_yellow.png"),
                                      std::string("static/data/gui/windows/close_button.png")})
        EXPECT_EQ(listed.count(single), 1u) << single;
}

}  // namespace
}  // namespace qm::test
