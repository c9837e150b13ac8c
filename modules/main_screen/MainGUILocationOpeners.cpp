// The openers that the location's actions call, in least form: each writes its call to the
// window call log; the bot panel also closes on hideBotPanel.
#include <string>

#include "modules/arena/GUIBotPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"

namespace {

// Compared with getState(); in this state the bot and attack panel openers return without logging.
constexpr int kFightState = 5;

std::string b(bool on) {
    return on ? "true" : "false";
}

std::string n(int value) {
    return std::to_string(value);
}

// The casts cut the fraction toward zero: (12.9, -3.7) becomes "12,-3".
std::string at(const cocos2d::CCPoint& p) {
    return n(static_cast<int>(p.x)) + "," + n(static_cast<int>(p.y));
}

void log(const char* op, std::string args = std::string()) {
    MainScreen::WindowCallLog::record("MainGUI", op, std::move(args));
}

}  // namespace

// Arguments are joined by commas without spaces, in parameter order, as in the other openers:
// house 7 with true gives "7,true".
void MainGUI::openChest(int houseId, bool flag) {
    log("openChest", n(houseId) + "," + b(flag));
}

void MainGUI::openMiniGame(int miniGameId) {
    log("openMiniGame", n(miniGameId));
}

void MainGUI::openSeaDock() {
    log("openSeaDock");
}

void MainGUI::openSubAreaWindow(int subAreaId, int goalTplId) {
    log("openSubAreaWindow", n(subAreaId) + "," + n(goalTplId));
}

void MainGUI::openAreaItemsWindow() {
    log("openAreaItemsWindow");
}

void MainGUI::openTeleportItemBuyDialog(int linkId, bool flag, bool hasItem, bool overloaded, bool tired) {
    log("openTeleportItemBuyDialog",
        n(linkId) + "," + b(flag) + "," + b(hasItem) + "," + b(overloaded) + "," + b(tired));
}

void MainGUI::openBagBoostWindow(int linkId) {
    log("openBagBoostWindow", n(linkId));
}

void MainGUI::openAreaLinkDialog(int linkId) {
    log("openAreaLinkDialog", n(linkId));
}

// The parameters are left out of the entry, so two calls for the same link log the same text
// whatever they carry.
void MainGUI::openAreaLinkConfirm(int linkId, const EventParams& /*params*/) {
    log("openAreaLinkConfirm", n(linkId));
}

// The state test comes before the log, so a request during a fight leaves no entry. The bot is not
// logged either, just the position.
void MainGUI::showBotPanel(const std::shared_ptr<MapObject>& /*bot*/, const cocos2d::CCPoint& position) {
    if (getState() == kFightState) return;
    log("showBotPanel", at(position));
}

void MainGUI::showAttackPanel(int userId, const cocos2d::CCPoint& position) {
    if (getState() == kFightState) return;
    // The user id comes before the coordinates: user 5 at (10.5, 20) logs "5,10,20".
    log("showAttackPanel", n(userId) + "," + at(position));
}

// Unlike showBotPanel, this has no state test, so it also works during a fight. The call is logged
// even when there is no panel to close.
void MainGUI::hideBotPanel() {
    log("hideBotPanel");
    if (m_botPanel) m_botPanel->close();
}
