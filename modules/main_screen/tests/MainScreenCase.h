#pragma once
// The main screen's cases: a new screen per case with its window calls recorded, and the world
// pass as its tests see it.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/gl/tests/GLTestContext.h"
#include "game/account/CrossShard.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/Settings.h"
#include "world/World.h"

namespace qm::test {

/// A case with a new main screen of its own on the 1120 x 720 screen, the world's settings and the
/// shard directory reset, its window calls recorded.
class MainScreenCase : public ::testing::Test {
    qm::test::CurrentTestGL m_gl;  // before the members that hold widgets

protected:
    /// Makes the screen and starts recording (SetUp).
    void makeScreen() {
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        director->setOrientation(0);
        World::getInstance()->setSettings(Settings());
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
        CrossShard::getInstance()->reset();
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
        callRecorder.attach();
    }
    /// Drops the screen, once the case has torn it down, and resets the world (TearDown).
    void dropScreen() {
        World::getInstance()->setMainGUI(nullptr);
        gui.reset();
        Model::getInstance()->flush();
        CrossShard::getInstance()->reset();
        World::getInstance()->setSettings(Settings());
    }

    /// The window calls, recorded while attached.
    MainScreen::WindowCallRecorder callRecorder;
    std::shared_ptr<MainGUI> gui;
};

/// The world pass's 119 windows in creation order, by the class their slot holds.
inline const std::vector<std::string> kWorldPass = {
    "GUIAttackUserDialog",
    "GUIHealerDialog",
    "GUIPartyLootDialog",
    "GUILootDistribution",
    "GUIAreaFightsDialog",
    "GUICurseUserDialog",
    "GUIPopupManager",
    "GUINumpad",
    "GUILootPopup",
    "GUITradeDialog",
    "GUIAreaLinkDialog",
    "GUIItemInfo",
    "GUIMedalInfo",
    "GUIAmmoPanel",
    "GUIArenaWindow",
    "GUIArenaReminder",
    "GUIQuestsWindow",
    "GUITaskWindow",
    "GUINpcDialog",
    "GUIProfAlt",
    "GUIFrame",
    "ExpirableItemsManager",
    "GUIGlobalSettings",
    "Modules::Login::Alert::GuestRegistrationWindow",
    "GUIBugReport",
    "GUITopPanel",
    "GUIChatPanel",
    "GUIBottomPanel",
    "GUIAreaLinks",
    "GUIChestBonusIcon",
    "GUIBonusInfoWindow",
    "GUIBonusInfoWindow",
    "GUIUniqueItemBuyWindow",
    "Gui::Notification::ItemsFrame",
    "GUIEventsPad",
    "GUITaskList",
    "GUIButtonPanel",
    "GUIMainAreaFrame",
    "GUIFightWidgets",
    "GUIPersWindow",
    "GUIStore",
    "GUIAuction",
    "Gui::Book::Window",
    "Gui::Reputations::Window",
    "GUIRepairWindow",
    "Modules::Collections::Window",
    "Gui::Professions::Window",
    "GUIAchievementsWindow",
    "GUISelectClass",
    "GUIMentors",
    "GUIMentorsSupport",
    "GUIAdmin",
    "GUIClanInfoWindow",
    "GUIMiniGameWindow",
    "GUIDiceWindow",
    "GUISubAreaWindow",
    "GUITeleportDialog",
    "GUITeleportItemBuyDialog",
    "GUIRecommendedItemsWindow",
    "GUIRecommendedEnchantsWindow",
    "GUIAreaLinkConfirmWindow",
    "GUIEnchants",
    "GUIFarmSeedWindow",
    "GUINetWindow",
    "GUIAreaItemsWindow",
    "GUIMinerWindow",
    "GUIBagBoostWindow",
    "GUILoader",
    "GUIFightResults",
    "GUIMap",
    "GUIBank",
    "GUIHelpWindow",
    "Modules::Bonus::OfferWindow",
    "Modules::Bonus::DailyBonusWindow",
    "Gui::Levelup::Window",
    "Modules::Upgrade::ReputationRank::Window",
    "Modules::Upgrade::Rank::Window",
    "Modules::Upgrade::Rank2::Window",
    "GUIProcessResults",
    "GUICollectionReadyWindow",
    "GUICollectionBuyWnd",
    "GUIDragonRenameWindow",
    "GUIPresetRenameWindow",
    "GUIRenameWindow",
    "GUIShipRenameWindow",
    "GUIShipBuffs",
    "GUIDetectedShipsWindow",
    "GUIShipInfo",
    "GUIChest",
    "GUIDressRoom",
    "GUISeaDock",
    "GUIGiftsWindow",
    "Gui::Message::Window",
    "GUIChatMessageWindow",
    "GUIChangeRoleDialog",
    "GUIClanGenericListWindow",
    "Gui::Message::InfoWindow",
    "GUIHealRequested",
    "Gui::Message::GUIEditTextWnd",
    "GUIActionDialog",
    "GUIUserInfoExt",
    "GUIUserCompare",
    "TAreaPreloaderWnd",
    "GUIPrisonWindow",
    "GUIBotPanel",
    "GUIAttackPanel",
    "GUIQuickBuyingEffects",
    "GUINpcActionWindow",
    "GUIClanExchanger",
    "GUISeaFightStatus",
    "GUISeaJourneyStatus",
    "GUICaptureTheFlagStatus",
    "GUISloughStatus",
    "GUINearUserPanel",
    "GUISeaFightWidgets",
    "GUITutorialPad",
    "Modules::Statue::Window",
    "GUIBuffsList",
    "GUIAltManager",
};

}  // namespace qm::test
