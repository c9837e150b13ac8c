#include "devserver/content/AtlasFrames.h"

#include "devserver/content/WorldFacts.h"
#include "devserver/content/AuctionFacts.h"
#include "devserver/content/ClanFacts.h"
#include "devserver/content/NoticeFacts.h"
#include "devserver/content/SeaFacts.h"
#include "devserver/content/DockFacts.h"
#include "devserver/content/PortraitArt.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>

namespace qm::devcontent {

// The nine pieces prefix + "BL.png" ... "TR.png": corners border x border, the bottom and top
/// edges edge x border, the side edges border x edge, the centre centre x centre. Piece i (1..9,
/// keypad order from the bottom row) has the colour colours[i - 1].
std::vector<AtlasFrame> nineSliceFrames(const std::string& prefix, int border, int edge, int centre,
                                        const AtlasColour (&colours)[9]) {
    static const char* const kPieces[9] = {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"};
    std::vector<AtlasFrame> frames;
    for (int i = 0; i < 9; ++i) {
        int w = border, h = border;
        if (i == 1 || i == 7) w = edge;
        if (i == 3 || i == 5) h = edge;
        if (i == 4) w = h = centre;
        frames.push_back({prefix + kPieces[i] + ".png", w, h, colours[i], colours[i]});
    }
    return frames;
}

/// The colours of the "test_nine_" pieces, keypad order from the bottom row.
const AtlasColour (&testNineColours())[9] {
    static const AtlasColour colours[9] = {{200, 0, 0},   {0, 200, 0},   {0, 0, 200},
                                           {200, 200, 0}, {0, 200, 200}, {200, 0, 200},
                                           {100, 60, 20}, {20, 100, 60}, {60, 20, 100}};
    return colours;
}

std::vector<AtlasFrame> guiAtlasFrames() {
    const AtlasColour white{255, 255, 255}, red{255, 0, 0}, green{0, 255, 0}, blue{0, 0, 255};
    std::vector<AtlasFrame> frames = {
        {"test_white.png", 8, 8, white, white},       {"test_red.png", 8, 8, red, red},
        {"test_blue.png", 8, 8, blue, blue},          {"test_half.png", 30, 40, red, blue},
        {"test_layer_top.png", 10, 10, red, red},     {"test_layer_left.png", 10, 10, green, green},
        {"test_layer_right.png", 10, 10, blue, blue},
    };
    unsigned char level = 20;
    for (const char* piece : {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"}) {
        const AtlasColour grey{level, level, level};
        frames.push_back({std::string("test_tiles_") + piece + ".png", 4, 4, grey, grey});
        level = static_cast<unsigned char>(level + 20);
    }
    auto append = [&frames](const std::vector<AtlasFrame>& more) {
        frames.insert(frames.end(), more.begin(), more.end());
    };
    auto nine = [&](const std::string& prefix, int border, int edge, int centre, AtlasColour c) {
        const AtlasColour colours[9] = {c, c, c, c, c, c, c, c, c};
        append(nineSliceFrames(prefix, border, edge, centre, colours));
    };
    append(nineSliceFrames("test_nine_", 10, 6, 4, testNineColours()));
    frames.push_back({"test_wide_B.png", 40, 6, red, blue});
    frames.push_back({"test_big_C.png", 40, 40, green, green});
    const std::string tilesets = "static/data/gui/tilesets/";
    // The window face carries the dark captions and the daily gift's olive "Сегодня вы получаете",
    // which needs this light a face to read; it stays close to the title panel above it.
    nine(tilesets + "windows/general_", 16, 8, 8, {246, 232, 196});
    nine(tilesets + "windows/big_general_", 16, 8, 8, {210, 190, 150});
    nine(tilesets + "windows/super_title_", 20, 8, 8, {120, 30, 30});
    nine(tilesets + "windows/title_panel_", 14, 8, 8, {240, 220, 180});
    // Button faces. Their captions read at 4.5:1 or more (relative luminance): the light faces
    // carry captions in "title", the green one "lightGreen" or the gradient fonts' yellow, the red
    // and the dark green ones the gradient fonts' yellow (the content tests list every pair). The
    // dark green face is nearly black: the area buttons on it are drawn at the location's scale,
    // where their thin antialiased captions keep only part of the yellow.
    nine(tilesets + "general/buttons/btn_green_", 12, 8, 8, {0, 80, 0});
    nine(tilesets + "general/buttons/btn_light_green_shadow_h34_", 12, 8, 8, {150, 220, 150});
    nine(tilesets + "general/buttons/btn_light_green_pressed_h34_", 12, 8, 8, {110, 190, 110});
    nine(tilesets + "general/buttons/btn_light_red_shadow_h34_", 12, 8, 8, {96, 14, 14});
    nine(tilesets + "general/buttons/btn_light_red_pressed_h34_", 12, 8, 8, {72, 10, 10});
    nine(tilesets + "general/buttons/btn_light_dark_green_shadow_h34_", 12, 8, 8, {6, 34, 6});
    nine(tilesets + "general/edit_fields/edit_big_normal_", 8, 8, 8, {250, 250, 250});
    // The close button: the fights dialog's search row is as high as it.
    frames.push_back({"static/data/gui/windows/close_button.png", 30, 30, red, red});
    frames.push_back({"static/data/gui/windows/help_button.png", 12, 12, blue, blue});
    frames.push_back({"test_box.png", 10, 10, white, white});
    frames.push_back({"test_tick.png", 10, 10, green, green});
    frames.push_back({"test_checked.png", 10, 10, red, red});
    // Notifications, popups, expandable lists and scrollable tables.
    // A light plate: the notifications write in the dark caption colours.
    nine(tilesets + "notification/notification_base_", 8, 6, 6, {238, 224, 192});
    frames.push_back({"static/data/gui/icons/notification/iconbg.png", 20, 20, {90, 90, 30}, {90, 90, 30}});
    frames.push_back({"static/data/gui/notification/close_button.png", 12, 12, red, red});
    frames.push_back(
        {"static/data/gui/map/back_teleport_arrow_right.png", 20, 16, {255, 128, 0}, {128, 0, 255}});
    frames.push_back(
        {"static/data/gui/map/back_teleport_arrow_up.png", 16, 20, {255, 128, 0}, {128, 0, 255}});
    // The loading gear: a back picture whose halves differ, so that a turn shows, and its hub.
    frames.push_back({"static/data/gui/loader/loader_small_back.png", 24, 24, {200, 40, 40}, {40, 40, 200}});
    frames.push_back({"static/data/gui/loader/loader_small_center.png", 8, 8, {40, 200, 40}, {40, 200, 40}});
    frames.push_back({"static/data/gui/user_menu/user_fight.png", 14, 14, red, red});
    nine(tilesets + "general/frames/panel_yellow_orange_noise_", 6, 6, 6, {240, 170, 60});
    nine(tilesets + "general/buttons/btn_yellow_gradient_", 6, 6, 6, {230, 200, 60});
    nine(tilesets + "general/buttons/btn_light_green_", 6, 6, 6, {120, 230, 120});
    frames.push_back({"static/data/gui/auction/auction_connecter.png", 10, 20, {70, 70, 70}, {70, 70, 70}});
    frames.push_back(
        {"static/data/gui/auction/auction_connecter_end.png", 10, 22, {90, 90, 90}, {90, 90, 90}});
    frames.push_back({"static/data/gui/scroll/big_arrow_active.png", 10, 20, {250, 250, 0}, {250, 250, 0}});
    frames.push_back({"static/data/gui/scroll/big_arrow_unactive.png", 10, 20, {90, 90, 0}, {90, 90, 0}});
    // The scrollable tables' panel (the clan alliances' candidates): light, for the clan titles
    // in the faction colours on it.
    nine(tilesets + "double_colored/double_colored_back_", 20, 6, 6, {232, 218, 182});
    // Tab strips: muted brown unselected tabs, parchment selected ones, the caption bars, and the
    // scroll buttons dim, then bright while there are hidden tabs on their side.
    // Light enough for the tabs' dark captions, still darker than the selected tab.
    nine(tilesets + "tabpanel/big_unselect_", 10, 8, 8, {200, 172, 128});
    nine(tilesets + "tabpanel/small_unselect_", 6, 6, 6, {190, 158, 112});
    nine(tilesets + "tabpanel/big_select_", 10, 8, 8, {245, 230, 195});
    nine(tilesets + "tabpanel/small_select_", 6, 6, 6, {245, 230, 195});
    nine(tilesets + "tabpanel/big_tab_title", 8, 6, 6, {200, 170, 120});
    // Light enough for the captions in "standart" to read at 5:1 (at {180, 150, 100} 4.2:1).
    nine(tilesets + "tabpanel/big_caption_panel", 8, 6, 6, {196, 166, 116});
    for (const char* size : {"big", "small"}) {
        const std::string left = std::string("static/data/gui/tabpanel/") + size + "_button_scroll_left";
        const int w = size[0] == 'b' ? 16 : 12, h = size[0] == 'b' ? 24 : 18;
        frames.push_back({left + ".png", w, h, {110, 90, 60}, {110, 90, 60}});
        frames.push_back({left + "_active.png", w, h, {250, 210, 90}, {250, 210, 90}});
    }
    // Scroll bars, the arrow pager, the list panel's shadows and the scroll panel's arrows.
    for (const char* rail : {"VRail", "HRail", "horizScrollerBg_", "horizScrollerPageSlot_"})
        nine(tilesets + "scroll/" + rail, 4, 4, 4, {70, 45, 25});
    for (const char* slider : {"VSlide", "HSlide", "horizScrollerSeek_"})
        nine(tilesets + "scroll/" + slider, 4, 4, 4, {240, 210, 120});
    const std::string shadows = "static/data/gui/listpanel/";
    frames.push_back({shadows + "shadow_top.png", 32, 8, {30, 20, 60}, {30, 20, 60}});
    frames.push_back({shadows + "shadow_bottom.png", 32, 8, {60, 20, 30}, {60, 20, 30}});
    frames.push_back({shadows + "shadow_left.png", 8, 32, {20, 60, 30}, {20, 60, 30}});
    frames.push_back({shadows + "shadow_right.png", 8, 32, {60, 60, 20}, {60, 60, 20}});
    // The pager's arrow buttons: tall enough for its page caption to stand under the bar.
    frames.push_back(
        {"static/data/gui/scroll/scroll_button_small.png", 40, 40, {150, 110, 60}, {150, 110, 60}});
    frames.push_back({"static/data/gui/scroll/scroll_left.png", 12, 12, {250, 240, 200}, {20, 20, 20}});
    frames.push_back({"static/data/gui/main_menu/main_scroll_btn.png", 32, 12, {200, 150, 50}, {90, 60, 20}});
    // Number pad, money fields, gauges and frame buttons. The pad's keys are dark: their digits
    // are in the invert font, whose glyphs are white.
    frames.push_back(
        {"static/data/gui/auction/numpad_btn_large.png", 24, 18, {110, 84, 56}, {110, 84, 56}});
    frames.push_back({"static/data/gui/auction/numpad_x.png", 8, 8, red, red});
    frames.push_back({"static/data/gui/auction/numpad_v.png", 8, 8, green, green});
    frames.push_back({"static/data/gui/auction/numpad_del.png", 12, 12, blue, blue});
    // The small edit field: a light centre in a darker tan frame, both carrying "title" text (the
    // glyphs of a field as high as its borders reach over the frame). The fields with light text
    // (the login page's, the number fields) tint it nearly black (the content tests list both).
    {
        const AtlasColour frame{182, 166, 136}, centre{248, 244, 232};
        const AtlasColour colours[9] = {frame, frame, frame, frame, centre, frame, frame, frame, frame};
        append(nineSliceFrames(tilesets + "general/edit_fields/edit_small_normal_", 6, 6, 6, colours));
    }
    // The dark yellow panel (tooltips, the guest's character row, the fights dialog's rows and
    // search row) carries dark captions: a light face.
    nine(tilesets + "general/frames/panel_dark_yellow_", 8, 6, 6, {240, 225, 165});
    for (const char* coin : {"Real", "Gold", "Silver", "Bronze"}) {
        for (const char* size : {"", "Big"})
            frames.push_back({std::string("static/data/gui/icons/money/money") + coin + size + ".png",
                              8,
                              8,
                              {200, 160, 0},
                              {200, 160, 0}});
    }
    nine(tilesets + "general/buttons/btn_light_yellow_shadow_h34_", 12, 8, 8, {230, 230, 150});
    nine(tilesets + "bottom/weight_back_", 8, 6, 6, {50, 50, 50});
    nine(tilesets + "bottom/weight_empty_", 4, 4, 4, {80, 80, 80});
    nine(tilesets + "bottom/weight_full_", 4, 4, 4, white);
    frames.push_back({"static/data/gui/iteminfo/meta_slot.png", 12, 12, {100, 100, 100}, {100, 100, 100}});
    frames.push_back({"static/data/gui/iteminfo/meta.png", 8, 8, white, white});
    // The item card's button icons, each its own flat colour.
    const std::pair<const char*, AtlasColour> cardIcons[] = {
        {"icon_buy", {60, 170, 60}},         {"icon_ok_yellow", {230, 200, 40}},   {"icon_delete", {190, 50, 40}},
        {"icon_coin", {240, 190, 30}},       {"icon_cancel", {200, 70, 60}},       {"icon_all", {90, 120, 200}},
        {"icon_dust", {170, 150, 130}},      {"icon_like", {220, 90, 140}},        {"icon_like_yellow", {240, 210, 60}},
        {"icon_zoom", {70, 150, 210}},       {"icon_repair2", {140, 110, 80}},     {"icon_use", {80, 190, 120}},
        {"icon_arrow_in_yellow", {230, 180, 50}}, {"icon_equip", {100, 160, 90}},  {"icon_unequip", {160, 100, 90}},
        {"icon_arrow_out_yellow", {210, 160, 40}}, {"icon_enchant", {150, 90, 210}}, {"icon_bulb", {250, 230, 120}},
        {"icon_offauto", {130, 130, 130}},   {"icon_onauto", {60, 200, 200}},      {"icon_auction", {200, 130, 50}},
        {"icon_collection", {110, 80, 170}}, {"icon_arrow_in", {90, 170, 230}},    {"buton_best", {250, 150, 30}}};
    for (const auto& [name, colour] : cardIcons)
        frames.push_back({std::string("static/data/gui/iteminfo/buttons/") + name + ".png", 16, 16, colour, colour});
    // Progress bars (the white ones take their tints) and the tooltips' pictures.
    const std::string bars = tilesets + "progressbars/";
    nine(bars + "whiteH19", 6, 4, 4, white);
    nine(bars + "whiteH8", 4, 4, 4, white);
    nine(bars + "progressBarPanel", 6, 4, 4, white);
    nine(bars + "bookProgressBarBigBg", 8, 6, 6, {40, 30, 20});
    nine(bars + "bookProgressBarBigFill", 8, 6, 6, {230, 180, 40});
    // The huge and the small bar's frames are rims: their centres stay empty, so the bar shows through.
    {
        const AtlasColour c{110, 70, 30};
        const AtlasColour colours[9] = {c, c, c, c, c, c, c, c, c};
        for (const AtlasFrame& frame : nineSliceFrames(bars + "hugeProgressBar", 8, 6, 6, colours))
            if (frame.name.find("hugeProgressBarC.png") == std::string::npos) frames.push_back(frame);
        for (const AtlasFrame& frame : nineSliceFrames(bars + "smallProgressBar", 4, 4, 4, colours))
            if (frame.name.find("smallProgressBarC.png") == std::string::npos) frames.push_back(frame);
    }
    frames.push_back({"static/data/gui/progressbars/bookProgressBarBigDecorRight.png",
                      10,
                      16,
                      {170, 120, 40},
                      {170, 120, 40}});
    frames.push_back({"static/data/gui/toppanel/questionPurple.png", 16, 16, {130, 60, 200}, {130, 60, 200}});
    frames.push_back({"static/data/gui/toppanel/questionOrange.png", 16, 16, {250, 140, 20}, {250, 140, 20}});
    frames.push_back(
        {"static/data/gui/separators/horizontal_yellow.png", 8, 4, {220, 190, 60}, {220, 190, 60}});
    // Item cells and the item card.
    nine("static/data/gui/panels/ListFrame", 8, 6, 6, {236, 222, 186});
    // Table rows: a light stripe that half opacity darkens against the list frame.
    frames.push_back({"static/data/gui/panels/tableBackground.png", 8, 8, {250, 250, 250}, {250, 250, 250}});
    // The cells' action plates: deep enough under the small gradient font's thin yellow captions
    // (a bag cell's hover label "надеть", an outer button's "все"), whose glyph edges keep only part
    // of the yellow.
    const std::pair<const char*, AtlasColour> plates[] = {
        {"Cyan", {0, 77, 81}},     {"Green", {18, 79, 28}},    {"Red", {100, 21, 21}},
        {"Orange", {100, 56, 8}},  {"Orange2", {90, 63, 22}},  {"Blue", {30, 60, 150}}};
    for (const auto& plate : plates)
        nine(std::string("static/data/gui/cells/cellButton") + plate.first + "_", 8, 6, 6, plate.second);
    const std::string gui = "static/data/gui/";
    frames.push_back({gui + "userInfo/cellBig.png", 40, 40, {40, 34, 28}, {40, 34, 28}});
    // The sub-location window's description panel and inner panel, the location items' "all" tab;
    // the fight results' received effects and broken items (dark under their light captions).
    frames.push_back({gui + "fight/redC.png", 16, 16, {100, 22, 18}, {100, 22, 18}});
    // The fight results window: the outcome headers, the ribbons (the green one drawn beside its
    // mirror, the red one from its top, left and right pieces), the applied-effects panel, the
    // window's panel and the main awards' panel.
    frames.push_back({gui + "fight/winHeader.png", 110, 40, {250, 210, 90}, {200, 150, 40}});
    frames.push_back({gui + "fight/loseHeader.png", 110, 40, {150, 150, 160}, {90, 90, 100}});
    frames.push_back({gui + "fight/ribbonGreen.png", 190, 44, {60, 160, 60}, {30, 110, 35}});
    frames.push_back({gui + "fight/ribbonRed.png", 380, 44, {170, 40, 35}, {120, 25, 20}});
    frames.push_back({gui + "fight/ribbonRed_top.png", 380, 44, {170, 40, 35}, {120, 25, 20}});
    frames.push_back({gui + "fight/ribbonRed_left.png", 60, 44, {140, 30, 25}, {100, 20, 15}});
    frames.push_back({gui + "fight/ribbonRed_right.png", 60, 44, {140, 30, 25}, {100, 20, 15}});
    frames.push_back({gui + "fight/greenC.png", 16, 16, {30, 75, 25}, {30, 75, 25}});
    nine(gui + "panels/default", 12, 8, 8, {236, 222, 186});
    nine(gui + "panels/panel7", 8, 6, 6, {214, 196, 150});
    nine(tilesets + "panels/panel4", 8, 6, 6, {120, 95, 60});
    frames.push_back({gui + "icons/tabAll.png", 32, 32, {220, 200, 120}, {220, 200, 120}});
    frames.push_back({gui + "userInfo/item_info_overlay.png", 36, 36, white, white});
    frames.push_back({gui + "userInfo/item_info_overlay_41_41.png", 41, 41, white, white});
    frames.push_back({gui + "icons/tabFarmProfs.png", 24, 24, {120, 170, 80}, {120, 170, 80}});
    frames.push_back({gui + "quests/cellSelectedFrame.png", 40, 40, {255, 220, 0}, {255, 220, 0}});
    // The left half of the wide red ribbon (drawn with its mirror as the right half).
    frames.push_back({gui + "quests/ribbonWideRed.png", 700, 80, {130, 20, 20}, {200, 35, 30}});
    frames.push_back({gui + "cells/hotkey.png", 10, 10, {20, 20, 20}, {20, 20, 20}});
    frames.push_back({gui + "checkbox.png", 10, 10, {0, 200, 0}, {0, 200, 0}});
    frames.push_back({gui + "checkboxBg.png", 10, 10, {128, 128, 128}, {128, 128, 128}});
    frames.push_back({gui + "icons/expIcon.png", 10, 10, {200, 160, 0}, {120, 60, 200}});
    // The big experience icon marks the experience figure of the award lists (fight results, tasks).
    frames.push_back({gui + "icons/expIconBig.png", 20, 20, {200, 160, 0}, {120, 60, 200}});
    frames.push_back({gui + "icons/honor2Icon.png", 10, 10, {200, 0, 100}, {0, 160, 200}});
    frames.push_back({gui + "follow/actionRight.png", 16, 12, {250, 200, 0}, {200, 60, 0}});
    frames.push_back({gui + "follow/actionBottom.png", 12, 16, {250, 200, 0}, {200, 60, 0}});
    frames.push_back({gui + "follow/mouseActionIcon.png", 8, 8, {255, 255, 255}, {60, 60, 60}});
    // The rest of the action pointers, the hint strip and the location map's marks.
    frames.push_back({gui + "follow/actionBottomSelected.png", 12, 16, {255, 250, 120}, {230, 120, 30}});
    frames.push_back({gui + "follow/actionLeft.png", 16, 12, {250, 200, 0}, {200, 60, 0}});
    frames.push_back({gui + "follow/taskPanelCenter.png", 4, 12, {240, 225, 190}, {240, 225, 190}});
    frames.push_back({gui + "follow/taskPanelRight.png", 6, 12, {170, 140, 90}, {170, 140, 90}});
    frames.push_back({gui + "follow/talkActionIcon.png", 8, 8, {90, 200, 255}, {20, 90, 160}});
    frames.push_back({gui + "follow/attackActionIcon.png", 8, 8, {230, 40, 40}, {120, 10, 10}});
    // The farm points' status icons: sow, harvest, dead.
    frames.push_back({gui + "follow/seedActionIcon.png", 8, 8, {120, 220, 60}, {40, 110, 20}});
    frames.push_back({gui + "follow/readyActionIcon.png", 8, 8, {250, 210, 40}, {170, 110, 0}});
    frames.push_back({gui + "follow/deadActionIcon.png", 8, 8, {150, 150, 150}, {60, 60, 60}});
    frames.push_back({gui + "location/npcRing.png", 24, 10, {240, 210, 80}, {240, 210, 80}});
    // The cells' icon buttons, each its own colour.
    const std::pair<const char*, AtlasColour> icons[] = {
        {"Use", {0, 200, 120}},   {"Info", {60, 120, 230}},   {"Enchants", {160, 60, 220}},
        {"Best", {230, 200, 40}}, {"Sell", {220, 60, 60}},    {"Remove", {150, 30, 30}},
        {"Buy", {40, 180, 40}},   {"Search", {90, 200, 230}}, {"Repair", {170, 110, 50}},
        {"Drop", {240, 110, 20}}, {"Link", {30, 60, 160}}};
    for (const auto& icon : icons)
        frames.push_back({gui + "cells/cellButton" + icon.first + ".png", 14, 14, icon.second, icon.second});
    // The yellow check box of the alerts.
    frames.push_back({gui + "buttons/check_box_check_green.png", 16, 16, {20, 200, 40}, {20, 200, 40}});
    frames.push_back({gui + "buttons/check_box_yellow_normal.png", 20, 20, {230, 210, 90}, {230, 210, 90}});
    frames.push_back({gui + "buttons/check_box_yellow_pressed.png", 20, 20, {200, 170, 50}, {200, 170, 50}});
    nine(tilesets + "general/buttons/btn_light_yellow_pressed_h34_", 12, 8, 8, {200, 200, 120});
    // Buff cells (white: the cell tints it with its named colour), simple cells' tick, the
    // collection cells' counter plates and the gift reply button.
    frames.push_back({gui + "toppanel/buff_frame.png", 40, 40, white, white});
    frames.push_back({gui + "greenCheckCircle.png", 12, 12, {0, 200, 0}, {0, 200, 0}});
    // Dark enough and as high as the counter's figures, which the yellow gradient font draws.
    frames.push_back({gui + "userInfo/item_info_counter_back.png", 40, 15, {105, 30, 18}, {105, 30, 18}});
    frames.push_back(
        {gui + "userInfo/item_info_counter_back_good.png", 40, 15, {12, 64, 21}, {12, 64, 21}});
    frames.push_back({gui + "cells/cellButtonBack.png", 14, 14, {200, 120, 160}, {200, 120, 160}});
    // The main menu's button column: the backs and one icon per module, each its own colour.
    frames.push_back({gui + "main_menu/buttonBack.png", 48, 48, {70, 50, 30}, {40, 28, 16}});
    frames.push_back({gui + "main_menu/ButtonExit.png", 48, 48, {120, 30, 30}, {70, 16, 16}});
    const std::pair<const char*, AtlasColour> menuIcons[] = {
        {"Auction", {230, 180, 40}},     {"Map", {60, 160, 90}},           {"Reputation", {200, 120, 200}},
        {"Collections", {120, 90, 220}}, {"Quests", {240, 230, 140}},      {"Spellbook", {80, 130, 240}},
        {"Profession", {170, 120, 60}},  {"Achievements", {250, 150, 30}}, {"Clans", {150, 20, 60}},
        {"Forum", {100, 200, 200}},      {"Profile", {210, 170, 140}},     {"Rating", {190, 190, 60}},
        {"Settings", {140, 140, 150}},   {"Shop", {60, 200, 60}}};
    for (const auto& icon : menuIcons)
        frames.push_back({gui + "main_menu/icon" + icon.first + ".png", 32, 32, icon.second, icon.second});
    frames.push_back({gui + "tutorial/tutorialHero.png", 64, 64, {250, 210, 170}, {130, 80, 40}});
    frames.push_back({gui + "map/exclmCircle.png", 16, 16, {230, 20, 20}, {230, 20, 20}});
    frames.push_back({gui + "map/exclmGreenCircle.png", 16, 16, {20, 210, 40}, {20, 210, 40}});
    // The bottom panel: cells, sliders, the chat button and the preset switchers.
    frames.push_back({gui + "bottom/bottom_cell.png", 40, 40, {52, 44, 36}, {30, 24, 18}});
    frames.push_back({gui + "bottom/bottom_slider.png", 10, 40, {180, 150, 90}, {110, 90, 50}});
    frames.push_back({gui + "bottom/bottom_btn_chat.png", 48, 40, {40, 90, 140}, {20, 50, 90}});
    frames.push_back({gui + "bottom/bottom_bar_switcher.png", 20, 40, {90, 70, 110}, {60, 40, 80}});
    frames.push_back({gui + "bottom/button_I_selected.png", 12, 12, {250, 240, 120}, {250, 240, 120}});
    frames.push_back({gui + "bottom/button_I_unselected.png", 12, 12, {130, 120, 70}, {130, 120, 70}});
    frames.push_back({gui + "bottom/button_II_selected.png", 12, 12, {120, 240, 250}, {120, 240, 250}});
    frames.push_back({gui + "bottom/button_II_unselected.png", 12, 12, {70, 120, 130}, {70, 120, 130}});
    // The login screen: its window (a dark band at the top under the logo and the page title in
    // "sandyBrown", parchment under the pages' captions, its lowest rows clear for the link tabs
    // behind them), the link tabs, the focused field, the wide buttons (44 high), the logo, the
    // green check box and the language flags.
    {
        const AtlasColour band{60, 40, 25}, parchment{240, 225, 170};
        const std::string window = gui + "login/back_window_";
        frames.push_back({window + "BL.png", 40, 40, parchment, parchment, false, kLoginWindowClearRows});
        frames.push_back({window + "B.png", 8, 40, parchment, parchment, false, kLoginWindowClearRows});
        frames.push_back({window + "BR.png", 40, 40, parchment, parchment, false, kLoginWindowClearRows});
        frames.push_back({window + "L.png", 40, 8, parchment, parchment});
        // The centre gives the window its width; over the pages' height it is stretched from
        // eight rows (a piece is drawn from its edge texels' centres, so no gutter shows).
        frames.push_back({window + "C.png", 560, 8, parchment, parchment});
        frames.push_back({window + "R.png", 40, 8, parchment, parchment});
        frames.push_back({window + "TL.png", 40, kLoginWindowBandHeight, band, band});
        frames.push_back({window + "T.png", 8, kLoginWindowBandHeight, band, band});
        frames.push_back({window + "TR.png", 40, kLoginWindowBandHeight, band, band});
    }
    nine(tilesets + "login/button_bottom_left_", 12, 8, 8, {70, 45, 25});
    nine(tilesets + "login/button_bottom_center_", 12, 8, 8, {80, 52, 30});
    nine(tilesets + "login/button_bottom_right_", 12, 8, 8, {90, 60, 35});
    // The focused login field: nearly black, so its light green text reads as on the others.
    nine(tilesets + "general/edit_fields/edit_small_selected_", 6, 6, 6, {4, 16, 4});
    nine(tilesets + "general/buttons/btn_light_green_shadow_h44_", 14, 8, 16, {140, 210, 140});
    nine(tilesets + "general/buttons/btn_green_green_pressed_h44_", 14, 8, 16, {110, 190, 110});
    nine(tilesets + "general/buttons/btn_light_yellow_shadow_h44_", 14, 8, 16, {235, 220, 140});
    nine(tilesets + "general/buttons/btn_light_yellow_pressed_h44_", 14, 8, 16, {190, 170, 90});
    frames.push_back({gui + "login/logo.png", 96, 96, {180, 40, 30}, {220, 170, 40}});
    frames.push_back({gui + "buttons/check_box_green_normal.png", 20, 20, {90, 200, 90}, {90, 200, 90}});
    frames.push_back({gui + "buttons/check_box_green_pressed.png", 20, 20, {50, 160, 50}, {50, 160, 50}});
    const std::pair<const char*, std::pair<AtlasColour, AtlasColour>> flags[] = {
        {"ru", {{255, 255, 255}, {210, 30, 40}}},
        {"en", {{20, 40, 140}, {200, 20, 40}}},
        {"de", {{10, 10, 10}, {250, 200, 0}}},
        {"ko", {{250, 250, 250}, {30, 70, 180}}},
        {"ja", {{250, 250, 250}, {190, 0, 40}}}};
    for (const auto& flag : flags)
        frames.push_back(
            {gui + "flags/flag_" + flag.first + ".png", 24, 16, flag.second.first, flag.second.second});
    // The characters page: the character panels (green when chosen) and the count badge.
    nine(tilesets + "login/user_panel_light_yellow_", 14, 8, 32, {240, 225, 170});
    nine(tilesets + "login/user_panel_light_green_", 14, 8, 32, {170, 225, 150});
    frames.push_back({gui + "login/user_number_back.png", 24, 24, {150, 40, 30}, {150, 40, 30}});
    // The account page's form panel.
    nine(tilesets + "login/panel_light_yellow_", 4, 8, 8, {245, 235, 190});
    // The faction and gender logos (selected faces brighter, both dark enough for the names in
    // "sandyBrown" on them), the arrows between them (narrower than the gender logos' spacing of
    // 260 design pixels, so the caption over them leaves the names free), and the 74-high faces of
    // the server list's items.
    const std::pair<const char*, AtlasColour> loginLogos[] = {{"sadar", {150, 40, 25}},
                                                              {"valor", {35, 60, 140}},
                                                              {"man", {30, 85, 100}},
                                                              {"woman", {125, 55, 105}}};
    for (const auto& logo : loginLogos) {
        const AtlasColour bright = logo.second;
        const AtlasColour dim{static_cast<unsigned char>(bright.r / 2),
                              static_cast<unsigned char>(bright.g / 2),
                              static_cast<unsigned char>(bright.b / 2)};
        const int side = std::string(logo.first) == "sadar" || std::string(logo.first) == "valor" ? 140 : 110;
        const std::string base = std::string("static/data/gui/login/logo_") + logo.first;
        frames.push_back({base + "_selected.png", side, side, bright, bright});
        frames.push_back({base + "_unselected.png", side, side, dim, dim});
    }
    frames.push_back(
        {"static/data/gui/login/left_right_arrow.png", 124, 50, {225, 200, 140}, {225, 200, 140}});
    nine(tilesets + "general/buttons/btn_light_yellow_shadow_h74_", 30, 14, 14, {235, 225, 140});
    nine(tilesets + "general/buttons/btn_light_green_pressed_h74_", 30, 14, 14, {120, 200, 120});
    // The portraits of the top bar: the avatar circle's back, badges and rings, the arc gauge's
    // back, and the busts by gender, kind (faction) and stage, a shade brighter at each stage.
    // The gauge's back: a disc as wide as the avatar circle it lies under.
    frames.push_back({gui + "bagbutton/bottom_btn_bag_back.png", 64, 64, {30, 30, 30}, {30, 30, 30}, true});
    // The opponent's hit points ticker under his portrait, as wide as the bag button.
    frames.push_back({gui + "bagbutton/bottom_btn_bag_ticker_red.png", 64, 16, {150, 28, 24}, {150, 28, 24}});
    // The avatar circle: a bronze ring, see-through inside, where the portrait and the gauge under
    // the circle show (PortraitArt.h).
    {
        const AtlasColour bronze{190, 150, 80};
        AtlasFrame ring{gui + "toppanel/avatarCircle.png", kPortraitSide, kPortraitSide, bronze, bronze};
        ring.clearRows = kPortraitSide;
        ring.art = portraitRingArt({bronze.r, bronze.g, bronze.b});
        frames.push_back(ring);
    }
    // The opponent's round frame over his avatar circle: an iron ring over the circle's ring.
    {
        const AtlasColour iron{140, 130, 125};
        AtlasFrame frame{gui + "toppanel/avatarFrame.png", kPortraitFrameSide, kPortraitFrameSide, iron,
                         iron};
        frame.clearRows = kPortraitFrameSide;
        frame.art = portraitRingArt({iron.r, iron.g, iron.b},
                                    (kPortraitFrameSide - kPortraitSide) / 2 + kPortraitRingWidth);
        frames.push_back(frame);
    }
    frames.push_back({gui + "toppanel/back_level.png", 20, 14, {90, 60, 20}, {90, 60, 20}});
    frames.push_back({gui + "toppanel/back_rank1.png", 18, 18, {40, 60, 90}, {40, 60, 90}});
    // Wide enough for a mount's whole name ("Гнедой конь") beside its icon; lower by what the
    // portrait panel grew (and a pixel), so that hanging under that panel the bar ends above the
    // fight screen's target titles ("Цель") as it did.
    frames.push_back({gui + "toppanel/mount_bar.png", 230, 29, {70, 55, 40}, {70, 55, 40}});
    frames.push_back({gui + "icons/tabUpgrade.png", 14, 14, {255, 255, 255}, {255, 255, 255}});
    // Grey: the client tints the fill in its mount or dragon colour (orange "yellow", "red"), and
    // the white health caption on it reads at 4.5:1 or more.
    nine(tilesets + "toppanel2/full_mount_health_", 4, 4, 4, {160, 160, 160});
    // The portrait and opponent panels: as tall as their avatar (144 design units, 72 here) with the
    // name and bars beside it and room for the ticker under it, so that they end about where the
    // top panel does and the fight screen's team columns beneath them show their target panels.
    // The player's panel is taller: its name stands from half its height (plus 4 units) up, under
    // the progress indicators across the top bar and over the health bar 86 units above its
    // bottom; 90 pixels leave the name's glyphs clear of both.
    frames.push_back({gui + "toppanel/bar_left.png", 330, 90, {50, 40, 30}, {50, 40, 30}});
    frames.push_back({gui + "toppanel/bar_right.png", 330, 80, {50, 40, 30}, {50, 40, 30}});
    // Its inner end, left of the mana bar, is clear: in a small window the panel reaches over the
    // fight screen's middle column, where the right observer card's caption lies.
    frames.back().clearLeft = 50;
    frames.push_back({gui + "toppanel/avatar_mask.png",
                      kPortraitMaskSide,
                      kPortraitMaskSide,
                      {255, 255, 255},
                      {255, 255, 255},
                      true});
    nine(tilesets + "toppanel2/back_health_left_", 6, 4, 4, {40, 10, 10});
    nine(tilesets + "toppanel2/fill_health_left_", 6, 4, 4, {200, 30, 30});
    nine(tilesets + "toppanel2/fill_mana_right_", 6, 4, 4, {40, 80, 220});
    for (int ring = 1; ring <= 3; ++ring) {
        // The rebirth rings: a wider ring round the avatar circle's, see-through inside.
        const std::uint8_t shade = static_cast<std::uint8_t>(120 + ring * 40);
        AtlasFrame frame{gui + "toppanel/ring" + std::to_string(ring) + ".png",
                         68,
                         68,
                         {shade, shade, 40},
                         {shade, shade, 40}};
        frame.clearRows = frame.height;
        frame.art = portraitRingArt({shade, shade, 40});
        frames.push_back(frame);
    }
    for (const char* gender : {"male", "female"})
        for (int kind = 1; kind <= 2; ++kind)
            for (int stage = 1; stage <= 4; ++stage) {
                const std::uint8_t lift = static_cast<std::uint8_t>(stage * 20);
                // The faction's colour, as its disc under the portrait: Sadar (1) red, Valor blue.
                const AtlasColour colour = kind == 1
                                               ? AtlasColour{static_cast<std::uint8_t>(120 + lift), 40, 40}
                                               : AtlasColour{40, 60, static_cast<std::uint8_t>(120 + lift)};
                frames.push_back({gui + "avatar/" + gender + "_kind" + std::to_string(kind) + "_" +
                                      std::to_string(stage) + ".png",
                                  kPortraitSide, kPortraitSide, colour, colour});
            }
    // The top panel: its bars, right block and wing, the battle button's faces, the buff strips'
    // arrows and buttons, the progress indicators and the sea-journey buttons; each its own colour.
    nine(tilesets + "toppanel2/top_top_", 20, 8, 8, {90, 60, 30});
    nine(tilesets + "toppanel2/top_middle_", 12, 8, 8, {60, 40, 20});
    nine(tilesets + "toppanel2/top_bottom_left_", 14, 8, 8, {40, 50, 70});
    nine(tilesets + "toppanel2/top_bottom_right_", 14, 8, 8, {70, 40, 50});
    nine(tilesets + "toppanel2/back_progress_", 8, 8, 8, {255, 255, 255});
    nine(tilesets + "toppanel2/fill_progress_", 6, 8, 8, {255, 255, 255});
    const std::string top = gui + "toppanel/";
    frames.push_back({top + "right_panel.png", 240, 80, {150, 110, 50}, {120, 80, 30}});
    // The wing hangs its buttons below the right block, which covers the wing's upper part. The
    // battle button's faces keep their captions right of an 80-unit margin: wide enough for
    // "Сражения" and "Ожидание" there. The faces are dark enough for the light yellow captions.
    frames.push_back({top + "right_wing.png", 280, 106, {110, 70, 40}, {80, 50, 25}});
    frames.push_back({top + "btn_bank.png", 40, 40, {230, 190, 40}, {230, 190, 40}});
    frames.push_back({top + "btn_fights.png", 90, 50, {40, 85, 130}, {40, 85, 130}});
    frames.push_back({top + "btn_top_fight_active.png", 180, 50, {170, 40, 40}, {170, 40, 40}});
    frames.push_back({top + "btn_top_fight_flash.png", 180, 50, {170, 60, 20}, {170, 60, 20}});
    // The waiting battle button's hint: two lines of the small font, clear of the button's face,
    // whose lower edge the plate's top tucks under.
    frames.push_back({top + "hint_top_fight.png", 120, 44, {40, 40, 40}, {40, 40, 40}});
    frames.push_back({top + "buf_arrow0.png", 14, 28, {100, 100, 100}, {100, 100, 100}});
    frames.push_back({top + "buf_arrow1.png", 14, 28, {240, 240, 120}, {240, 240, 120}});
    // The quick-buy button stands in the player's strip, whose right end lies over the fight
    // screen's top centre: as tall as the strip, it hangs no lower than the strip over the round
    // timer's counters ("Урон", "Убито").
    frames.push_back({top + "vip_buff_button.png", 24, 24, {200, 60, 200}, {200, 60, 200}});
    frames.push_back({top + "icon_progress.png", 32, 32, {255, 255, 255}, {255, 255, 255}});
    frames.push_back({gui + "dice/button_dice_unactive.png", 180, 50, {30, 100, 100}, {30, 100, 100}});
    frames.push_back({gui + "dice/button_dice_active.png", 180, 50, {30, 110, 110}, {30, 110, 110}});
    frames.push_back({gui + "ammostore.png", 40, 40, {120, 120, 60}, {120, 120, 60}});
    frames.push_back({gui + "shipBuff.png", 40, 40, {60, 120, 60}, {60, 120, 60}});
    frames.push_back({gui + "icons/notification/i_alert1.png", 32, 32, {240, 30, 30}, {240, 30, 30}});
    frames.push_back({gui + "icons/no_money.png", 32, 32, {200, 160, 20}, {200, 160, 20}});
    // The location's fights dialog: its row panels and the fight icons.
    nine(tilesets + "general/frames/panel_yellow_", 6, 6, 6, {245, 215, 110});
    nine(tilesets + "general/frames/panel_yellow_top_with_line_", 6, 6, 6, {235, 195, 90});
    frames.push_back({gui + "icons/area_fights/bigPveIcon.png", 64, 64, {90, 140, 60}, {90, 140, 60}});
    frames.push_back({gui + "icons/area_fights/bigPvpIcon.png", 64, 64, {170, 40, 40}, {170, 40, 40}});
    frames.push_back({gui + "icons/area_fights/bigEpicIcon.png", 64, 64, {140, 60, 190}, {140, 60, 190}});
    frames.push_back({gui + "icons/area_fights/bigFlagIcon.png", 64, 64, {40, 90, 190}, {40, 90, 190}});
    // The battleground side panels: the links panel's frame (below) with its own bottom edge, the
    // arrow and the clock.
    frames.push_back({tilesets + "arealinks/loc_list_B2.png", 6, 10, {110, 85, 50}, {110, 85, 50}});
    frames.push_back({gui + "arrowDown.png", 20, 14, {240, 220, 150}, {120, 100, 60}});
    frames.push_back({gui + "icons/clock.png", 24, 24, {230, 230, 230}, {230, 230, 230}});
    // The location's bots: the selector under a hovered bot, the elite and boss rings, the fight mark.
    frames.push_back({gui + "location/botSelector.png", 64, 24, {60, 230, 250}, {60, 230, 250}});
    frames.push_back({gui + "location/eliteRing.png", 48, 16, {80, 160, 250}, {80, 160, 250}});
    frames.push_back({gui + "location/bossRing.png", 56, 18, {230, 50, 200}, {230, 50, 200}});
    frames.push_back({gui + "icons/area_fights/pveIcon.png", 20, 20, {240, 120, 40}, {240, 120, 40}});
    // The location links bar and its panel: tilesets, category and link icons, the move mark.
    {
        const std::string links = tilesets + "arealinks/";
        // The bar's back holds its category buttons (btn_green_, 32 high) under a top padding of
        // 10 design pixels (5 here: pieces are drawn at twice the design scale), and below them
        // room for the belt gauge (22 high) that the bottom panel puts over the bar's lower edge.
        nine(links + "loc_back_", 15, 8, 31, {60, 45, 30});
        // The links panel is as wide as its frame's two side pieces.
        {
            static const char* const kListPieces[9] = {"BL", "B", "BR", "L", "C", "R", "TL", "T", "TR"};
            const AtlasColour c{90, 70, 45};
            for (int i = 0; i < 9; ++i) {
                const bool side = i % 3 != 1;
                const bool middleRow = i / 3 == 1;
                frames.push_back({links + "loc_list_" + kListPieces[i] + ".png", side ? 140 : 8,
                                  middleRow ? 8 : 12, c, c});
            }
        }
        // The link buttons' faces (the light one under the pointer) under their light captions.
        nine(links + "btn_green_dark", 6, 6, 6, {25, 75, 25});
        nine(links + "btn_green_light", 6, 6, 6, {40, 105, 40});
        nine(links + "btn_blue_dark", 6, 6, 6, {25, 35, 85});
        nine(links + "btn_blue_light", 6, 6, 6, {35, 50, 110});
        nine(links + "btn_yellow_dark", 6, 6, 6, {90, 70, 10});
        nine(links + "btn_yellow_light", 6, 6, 6, {110, 90, 15});
        nine(links + "stamina_back", 4, 4, 4, {30, 30, 30});
        nine(links + "stamina_fill", 4, 4, 4, {255, 255, 255});
        const std::string icons = gui + "icons/";
        const std::pair<const char*, AtlasColour> categories[] = {
            {"npc", {200, 160, 60}}, {"loc", {80, 170, 220}}, {"houses", {190, 110, 70}}};
        for (const auto& [name, colour] : categories) {
            const AtlasColour dim{static_cast<unsigned char>(colour.r / 2), static_cast<unsigned char>(colour.g / 2),
                                  static_cast<unsigned char>(colour.b / 2)};
            frames.push_back({icons + "icon_" + name + "_active.png", 24, 24, colour, colour});
            frames.push_back({icons + "icon_" + name + "_inactive.png", 24, 24, dim, dim});
        }
        unsigned char shade = 120;
        for (const char* direction : {"t", "tr", "tl", "r", "l", "br", "bl", "b"}) {
            const AtlasColour c{shade, 200, 120};
            frames.push_back({icons + "arr" + direction + ".png", 16, 16, c, c});
            shade = static_cast<unsigned char>(shade + 16);
        }
        const std::pair<const char*, AtlasColour> linkIcons[] = {
            {"locPortal", {150, 60, 200}},      {"locZoom", {60, 200, 200}},        {"ship", {40, 90, 170}},
            {"clanhall", {255, 127, 0}},        {"locBlueBuildingIcon", {50, 80, 220}}, {"instance", {170, 40, 90}},
            {"swim", {40, 160, 220}},           {"blueExclamation", {40, 110, 240}}, {"blueQuestion", {70, 140, 250}},
            {"goldExclamation", {240, 190, 20}}, {"goldQuestion", {250, 210, 60}}};
        for (const auto& [name, colour] : linkIcons)
            frames.push_back({icons + name + ".png", 16, 16, colour, colour});
        frames.push_back({gui + "follow/moveActionIcon.png", 8, 8, {120, 255, 120}, {30, 120, 30}});
    }
    // The main location screen's frame around the map: its centre stays empty (the map shows).
    {
        const AtlasColour c{70, 50, 30};
        const AtlasColour colours[9] = {c, c, c, c, c, c, c, c, c};
        for (const AtlasFrame& frame : nineSliceFrames(tilesets + "arealinks/locFrame", 8, 8, 8, colours))
            if (frame.name.find("locFrameC.png") == std::string::npos) frames.push_back(frame);
    }
    // The teleport dialog's back (the confirmation window's "panel_yellow_" is above).
    frames.push_back({"static/data/gui/map/back_teleport.png", 520, 360, {225, 200, 150}, {215, 188, 138}});
    // The fight's floating numbers: prefix ("" or "s_") + colour letter + sign or digit, each a
    // glyph of its colour with a dark outline (the small ones smaller); and the dragon,
    // mount-damage and shield marks.
    {
        const std::pair<const char*, AtlasColour> colours[] = {{"w", {240, 240, 240}},
                                                               {"g", {60, 200, 60}},
                                                               {"r", {225, 40, 40}},
                                                               {"c", {40, 200, 225}},
                                                               {"y", {235, 210, 40}}};
        const std::string nums = gui + "fight/nums/";
        for (const char* prefix : {"", "s_"}) {
            const bool small = prefix[0] != '\0';
            const int height = small ? kSmallNumberHeight : kNumberHeight;
            const int size = small ? kSmallNumberGlyphSize : kNumberGlyphSize;
            for (const auto& entry : colours) {
                const char* const letter = entry.first;
                const AtlasColour colour = entry.second;
                // Near black, so that the outline stands apart from the fight's ground too (a fifth
                // of the white melted into a mid ground, 2.9:1).
                const AtlasColour dark{static_cast<unsigned char>(colour.r / 10), static_cast<unsigned char>(colour.g / 10),
                                       static_cast<unsigned char>(colour.b / 10)};
                auto glyph = [&](const std::string& name, int width, const char* text) {
                    AtlasFrame frame{nums + prefix + letter + name + ".png", width, height, colour, colour};
                    frame.glyph = text;
                    frame.glyphSize = size;
                    frame.ink = colour;
                    frame.outline = dark;
                    frames.push_back(frame);
                };
                const int signWidth = small ? kSmallNumberSignWidth : kNumberSignWidth;
                glyph("plus", signWidth, "+");
                glyph("minus", signWidth, "\u2212");
                for (char digit = '0'; digit <= '9'; ++digit)
                    glyph(std::string(1, digit), small ? kSmallNumberDigitWidth : kNumberDigitWidth,
                          std::string(1, digit).c_str());
            }
        }
        frames.push_back({gui + "fight/dragon.png", 16, 16, {200, 60, 40}, {200, 60, 40}});
        frames.push_back({gui + "fight/mount_damage.png", 16, 16, {140, 90, 40}, {140, 90, 40}});
        frames.push_back({gui + "fight/shield.png", 16, 16, {120, 130, 160}, {120, 130, 160}});
    }
    // The user lines of the chat's lists and the fight's team columns with their target panels.
    {
        nine(tilesets + "general/chat_users/chatUserItem_", 12, 4, 4, {215, 195, 150});
        nine(tilesets + "general/chat_users/chatUserSelected_", 12, 4, 4, {245, 225, 120});
        const std::pair<const char*, AtlasColour> menuIcons[] = {{"prison.png", {90, 90, 110}},
                                                                 {"no_money.png", {200, 170, 40}},
                                                                 {"mute.png", {160, 60, 60}},
                                                                 {"leader.png", {240, 200, 30}},
                                                                 {"icon_blood.png", {180, 20, 20}}};
        for (const auto& [name, colour] : menuIcons)
            frames.push_back({gui + "user_menu/" + name, 14, 14, colour, colour});
        frames.push_back({gui + "icons/info.png", 14, 14, {60, 120, 220}, {60, 120, 220}});
        nine(tilesets + "fight/progress_back_hp_", 4, 4, 4, {60, 20, 20});
        nine(tilesets + "fight/progress_fill_hp_", 4, 4, 4, {210, 40, 40});
        nine(tilesets + "fight/progress_back_mana_", 4, 4, 4, {20, 30, 70});
        nine(tilesets + "fight/progress_fill_mana_", 4, 4, 4, {50, 90, 230});
        nine(gui + "panels/panel3", 10, 8, 8, {70, 55, 40});
        frames.push_back({gui + "fight/arrowEffPanel.png", 12, 24, {230, 200, 90}, {230, 200, 90}});
        frames.push_back({gui + "fight/button_player_2.png", 40, 40, {150, 110, 60}, {150, 110, 60}});
        frames.push_back({gui + "fight/icon_watch.png", 24, 24, {240, 240, 240}, {240, 240, 240}});
        frames.push_back({gui + "fight/obsAvatarCloseBtn.png", 24, 24, {200, 60, 40}, {200, 60, 40}});
        // The fight screen's backdrop tile.
        frames.push_back({gui + "fight/tile2.png", 32, 32, {45, 38, 32}, {45, 38, 32}});
        nine(tilesets + "general/edit_fields/edit_normal_32h_", 8, 8, 8, {250, 250, 250});
    }
    // The user menu's entries and the chat tabs' gear and plus.
    {
        const std::pair<const char*, AtlasColour> entryIcons[] = {
            {"complain.png", {150, 80, 60}},      {"private_red.png", {200, 40, 40}},
            {"private.png", {70, 110, 200}},      {"attack.png", {190, 30, 30}},
            {"information.png", {60, 120, 220}},  {"inviteFriend.png", {60, 170, 80}},
            {"removeFriend.png", {170, 70, 60}},  {"inviteRaid.png", {90, 150, 200}},
            {"removeRaid.png", {150, 90, 120}},   {"inviteGroup.png", {80, 180, 120}},
            {"removeGroup.png", {180, 100, 80}},  {"inviteShip.png", {40, 110, 170}},
            {"setRole.png", {160, 140, 60}},      {"teleport.png", {120, 80, 180}},
            {"swapRoles.png", {100, 160, 160}},   {"kickCaptain.png", {140, 60, 40}},
            {"inviteGuild.png", {200, 160, 60}},  {"trade.png", {210, 180, 40}},
            {"new_useraction_curse2.png", {90, 40, 120}}, {"heal.png", {40, 190, 90}},
            {"giftGuild.png", {220, 120, 160}},   {"sendGift.png", {230, 100, 140}},
            {"ignore.png", {110, 110, 110}},      {"unignore.png", {0, 56, 0}}};
        for (const auto& [name, colour] : entryIcons)
            frames.push_back({gui + "user_menu/" + name, 14, 14, colour, colour});
        frames.push_back({gui + "chat/btn_gear_normal.png", 16, 16, {150, 130, 100}, {150, 130, 100}});
        frames.push_back({gui + "chat/btn_gear_pressed.png", 16, 16, {110, 90, 60}, {110, 90, 60}});
        frames.push_back({gui + "userInfo/plus.png", 16, 16, {60, 160, 60}, {60, 160, 60}});
    }
    // The fight controls: the spell button's frame and its disc mask, the action points, the
    // mana bar with its fills and ornament, and the three stance icons, each a colour of its own.
    {
        const std::string fight = gui + "fight/";
        AtlasFrame button{fight + "btn_spell.png", 30, 30, {150, 110, 60}, {150, 110, 60}};
        button.disc = true;
        button.ring = 3;
        frames.push_back(button);
        AtlasFrame mask{fight + "btn_spell_mask.png", 28, 28, {255, 255, 255}, {255, 255, 255}};
        mask.disc = true;
        frames.push_back(mask);
        frames.push_back({fight + "actionPointsBg.png", 100, 10, {60, 40, 30}, {60, 40, 30}});
        frames.push_back({fight + "actionPoint.png", 6, 6, {250, 200, 60}, {250, 200, 60}});
        frames.push_back({fight + "fightPanelManaBg.png", 400, 12, {30, 30, 60}, {30, 30, 60}});
        frames.push_back({fight + "fightPanelManaFill.png", 8, 8, {40, 90, 230}, {40, 90, 230}});
        frames.push_back({fight + "fightPanelManaFillMore.png", 8, 8, {220, 50, 40}, {220, 50, 40}});
        frames.push_back({fight + "fight_manabar_left.png", 8, 16, {190, 160, 90}, {190, 160, 90}});
        // The stance icons stick out beside the mana bar, as wide as the stance offset (32 design
        // units) and no higher than the bar's row, so the stance titles above them stay clear.
        frames.push_back({fight + "buttons/stanceAttack.png", 16, 16, {200, 70, 50}, {200, 70, 50}});
        frames.push_back({fight + "buttons/stanceGuard.png", 16, 16, {70, 140, 200}, {70, 140, 200}});
        frames.push_back({fight + "buttons/stanceMagic.png", 16, 16, {150, 80, 200}, {150, 80, 200}});
    }
    // The fight control's buttons, each a flat colour of its own, and the state pad's tilesets.
    {
        const std::string buttons = gui + "fight/buttons/";
        const std::pair<const char*, AtlasColour> images[] = {
            {"btn_attack.png", {190, 60, 40}},       {"btn_defend.png", {60, 120, 190}},
            {"btn_magic.png", {140, 70, 190}},       {"btn_skip.png", {150, 150, 150}},
            {"btn_nefelim.png", {200, 170, 60}},     {"btn_dragon_attack.png", {170, 80, 30}},
            {"btn_dragon_bite.png", {120, 50, 20}},  {"btn_dragon_magic.png", {100, 40, 160}}};
        for (const auto& [name, colour] : images) frames.push_back({buttons + name, 80, 80, colour, colour});
        nine(tilesets + "fight/btn_center_green_", 12, 8, 16, {20, 90, 30});
        nine(tilesets + "fight/btn_center_red_", 12, 8, 16, {160, 40, 35});
    }
    // The chat panel: its backgrounds, the input row's buttons, the channel icons (plain and
    // highlighted) of the generated "iconType"s, the recipient boxes and the chat flags.
    {
        frames.push_back({gui + "chatMainBg.png", 32, 32, {236, 224, 196}, {236, 224, 196}});
        nine(gui + "chatTabsBackground_", 22, 8, 8, {120, 86, 52});
        frames.push_back({gui + "chat/buttons/chatBgPanel2.png", 64, 44, {204, 176, 128}, {204, 176, 128}});
        frames.push_back({gui + "chat/buttons/minimizeButtonBg.png", 32, 32, {150, 110, 70}, {150, 110, 70}});
        frames.push_back({gui + "chat/buttons/minimizeIcon_05.png", 16, 6, {250, 240, 210}, {250, 240, 210}});
        frames.push_back({gui + "chat/buttons/settingsButtonUnpressed.png", 32, 32, {110, 130, 150}, {110, 130, 150}});
        const std::pair<const char*, AtlasColour> toolbar[] = {{"lock", {150, 120, 60}},
                                                               {"smiles", {230, 190, 40}},
                                                               {"onlyMyMessages", {60, 140, 90}},
                                                               {"clear", {170, 70, 60}}};
        for (const auto& [name, colour] : toolbar) {
            const AtlasColour pressed{static_cast<unsigned char>(colour.r * 3 / 4),
                                      static_cast<unsigned char>(colour.g * 3 / 4),
                                      static_cast<unsigned char>(colour.b * 3 / 4)};
            frames.push_back({gui + "chat/buttons/" + name + "ButtonUnpressed.png", 24, 24, colour, colour});
            frames.push_back({gui + "chat/buttons/" + name + "ButtonPressed.png", 24, 24, pressed, pressed});
        }
        frames.push_back({gui + "clans/copy_clipboard.png", 18, 18, {120, 120, 170}, {120, 120, 170}});
        nine(tilesets + "general/edit_fields/edit_chat_", 8, 8, 8, {252, 248, 236});
        frames.push_back({gui + "separators/vertical_yellow.png", 4, 16, {220, 180, 60}, {220, 180, 60}});
        for (const ChatChannelFacts& channel : kChatChannelFacts) {
            const AtlasColour c{channel.iconR, channel.iconG, channel.iconB};
            const std::string icon = gui + "chat/channels/chatChannelIcon" + std::to_string(channel.iconType);
            frames.push_back({icon + ".png", 14, 14, c, c});
            frames.push_back({icon + "s.png", 14, 14, c, {250, 250, 250}});
        }
        nine(gui + "chat/chat_user_Gbox_", 6, 6, 6, {170, 210, 160});
        nine(gui + "chat/chat_user_Rbox_", 6, 6, 6, {230, 160, 150});
        frames.push_back({gui + "iteminfo/buttons/chat_user_Gcancel.png", 14, 14, {170, 60, 50}, {170, 60, 50}});
        frames.push_back({gui + "iteminfo/buttons/chat_user_box_info.png", 14, 14, {60, 120, 220}, {60, 120, 220}});
        const std::pair<const char*, std::pair<AtlasColour, AtlasColour>> chatFlags[] = {
            {"ru", {{255, 255, 255}, {210, 30, 40}}}, {"en", {{20, 40, 140}, {200, 20, 40}}},
            {"de", {{10, 10, 10}, {250, 200, 0}}},    {"ko", {{250, 250, 250}, {30, 70, 180}}},
            {"ja", {{250, 250, 250}, {190, 0, 40}}}};
        for (const auto& flag : chatFlags)
            frames.push_back({gui + "flags/chat/flag_chat_" + flag.first + ".png", 18, 12, flag.second.first,
                              flag.second.second});
    }
    {
        // The auction: the lot row panel, the column header strip, the row and header separators
        // and the auction buttons' faces. The row panel is light: drawn at half opacity over the
        // page and whole under the selected row, it carries the rows' dark titles, sellers, times
        // and levels either way.
        nine(gui + "panels/panel2", 10, 8, 8, {250, 238, 205});
        // The header strip is dark: its captions are in the white invert font, also where the
        // strip is drawn at half opacity over the big window's face.
        frames.push_back({gui + "panels/panel11B.png", 16, 8, {30, 20, 10}, {30, 20, 10}});
        frames.push_back({gui + "panels/panel11C.png", 16, 8, {40, 24, 10}, {40, 24, 10}});
        frames.push_back({gui + "panels/panel11T.png", 16, 8, {48, 30, 14}, {48, 30, 14}});
        frames.push_back({gui + "separators/dotted_vertical.png", 4, 16, {160, 140, 110}, {160, 140, 110}});
        nine(tilesets + "general/buttons/btn_light_yellow_shadow_h54_", 27, 8, 8, {240, 220, 140});
        nine(tilesets + "general/buttons/btn_light_green_pressed_h54_", 27, 8, 8, {120, 200, 120});
        nine(tilesets + "general/buttons/btn_light_yellow_shadow_h38_", 19, 8, 8, {232, 210, 128});
        nine(tilesets + "general/buttons/btn_light_green_pressed_h38_", 19, 8, 8, {100, 186, 100});
        // The auction bag's cell tile (the category filter's right border is the default
        // panel's right piece).
        frames.push_back({gui + "bagtile.png", 72, 72, {58, 46, 34}, {92, 74, 52}});
    }
    {
        // The paper doll: the small and the long slot cells, the question icons of new slots and
        // the halls behind the figure (the character's and the mount's, told apart by colour).
        frames.push_back({gui + "userInfo/cellSmall.png", 30, 30, {40, 34, 28}, {40, 34, 28}});
        frames.push_back({gui + "userInfo/cellLong.png", 84, 40, {46, 38, 30}, {46, 38, 30}});
        frames.push_back({gui + "slots/smallQuestionIcon.png", 12, 12, {240, 200, 60}, {240, 200, 60}});
        frames.push_back({gui + "slots/bigQuestionIcon.png", 18, 18, {240, 200, 60}, {240, 200, 60}});
        // As large as the views that show them (410 x 402 of the picture, scaled with it): the
        // class cards' titles stand on the hall near its bottom.
        frames.push_back({gui + "userInfo/userInfoHall.jpg", 410, 402, {70, 60, 90}, {40, 34, 60}});
        frames.push_back({gui + "userInfo/mountBg.jpg", 410, 402, {60, 100, 60}, {30, 70, 30}});
        // The dress room's preview behind the figure (drawn at twice the screen scale).
        frames.push_back({gui + "userInfo/dressRoomBg.jpg", 227, 320, {96, 74, 58}, {96, 74, 58}});
    }
    {
        // The chat tab settings: the three pieces of the tab name field.
        frames.push_back({gui + "chat/chatInputLeft.png", 10, 28, {150, 120, 80}, {252, 248, 236}});
        frames.push_back({gui + "chat/chatInputBody.png", 8, 28, {252, 248, 236}, {252, 248, 236}});
        frames.push_back({gui + "chat/chatInputRight.png", 10, 28, {252, 248, 236}, {150, 120, 80}});
        // The world map: its points and markers, the gear of its filters, the icons of its pages
        // and the panel of its pages column.
        frames.push_back({gui + "map/currentPoint.png", 24, 24, {40, 220, 60}, {20, 160, 40}});
        frames.push_back({gui + "map/destinationPoint.png", 20, 32, {250, 200, 30}, {200, 150, 20}});
        frames.push_back({gui + "map/teleportPoint.png", 24, 24, {80, 160, 250}, {40, 110, 200}});
        frames.push_back({gui + "map/skull.png", 28, 28, {235, 235, 225}, {120, 120, 110}});
        frames.push_back({gui + "map/chest_icon.png", 28, 24, {150, 100, 40}, {110, 70, 30}});
        frames.push_back({gui + "map/flag.png", 20, 28, {220, 40, 40}, {160, 30, 30}});
        frames.push_back({gui + "map/man_green.png", 20, 30, {60, 200, 80}, {40, 150, 60}});
        frames.push_back({gui + "icons/gear_normal.png", 40, 40, {200, 190, 170}, {140, 130, 110}});
        frames.push_back({gui + "icons/tabEvents.png", 40, 40, {220, 180, 90}, {180, 140, 60}});
        frames.push_back({gui + "userInfo/tabSkull.png", 40, 40, {210, 210, 200}, {150, 150, 140}});
        frames.push_back({gui + "userInfo/tabClanDuels.png", 40, 40, {200, 80, 60}, {150, 50, 40}});
        // Light: the blocks and strips on it carry dark captions ("standart", "title", "dark").
        nine(gui + "panels/panel10", 10, 8, 8, {246, 236, 210});
        // The world map's farm layers.
        frames.push_back({gui + "map/farm_herb.png", 28, 28, {90, 200, 70}, {40, 120, 30}});
        frames.push_back({gui + "map/exclm.png", 10, 20, {240, 60, 30}, {200, 30, 20}});
        frames.push_back({gui + "map/small_time_cyan.png", 16, 16, {60, 220, 230}, {30, 150, 170}});
        frames.push_back({gui + "map/small_bang_orange.png", 16, 16, {250, 150, 30}, {200, 100, 20}});
        // The contested points' backs and crystals, each in the colour it is named after.
        frames.push_back({gui + "map/back_green.png", 36, 36, {70, 160, 70}, {40, 110, 40}});
        frames.push_back({gui + "map/back_red.png", 36, 36, {180, 60, 50}, {130, 35, 30}});
        frames.push_back({gui + "map/back_grey.png", 36, 36, {150, 150, 150}, {100, 100, 100}});
        frames.push_back({gui + "map/crystal_blue.png", 14, 20, {80, 130, 240}, {40, 80, 190}});
        frames.push_back({gui + "map/crystal_violet.png", 14, 20, {120, 120, 230}, {80, 60, 180}});
        frames.push_back({gui + "map/crystal_red.png", 14, 20, {230, 70, 60}, {170, 35, 30}});
        frames.push_back({gui + "map/sidian_green.png", 30, 24, {60, 200, 90}, {30, 140, 60}});
        frames.push_back({gui + "map/sidian_red.png", 28, 24, {220, 60, 50}, {160, 30, 30}});
        frames.push_back({gui + "map/sidian_gray.png", 26, 24, {150, 150, 150}, {100, 100, 100}});
        frames.push_back({gui + "map/swords_red.png", 24, 24, {220, 50, 40}, {150, 30, 20}});
        frames.push_back({gui + "map/swords_white.png", 24, 24, {240, 240, 240}, {180, 180, 180}});
        // The contested farms' map icons.
        frames.push_back({gui + "map/farm_clan_war.png", 28, 28, {170, 90, 220}, {110, 50, 160}});
        frames.push_back({gui + "map/farm_sidian.png", 28, 28, {70, 170, 230}, {30, 110, 170}});
    }
    {
        // The bag: the repair tab's icon and the faces of the quality filter button (plain and
        // chosen); its cell and its gear are listed above.
        frames.push_back({gui + "icons/tabRepair.png", 32, 32, {200, 160, 90}, {150, 110, 60}});
        nine(tilesets + "auction/yellow_small_", 10, 8, 8, {236, 214, 150});
        nine(tilesets + "auction/yellow_green_small_", 10, 8, 8, {170, 214, 130});
    }
    {
        // The auction's search form: the level range's dash and the quality buttons, large and
        // small, each plain ("0") and chosen ("1", a lighter shade).
        frames.push_back({gui + "auction/auction_dash.png", 16, 4, {64, 32, 0}, {64, 32, 0}});
        for (const QualityNameFact& q : kQualityNames) {
            const AtlasColour plain{q.red, q.green, q.blue};
            const auto lighter = [](unsigned char c) { return static_cast<unsigned char>(c + (255 - c) / 2); };
            const AtlasColour chosen{lighter(q.red), lighter(q.green), lighter(q.blue)};
            const std::string name = q.name;
            frames.push_back({gui + "auction/quality_" + name + "0.png", 40, 40, plain, plain});
            frames.push_back({gui + "auction/quality_" + name + "1.png", 40, 40, chosen, chosen});
            frames.push_back({gui + "auction/small_" + name + "0.png", 20, 20, plain, plain});
            frames.push_back({gui + "auction/small_" + name + "1.png", 20, 20, chosen, chosen});
        }
        // The equipment presets: the tab icons of the list and the edit page and a row's icons.
        frames.push_back({gui + "icons/presetsList.png", 32, 32, {210, 180, 110}, {160, 130, 70}});
        frames.push_back({gui + "icons/presetEdit.png", 32, 32, {120, 180, 110}, {80, 130, 70}});
        frames.push_back({gui + "icons/preset_remove.png", 16, 16, {210, 60, 50}, {160, 40, 30}});
        frames.push_back({gui + "icons/preset_edit.png", 16, 16, {90, 150, 210}, {60, 110, 170}});
        frames.push_back({gui + "icons/preset_rename.png", 16, 16, {230, 190, 70}, {180, 140, 40}});
        // The NPC dialog: the quest status icons and the list tab's balloon.
        const AtlasColour statusColours[] = {{150, 150, 150}, {60, 170, 230}, {200, 60, 50}, {250, 200, 40},
                                             {160, 160, 160}, {90, 200, 90},  {230, 140, 40}};
        int index = 0;
        for (const char* status :
             {"none", "availableTalk", "inFight", "available", "availableSoon", "availableReusable", "active"}) {
            const AtlasColour c = statusColours[index++];
            frames.push_back({gui + "icons/" + status + ".png", 40, 40, c, c});
        }
        frames.push_back({gui + "icons/baloon.png", 36, 32, {245, 240, 225}, {200, 190, 160}});
        // The capture-the-flag status and map markers, its panel, and the pursuit rows' info
        // button.
        const std::string flags = gui + "icons/captureTheFlag/";
        frames.push_back({flags + "flagBack.png", 56, 56, {70, 60, 50}, {50, 40, 30}});
        frames.push_back({flags + "redFlag.png", 40, 48, {230, 40, 40}, {170, 20, 20}});
        frames.push_back({flags + "blueFlag.png", 40, 48, {40, 80, 230}, {20, 50, 170}});
        frames.push_back({flags + "redFlagNormal.png", 20, 24, {230, 40, 40}, {170, 20, 20}});
        frames.push_back({flags + "blueFlagNormal.png", 20, 24, {40, 80, 230}, {20, 50, 170}});
        nine(gui + "panels/panel16", 10, 8, 8, {60, 44, 30});
        frames.push_back({gui + "location/monster_info.png", 28, 28, {240, 220, 120}, {180, 150, 60}});
        // The world map's ship markers (the crew's ship in its own colours; two-coloured halves, so
        // a flip shows); the statue window's holder mark is the pursuit rows' info button above.
        frames.push_back({gui + "icons/ship_map.png", 30, 26, {240, 240, 250}, {40, 60, 160}});
        frames.push_back({gui + "icons/ship_cur_map.png", 30, 26, {250, 210, 40}, {200, 40, 40}});
        // The notification kinds' icons and the tab caption button's face.
        frames.push_back({gui + "icons/notification/i_alert2.png", 32, 32, {240, 170, 30}, {240, 170, 30}});
        frames.push_back({gui + "icons/notification/i_collections.png", 32, 32, {60, 160, 200}, {60, 160, 200}});
        nine(gui + "buttons/tabpanel_caption_button", 8, 6, 6, {225, 205, 160});
    }
    {
        // The character panel: the placeholders of the hero's empty slot cells, the ring avatar,
        // the tab icons and the dragon rename button.
        for (const char* name : {"ring_01", "bag_01", "mech", "tool", "righthand", "lefthand", "morok1", "morok2",
                                 "belt_02", "belt_03", "ear_02", "brace", "boot", "glove", "shoulder", "head",
                                 "regal1", "accessory", "trousers", "body", "amulet", "chain", "regal2"})
            frames.push_back({gui + "userInfo/" + name + ".png", 24, 24, {96, 88, 72}, {72, 64, 52}});
        frames.push_back({gui + "userInfo/ringAvatar.png", 48, 48, {200, 170, 60}, {150, 120, 40}});
        for (const char* name : {"tabHero", "tabDragon", "tabMounts", "tabNefelim", "tabGiftsBox"})
            frames.push_back({gui + "icons/" + name + ".png", 32, 32, {220, 200, 120}, {160, 140, 80}});
        frames.push_back({gui + "icons/editbutton.png", 24, 24, {230, 210, 140}, {170, 150, 90}});
    }
    {
        // The clan window: its tab icons, the war swords, the selected column head, the emblems
        // (icon and picture) and the level pictures.
        // Each tab its own colour, so the tabs tell apart.
        const std::pair<const char*, AtlasColour> tabs[] = {
            {"clans", {200, 60, 50}},    {"registr", {60, 150, 70}}, {"info", {60, 110, 200}},
            {"members", {210, 170, 40}}, {"diplomat", {150, 80, 190}}, {"roles", {40, 160, 170}},
            {"buhgalteria", {190, 120, 50}}};
        for (const auto& [name, colour] : tabs) {
            const AtlasColour dark{static_cast<unsigned char>(colour.r * 2 / 3), static_cast<unsigned char>(colour.g * 2 / 3),
                                   static_cast<unsigned char>(colour.b * 2 / 3)};
            frames.push_back({gui + "clans/tabs/" + name + ".png", 32, 32, colour, dark});
        }
        frames.push_back({gui + "clans/clanWarIconSwords.png", 20, 20, {200, 50, 40}, {120, 120, 130}});
        frames.push_back({gui + "clans/table_header_selected.png", 16, 16, {200, 170, 100}, {200, 170, 100}});
        for (const ClanEmblemFacts& emblem : kClanEmblems) {
            const AtlasColour c{emblem.r, emblem.g, emblem.b};
            const AtlasColour dark{static_cast<unsigned char>(emblem.r / 2), static_cast<unsigned char>(emblem.g / 2),
                                   static_cast<unsigned char>(emblem.b / 2)};
            frames.push_back({clanEmblemIconPath(emblem.id), 24, 24, c, c});
            frames.push_back({clanEmblemPicturePath(emblem.id), 64, 64, c, dark});
        }
        for (const ClanLevelFacts& level : kClanLevels) {
            const AtlasColour c{level.r, level.g, level.b};
            frames.push_back({clanLevelPicturePath(level.level), 40, 40, c, c});
        }
    }
    {
        // The store: the best-buy badge, the removal slot's icon and the quality drop-down's faces
        // (plain and chosen).
        frames.push_back({gui + "store/best_buy.png", 120, 40, {120, 40, 20}, {100, 30, 10}});
        frames.push_back({gui + "iteminfo/buttons/icon_cancel_yellow.png", 24, 24, {250, 230, 120}, {220, 200, 90}});
        // The drop-down is as high as its borders: they leave room for its caption above its row
        // of quality squares.
        nine(tilesets + "auction/yellow_small", 20, 8, 8, {226, 204, 140});
        nine(tilesets + "auction/yellow_green_small", 20, 8, 8, {160, 204, 120});
    }
    {
        // Another player's profile: the information and collection tab icons, the big cell frame.
        for (const char* name : {"tabGeneralInfo", "tabCollectionInfo"})
            frames.push_back({gui + "icons/" + name + ".png", 32, 32, {220, 200, 120}, {160, 140, 80}});
        frames.push_back({gui + "cellFrameBig.png", 64, 64, {120, 100, 70}, {80, 64, 44}});
    }
    {
        // The mount doll's placeholders of its six cells and the dragonform's slot pictures.
        for (const char* name : {"mountBag", "mountSaddle", "mountWeapon", "mountSeal", "mountCollar", "mountBridle"})
            frames.push_back({gui + "userInfo/" + name + ".png", 24, 24, {120, 100, 70}, {90, 72, 50}});
        for (const char* name : {"armor", "claw", "helm"})
            frames.push_back({gui + "userInfo/dragonform_" + name + ".png", 24, 24, {110, 80, 120}, {80, 56, 90}});
    }
    {
        // The events pad: the event counters' bars (green progress; blue side 1 over red side 2)
        // and the clan war panel's swords between the two clans.
        const std::string eventBars = gui + "tilesets/progressbars/";
        nine(eventBars + "eventBigBack", 6, 6, 6, {50, 40, 30});
        nine(eventBars + "eventBigGreen", 6, 6, 6, {110, 190, 40});
        nine(eventBars + "eventBigRed", 6, 6, 6, {190, 50, 40});
        nine(eventBars + "eventBigBlue", 6, 6, 6, {50, 90, 200});
        nine(eventBars + "eventSmallBack", 3, 3, 3, {50, 40, 30});
        nine(eventBars + "eventSmallGreen", 3, 3, 3, {110, 190, 40});
        nine(eventBars + "eventSmallRed", 3, 3, 3, {190, 50, 40});
        nine(eventBars + "eventSmallBlue", 3, 3, 3, {50, 90, 200});
        frames.push_back({gui + "icons/area_fights/pvpIcon.png", 32, 32, {200, 50, 40}, {140, 30, 20}});
        frames.push_back({gui + "icons/clanWar/banner.png", 24, 24, {220, 60, 50}, {150, 30, 20}});
        frames.push_back({gui + "icons/clanWar/tower.png", 24, 24, {170, 160, 140}, {100, 90, 80}});
    }
    {
        // The tutorial: the circle's rim, the rect's frame (a clear middle, so the target shows
        // through), the arrow, the speech panel and the tap prompt's glow.
        const AtlasColour rim{250, 200, 60};
        frames.push_back({gui + "tutorial/tutorial_circle.png", 64, 64, rim, rim, true, 0, 4});
        std::vector<AtlasFrame> shape = nineSliceFrames(gui + "tutorial/tutorial_shape_", 6, 8, 8,
                                                        {rim, rim, rim, rim, rim, rim, rim, rim, rim});
        shape[4].clearRows = shape[4].height;
        append(shape);
        frames.push_back({gui + "tutorial/tutorial_arrow.png", 48, 32, {250, 220, 80}, {200, 120, 20}});
        nine(tilesets + "tutorial/tutorial_panel_", 16, 8, 8, {48, 36, 26});
        frames.push_back({gui + "cells/deck_glow.png", 360, 64, {60, 44, 30}, {60, 44, 30}});
    }
    {
        // The spell book: the overviews' tab icons, the learnable rank's arrow and the locked slot.
        frames.push_back({gui + "icons/tabBookAll.png", 32, 32, {200, 120, 60}, {150, 80, 40}});
        frames.push_back({gui + "icons/newBookIcons.png", 32, 32, {120, 90, 200}, {80, 60, 150}});
        frames.push_back({gui + "icons/bigArrowUp.png", 16, 16, {40, 220, 60}, {40, 220, 60}});
        frames.push_back({gui + "book/bookLockedCellBg.png", 40, 40, {92, 84, 96}, {92, 84, 96}});
        // The school page: the mastery plus, the rows' arrow and the resources' tick and cross.
        frames.push_back({gui + "userInfo/bigPlus.png", 24, 24, {60, 190, 70}, {40, 150, 50}});
        frames.push_back({gui + "userInfo/bigArrowRight.png", 24, 24, {200, 150, 50}, {160, 110, 30}});
        frames.push_back({gui + "userInfo/userinfo_v.png", 12, 12, {30, 200, 40}, {30, 200, 40}});
        frames.push_back({gui + "userInfo/userinfo_x.png", 12, 12, {210, 40, 30}, {210, 40, 30}});
    }
    {
        // The clan roster's online and offline dots.
        frames.push_back({gui + "clans/statusOnline.png", 16, 16, {60, 200, 70}, {60, 200, 70}});
        frames.push_back({gui + "clans/statusOffline.png", 16, 16, {130, 130, 130}, {130, 130, 130}});
        // The store: the subtype tabs' faces, the favourites' heart and the rule under the filter
        // panel.
        nine(tilesets + "general/buttons/btn_light_yellow_h64_", 32, 8, 16, {240, 226, 150});
        nine(tilesets + "general/buttons/btn_light_green_h64_", 32, 8, 16, {150, 215, 130});
        frames.push_back({gui + "icons/heart.png", 32, 32, {220, 50, 80}, {220, 50, 80}});
        frames.push_back({gui + "panels/panel12B.png", 16, 6, {120, 80, 40}, {120, 80, 40}});
        // The task window: its separator, the goals' eye (off, on), done mark and action icons,
        // the awards' bag (closed, open, half open) and the big honour icons.
        frames.push_back({gui + "panels/defaultH.png", 64, 6, {150, 120, 70}, {90, 70, 40}});
        frames.push_back({gui + "quests/eye1.png", 40, 28, {150, 140, 120}, {110, 100, 90}});
        frames.push_back({gui + "quests/eye2.png", 40, 28, {250, 210, 90}, {210, 160, 40}});
        frames.push_back({gui + "icons/checkBigIcon.png", 40, 40, {60, 200, 70}, {30, 150, 40}});
        frames.push_back({gui + "icons/openbagIcon.png", 48, 48, {170, 120, 60}, {120, 80, 40}});
        frames.push_back({gui + "icons/openbankIcon.png", 48, 48, {230, 190, 60}, {180, 140, 30}});
        frames.push_back({gui + "icons/teleportIcon.png", 48, 48, {90, 150, 230}, {50, 100, 190}});
        frames.push_back({gui + "icons/bigBagInactive.png", 80, 80, {120, 110, 100}, {80, 74, 68}});
        frames.push_back({gui + "icons/bigBagActive.png", 80, 80, {240, 190, 70}, {190, 130, 40}});
        frames.push_back({gui + "icons/bigBagLHalfActive.png", 80, 80, {240, 190, 70}, {120, 110, 100}});
        frames.push_back({gui + "icons/honorIconBig.png", 24, 24, {200, 60, 60}, {150, 30, 30}});
        frames.push_back({gui + "icons/honor2IconBig.png", 24, 24, {200, 0, 100}, {0, 160, 200}});
        // The professions: the recipe panel's boxes and arrow, the farm cells' lock and task icon,
        // the farm seed window's two tab icons.
        nine("static/data/gui/panels/panel_light_yellow", 8, 6, 6, {246, 232, 170});
        frames.push_back({gui + "userInfo/bigArrowDown.png", 24, 24, {190, 140, 50}, {150, 100, 30}});
        frames.push_back({gui + "icons/bigLock.png", 24, 24, {120, 110, 130}, {70, 60, 80}});
        frames.push_back({gui + "follow/useActionIcon.png", 8, 8, {120, 230, 120}, {30, 120, 30}});
        frames.push_back({gui + "icons/farm_seed.png", 32, 32, {110, 170, 60}, {70, 120, 30}});
        frames.push_back({gui + "icons/farm_improve.png", 32, 32, {150, 110, 60}, {110, 70, 30}});
        // The dragon's training page: the level cell's backgrounds and the stats' dashed column line.
        frames.push_back({gui + "userInfo/cellBgRed.png", 32, 32, {150, 40, 30}, {110, 25, 20}});
        frames.push_back({gui + "userInfo/cellBgGreen.png", 32, 32, {40, 140, 50}, {25, 100, 35}});
        frames.push_back({gui + "chat/chatDashPattern.png", 2, 8, {200, 180, 140}, {200, 180, 140}});
        // The sea battle's follow icons: repair, gun, defence, wheel, recommendation.
        const AtlasColour seaIcons[] = {{0, 220, 90}, {230, 60, 30}, {40, 120, 250}, {200, 150, 60}, {250, 230, 0}};
        for (std::size_t i = 0; i < std::size(kSeaFollowIcons); ++i)
            frames.push_back({kSeaFollowIcons[i], 24, 24, seaIcons[i], seaIcons[i]});
        // The shells of the shell picker (ball grey, grape shot brown, fire shot orange), the crew
        // roles of the captain's lists, the status panel's score and the results' pictures.
        const AtlasColour shells[][2] = {{{150, 150, 160}, {70, 70, 80}},
                                         {{170, 120, 70}, {100, 60, 30}},
                                         {{250, 140, 30}, {190, 50, 20}}};
        static_assert(std::size(shells) == std::size(kSeaAmmo), "a picture per shell");
        for (std::size_t i = 0; i < std::size(kSeaAmmo); ++i)
            frames.push_back({kSeaAmmo[i].picture, 48, 48, shells[i][0], shells[i][1]});
        const AtlasColour roles[] = {{220, 180, 60}, {200, 70, 50}, {60, 120, 210}, {150, 110, 60}};
        static_assert(std::size(roles) == std::size(kSeaRoles), "an icon per role");
        for (std::size_t i = 0; i < std::size(kSeaRoles); ++i)
            frames.push_back({kSeaRoles[i].icon, 24, 24, roles[i], roles[i]});
        frames.push_back({kSeaScoreIcon, 24, 24, {230, 190, 70}, {170, 130, 40}});
        frames.push_back({kSeaWinnerResultIcon, 96, 96, {240, 200, 80}, {60, 140, 200}});
        frames.push_back({kSeaDefeatResultIcon, 96, 96, {120, 110, 110}, {60, 50, 60}});
        // The arena's queue rows: the task stars and the face of the rows other than battles.
        frames.push_back({gui + "stars/star_small_gold.png", 16, 16, {250, 200, 30}, {200, 140, 10}});
        frames.push_back({gui + "stars/star_small_gray.png", 16, 16, {150, 150, 150}, {100, 100, 100}});
        frames.push_back({gui + "stars/star_big_gold.png", 28, 28, {250, 200, 30}, {200, 140, 10}});
        frames.push_back({gui + "stars/star_big_gray.png", 28, 28, {150, 150, 150}, {100, 100, 100}});
        // The arena window's tab icons and the separator of its two columns.
        frames.push_back({gui + "icons/axe.png", 32, 32, {170, 60, 40}, {110, 40, 30}});
        frames.push_back({gui + "icons/tabInstances.png", 32, 32, {60, 110, 170}, {40, 70, 110}});
        frames.push_back({gui + "dice/dice_dice.png", 32, 32, {240, 240, 230}, {180, 170, 150}});
        // Their face, "btn_yellow_gradient2_", is the dragon kinds' face below: its borders give
        // the rows their height.
    }
    {
        // The request notifications' icons and the ship notifications' picture.
        const std::pair<const char*, AtlasColour> requestIcons[] = {
            {"i_guildInvite.png", {200, 160, 40}}, {"i_friendship.png", {230, 90, 120}},
            {"i_heal.png", {80, 200, 110}},        {"i_trade.png", {210, 180, 60}},
            {"i_groupInvite.png", {70, 150, 230}}, {"i_raidInvite.png", {180, 70, 60}},
            {"i_sandclock.png", {190, 170, 120}}};
        for (const auto& [name, colour] : requestIcons)
            frames.push_back({gui + "icons/notification/" + name, 32, 32, colour, colour});
        frames.push_back({kShipNoticePicture, 64, 48, {120, 90, 50}, {230, 230, 240}});
        // The dragon choice: the avatars' gender badges and selection halos (rings round the
        // avatar, drawn at 1.18 of the screen scale), the kind rows' faint yellow face (as high
        // as the avatar ring with a margin), and the dragon doll's six empty-slot pictures.
        const AtlasColour male{70, 140, 240}, female{230, 90, 170};
        frames.push_back({gui + "userInfo/genderMale.png", 20, 20, male, male, true});
        frames.push_back({gui + "userInfo/genderFemale.png", 20, 20, female, female, true});
        frames.push_back({gui + "userInfo/selectGenderMale.png", 30, 30, male, male, true, 0, 3});
        frames.push_back({gui + "userInfo/selectGenderFemale.png", 30, 30, female, female, true, 0, 3});
        nine(tilesets + "general/buttons/btn_yellow_gradient2_", 38, 8, 8, {236, 206, 110});
        for (const char* name : {"dragonChain", "dragonBrace", "dragonAmulet", "dragonMask", "dragonAccessory",
                                 "dragonWeapon"})
            frames.push_back({gui + "userInfo/" + name + ".png", 24, 24, {130, 96, 70}, {96, 70, 50}});
    }
    {
        // The monster panel: the rank frames around the avatar, the body strip, the health badge;
        // the red attack face and the attack dialog's green face (gradient captions on both).
        frames.push_back({gui + "toppanel/monster_normal.png", 96, 96, {150, 130, 100}, {110, 90, 60}});
        frames.push_back({gui + "toppanel/monster_elite.png", 96, 96, {230, 190, 60}, {170, 120, 20}});
        frames.push_back({gui + "toppanel/monster_boss.png", 96, 96, {210, 60, 50}, {140, 20, 20}});
        nine(gui + "location/monster_back_", 30, 8, 8, {232, 214, 172});
        frames.push_back({gui + "location/monster_hp.png", 90, 26, {150, 30, 30}, {110, 20, 20}});
        nine(tilesets + "general/buttons/btn_red_blood_", 12, 8, 8, {96, 14, 14});
        nine(tilesets + "general/buttons/btn_green_green_h42_", 17, 8, 8, {0, 85, 0});
        // The clan information page's level circles (the level figures in the yellow gradient
        // font on them: dark enough for the thin glyphs) and experience bar; the registration
        // page's emblem highlight.
        frames.push_back({gui + "clans/greenCircleFillbar.png", 40, 40, {25, 85, 20}, {18, 65, 15}});
        frames.push_back({gui + "clans/redCircleFillbar.png", 40, 40, {150, 40, 30}, {115, 28, 22}});
        nine(tilesets + "progressbars/fillbarFilled", 8, 6, 6, {230, 190, 60});
        nine(tilesets + "progressbars/fillbarEmpty", 8, 6, 6, {90, 70, 50});
        frames.push_back({gui + "select/gold_back_selected.png", 96, 96, {240, 200, 90}, {200, 160, 60}});
    }
    // The vertical separator: between the trade window's two halves, between the arena window's
    // columns.
    frames.push_back({gui + "panels/defaultV.png", 6, 64, {150, 120, 70}, {90, 70, 40}});
    // The collection ready window's blue ribbon (the congratulation picture is in the locale atlas).
    frames.push_back({gui + "fight/ribbonBlue.png", 300, 44, {60, 110, 200}, {30, 70, 150}});
    // The quest icons of the journal and the followed-task strip, one flat colour per frame: the
    // circles (left halves, drawn with their mirror), ticks, exclamation signs and eyes of the three
    // type colours; the journal's tile; the strip's hint icons.
    {
        struct QuestColourFrames {
            const char* word;
            AtlasColour circle, highlight, checked, exclamation, eye;
        };
        const QuestColourFrames questColours[] = {
            {"Gold", {200, 150, 30}, {255, 210, 80}, {250, 245, 140}, {255, 120, 0}, {150, 95, 20}},
            {"Blue", {40, 90, 190}, {100, 160, 255}, {170, 220, 255}, {0, 200, 230}, {20, 50, 120}},
            {"Red", {170, 30, 30}, {235, 80, 80}, {255, 170, 160}, {255, 40, 120}, {110, 15, 15}},
        };
        for (const QuestColourFrames& c : questColours) {
            const std::string word = c.word;
            frames.push_back({gui + "quests/circleFrame" + word + ".png", 36, 72, c.circle, c.circle});
            frames.back().mirroredHalf = true;
            frames.push_back({gui + "quests/circleFrameHighlight" + word + ".png", 36, 72, c.highlight, c.highlight});
            frames.back().mirroredHalf = true;
            frames.push_back({gui + "quests/checked" + word + ".png", 24, 24, c.checked, c.checked});
            frames.push_back({gui + "quests/exclamation" + word + ".png", 16, 28, c.exclamation, c.exclamation});
            frames.push_back({gui + "quests/eye" + word + ".png", 26, 18, c.eye, c.eye});
        }
        frames.push_back({gui + "quests/eye3.png", 26, 18, {60, 200, 120}, {60, 200, 120}});
        frames.push_back({gui + "quests/questItemBack.png", 200, 80, {236, 218, 176}, {236, 218, 176}});
        frames.push_back({gui + "follow/taskFollowIcon.png", 8, 8, {90, 230, 170}, {90, 230, 170}});
        frames.push_back({gui + "follow/taskNewIcon.png", 8, 8, {255, 150, 40}, {255, 150, 40}});
        frames.push_back({gui + "follow/taskCompleteIcon.png", 8, 8, {130, 240, 60}, {130, 240, 60}});
        frames.push_back({gui + "follow/taskProgressIcon.png", 8, 8, {200, 120, 255}, {200, 120, 255}});
    }
    {
        // The shipyard: the idle ship's sticker, the top panel's buttons, the tab icons, the
        // upgrade arrow, the ships' pictures and backgrounds, the ship kinds and the ship slots.
        const std::string dock = gui + "seadock/";
        frames.push_back({dock + "sticker_anchor.png", 28, 28, {200, 170, 60}, {120, 90, 30}});
        frames.push_back({dock + "shipUpgradeButton.png", 48, 48, {90, 160, 70}, {40, 100, 30}});
        frames.push_back({dock + "shipRepairButton.png", 48, 48, {170, 120, 60}, {110, 70, 30}});
        for (const char* icon : {"shipInfo.png", "shipItems.png", "shipStats.png", "shipJournal.png"})
            frames.push_back({gui + "icons/" + icon, 32, 32, {220, 200, 150}, {120, 90, 50}});
        frames.push_back({gui + "userInfo/arrow.png", 32, 24, {230, 200, 90}, {170, 130, 40}});
        // Each ship on a ground of its own colour, marked with a ship.
        static const AtlasColour kShipGrounds[] = {{60, 110, 170}, {150, 110, 60}, {70, 140, 90}, {150, 70, 70}};
        for (const ShipTplDockFacts& ship : kShipTplDocks) {
            const AtlasColour ground = kShipGrounds[static_cast<std::size_t>(ship.id - 1) % 4];
            frames.push_back({ship.picture, 96, 96, ground, ground});
            frames.back().mark = IconShape::Ship;
            frames.push_back({ship.backPicture, 128, 96, {40, 80, 130}, {20, 50, 90}});
        }
        for (const ShipKindFacts& kind : kShipKinds)
            frames.push_back({kind.picture, 40, 40, {80, 120, 160}, {40, 70, 110}});
        for (const ShipSlotFacts& slot : kShipSlots)
            frames.push_back({slot.picture, 64, 64, {70, 60, 50}, {40, 34, 28}});
    }
    {
        // The faction score bar of a clan war (also read by the sea fight): the dark groove, the
        // two faction fills, the fills' inner edge, the centre mark; the alliance cells' highlight.
        const std::string bar = gui + "kindsProgressBar/";
        frames.push_back({bar + "kindsProgressBarBg.png", 32, 24, {70, 52, 34}, {40, 30, 20}});
        frames.push_back({bar + "kindsProgressBarFillValor.png", 32, 16, {60, 110, 220}, {60, 110, 220}});
        frames.push_back({bar + "kindsProgressBarFillSadar.png", 32, 16, {200, 60, 40}, {200, 60, 40}});
        frames.push_back({bar + "kindsProgressBarFillBorder.png", 4, 12, {255, 255, 255}, {255, 255, 255}});
        frames.push_back({bar + "kindsProgressBarCenterCut.png", 6, 32, {240, 220, 120}, {180, 150, 60}});
        frames.push_back({gui + "select/gold_back_selected_ex.png", 96, 96, {250, 215, 110}, {210, 170, 70}});
    }
    // The miner window's three tab icons and its rows' content panel.
    frames.push_back({gui + "icons/miner_complete.png", 32, 32, {230, 190, 40}, {170, 130, 20}});
    frames.push_back({gui + "icons/miner_in_progress.png", 32, 32, {80, 150, 220}, {40, 100, 170}});
    frames.push_back({gui + "icons/miner_others.png", 32, 32, {140, 110, 90}, {100, 75, 60}});
    nine(gui + "panels/panel13", 8, 6, 6, {236, 222, 186});
    {
        // The fight, farm attack and premium money notifications' icons.
        const std::pair<const char*, AtlasColour> eventIcons[] = {{"i_youWin.png", {90, 200, 80}},
                                                                  {"i_Looser.png", {170, 70, 60}},
                                                                  {"i_attacked.png", {220, 120, 40}},
                                                                  {"i_real.png", {80, 170, 230}}};
        for (const auto& [name, colour] : eventIcons)
            frames.push_back({gui + "icons/notification/" + name, 32, 32, colour, colour});
    }
    {
        // The sea battle's notices (banners, the arrow, the damage icons), the fleet bar's cuts,
        // hull gauges and faction ships, the status panel's money bag and separator.
        const std::string sea = gui + "seafight/";
        frames.push_back({sea + "defence.png", 120, 48, {70, 140, 210}, {40, 90, 160}});
        frames.push_back({sea + "miss_green.png", 120, 48, {70, 180, 80}, {40, 120, 50}});
        frames.push_back({sea + "miss_red.png", 120, 48, {200, 70, 60}, {140, 40, 35}});
        frames.push_back({sea + "round.png", 120, 48, {200, 170, 90}, {150, 120, 60}});
        frames.push_back({sea + "target.png", 120, 48, {230, 120, 40}, {170, 80, 20}});
        frames.push_back({sea + "left.png", 48, 48, {220, 220, 120}, {160, 160, 70}});
        frames.push_back({gui + "fight/canon.png", 28, 28, {90, 90, 100}, {60, 60, 70}});
        frames.push_back({gui + "fight/fire.png", 28, 28, {250, 140, 40}, {210, 80, 20}});
        frames.push_back({gui + "kindsProgressBar/kindsProgressBarCut.png", 4, 16, {30, 22, 14}, {30, 22, 14}});
        frames.push_back({gui + "circleProgressBar/circleBarFront.png", 96, 96, {120, 100, 70}, {80, 66, 44}});
        frames.push_back({gui + "circleProgressBar/circleBarArrowIndicator.png", 12, 20, {250, 250, 250}, {200, 200, 200}});
        frames.push_back({gui + "icons/shipSadar.png", 56, 56, {180, 50, 40}, {120, 30, 25}});
        frames.push_back({gui + "icons/shipValor.png", 56, 56, {50, 90, 190}, {30, 60, 130}});
        frames.push_back({gui + "icons/moneyBagIcon.png", 28, 28, {220, 180, 60}, {160, 120, 30}});
        nine(gui + "panels/panel16Separator", 4, 4, 4, {150, 120, 80});
    }
    {
        // The ship name field of the naming and rename window.
        nine(tilesets + "general/edit_fields/edit_small_norm", 6, 6, 6, {15, 15, 15});
    }
    {
        // The party loot dialog's tabs: the loot list and the drop-mode options.
        frames.push_back({gui + "icons/tabPartyLoot.png", 40, 40, {214, 168, 52}, {166, 122, 30}});
        frames.push_back({gui + "icons/tabPartyLootOptions.png", 40, 40, {84, 150, 204}, {48, 104, 158}});
    }
    // The bank: its tab icons, the discount badge, the collect button and chest, the payment
    // blocks with their icons, the bonus percentage and the credit tab's icon.
    {
        const std::string bank = gui + "bank/";
        frames.push_back({bank + "icon_bank1.png", 40, 40, {230, 190, 70}, {170, 130, 40}});
        frames.push_back({bank + "icon_bank2.png", 40, 40, {90, 170, 220}, {50, 120, 170}});
        frames.push_back({bank + "back_discount.png", 150, 80, {140, 40, 40}, {100, 25, 25}});
        frames.push_back({bank + "btnBigGreenBank.png", 200, 56, {30, 100, 30}, {20, 80, 20}});
        frames.push_back({bank + "bank_chest.png", 72, 64, {170, 110, 40}, {120, 75, 25}});
        frames.push_back({bank + "blockBg.png", 340, 250, {236, 218, 176}, {220, 200, 150}});
        frames.push_back({bank + "wallet.png", 40, 40, {200, 150, 60}, {200, 150, 60}});
        frames.push_back({bank + "ewallet.png", 40, 40, {60, 120, 200}, {60, 120, 200}});
        frames.push_back({bank + "sms.png", 40, 40, {90, 170, 90}, {90, 170, 90}});
        frames.push_back({bank + "cardsBigIcon.png", 120, 80, {180, 120, 50}, {140, 90, 30}});
        frames.push_back({bank + "ewalletBigIcon.png", 120, 80, {50, 100, 180}, {30, 70, 140}});
        frames.push_back({bank + "smsBigIcon.png", 120, 80, {70, 150, 70}, {45, 110, 45}});
        frames.push_back({bank + "plus15.png", 96, 48, {250, 220, 60}, {250, 220, 60}});
        frames.push_back({gui + "icons/bank_icon.png", 40, 40, {220, 180, 60}, {160, 120, 30}});
    }
    {
        // The farm point tooltip's round icon mask and the dead crop's icon.
        frames.push_back({gui + "toppanel/avatarMaskSmall.png", 64, 64, {255, 255, 255}, {255, 255, 255}, true});
        frames.push_back({gui + "icons/farm_dead.png", 32, 32, {120, 90, 60}, {80, 60, 40}});
    }
    {
        // The clan ledger's nine operation kinds, each in its own colour.
        const std::pair<const char*, AtlasColour> kinds[] = {
            {"gold_down.png", {200, 150, 40}}, {"gold_up.png", {240, 200, 60}},   {"real_down.png", {40, 110, 190}},
            {"real_up.png", {80, 170, 240}},   {"bag_down.png", {140, 90, 50}},   {"bag_up.png", {190, 140, 90}},
            {"crystal.png", {90, 200, 220}},   {"clanWarIconSwordsFilter.png", {190, 60, 60}},
            {"ship.png", {60, 130, 110}}};
        for (const auto& [name, colour] : kinds)
            frames.push_back({gui + "clans/" + name, 28, 28, colour, colour});
    }
    {
        // The achievements window's stars: the entry's score star and the points counter's.
        frames.push_back({gui + "achievements/achievementsBigStar.png", 48, 48, {250, 200, 40}, {210, 150, 20}});
        frames.push_back({gui + "achievements/achievementsMiniStar.png", 24, 24, {250, 200, 40}, {210, 150, 20}});
    }
    {
        // The daily gift's day blocks (taken, today's, coming; the last day's variants), its cell
        // frame and ribbon; the doubling offer's panel; the online chest's two pictures. The blocks
        // are light enough for the dark day captions, the cell frame dark enough for the money
        // figures in it.
        const std::string daily = gui + "dailybonus/";
        frames.push_back({daily + "prevBlock.png", 130, 160, {190, 180, 160}, {190, 180, 160}});
        frames.push_back({daily + "currentBlock.png", 130, 160, {240, 200, 80}, {240, 200, 80}});
        frames.push_back({daily + "nextBlock.png", 130, 160, {150, 185, 225}, {150, 185, 225}});
        frames.push_back({daily + "prevBlockLast.png", 136, 160, {180, 170, 150}, {180, 170, 150}});
        frames.push_back({daily + "currentBlockLast.png", 136, 160, {250, 180, 60}, {250, 180, 60}});
        frames.push_back({daily + "nextBlockLast.png", 136, 160, {135, 170, 220}, {135, 170, 220}});
        frames.push_back({daily + "cellFrame.png", 48, 48, {76, 50, 25}, {76, 50, 25}});
        frames.push_back({daily + "violetRibbon.png", 240, 30, {120, 60, 160}, {120, 60, 160}});
        frames.push_back({gui + "offer/offer_back.png", 440, 120, {70, 50, 90}, {70, 50, 90}});
        frames.push_back({gui + "onlineBonus/chestOpened.png", 90, 64, {230, 170, 40}, {230, 170, 40}});
        frames.push_back({gui + "onlineBonus/chestClosed.png", 90, 64, {130, 80, 40}, {130, 80, 40}});
    }
    {
        // The mobile payment offers: the bonus item cell and the reals offers' blue buy button (white
        // captions on both faces).
        frames.push_back({gui + "bank/cell_small.png", 44, 44, {120, 96, 60}, {90, 70, 40}});
        nine(tilesets + "general/buttons/btn_light_blue_shadow_h34_", 12, 8, 8, {30, 60, 140});
    }
    {
        // The level-up window's money award icon (its left half stands out of the award strip).
        frames.push_back({gui + "moneyAwardIcon.png", 48, 48, {250, 200, 60}, {200, 140, 30}});
    }
    {
        // The ship list's stickers of a repair, a construction and a voyage, each its own colour.
        const std::string dock = gui + "seadock/";
        frames.push_back({dock + "sticker_repair.png", 28, 28, {200, 90, 60}, {130, 40, 20}});
        frames.push_back({dock + "sticker_build.png", 28, 28, {90, 150, 210}, {30, 80, 140}});
        frames.push_back({dock + "sticker_swim.png", 28, 28, {80, 190, 170}, {20, 110, 100}});
        // The dress room: the fashion icons' frames, the fashion tab's icon, the colour tabs' icons.
        frames.push_back({gui + "dressroom/miniFashionFrame.png", 64, 64, {110, 80, 50}, {110, 80, 50}});
        frames.push_back({gui + "dressroom/miniFashionFrameSelected.png", 64, 64, {250, 200, 40}, {250, 200, 40}});
        frames.push_back({gui + "dressroom/fashionsTabIcon.png", 32, 32, {200, 120, 220}, {200, 120, 220}});
        frames.push_back({gui + "icons/haircolor.png", 32, 32, {160, 90, 40}, {160, 90, 40}});
        frames.push_back({gui + "icons/skintint.png", 32, 32, {240, 190, 150}, {240, 190, 150}});
    }
    {
        // The mini-game window's description: a light panel for its "standart" text inside the
        // dark frame.
        nine(gui + "panels/panel4", 8, 6, 6, {226, 208, 168});
        // The enchant window: the tabs' pictures (anvil, upgrade), the socket panel's pointer and
        // the connector between two sockets.
        frames.push_back({gui + "enchants/anvil.png", 40, 40, {150, 150, 160}, {90, 90, 100}});
        frames.push_back({gui + "enchants/upgrade.png", 40, 40, {90, 190, 90}, {40, 130, 40}});
        frames.push_back({gui + "panels/panel13Pointer.png", 24, 12, {236, 222, 186}, {200, 180, 140}});
        frames.push_back({gui + "panels/indentedConnector.png", 40, 8, {170, 140, 90}, {120, 95, 60}});
    }
    return frames;
}

std::vector<AtlasFrame> fightLocaleFrames(const std::string& localeFolder) {
    const std::pair<const char*, AtlasColour> icons[] = {{"dodge.png", {230, 230, 120}},
                                                         {"reflection.png", {120, 200, 230}},
                                                         {"block.png", {170, 170, 190}},
                                                         {"absorption.png", {150, 120, 220}},
                                                         {"mastery.png", {240, 170, 40}},
                                                         {"disorientation.png", {220, 120, 200}}};
    std::vector<AtlasFrame> frames;
    for (const auto& [name, colour] : icons) frames.push_back({localeFolder + "gui/" + name, 40, 16, colour, colour});
    // The fight results' outcome texts.
    frames.push_back({localeFolder + "gui/youWinText.png", 140, 22, {255, 240, 170}, {255, 220, 120}});
    frames.push_back({localeFolder + "gui/youLoseText.png", 140, 22, {230, 230, 235}, {200, 200, 210}});
    frames.push_back({localeFolder + "gui/drawText.png", 140, 22, {235, 235, 200}, {210, 210, 170}});
    // The process results' congratulation.
    frames.push_back({localeFolder + "gui/congratulationText.png", 140, 22, {250, 250, 220}, {230, 230, 190}});
    // The sea battle's banner captions, a colour of their own per language.
    const bool russian = localeFolder.find("locale_ru") != std::string::npos;
    for (const char* caption : {"defence", "miss_green", "miss_red", "round", "target", "left"}) {
        const AtlasColour colour = russian ? AtlasColour{255, 250, 230} : AtlasColour{200, 240, 255};
        frames.push_back({localeFolder + "gui/seafight_text/" + caption + ".png", 80, 18, colour, colour});
    }
    // The bank's discount badge caption.
    frames.push_back({localeFolder + "gui/text_discount.png", 160, 28, {250, 235, 180}, {250, 235, 180}});
    // The daily gift's two captions, the doubling offer's and the NPC action's captions.
    frames.push_back({localeFolder + "gui/meritText.png", 200, 28, {250, 240, 210}, {250, 240, 210}});
    frames.push_back({localeFolder + "gui/dailyBonusText.png", 240, 30, {255, 230, 150}, {255, 230, 150}});
    frames.push_back({localeFolder + "gui/offerText.png", 240, 30, {255, 220, 140}, {255, 220, 140}});
    frames.push_back({localeFolder + "gui/vipOffer.png", 220, 30, {255, 210, 120}, {255, 210, 120}});
    // The level-up window's banner and the rank, title and reputation-rank popups' pictures.
    // A colour per language: the Russian pictures are warmer.
    const std::pair<const char*, AtlasColour> progress[] = {{"levelUp.png", {250, 220, 90}},
                                                            {"rankUp.png", {230, 200, 140}},
                                                            {"titleUp.png", {240, 190, 110}},
                                                            {"repUp.png", {200, 220, 150}}};
    for (const auto& [name, colour] : progress)
        frames.push_back({localeFolder + "gui/" + name, 260, 60, colour, russian ? colour : AtlasColour{170, 190, 230}});
    return frames;
}

namespace {

/// A glyph's coverage in its frame (0..255 per pixel, top row first).
using GlyphCoverage = std::vector<unsigned char>;

/// The bold DejaVu face at the sizes the glyph frames ask for, open while an atlas is drawn.
class GlyphFaces {
public:
    GlyphFaces() {
        if (TTF_Init() != 0) throw std::runtime_error(std::string("SDL2_ttf: ") + TTF_GetError());
    }
    ~GlyphFaces() {
        for (auto& entry : faces_) TTF_CloseFont(entry.second);
        TTF_Quit();
    }
    GlyphFaces(const GlyphFaces&) = delete;
    GlyphFaces& operator=(const GlyphFaces&) = delete;

    TTF_Font* face(int size) {
        auto found = faces_.find(size);
        if (found != faces_.end()) return found->second;
        TTF_Font* font = TTF_OpenFont(QM_ATLAS_GLYPH_FONT_FILE, size);
        if (font == nullptr)
            throw std::runtime_error(std::string("cannot open the font ") + QM_ATLAS_GLYPH_FONT_FILE + ": " +
                                     TTF_GetError());
        faces_.emplace(size, font);
        return font;
    }

    /// The coverage of the text in a width x height frame, placed as AtlasFrame::glyph says.
    GlyphCoverage draw(const std::string& text, int size, int width, int height) {
        TTF_Font* font = face(size);
        SDL_Surface* drawn = TTF_RenderUTF8_Blended(font, text.c_str(), SDL_Color{255, 255, 255, 255});
        if (drawn == nullptr) throw std::runtime_error(std::string("cannot draw a glyph: ") + TTF_GetError());
        SDL_Surface* rgba = SDL_ConvertSurfaceFormat(drawn, SDL_PIXELFORMAT_ABGR8888, 0);
        SDL_FreeSurface(drawn);
        if (rgba == nullptr) throw std::runtime_error(std::string("cannot convert a glyph: ") + SDL_GetError());
        const int w = rgba->w, h = rgba->h;
        std::vector<unsigned char> alpha(static_cast<std::size_t>(w) * h);
        for (int y = 0; y < h; ++y) {
            const auto* row = static_cast<const unsigned char*>(rgba->pixels) + static_cast<std::size_t>(y) * rgba->pitch;
            for (int x = 0; x < w; ++x) alpha[static_cast<std::size_t>(y) * w + x] = row[x * 4 + 3];
        }
        SDL_FreeSurface(rgba);
        // The ink's box in the drawn line.
        int left = w, right = -1, top = h, bottom = -1;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (alpha[static_cast<std::size_t>(y) * w + x] != 0) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                    top = std::min(top, y);
                    bottom = std::max(bottom, y);
                }
        GlyphCoverage coverage(static_cast<std::size_t>(width) * height, 0);
        if (right < 0) return coverage;  // no ink (a space)
        const int dx = (width - (right - left + 1)) / 2 - left;
        int dy = (height - (bottom - top + 1)) / 2 - top;
        if (text[0] >= '0' && text[0] <= '9') {
            // The digits' line: from the baseline up to the top of "0", centred.
            int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
            if (TTF_GlyphMetrics32(font, '0', &minX, &maxX, &minY, &maxY, &advance) == 0) {
                const int ascent = TTF_FontAscent(font);
                dy = (height - maxY) / 2 - (ascent - maxY);
            }
        }
        for (int y = 0; y < h; ++y) {
            const int ty = y + dy;
            if (ty < 0 || ty >= height) continue;
            for (int x = 0; x < w; ++x) {
                const int tx = x + dx;
                if (tx < 0 || tx >= width) continue;
                coverage[static_cast<std::size_t>(ty) * width + tx] = alpha[static_cast<std::size_t>(y) * w + x];
            }
        }
        return coverage;
    }

private:
    std::map<int, TTF_Font*> faces_;
};

/// Draws a glyph frame at p (the frame's top left pixel, rows `stride` bytes apart): the ink over
/// its outline, the coverage grown by a pixel each way.
void drawGlyphFrame(unsigned char* p, std::size_t stride, const AtlasFrame& f, const GlyphCoverage& ink) {
    const int width = f.width, height = f.height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            int grown = 0;
            for (int ny = std::max(0, y - 1); ny <= std::min(height - 1, y + 1); ++ny)
                for (int nx = std::max(0, x - 1); nx <= std::min(width - 1, x + 1); ++nx)
                    grown = std::max<int>(grown, ink[static_cast<std::size_t>(ny) * width + nx]);
            const int a = ink[static_cast<std::size_t>(y) * width + x];
            // The ink over the outline (both straight alpha, 0..255).
            const int alpha = a + grown * (255 - a) / 255;
            unsigned char* px = p + static_cast<std::size_t>(y) * stride + static_cast<std::size_t>(x) * 4;
            if (alpha == 0) continue;
            const auto mix = [&](int inkChannel, int outlineChannel) {
                const int under = grown * (255 - a) / 255;
                return static_cast<unsigned char>((inkChannel * a + outlineChannel * under + alpha / 2) / alpha);
            };
            px[0] = mix(f.ink.r, f.outline.r);
            px[1] = mix(f.ink.g, f.outline.g);
            px[2] = mix(f.ink.b, f.outline.b);
            px[3] = static_cast<unsigned char>(alpha);
        }
}

/// Everything that decides a frame's pixels (all its fields but the name).
auto drawingKey(const AtlasFrame& f) {
    return std::make_tuple(f.width, f.height, f.left.r, f.left.g, f.left.b, f.right.r, f.right.g, f.right.b, f.disc,
                           f.clearRows, f.ring, f.clearLeft, f.glyph, f.glyphSize, f.ink.r, f.ink.g, f.ink.b,
                           f.outline.r, f.outline.g, f.outline.b, f.mark, f.markTurn, f.mirroredHalf, f.figure,
                           f.art ? f.name : std::string());
}

/// For each frame the first frame drawn as it is.
std::vector<std::size_t> sharedPlaces(const std::vector<AtlasFrame>& frames) {
    std::map<decltype(drawingKey(frames.front())), std::size_t> first;
    std::vector<std::size_t> owner(frames.size());
    for (std::size_t i = 0; i < frames.size(); ++i) owner[i] = first.emplace(drawingKey(frames[i]), i).first->second;
    return owner;
}

/// A run of the packed area's upper edge: the columns [x, x + width) are taken down to row y.
struct SkylineRun {
    int x, y, width;
};

/// Places rectangles (each a frame and the transparent pixel right of and below it) one by one
/// where their bottom edge comes highest, the leftmost of equals; returns the placements' height.
int skylinePack(const std::vector<AtlasFrame>& frames, const std::vector<std::size_t>& order, int maxWidth,
                std::vector<PlacedFrame>& out) {
    // One column past maxWidth: the gutter right of a frame that ends at the edge.
    std::vector<SkylineRun> skyline{{0, 0, maxWidth + 1}};
    int height = 0;
    for (std::size_t index : order) {
        const AtlasFrame& f = frames[index];
        const int w = f.width + 1, h = f.height + 1;
        int bestTop = -1, bestX = 0;
        std::size_t bestRun = 0;
        for (std::size_t i = 0; i < skyline.size(); ++i) {
            const int x = skyline[i].x;
            if (x + w > maxWidth + 1) break;
            int y = 0;
            for (std::size_t j = i; j < skyline.size() && skyline[j].x < x + w; ++j) y = std::max(y, skyline[j].y);
            if (bestTop < 0 || y + h < bestTop) {
                bestTop = y + h;
                bestX = x;
                bestRun = i;
            }
        }
        if (bestTop < 0) throw std::runtime_error("atlas frame wider than the atlas: " + f.name);
        out.push_back({f.name, bestX, bestTop - h, f.width, f.height});
        height = std::max(height, bestTop - 1);
        // The new run replaces what it covers; a run it covers in part keeps its right end.
        const int right = bestX + w;
        std::size_t end = bestRun;
        while (end < skyline.size() && skyline[end].x + skyline[end].width <= right) ++end;
        if (end < skyline.size() && skyline[end].x < right) {
            skyline[end].width -= right - skyline[end].x;
            skyline[end].x = right;
        }
        skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(bestRun),
                      skyline.begin() + static_cast<std::ptrdiff_t>(end));
        skyline.insert(skyline.begin() + static_cast<std::ptrdiff_t>(bestRun), SkylineRun{bestX, bestTop, w});
        // Neighbouring runs of one height join.
        for (std::size_t i = 0; i + 1 < skyline.size();) {
            if (skyline[i].y == skyline[i + 1].y) {
                skyline[i].width += skyline[i + 1].width;
                skyline.erase(skyline.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            } else {
                ++i;
            }
        }
    }
    return height;
}

/// The places of the listed frames, in their order: of a few orders of placement (tallest, widest,
/// largest first) the one that packs lowest.
std::vector<PlacedFrame> packTight(const std::vector<AtlasFrame>& frames, const std::vector<std::size_t>& drawn,
                                   int maxWidth) {
    using Rank = std::pair<int, int>;
    const std::function<Rank(const AtlasFrame&)> ranks[] = {
        [](const AtlasFrame& f) { return Rank{f.height, f.width}; },
        [](const AtlasFrame& f) { return Rank{f.width, f.height}; },
        [](const AtlasFrame& f) { return Rank{f.width * f.height, f.height}; },
        [](const AtlasFrame& f) { return Rank{std::max(f.width, f.height), std::min(f.width, f.height)}; },
    };
    std::vector<PlacedFrame> best;
    int bestHeight = -1;
    for (const auto& rank : ranks) {
        std::vector<std::size_t> order(drawn.size());
        for (std::size_t k = 0; k < order.size(); ++k) order[k] = k;
        std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
            return rank(frames[drawn[a]]) > rank(frames[drawn[b]]);
        });
        std::vector<std::size_t> framesInOrder(order.size());
        for (std::size_t k = 0; k < order.size(); ++k) framesInOrder[k] = drawn[order[k]];
        std::vector<PlacedFrame> placed;
        const int height = skylinePack(frames, framesInOrder, maxWidth, placed);
        if (bestHeight >= 0 && height >= bestHeight) continue;
        bestHeight = height;
        best.assign(drawn.size(), PlacedFrame{});
        for (std::size_t k = 0; k < order.size(); ++k) best[order[k]] = placed[k];
    }
    return best;
}

}  // namespace

AtlasImage drawAtlas(const std::vector<AtlasFrame>& frames, int maxWidth, AtlasPacking packing) {
    AtlasImage atlas;
    // owner[i]: the frame whose pixels frame i shows (itself unless it shares a place).
    std::vector<std::size_t> owner(frames.size());
    if (packing == AtlasPacking::Tight) {
        owner = sharedPlaces(frames);
        std::vector<std::size_t> drawn;
        for (std::size_t i = 0; i < frames.size(); ++i)
            if (owner[i] == i) drawn.push_back(i);
        const std::vector<PlacedFrame> placed = packTight(frames, drawn, maxWidth);
        atlas.frames.resize(frames.size());
        for (std::size_t k = 0; k < drawn.size(); ++k) atlas.frames[drawn[k]] = placed[k];
        for (std::size_t i = 0; i < frames.size(); ++i) {
            atlas.frames[i] = atlas.frames[owner[i]];
            atlas.frames[i].name = frames[i].name;
            atlas.width = std::max(atlas.width, atlas.frames[i].x + atlas.frames[i].width);
            atlas.height = std::max(atlas.height, atlas.frames[i].y + atlas.frames[i].height);
        }
    } else {
        int x = 0, y = 0, rowHeight = 0;
        for (std::size_t i = 0; i < frames.size(); ++i) {
            const AtlasFrame& f = frames[i];
            owner[i] = i;
            if (x > 0 && x + f.width > maxWidth) {
                y += rowHeight + 1;
                x = 0;
                rowHeight = 0;
            }
            atlas.frames.push_back({f.name, x, y, f.width, f.height});
            atlas.width = std::max(atlas.width, x + f.width);
            rowHeight = std::max(rowHeight, f.height);
            x += f.width + 1;
        }
        atlas.height = y + rowHeight;
    }
    atlas.rgba.assign(static_cast<std::size_t>(atlas.width) * atlas.height * 4, 0);
    // Every display test process draws the atlas: the frame's fields and each row's start are
    // read once, not once per pixel (unoptimised sanitizer builds pay for every access).
    unsigned char* const pixels = atlas.rgba.data();
    // The glyph frames' faces open only when there are any; a glyph drawn once per text, size
    // and frame size.
    std::unique_ptr<GlyphFaces> faces;
    std::map<std::tuple<std::string, int, int, int>, GlyphCoverage> glyphs;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        if (owner[i] != i) continue;  // drawn already, as the frame it shares a place with
        const AtlasFrame& f = frames[i];
        const PlacedFrame& at = atlas.frames[i];
        if (!f.glyph.empty()) {
            if (!faces) faces = std::make_unique<GlyphFaces>();
            const auto key = std::make_tuple(f.glyph, f.glyphSize, f.width, f.height);
            auto found = glyphs.find(key);
            if (found == glyphs.end())
                found = glyphs.emplace(key, faces->draw(f.glyph, f.glyphSize, f.width, f.height)).first;
            drawGlyphFrame(pixels + (static_cast<std::size_t>(at.y) * atlas.width + at.x) * 4,
                           static_cast<std::size_t>(atlas.width) * 4, f, found->second);
            continue;
        }
        const int width = f.width, height = f.height, half = f.width / 2;
        const int clearFrom = height - f.clearRows, clearLeft = f.clearLeft, ring = f.ring;
        const bool disc = f.disc;
        const AtlasColour left = f.left, right = f.right;
        const std::vector<unsigned char> silhouette =
            f.figure ? figureCoverage(*f.figure, width, height) : std::vector<unsigned char>();
        const unsigned char* const coverage = silhouette.empty() ? nullptr : silhouette.data();
        for (int row = 0; row < height; ++row) {
            if (row >= clearFrom) continue;  // a transparent bottom row
            unsigned char* p = pixels + (static_cast<std::size_t>(at.y + row) * atlas.width + at.x) * 4;
            const unsigned char* covered = coverage ? coverage + static_cast<std::size_t>(row) * width : nullptr;
            for (int col = 0; col < width; ++col, p += 4) {
                if (col < clearLeft) continue;  // a transparent left column
                if (covered && covered[col] == 0) continue;
                if (disc) {
                    // Distance of the pixel's centre from the frame's centre, in doubled units.
                    const long dx = 2L * col + 1 - width, dy = 2L * row + 1 - height;
                    const long r = std::min(width, height);
                    if (dx * dx + dy * dy > r * r) continue;  // outside the disc: transparent
                    const long inner = r - 2L * ring;
                    if (ring > 0 && dx * dx + dy * dy < inner * inner) continue;  // inside the ring
                }
                const AtlasColour& c = col < half ? left : right;
                p[0] = c.r;
                p[1] = c.g;
                p[2] = c.b;
                p[3] = 255;
            }
        }
        if (f.mark != IconShape::None && f.mirroredHalf) {
            // Drawn over the whole picture's face apart, then its left half copied in.
            const int whole = 2 * width, side = std::min(whole, height);
            std::vector<unsigned char> square(static_cast<std::size_t>(side) * side * 4);
            for (std::size_t i = 0; i < square.size(); i += 4) {
                square[i] = left.r;
                square[i + 1] = left.g;
                square[i + 2] = left.b;
                square[i + 3] = 255;
            }
            drawIconShape(square.data(), side * 4, 0, 0, side, f.mark, inkOn(left.r, left.g, left.b),
                          outlineOn(left.r, left.g, left.b), f.markTurn);
            const int x0 = (whole - side) / 2, y0 = (height - side) / 2;
            for (int row = 0; row < side; ++row)
                for (int col = 0; col < side && x0 + col < width; ++col) {
                    if (y0 + row >= clearFrom) continue;
                    const unsigned char* from = &square[(static_cast<std::size_t>(row) * side + col) * 4];
                    unsigned char* to =
                        pixels + (static_cast<std::size_t>(at.y + y0 + row) * atlas.width + at.x + x0 + col) * 4;
                    std::copy(from, from + 4, to);
                }
        } else if (f.mark != IconShape::None) {
            const int side = std::min(width, height);
            drawIconShape(pixels, atlas.width * 4, at.x + (width - side) / 2, at.y + (height - side) / 2, side, f.mark,
                          inkOn(left.r, left.g, left.b), outlineOn(left.r, left.g, left.b), f.markTurn);
        }
        if (f.art) f.art(Canvas{pixels + (static_cast<std::size_t>(at.y) * atlas.width + at.x) * 4, atlas.width * 4, width, height});
    }
    return atlas;
}

double contrastRatio(AtlasColour a, AtlasColour b) {
    auto channel = [](unsigned char value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    auto luminance = [&](AtlasColour c) {
        return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
    };
    const double la = luminance(a), lb = luminance(b);
    return la > lb ? (la + 0.05) / (lb + 0.05) : (lb + 0.05) / (la + 0.05);
}

std::string atlasPlist(const AtlasImage& atlas, const std::string& textureFileName) {
    auto key = [](const std::string& k) { return "<key>" + k + "</key>"; };
    auto text = [](const std::string& v) { return "<string>" + v + "</string>"; };
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
        "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
        "<plist version=\"1.0\">\n<dict>\n" +
        key("frames") + "\n<dict>\n";
    for (const PlacedFrame& f : atlas.frames) {
        const std::string size = std::to_string(f.width) + "," + std::to_string(f.height);
        out += key(f.name) + "<dict>" + key("frame") +
               text("{{" + std::to_string(f.x) + "," + std::to_string(f.y) + "},{" + size + "}}") +
               key("offset") + text("{0,0}") + key("rotated") + "<false/>" + key("sourceColorRect") +
               text("{{0,0},{" + size + "}}") + key("sourceSize") + text("{" + size + "}") + "</dict>\n";
    }
    out += "</dict>\n" + key("metadata") + "<dict>" + key("format") + "<integer>2</integer>" + key("size") +
           text("{" + std::to_string(atlas.width) + "," + std::to_string(atlas.height) + "}") +
           key("textureFileName") + text(textureFileName) + "</dict>\n</dict>\n</plist>\n";
    return out;
}

}  // namespace qm::devcontent
