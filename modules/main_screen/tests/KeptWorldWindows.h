#pragma once
// The world windows that the fixtures making a main screen per case (the HUD, chat and social
// fixtures, the main screen's link, touch, pointer and side panel fixtures, the quest, map,
// character, store, sea, shipyard, location, clan, notification, settings and gift fixtures)
// carry from case to case. Each case still gets a new main screen in the world state with new HUD
// panels and new windows of everything its cases use; only the costly windows that none of those
// cases opens, reads or feeds are taken over from the previous case's screen, closed (as the world
// pass leaves them). A window found open when its screen goes is not carried: the next case makes
// a new one.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "engine/gl/tests/GLTestContext.h"
#include "modules/main_screen/MainGUI.h"

namespace qm::test {

/// The world windows (slot class names) that no case of the chat, social and attack window fixtures
/// uses; the other fixtures name those of the list that their own cases use. A window a case opens
/// or reads (the character window, the item card, the message, chat, role, loot, attack, curse,
/// healer, gifts, mentors, mentor support and admin windows, the popups, the notifications) or that
/// opens itself on the player's level or rank is not listed.
inline bool isUnusedWorldWindow(const char* cls) {
    static const char* const kUnused[] = {
        "GUIGlobalSettings",
        "GUITradeDialog",
        "GUIMap",
        "GUIClanInfoWindow",
        "GUIAreaItemsWindow",
        "GUIRepairWindow",
        "GUIAreaFightsDialog",
        "GUIAchievementsWindow",
        "GUINetWindow",
        "GUIArenaWindow",
        "GUIQuestsWindow",
        "GUIBonusInfoWindow",
        "GUIRecommendedEnchantsWindow",
        "Modules::Statue::Window",
        "GUIQuickBuyingEffects",
        "GUIBank",
        "GUIRecommendedItemsWindow",
        "GUIShipBuffs",
        "GUIDiceWindow",
        "GUIMinerWindow",
        "GUICollectionBuyWnd",
        "GUINpcActionWindow",
        "GUIStore",
        "GUIDetectedShipsWindow",
        "GUIHelpWindow",
        "GUIRenameWindow",
        "GUIBugReport",
        "Gui::Professions::Window",
        "GUIClanExchanger",
        "GUIBagBoostWindow",
        "GUIFarmSeedWindow",
        "Modules::Collections::Window",
        "GUIDragonRenameWindow",
        "GUIPresetRenameWindow",
        "GUISelectClass",
        "GUIUniqueItemBuyWindow",
        "GUICollectionReadyWindow",
        "GUIDressRoom",
        "GUIAuction",
        "GUIShipInfo",
        "GUIAmmoPanel",
        "GUIMedalInfo",
        "GUISeaDock",
        "GUIShipRenameWindow",
        "GUIProfAlt",
        "Gui::Reputations::Window",
        "GUIEnchants",
        "GUIMiniGameWindow",
        "GUIProcessResults",
        "GUIChest",
        "GUITeleportDialog",
        "GUITeleportItemBuyDialog",
        "GUIAreaLinkConfirmWindow",
        "GUIAreaLinkDialog",
    };
    for (const char* unused : kUnused)
        if (std::strcmp(cls, unused) == 0) return true;
    return false;
}

/// Switches the carrying of the unused world windows on for a fixture (`key` names it: another
/// fixture's windows are destroyed first) and off again. The windows carried are destroyed, in the
/// test GL context, when the test suite ends: a window put aside still hears the bus, so it must not
/// outlive the cases it was kept for.
class KeptWorldWindows : public ::testing::EmptyTestEventListener {
public:
    /// From the case's set-up, before the screen enters the world state; `used` names the listed
    /// windows that the fixture's own cases use, `more` the windows outside the list that none of
    /// its cases opens, reads or feeds either (the list's rule), carried as well.
    static void start(const std::string& key, std::vector<std::string> used = {},
                      std::vector<std::string> more = {}) {
        static bool registered = false;
        if (!registered) {
            ::testing::UnitTest::GetInstance()->listeners().Append(new KeptWorldWindows);
            registered = true;
        }
        MainGUI::keepWindows(key, [used = std::move(used), more = std::move(more)](const char* cls) {
            return (isUnusedWorldWindow(cls) && std::find(used.begin(), used.end(), cls) == used.end()) ||
                   std::find(more.begin(), more.end(), cls) != more.end();
        });
        started() = true;
    }
    /// From the case's teardown, once its screen has gone (left the world state): other fixtures'
    /// screens neither carry nor take windows.
    static void stop(const std::string& key) { MainGUI::keepWindows(key, nullptr); }

    void OnTestSuiteEnd(const ::testing::TestSuite&) override {
        if (!started()) return;
        started() = false;
        MainGUI::keepWindows({}, nullptr);
        std::string noDisplay;
        TestGLWindow::makeCurrent(noDisplay);
        MainGUI::releaseKeptWindows();
        TestGLWindow::release();
    }

private:
    /// Whether a fixture carried windows since the last suite's end.
    static bool& started() {
        static bool on = false;
        return on;
    }
};

}  // namespace qm::test
