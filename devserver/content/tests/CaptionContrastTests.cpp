// The contrast of the captions the client draws on the generated frames: for every frame a GUI
// maker puts text on, with the text colour the client gives that text, the contrast ratio of the
// two colours (relative luminance, (lighter + 0.05) / (darker + 0.05)) is at least 4.5.

#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "devserver/content/AtlasFrames.h"
#include "devserver/content/CapitalFacts.h"
#include "devserver/content/ContentPictures.h"

namespace qm::test {
namespace {

using devcontent::AtlasColour;

// The client's caption colours (its named colours and the colours its makers set).
constexpr AtlasColour kTitle{79, 50, 30};          // "title"
constexpr AtlasColour kStandart{73, 51, 26};       // "standart"
constexpr AtlasColour kSandyBrown{255, 191, 116};  // "sandyBrown"
constexpr AtlasColour kOliveDrab{107, 142, 35};    // "oliveDrab"
constexpr AtlasColour kLightGreen{156, 226, 63};   // "lightGreen"
constexpr AtlasColour kGradient{254, 219, 10};     // the gradient fonts' own glyph colour
constexpr AtlasColour kGreen{0, 102, 0};           // "green"
constexpr AtlasColour kRed{177, 0, 0};             // "red"
constexpr AtlasColour kDark{34, 23, 12};           // "dark"
constexpr AtlasColour kBrown{168, 0, 0};           // "brown"
constexpr AtlasColour kLevelNumber{71, 97, 14};    // the level-up window's level number
constexpr AtlasColour kSadar{164, 0, 1};           // the faction colours of the character page
constexpr AtlasColour kValor{56, 93, 131};
constexpr AtlasColour kSadarNamed{124, 57, 46};  // "sadar" and "valor": the clans' titles
constexpr AtlasColour kValorNamed{46, 74, 124};
constexpr AtlasColour kLinkGreen{170, 255, 102};  // the link buttons' captions by kind
constexpr AtlasColour kLinkYellow{255, 221, 51};
constexpr AtlasColour kLinkBlue{119, 238, 255};
constexpr AtlasColour kLinkClanHall{255, 127, 0};
constexpr AtlasColour kChatTab{72, 45, 23};    // the chat panel's tab captions
constexpr AtlasColour kOwnLine{0, 56, 0};      // the time of the player's own chat lines
constexpr AtlasColour kPlainLine{66, 86, 125};  // the time of other chat lines
constexpr AtlasColour kMoneyReal{90, 180, 255};  // the money display's figures by part
constexpr AtlasColour kMoneyGold{255, 255, 0};
constexpr AtlasColour kMoneySilver{220, 220, 220};
constexpr AtlasColour kMoneyBronze{255, 190, 100};
constexpr AtlasColour kLightYellow{254, 229, 106};  // "lightYellow"
constexpr AtlasColour kTabCaption{64, 32, 0};      // the property sheets' tab captions
// The invert font's own glyph colour (the build's font list); its labels tint it white.
constexpr AtlasColour kInvert{255, 255, 255};
// The large login font's own glyph colour (the build's font list), untinted on the class cards.
constexpr AtlasColour kLoginLarge{244, 188, 87};
constexpr AtlasColour kWhite{255, 255, 255};  // the health bars' captions
constexpr AtlasColour kNavajoWhite{255, 222, 173};  // "navajoWhite"
constexpr AtlasColour kShutTabTint{128, 128, 128};  // the tint of a tab that does not open
constexpr AtlasColour kExp{64, 64, 64};       // the experience display's figures
constexpr AtlasColour kSeller{64, 64, 64};    // the auction lots' sellers
constexpr AtlasColour kAreaTitle{64, 32, 0};  // the teleport dialog's location title
// The gradient font's glyphs tinted "title": its captions on the light yellow faces.
constexpr AtlasColour kGradientInTitle{79 * 254 / 255, 50 * 219 / 255, 30 * 10 / 255};

const std::string kGui = "static/data/gui/";
const std::string kButtons = kGui + "tilesets/general/buttons/";

/// A caption on a frame: the frame (a nine-slice prefix, whose centre piece the caption stands
/// on, or a picture), the caption's colour, the maker and the least ratio it needs.
struct Caption {
    std::string frame;
    AtlasColour text;
    const char* what;
    double minimum = 4.5;
    /// The colour the client multiplies the frame by (white: drawn as it is).
    AtlasColour tint{255, 255, 255};
};

// Captions in the small outlined face: drawn that small, the dark outline takes up much of each
// glyph, so the fill needs more contrast with the plate to read.
constexpr double kOutlinedSmall = 7.0;

// The thin yellow gradient captions on the red faces: their antialiased edges keep only part of
// the yellow, so the face is darker than the least ratio needs.
constexpr double kRedFace = 9.0;

// The small gradient font's thin yellow captions on the cells' action plates: their glyph edges keep
// only part of the yellow.
constexpr double kSmallGradientPlate = 7.0;

// The small edit field's pieces: as high as its borders, a field's text reaches over the frame.
const std::string kSmallEdit = kGui + "tilesets/general/edit_fields/edit_small_normal_";
// The tint of that field under light text (the client's light text edit tint).
constexpr AtlasColour kLightTextEditTint{16, 16, 16};

// The money display's light figures stand beside dark captions on the windows' and panels' light
// faces (the store slots' and the item card's price, the teleport dialog's costs, a task's reward,
// the daily gift's today reward, the level-up money row): no face colour serves both, so those
// displays draw the editable display's dark field frame under their figures (its plate).
const std::vector<Caption>& captions() {
    static const std::vector<Caption> list = {
        {kButtons + "btn_light_green_shadow_h34_", kTitle,
         "text buttons \"Green\", the alerts' green buttons, the collection pages' \"Собрать\" and \"Купить\""},
        {kButtons + "btn_light_green_pressed_h34_", kTitle, "pressed light green text buttons"},
        {kButtons + "btn_light_yellow_shadow_h34_", kTitle, "text buttons of the other styles, check boxes"},
        {kButtons + "btn_light_yellow_pressed_h34_", kTitle, "pressed light yellow text buttons"},
        {kButtons + "btn_light_yellow_shadow_h34_", kGradientInTitle,
         "the task's \"Продать награду за\", the item buttons' \"Купить\" and \"Найти\""},
        {kButtons + "btn_light_yellow_pressed_h34_", kGradientInTitle, "the same, pressed"},
        {kButtons + "btn_light_green_shadow_h34_", kGradientInTitle,
         "the light green gradient action buttons (\"Изучить\", the profession and party loot buttons)"},
        {kButtons + "btn_light_green_pressed_h34_", kGradientInTitle, "the same, pressed"},
        {kButtons + "btn_light_red_shadow_h34_", kGradient,
         "text buttons \"Red\" (\"Выход\", \"Отказаться\", \"Выйти из очереди\")", kRedFace},
        {kButtons + "btn_light_red_pressed_h34_", kGradient, "pressed light red text buttons", kRedFace},
        {kButtons + "btn_red_blood_", kGradient, "the monster and capital panels' \"Напасть\"", kRedFace},
        {kGui + "tilesets/double_colored/double_colored_back_", kSadarNamed, "the alliance candidates' clan titles"},
        {kGui + "tilesets/double_colored/double_colored_back_", kValorNamed, "the alliance candidates' clan titles"},
        {kGui + "clans/greenCircleFillbar.png", kGradient, "the clan information page's current level", 5.5},
        {kGui + "clans/redCircleFillbar.png", kGradient, "the clan information page's next level", 5.5},
        {kButtons + "btn_light_dark_green_shadow_h34_", kGradient, "the generated locations' area buttons"},
        {kButtons + "btn_green_", kLightGreen, "the links bar's category buttons"},
        {kButtons + "btn_green_", kGradient,
         "the windows' title buttons, the daily gift's \"Забрать бонус\", the collection's \"Закрыть\", the "
         "level-up window's \"Продолжить\""},
        {kButtons + "btn_light_green_shadow_h44_", kTitle, "the login pages' green buttons"},
        {kButtons + "btn_green_green_pressed_h44_", kTitle,
         "pressed login green buttons, checked filter boxes"},
        {kButtons + "btn_light_yellow_shadow_h44_", kTitle, "the login pages' yellow buttons, filter boxes"},
        {kButtons + "btn_light_yellow_pressed_h44_", kTitle, "pressed login yellow buttons"},
        {kGui + "login/back_window_T.png", kSandyBrown, "the login page title over the window's band"},
        {kGui + "login/back_window_C.png", kTitle, "the login pages' field labels"},
        {kGui + "login/back_window_C.png", kStandart, "the login pages' messages"},
        {kGui + "login/back_window_C.png", kSadar, "the character page's faction name"},
        {kGui + "login/back_window_C.png", kValor, "the character page's faction name"},
        {kSmallEdit, kOliveDrab, "login field text and hints", 5.0, kLightTextEditTint},
        {kGui + "tilesets/general/edit_fields/edit_small_selected_", kOliveDrab,
         "the focused login field's typed text and hints", 5.0},
        {kGui + "tilesets/login/button_bottom_left_", kSandyBrown, "the login site links"},
        {kGui + "tilesets/login/button_bottom_center_", kSandyBrown, "the login site links"},
        {kGui + "tilesets/login/button_bottom_right_", kSandyBrown, "the login site links"},
        {kGui + "login/left_right_arrow.png", kTitle, "the faction and gender page's row captions"},
        {kGui + "login/logo_sadar_selected.png", kSandyBrown, "faction names on their logos"},
        {kGui + "login/logo_sadar_unselected.png", kSandyBrown, "faction names on their logos"},
        {kGui + "login/logo_valor_selected.png", kSandyBrown, "faction names on their logos"},
        {kGui + "login/logo_valor_unselected.png", kSandyBrown, "faction names on their logos"},
        {kGui + "login/logo_man_selected.png", kSandyBrown, "gender names on their logos"},
        {kGui + "login/logo_man_unselected.png", kSandyBrown, "gender names on their logos"},
        {kGui + "login/logo_woman_selected.png", kSandyBrown, "gender names on their logos"},
        {kGui + "login/logo_woman_unselected.png", kSandyBrown, "gender names on their logos"},
        {kGui + "tilesets/arealinks/btn_green_dark", kLinkGreen, "location link buttons"},
        {kGui + "tilesets/arealinks/btn_green_light", kLinkGreen, "location link buttons, pointed at"},
        {kGui + "tilesets/arealinks/btn_yellow_dark", kLinkYellow, "character link buttons"},
        {kGui + "tilesets/arealinks/btn_yellow_light", kLinkYellow, "character link buttons, pointed at"},
        {kGui + "tilesets/arealinks/btn_blue_dark", kLinkBlue, "object link buttons"},
        {kGui + "tilesets/arealinks/btn_blue_light", kLinkBlue, "object link buttons, pointed at"},
        {kGui + "tilesets/arealinks/btn_blue_dark", kLinkClanHall, "the clan hall's link button"},
        {kGui + "tilesets/arealinks/btn_blue_light", kLinkClanHall,
         "the clan hall's link button, pointed at"},
        {kGui + "tilesets/arealinks/loc_list_C.png", kLightGreen, "the links panel's stamina caption"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kStandart,
         "the fights dialog's search caption and closed-fight note, the guest's server name"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kTitle, "tooltip texts"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kGreen, "tooltip texts"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kRed, "tooltip texts"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kSadar, "the guest's character name"},
        {kGui + "tilesets/general/frames/panel_dark_yellow_", kValor, "the guest's character name"},
        {kGui + "tilesets/windows/general_", kTitle, "alert texts"},
        {kGui + "tilesets/windows/general_", kStandart, "window texts"},
        {kGui + "tilesets/windows/general_", {86, 106, 12}, "the daily gift's \"Сегодня вы получаете\""},
        {kGui + "tilesets/windows/title_panel_", kStandart, "window titles"},
        {kGui + "tilesets/windows/super_title_", kGradient, "window ribbons"},
        {kGui + "tilesets/tabpanel/small_unselect_", kChatTab, "the chat's tab captions"},
        {kGui + "tilesets/tabpanel/small_select_", kChatTab, "the chat's selected tab caption"},
        {kGui + "chatMainBg.png", kStandart, "the chat's lines"},
        {kGui + "chatMainBg.png", kRed, "the chat's private and system times"},
        {kGui + "chatMainBg.png", kOwnLine, "the chat's own times"},
        {kGui + "chatMainBg.png", kPlainLine, "the chat's other times"},
        {kGui + "chat/buttons/chatBgPanel2.png", kStandart, "the chat's clock"},
        {kGui + "tilesets/general/edit_fields/edit_chat_", kStandart, "the chat's input line"},
        {kGui + "chat/chat_user_Gbox_", kStandart, "the chat's mention boxes"},
        {kGui + "chat/chat_user_Rbox_", kStandart, "the chat's private boxes"},
        {kGui + "tilesets/fight/btn_center_green_", kGradient,
         "the fight's state buttons (\"воскреснуть\", \"управлять драконом\")"},
        {kGui + "tilesets/fight/btn_center_red_", kGradient, "the fight's state button \"выйти из боя\""},
        {kGui + "fight/redC.png", {255, 184, 93}, "the fight results' received effects and broken items captions",
         kOutlinedSmall},
        {kGui + "fight/greenC.png", {184, 255, 93}, "the fight results' applied effects caption", kOutlinedSmall},
        {kSmallEdit, kInvert, "the invert font's framed number fields (number pad, item counts, level filter)",
         4.5, kLightTextEditTint},
        {kSmallEdit, kMoneyReal, "the editable money display's real money field, the plated displays' real figures",
         4.5, kLightTextEditTint},
        {kSmallEdit, kMoneyGold, "the editable money display's gold field, the plated displays' gold figures", 4.5,
         kLightTextEditTint},
        {kSmallEdit, kMoneySilver, "the editable money display's silver field, the plated displays' silver figures",
         4.5, kLightTextEditTint},
        {kSmallEdit, kMoneyBronze, "the editable money display's bronze field, the plated displays' bronze figures",
         4.5, kLightTextEditTint},
        {kSmallEdit + "C.png", kTitle,
         "text fields in \"title\" (searches, name filters, name and title edits, rich text edits)"},
        {kSmallEdit + "B.png", kTitle, "text fields in \"title\", glyphs over the bottom edge"},
        {kSmallEdit + "T.png", kTitle, "text fields in \"title\", glyphs over the top edge"},
        {kSmallEdit + "L.png", kTitle, "text fields in \"title\", glyphs over the left edge"},
        {kSmallEdit + "R.png", kTitle, "text fields in \"title\", glyphs over the right edge"},
        {kGui + "auction/numpad_btn_large.png", kInvert, "the number pad's digits"},
        {kGui + "panels/panel2", kTitle, "the auction lots' level columns (the invert font in \"title\")"},
        {kGui + "panels/panel2", kDark, "the auction lots' dashes (the invert font in \"dark\")"},
        {kGui + "panels/panel2", kStandart, "the auction lots' times"},
        {kGui + "panels/panel2", kSeller, "the auction lots' sellers"},
        {kGui + "panels/panel2", kBrown, "the auction lots' \"Перебита\", \"Завершен\""},
        {kGui + "panels/panel2", kGreen, "the auction lots' \"Ваша ставка\""},
        {kGui + "panels/panel11B.png", kInvert, "the auction's selected column headers"},
        {kGui + "panels/panel11C.png", kInvert, "the auction's selected column headers, \"Создание лота\""},
        {kGui + "panels/panel11T.png", kInvert, "the auction's selected column headers"},
        {kGui + "store/best_buy.png", kGradient, "the store slots' \"лучшая покупка\" badge"},
        {kGui + "tilesets/auction/yellow_small", kStandart, "the quality drop-down's \"Качество предметов\""},
        {kGui + "tilesets/auction/yellow_green_small", kStandart, "the chosen quality drop-down's caption"},
        {kGui + "dailybonus/prevBlock.png", kStandart, "the daily gift's taken day captions"},
        {kGui + "dailybonus/currentBlock.png", kStandart, "the daily gift's today caption"},
        {kGui + "dailybonus/nextBlock.png", kStandart, "the daily gift's coming day captions"},
        {kGui + "dailybonus/prevBlockLast.png", kStandart, "the daily gift's last day caption, taken"},
        {kGui + "dailybonus/currentBlockLast.png", kStandart, "the daily gift's last day caption, today"},
        {kGui + "dailybonus/nextBlockLast.png", kStandart, "the daily gift's last day caption, coming"},
        {kGui + "dailybonus/cellFrame.png", kMoneyReal, "the daily gift's real money rewards in their cells"},
        {kGui + "dailybonus/cellFrame.png", kMoneyGold, "the daily gift's gold figures in their cells"},
        {kGui + "dailybonus/cellFrame.png", kMoneySilver, "the daily gift's silver figures in their cells"},
        {kGui + "dailybonus/cellFrame.png", kMoneyBronze, "the daily gift's bronze figures in their cells"},
        {kGui + "panels/panel4", kStandart, "the mini-game window's description"},
        {kGui + "panels/panel10", kStandart,
         "the item group blocks' titles, the level-up awards' rows, the map's and task goals' texts"},
        {kGui + "panels/panel10", kTitle, "the award lists', task goals', mount page's and detected ships' captions"},
        {kGui + "panels/panel10", kDark, "the map pages' event and pursuit rows"},
        {kGui + "panels/panel10", kBrown, "the map pages' rows out of the player's reach"},
        {kGui + "panels/panel10", kGreen, "the map pages' own rows, the task goals' done marks"},
        {kGui + "panels/panel10", kRed, "the award lists' limits, the recommended rows' notices"},
        {kGui + "panels/panel10", kLevelNumber, "the level number in the level-up money row"},
        {kGui + "panels/panel10", {50, 35, 27}, "the NPC dialog's player bubbles"},
        {kGui + "panels/panel10", {64, 64, 64}, "the award lists' counts"},
        {kGui + "panels/panel10", {51, 51, 51}, "the task goals' optional goals"},
        {kGui + "panels/panel7", kExp, "the fight results' awards row: the experience"},
        {kGui + "panels/panel7", kStandart, "the fight results' awards row: the honour"},
        {kGui + "toppanel/btn_top_fight_active.png", kLightYellow, "the battle button's \"Сражения\", \"Ожидание\""},
        {kGui + "toppanel/btn_top_fight_flash.png", kLightYellow, "the battle button's blinking \"Ожидание\""},
        {kGui + "dice/button_dice_unactive.png", kLightYellow, "the sea journey's \"Кости\", \"Ожидание\""},
        {kGui + "dice/button_dice_active.png", kLightYellow, "the sea journey's blinking \"Ожидание\""},
        {kGui + "toppanel/btn_fights.png", kLightYellow, "the top panel's \"Бои в локации\""},
        {kGui + "clans/table_header_selected.png", kStandart,
         "the clan tables' sorted column headers (\"Название\", \"Звание\")"},
        {kGui + "tilesets/tabpanel/big_unselect_", kTabCaption, "the property sheets' tab captions"},
        {kGui + "tilesets/tabpanel/big_select_", kTabCaption, "the property sheets' selected tab caption"},
        {kGui + "tilesets/tabpanel/big_unselect_", kTitle, "the bag's, arena's, gifts' and dress room's tab captions"},
        {kGui + "tilesets/tabpanel/big_select_", kTitle, "the bag's, arena's, gifts' and dress room's selected tab"},
        {kGui + "tilesets/tabpanel/big_unselect_", kNavajoWhite,
         "the arena's shut tab (\"Кости\" on land), its face tinted grey", 4.5, kShutTabTint},
        {kGui + "tilesets/notification/notification_base_", kStandart,
         "the notifications' texts (\"предлагает торговлю\", \"предлагает дружбу\")"},
        {kGui + "tilesets/notification/notification_base_", kTitle, "the notifications' titles (\"Получено достижение\")"},
        {kGui + "tilesets/notification/notification_base_", kGreen, "the notifications' achievement names, a won fight"},
        {kGui + "tilesets/notification/notification_base_", kBrown, "the notifications' lost fight, unique items"},
        {kGui + "tilesets/notification/notification_base_", kRed, "the notifications' warnings"},
        {kGui + "tilesets/notification/notification_base_", kSadar, "the requesters' names by faction"},
        {kGui + "tilesets/notification/notification_base_", kValor, "the requesters' names by faction"},
        {kGui + "userInfo/userInfoHall.jpg", kLoginLarge,
         "the class cards' titles (\"Воин\", \"Чародей\", \"Следопыт\") on the hall behind the figure"},
        {kGui + "toppanel/bar_left.png", kLightYellow, "the player's name on the portrait panel"},
        {kGui + "toppanel/bar_right.png", kLightYellow, "the opponent's name on the opponent panel"},
        {kGui + "toppanel/mount_bar.png", kLightYellow, "the mount's and the dragon's names"},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the experience indicator's caption", 4.5, {38, 42, 23}},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the experience indicator's caption, gained part", 4.5,
         {83, 102, 31}},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the rank indicator's caption", 4.5, {34, 30, 43}},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the rank indicator's caption, gained part", 4.5,
         {63, 47, 100}},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the second rank indicator's caption", 4.5, {46, 25, 15}},
        {kGui + "tilesets/toppanel2/fill_progress_", kWhite, "the second rank indicator's caption, gained part", 4.5,
         {172, 47, 6}},
        {kGui + "tilesets/toppanel2/fill_health_left_", kWhite, "the portrait panel's health caption"},
        {kGui + "tilesets/toppanel2/back_health_left_", kWhite, "the portrait panel's health caption, lost part"},
        {kGui + "tilesets/toppanel2/full_mount_health_", kWhite, "the mount's health caption on its \"yellow\" fill",
         4.5, {255, 128, 0}},
        {kGui + "tilesets/toppanel2/full_mount_health_", kWhite, "the dragon's health caption on its \"red\" fill",
         4.5, {177, 0, 0}},
        {kGui + "cells/cellButtonCyan_", kGradient, "a cell's hover label and outer button on the cyan plate",
         kSmallGradientPlate},
        {kGui + "cells/cellButtonGreen_", kGradient, "a bag cell's hover label \"надеть\" on the green plate",
         kSmallGradientPlate},
        {kGui + "cells/cellButtonRed_", kGradient, "a cell's hover label on the red plate", kRedFace},
        {kGui + "cells/cellButtonOrange_", kGradient, "a worn cell's hover label \"снять\" on the orange plate",
         kSmallGradientPlate},
        {kGui + "cells/cellButtonOrange2_", kGradient, "the quick panel's \"в панель\" on the second orange plate",
         kSmallGradientPlate},
        {kGui + "cells/cellButtonBlue_", kGradient, "a cell's hover label on the blue plate", kSmallGradientPlate},
    };
    return list;
}

/// An RGBA picture read whole ("" message when it read).
struct Picture {
    int width = 0, height = 0;
    std::vector<unsigned char> rgba;
    std::string message;
};
Picture readPicture(const std::string& path) {
    Picture out;
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        out.message = path + ": " + image.message;
        return out;
    }
    image.format = PNG_FORMAT_RGBA;
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr)) {
        out.message = path + ": " + image.message;
        out.rgba.clear();
        return out;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    return out;
}

/// The built GUI atlas as the client loads it: the picture and each frame's rectangle in it.
struct BuiltAtlas {
    struct Rect {
        int x, y, w, h;
        bool rotated;
    };
    Picture picture;
    std::map<std::string, Rect> frames;
};
const BuiltAtlas& builtAtlas() {
    static const BuiltAtlas atlas = [] {
        BuiltAtlas a;
        a.picture = readPicture("static/data/atlas_gui.png");
        std::ifstream in("static/data/atlas_gui.plist");
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // <key>NAME</key><dict><key>frame</key><string>{{x,y},{w,h}}</string>...<key>rotated</key><true/>
        std::size_t at = 0;
        while ((at = text.find("<key>", at)) != std::string::npos) {
            const std::size_t nameEnd = text.find("</key>", at);
            const std::string name = text.substr(at + 5, nameEnd - at - 5);
            at = nameEnd;
            static const std::string kFrameEntry = "</key><dict><key>frame</key>";
            if (text.compare(nameEnd, kFrameEntry.size(), kFrameEntry) != 0) continue;
            const std::size_t open = text.find("{{", nameEnd);
            BuiltAtlas::Rect r{};
            if (std::sscanf(text.c_str() + open, "{{%d,%d},{%d,%d}}", &r.x, &r.y, &r.w, &r.h) != 4) continue;
            const std::size_t rotated = text.find("<key>rotated</key>", open);
            r.rotated = rotated != std::string::npos && text.compare(rotated + 18, 7, "<true/>") == 0;
            a.frames[name] = r;
        }
        return a;
    }();
    return atlas;
}

/// The most frequent colour of a rectangle of the picture (opaque pixels).
AtlasColour commonColour(const Picture& p, int x0, int y0, int w, int h) {
    std::map<unsigned, int> count;
    for (int y = y0; y < y0 + h && y < p.height; ++y)
        for (int x = x0; x < x0 + w && x < p.width; ++x) {
            const unsigned char* px = &p.rgba[(static_cast<std::size_t>(y) * p.width + x) * 4];
            if (px[3] == 255) ++count[(px[0] << 16) | (px[1] << 8) | px[2]];
        }
    unsigned best = 0;
    int most = -1;
    for (const auto& [colour, n] : count)
        if (n > most) best = colour, most = n;
    return {static_cast<unsigned char>(best >> 16), static_cast<unsigned char>((best >> 8) & 255),
            static_cast<unsigned char>(best & 255)};
}

/// The colours a caption can stand on, read from the built atlas picture: the common colour of
/// each half of the picture, or of the nine-slice's centre.
std::vector<AtlasColour> plateColours(const std::string& frame) {
    const BuiltAtlas& atlas = builtAtlas();
    auto it = atlas.frames.find(frame);
    if (it == atlas.frames.end()) it = atlas.frames.find(frame + "C.png");
    if (it == atlas.frames.end() || atlas.picture.rgba.empty()) return {};
    const BuiltAtlas::Rect& r = it->second;
    // A rotated frame lies across the atlas: its left and right halves are the stored rectangle's
    // upper and lower ones.
    const int w = r.rotated ? r.h : r.w, h = r.rotated ? r.w : r.h;
    if (r.rotated)
        return {commonColour(atlas.picture, r.x, r.y, w, (h + 1) / 2),
                commonColour(atlas.picture, r.x, r.y + h / 2, w, (h + 1) / 2)};
    return {commonColour(atlas.picture, r.x, r.y, (w + 1) / 2, h),
            commonColour(atlas.picture, r.x + w / 2, r.y, (w + 1) / 2, h)};
}

/// The colour as the client draws it multiplied by the tint.
AtlasColour tinted(AtlasColour colour, AtlasColour tint) {
    auto part = [](unsigned char c, unsigned char t) { return static_cast<unsigned char>((c * t + 127) / 255); };
    return {part(colour.r, tint.r), part(colour.g, tint.g), part(colour.b, tint.b)};
}

/// "frame / text: ratio (what)" for every caption below its least ratio; a missing frame is
/// listed too.
std::vector<std::string> below(const std::vector<Caption>& list) {
    std::vector<std::string> out;
    for (const Caption& caption : list) {
        const std::vector<AtlasColour> plates = plateColours(caption.frame);
        if (plates.empty()) out.push_back(caption.frame + ": no such frame (" + caption.what + ")");
        for (const AtlasColour& drawn : plates) {
            const AtlasColour plate = tinted(drawn, caption.tint);
            const double ratio = devcontent::contrastRatio(caption.text, plate);
            if (ratio >= caption.minimum) continue;
            char line[96];
            std::snprintf(line, sizeof line, " / (%d, %d, %d) on (%d, %d, %d): %.2f (", caption.text.r,
                          caption.text.g, caption.text.b, plate.r, plate.g, plate.b, ratio);
            out.push_back(caption.frame + line + caption.what + ")");
        }
    }
    return out;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += "\n  " + line;
    return out;
}

// The teleport dialog writes the location's title in its dark colour over the location's picture,
// on the picture's pale band.
TEST(CaptionContrast, TheTeleportTitleReadsOnEveryLocationPicture) {
    for (int id = 1; id <= devcontent::kCapitalAreaId; ++id) {
        const devcontent::Picture picture = devcontent::areaMapPicture(id);
        Picture p{picture.width, picture.height, picture.rgba, {}};
        const AtlasColour band = commonColour(p, 0, devcontent::kAreaTitleBandTop, p.width,
                                              devcontent::kAreaTitleBandBottom - devcontent::kAreaTitleBandTop);
        EXPECT_GE(devcontent::contrastRatio(kAreaTitle, band), 4.5) << "location picture " << id;
    }
}

TEST(CaptionContrast, TheRatioFollowsTheRelativeLuminanceDefinition) {
    EXPECT_NEAR(devcontent::contrastRatio({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(devcontent::contrastRatio({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(devcontent::contrastRatio({118, 118, 118}, {255, 255, 255}), 4.54,
                0.01);  // the usual 4.5 grey
    EXPECT_NEAR(devcontent::contrastRatio({255, 0, 0}, {0, 0, 0}), 5.25, 0.01);
}

TEST(CaptionContrast, EveryCaptionOnAGeneratedFrameReadsAtFourAndAHalfToOne) {
    ASSERT_TRUE(builtAtlas().picture.message.empty()) << builtAtlas().picture.message;
    ASSERT_FALSE(builtAtlas().frames.empty()) << "no frame read from the built atlas' list";
    const std::vector<std::string> low = below(captions());
    EXPECT_TRUE(low.empty()) << "captions below their least ratio (4.5:1 unless named):" << joined(low);
}

// The auction's column headers and lot form headers draw their strip at half opacity over the big
// window's face; their invert font captions read there too.
TEST(CaptionContrast, TheHalfOpaqueHeaderStripCarriesTheInvertFont) {
    std::map<std::string, devcontent::AtlasFrame> frames;
    for (const auto& frame : devcontent::guiAtlasFrames()) frames.emplace(frame.name, frame);
    const auto window = frames.find(kGui + "tilesets/windows/big_general_C.png");
    ASSERT_NE(window, frames.end());
    for (const char* piece : {"B", "C", "T"}) {
        const auto strip = frames.find(kGui + "panels/panel11" + piece + ".png");
        ASSERT_NE(strip, frames.end()) << piece;
        auto half = [](unsigned char a, unsigned char b) { return static_cast<unsigned char>((a + b + 1) / 2); };
        const AtlasColour blended{half(strip->second.left.r, window->second.left.r),
                                  half(strip->second.left.g, window->second.left.g),
                                  half(strip->second.left.b, window->second.left.b)};
        EXPECT_GE(devcontent::contrastRatio(kInvert, blended), 4.5) << "panel11" << piece;
    }
}

/// Every solid glyph pixel of the built font page has the colour.
void expectGlyphColour(const std::string& path, AtlasColour colour) {
    SCOPED_TRACE(path);
    png_image page{};
    page.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&page, path.c_str())) << "the built font page: " << page.message;
    page.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> pixels(PNG_IMAGE_SIZE(page));
    ASSERT_TRUE(png_image_finish_read(&page, nullptr, pixels.data(), 0, nullptr)) << page.message;
    int solid = 0, other = 0;
    for (std::size_t i = 0; i + 3 < pixels.size(); i += 4) {
        if (pixels[i + 3] != 255) continue;
        ++solid;
        if (pixels[i] != colour.r || pixels[i + 1] != colour.g || pixels[i + 2] != colour.b) ++other;
    }
    EXPECT_GT(solid, 0);
    EXPECT_EQ(other, 0) << "of " << solid << " solid glyph pixels";
}

// The font pages made at build time: their solid glyph pixels have the colours listed above (the
// large login font's is the class titles' colour).
TEST(CaptionContrast, TheBuiltFontPagesHaveTheListedGlyphColours) {
    expectGlyphColour("static/data/font/login_large.png", kLoginLarge);
    expectGlyphColour("static/data/font/invert.png", kInvert);
    // The red and green buttons' gradient captions ("Напасть", "Отказаться", "Выйти из очереди").
    expectGlyphColour("static/data/font/small_gradient.png", kGradient);
    expectGlyphColour("static/data/font/normal_gradient.png", kGradient);
}

// The table's plates are the pictures the client draws: the built atlas holds every listed frame
// with the colours the generator gives it.
TEST(CaptionContrast, TheBuiltAtlasDrawsTheGeneratedColours) {
    ASSERT_TRUE(builtAtlas().picture.message.empty()) << builtAtlas().picture.message;
    std::map<std::string, devcontent::AtlasFrame> frames;
    for (const auto& frame : devcontent::guiAtlasFrames()) frames.emplace(frame.name, frame);
    for (const char* name : {"tilesets/general/buttons/btn_light_red_shadow_h34_C.png",
                             "tilesets/general/buttons/btn_red_blood_C.png", "tilesets/windows/general_C.png"}) {
        SCOPED_TRACE(name);
        const auto generated = frames.find(kGui + name);
        ASSERT_NE(generated, frames.end());
        const std::vector<AtlasColour> drawn = plateColours(kGui + name);
        ASSERT_EQ(drawn.size(), 2u);
        const auto same = [](AtlasColour a, AtlasColour b) { return a.r == b.r && a.g == b.g && a.b == b.b; };
        EXPECT_TRUE(same(drawn[0], generated->second.left) || same(drawn[1], generated->second.left));
        EXPECT_TRUE(same(drawn[0], generated->second.right) || same(drawn[1], generated->second.right));
    }
}

// A frame listed twice would be drawn from one entry and checked against the other.
TEST(CaptionContrast, EveryFrameIsListedOnce) {
    std::map<std::string, int> seen;
    for (const auto& frame : devcontent::guiAtlasFrames()) ++seen[frame.name];
    std::vector<std::string> twice;
    for (const auto& [name, count] : seen)
        if (count > 1) twice.push_back(name + " x" + std::to_string(count));
    EXPECT_TRUE(twice.empty()) << "frames listed more than once:" << joined(twice);
}

}  // namespace
}  // namespace qm::test
