// The main screen's windows: the registry, the slots and the world pass of the HUD.

#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "modules/main_screen/MainGUIWindows.h"
#include "records/Settings.h"
#include "world/World.h"
#include "gui/GUIAlert.h"
#include "gui/GUINumpad.h"
#include "gui/GUIPopupManager.h"
#include "gui/MessageWindows.h"
#include "gui/NotificationFrames.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/arena/GUIArenaReminder.h"
#include "modules/arena/GUIArenaWindow.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/arena/GUIAttackUserDialog.h"
#include "modules/arena/GUIBotPanel.h"
#include "modules/bank/BonusDailyBonusWindow.h"
#include "modules/bank/BonusOfferWindow.h"
#include "modules/bank/GUIBank.h"
#include "modules/bank/GUIChestBonusIcon.h"
#include "modules/bank/GUIClanExchanger.h"
#include "modules/bank/GUINpcActionWindow.h"
#include "modules/bank/GUIQuickBuyingEffects.h"
#include "modules/bank/GUIRecommendedEnchantsWindow.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/bank/GUIRepairWindow.h"
#include "modules/character/GUIBonusInfoWindow.h"
#include "modules/character/GUIDragonRenameWindow.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/GUIPresetRenameWindow.h"
#include "modules/character/GUIUniqueItemBuyWindow.h"
#include "modules/character/GUIUserCompare.h"
#include "modules/character/GUIUserInfoExt.h"
#include "modules/chat/GUIChangeRoleDialog.h"
#include "modules/chat/GUIChatMessageWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/clans/GUIClanGenericListWindow.h"
#include "modules/clans/GUIClanInfoWindow.h"
#include "modules/fight_screen/GUIBuffsList.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/inventory/GUIChest.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/location/GUIAreaFightsDialog.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/location/GUIAreaLinkConfirmWindow.h"
#include "modules/location/GUIAreaLinkDialog.h"
#include "modules/location/GUIAreaLinks.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "modules/location/TAreaPreloaderWnd.h"
#include "modules/login/Frame.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/login/LoadFrame.h"
#include "modules/main_screen/GUIBattleButton.h"
#include "modules/service/dice/GUIDiceWindow.h"
#include "modules/main_screen/GUINearUserPanel.h"
#include "modules/main_screen/GUISloughStatus.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/hud/GUILoader.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/map/GUIMap.h"
#include "modules/map/StatueWindow.h"
#include "modules/service/action_dialog/GUIActionDialog.h"
#include "modules/moderation/GUIAdmin.h"
#include "modules/service/bug_report/GUIBugReport.h"
#include "modules/party_loot/GUILootDistribution.h"
#include "modules/mentors/GUIMentors.h"
#include "modules/mentors/GUIMentorsSupport.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/moderation/GUIPrisonWindow.h"
#include "modules/professions/farm/FarmSeedWindow.h"
#include "modules/professions/GUIMinerWindow.h"
#include "modules/professions/GUINetWindow.h"
#include "modules/professions/GUIProcessResults.h"
#include "modules/professions/GUIProfAlt.h"
#include "modules/professions/craft/ProfessionsWindow.h"
#include "modules/professions/reputations/ReputationsWindow.h"
#include "modules/quests/achievements/GUIAchievementsWindow.h"
#include "modules/quests/GUINpcDialog.h"
#include "modules/quests/GUIQuestsWindow.h"
#include "modules/quests/GUITaskList.h"
#include "modules/quests/GUITaskWindow.h"
#include "modules/quests/GUITutorialPad.h"
#include "modules/quests/LevelupWindow.h"
#include "modules/quests/UpgradeRank2Window.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "modules/quests/UpgradeReputationRankWindow.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/sea/GUIDetectedShipsWindow.h"
#include "modules/sea/shipyard/GUISeaDock.h"
#include "modules/sea/fight/GUISeaFightStatus.h"
#include "modules/sea/fight/GUISeaFightWidgets.h"
#include "modules/sea/GUISeaJourneyStatus.h"
#include "modules/sea/GUIShipBuffs.h"
#include "modules/sea/shipyard/GUIShipInfo.h"
#include "modules/sea/shipyard/GUIShipRenameWindow.h"
#include "modules/service/curse/GUICurseUserDialog.h"
#include "modules/service/events/GUIEventsPad.h"
#include "modules/service/gifts/GUIGiftsWindow.h"
#include "modules/service/healing/GUIHealRequested.h"
#include "modules/service/healing/GUIHealerDialog.h"
#include "modules/service/help/GUIHelpWindow.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/spellbook/book/BookWindow.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "modules/spellbook/collections/GUICollectionBuyWnd.h"
#include "modules/spellbook/collections/GUICollectionReadyWindow.h"
#include "modules/spellbook/dressroom/GUIDressRoom.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/spellbook/book/GUISelectClass.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIStore.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/tooltips/GameTooltips.h"
#include "user/ExpirableItemsManager.h"

using MainScreen::makeWindow;

namespace {

constexpr std::uint32_t kAlignRightBottom = GUIWidget::kAlignRight | GUIWidget::kAlignBottom;  // 40
constexpr std::uint32_t kAlignCentred = GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY;   // 3

// Constructs the object without calling init. refreshHud uses it for the expirable items manager
// and the area preloader.
template <class T>
std::shared_ptr<T> makeBare() {
    return std::make_shared<T>();
}

/// The chat panel, as wide as the screen once it is a widget.
template <class T>
std::shared_ptr<T> makeChatPanel(int width) {
    // The choice is made at compile time: a panel that can be built from two integers gets the
    // width in its constructor. The code below stands outside an else branch, so it is compiled
    // for such a type too, and T needs a default constructor in both cases.
    if constexpr (std::is_constructible<T, int, int>::value) {
        auto panel = std::make_shared<T>(width, 0);
        panel->init();
        return panel;
    }
    auto panel = std::make_shared<T>();
    // A type that is not a widget is returned as constructed, without requiring it to have init or
    // setWidth.
    if constexpr (std::is_base_of<GUIWidget, T>::value) {
        panel->init();
        panel->setWidth(width);
    } else {
        (void)width;
    }
    return panel;
}

/// The height of the panel when it is open, else 0.
template <class T>
int openHeight(const std::shared_ptr<T>& panel) {
    // Unlike heightOf in MainGUIStatus.cpp, this counts a closed panel as 0. The compile time test
    // lets the function accept types that have no isOpen or getHeight.
    if constexpr (std::is_base_of<GUIWidget, T>::value) {
        return panel && panel->isOpen() ? panel->getHeight() : 0;
    } else {
        (void)panel;
        return 0;
    }
}

/// The world windows put aside by MainGUI::keepWindows, by slot number.
struct KeptWindows {
    // Names the occasion for which the windows were kept; keepWindows drops them when a new filter
    // comes with another key.
    std::string key;
    // Receives a slot's class name and decides whether its window is kept. An empty filter
    // switches both keeping and handing back off.
    MainGUI::WindowKeepFilter filter;
    // A shared_ptr to void still destroys the object as its real type, because the deleter was
    // fixed when the pointer was made. The type itself is no longer visible here, so the slot
    // number is what links a window to its class.
    std::map<int, std::shared_ptr<void>> windows;
};

// One static store, made on first use and shared by all screens. It belongs to no registry, so the
// windows in it outlive the one that made them.
KeptWindows& keptWindows() {
    static KeptWindows kept;
    return kept;
}

/// Puts the slot's window aside when the filter takes its class, the registry made it and it is
/// closed.
template <class T>
void keepClosedWindow(KeptWindows& kept, const WindowRegistry& registry, int number, const char* cls,
                      const std::shared_ptr<T>& window) {
    if constexpr (std::is_base_of<GUIWidget, T>::value) {
        // An open window is not kept, nor one that this registry does not hold. The filter is
        // asked last, so it sees just the windows that could be kept. The map becomes a further
        // owner, which keeps the window alive when the registry and the slot let go of theirs.
        if (window && !window->isOpen() && registry.holds(window.get()) && kept.filter(cls))
            kept.windows[number] = window;
    } else {
        (void)kept, (void)registry, (void)number, (void)cls, (void)window;
    }
}

}  // namespace

// Sets which windows releaseRegistry puts aside. Going from key "a" to "b" drops the windows kept
// so far, while giving "a" again keeps them and replaces the filter. An empty filter changes
// neither the key nor the stored windows, but takeKeptWindow hands out nothing while it is set.
void MainGUI::keepWindows(const std::string& key, WindowKeepFilter filter) {
    KeptWindows& kept = keptWindows();
    if (filter && key != kept.key) {
        releaseKeptWindows();
        kept.key = key;
    }
    kept.filter = std::move(filter);
}

void MainGUI::releaseKeptWindows() {
    // Swapped out first: a window's destruction may come back here through the screen.
    std::map<int, std::shared_ptr<void>> released = std::exchange(keptWindows().windows, {});
    // By now the shared map is empty, so a nested call finds nothing to release and cannot disturb
    // the map being destroyed here.
    released.clear();
}

// The closed windows must be collected before the registry is reset, because keepClosedWindow asks
// that registry whether it holds them. With no registry or no filter there is nothing to collect,
// and the reset alone remains.
void MainGUI::releaseRegistry() {
    KeptWindows& kept = keptWindows();
    if (m_registry && kept.filter) {
// Expanded once for each entry of the slot list. The type is turned into text, so the filter
// receives the name as the list spells it: a slot of type GUIItemInfo is offered as "GUIItemInfo".
#define QM_KEEP_SLOT(number, type, member) keepClosedWindow(kept, *m_registry, number, #type, member);
        QM_MAIN_GUI_SLOTS(QM_KEEP_SLOT)
#undef QM_KEEP_SLOT
    }
    m_registry.reset();
}

// Hands back the window put aside for a slot, or null. The argument is the address of the member
// pointer, not of the window in it, since the slot is normally empty when a window is wanted. The
// result has lost its type, so the caller must cast it back to the type of that same slot.
std::shared_ptr<void> MainGUI::takeKeptWindow(const void* slot) {
    KeptWindows& kept = keptWindows();
    if (!kept.filter || kept.windows.empty()) return nullptr;
    // Comparing the address with that of each listed member finds the slot's number; it stays 0
    // when none matches.
    int number = 0;
#define QM_FIND_SLOT(n, type, member) \
    if (slot == &member) number = n;
    QM_MAIN_GUI_SLOTS(QM_FIND_SLOT)
#undef QM_FIND_SLOT
    auto it = kept.windows.find(number);
    if (it == kept.windows.end()) return nullptr;
    // Ownership moves to the caller before the entry is erased, so erasing does not destroy the
    // window, and a second request for the same slot finds nothing.
    std::shared_ptr<void> window = std::move(it->second);
    kept.windows.erase(it);
    return window;
}

// Gives the button panel's distance from the bottom. With a scaled gap of 40, an open chat of 200
// and a bottom panel of 50 the result is 290. A closed chat adds nothing, whereas the bottom panel
// counts whenever it exists. The sum is kept in floating point and cut to an integer once, at the
// end.
int MainScreen::buttonPanelTop(const GUIWidget* chatPanel, const GUIWidget* bottomPanel) {
    float y = scaleToScreen(40.f);
    if (chatPanel && chatPanel->isOpen()) y += static_cast<float>(chatPanel->getHeight());
    if (bottomPanel) y += static_cast<float>(bottomPanel->getHeight());
    return static_cast<int>(y);
}

// Empty slots are visited too, with a null window. The pointer comes without its type, so a
// visitor can compare it or test it for null, but must know the class behind it before using it as
// an object.
void MainGUI::forEachSlot(
    const std::function<void(int number, const char* cls, const void* window)>& visit) const {
#define QM_VISIT_SLOT(number, type, member) visit(number, #type, member.get());
    QM_MAIN_GUI_SLOTS(QM_VISIT_SLOT)
#undef QM_VISIT_SLOT
}

// Goes through the whole slot list and copies the pointer whose number matches. An unknown number
// and an empty slot both give null, so a caller cannot tell the two apart from the result. A
// non-null result shares ownership of the window.
std::shared_ptr<GUIWidget> MainGUI::getSlotWidget(int number) const {
    std::shared_ptr<GUIWidget> out;
#define QM_SLOT_WIDGET(n, type, member)                                          \
    if constexpr (std::is_base_of<GUIWidget, type>::value) {                    \
        if (number == n) out = member;                                           \
    }
    QM_MAIN_GUI_SLOTS(QM_SLOT_WIDGET)
#undef QM_SLOT_WIDGET
    return out;
}

void MainGUI::clearNoticeMaps() {
    m_itemNotices.clear();
    m_templateNotices = decltype(m_templateNotices)();
}

// Gives the screen a fresh registry; setState calls this before it obtains windows for a new
// state. Releasing first means that the old registry is destroyed before the new one is
// constructed. A plain assignment would construct the new one while the old still existed, and
// would skip putting the closed windows aside.
void MainGUI::rebuildRegistry() {
    releaseRegistry();
    m_mainAreaFrame.reset();
    clearNoticeMaps();
    m_registry = std::make_unique<WindowRegistry>(this);
}

std::shared_ptr<GUIMainArea> MainGUI::getAreaMap() const {
    return m_mainAreaFrame ? m_mainAreaFrame->getMainArea() : nullptr;
}

// Returns 0 when there is no area frame or the frame has no area, so 0 has to be read as no area
// at all.
int MainGUI::getCurrentAreaId() const {
    auto area = getAreaMap();
    return area ? area->getAreaId() : 0;
}

// The remembered id counts only while no dock window exists. Once there is one, an open dock
// answers with its selected ship and a closed dock gives the empty string, even if an id is
// remembered.
const std::string& MainGUI::getSeaDockShipId() const {
    // The method returns a reference, so the empty answer needs an object that outlives the call.
    // In the other cases the reference leads into this screen or the dock window and follows later
    // changes there, so a caller that needs a lasting value should copy it.
    static const std::string none;
    if (!m_seaDockShipId.empty() && !m_seaDock) return m_seaDockShipId;
    if (m_seaDock && m_seaDock->isOpen()) return m_seaDock->getSelectedShipId();
    return none;
}

// Makes the notice list as large as the screen. The position set here is a starting point:
// layoutBottomWidgets moves the list above the chat, the bottom panel and the area links at the
// end of refreshHud.
std::shared_ptr<Gui::Notification::ItemsFrame> MainGUI::makeNotifications() {
    auto list = std::make_shared<Gui::Notification::ItemsFrame>(5);
    list->init();
    list->setLayoutIgnored(true);
    list->setSize(getWidth(), getHeight());
    list->setPosition(0, 0, kAlignDefault);
    return list;
}

// The two portraits are parts of the top panel, and the members are shortcuts to them. The
// teardowns given to the registry reset these shortcuts, so they do not remain after the top
// panel's registry has gone. Nothing is done without a top panel or a registry.
void MainGUI::makeTopPanelPortraits() {
    if (!m_topPanel || !m_registry) return;
    m_persPanel = m_topPanel->getPersPanel();
    m_registry->addTeardown([this] { m_persPanel.reset(); });
    m_oppPanel = m_topPanel->getOppPanel();
    m_registry->addTeardown([this] { m_oppPanel.reset(); });
}

// Makes the HUD and the windows in a fixed order and then lays them out. setState runs it on each
// change to the world or a fight, so it must also work with slots that are already filled. The
// order matters where a step measures earlier widgets: the button panel needs the chat and bottom
// panels, the insets need the button panel, area links and top panel, and the final layout needs
// them all.
void MainGUI::refreshHud() {
    if (!m_registry) {
        // Before the screen has a registry only the tooltip manager can be made.
        obtainWindowOrMake(m_altManager, [this] {
            auto manager = Tooltips::createAltManager();
            manager->setSize(getWidth(), getHeight());
            return manager;
        });
        return;
    }
    const int width = getWidth();
    const int height = getHeight();

    // The side insets (14) the windows fitted to the screen keep clear of, known before those are
    // made: the menu column's width, before the column itself is.
    if (!m_buttonPanel) {
        // The button panel is made in step 13, so its width is taken from the class instead. A
        // column of 60 and a scaled gap of 4 give 64 for both sides.
        const int side = GUIButtonPanel::columnWidth() + static_cast<int>(scaleToScreen(4.f));
        // The bottom and top insets are passed back unchanged. Step 14 replaces all four once the
        // panels can be measured.
        setPadding(side, getPaddingBottom(), side, getPaddingTop());
    }
    // 1
    resetWindow(m_attackUserDialog, makeWindow<GUIAttackUserDialog>());
    resetWindow(m_healerDialog, makeWindow<GUIHealerDialog>());
    resetWindow(m_partyLootDialog, makeWindow<GUIPartyLootDialog>(), 0);
    resetWindow(m_lootDistribution, makeWindow<GUILootDistribution>(), 0);
    resetWindow(m_areaFightsDialog, makeWindow<GUIAreaFightsDialog>());
    resetWindow(m_curseUserDialog, makeWindow<GUICurseUserDialog>());
    // 2
    keepWindow(
        m_popupManager, [] { return GUIPopupManager::create(); }, 0);
    // 3
    resetWindow(m_numpad, [] { return GUINumpad::create(); });
    if (m_numpad) m_numpad->setAlwaysOnTop(true);
    // 4
    resetWindow(m_lootPopup, makeWindow<GUILootPopup>(), 0);
    resetWindow(m_tradeDialog, makeWindow<GUITradeDialog>());
    resetWindow(m_areaLinkDialog, makeWindow<GUIAreaLinkDialog>());
    resetWindow(m_itemInfo, makeWindow<GUIItemInfo>());
    resetWindow(m_medalInfo, makeWindow<GUIMedalInfo>());
    resetWindow(m_ammoPanel, makeWindow<GUIAmmoPanel>());
    resetWindow(m_arenaWindow, makeWindow<GUIArenaWindow>());
    resetWindow(m_arenaReminder, makeWindow<GUIArenaReminder>());
    resetWindow(m_questsWindow, makeWindow<GUIQuestsWindow>());
    resetWindow(m_taskWindow, makeWindow<GUITaskWindow>());
    resetWindow(m_npcDialog, makeWindow<GUINpcDialog>());
    resetWindow(m_profAlt, makeWindow<GUIProfAlt>());
    // 5: the details frame
    resetWindow(m_detailsFrame, [] {
        auto frame = GUIFrame::create();
        frame->setAutoHeight(true);
        frame->setAutoWidth(true);
        return frame;
    });
    if (m_detailsFrame) {
        m_detailsFrame->setPopAnimation(true);
        m_detailsFrame->setDraggable(true);
        m_detailsFrame->setRaiseOnActivate(true);
        m_detailsFrame->setIgnoreInput(false);
    }
    // 6
    resetWindow(m_expirableItems, makeBare<ExpirableItemsManager>);
    resetWindow(m_globalSettingsWindow, makeWindow<GUIGlobalSettings>());
    resetWindow(m_guestRegistration, makeWindow<Modules::Login::Alert::GuestRegistrationWindow>());
    resetWindow(m_bugReport, makeWindow<GUIBugReport>());
    // 7: the top panel and its portraits
    if (!m_topPanel) {
        // Done only for an empty slot, so the portraits are fetched and their teardowns registered
        // once for a top panel, not again on later passes.
        obtainWindow(m_topPanel, makeWindow<GUITopPanel>(), 2);
        makeTopPanelPortraits();
    }
    // 8
    keepWindow(
        m_chatPanel, [width] { return makeChatPanel<GUIChatPanel>(width); }, 10);
    // The chat and bottom panels come before the chest icon and the button panel, whose positions
    // are worked out from their heights.
    keepWindow(m_bottomPanel, makeWindow<GUIBottomPanel>(), 9);
    // 9
    keepWindow(m_areaLinks, makeWindow<GUIAreaLinks>(), 8);
    // Runs on each pass, so the area links start closed after every change between world and
    // fight.
    if (m_areaLinks) m_areaLinks->closePanel(true);
    // 10
    keepWindow(m_chestBonusIcon, makeWindow<GUIChestBonusIcon>(), 7);
    if (m_chestBonusIcon) {
        // This first position allows for the bottom panel alone. layoutBottomWidgets repeats it at
        // the end with the height of an open chat added.
        const int bottom = m_bottomPanel ? m_bottomPanel->getHeight() : 0;
        m_chestBonusIcon->setPosition(width - static_cast<int>(scaleToScreen(200.f)), bottom,
                                      kAlignRightBottom);
        // Closing comes before classify, so what the icon shows afterwards follows from the data
        // it holds and not from an earlier pass.
        m_chestBonusIcon->close();
        // The player's data may have come before the HUD: the icon shows what it already holds.
        m_chestBonusIcon->classify();
    }
    // 11
    resetWindow(m_bonusInfoWindow, makeWindow<GUIBonusInfoWindow>(0));
    resetWindow(m_bonusInfoWindow2, makeWindow<GUIBonusInfoWindow>(1));
    resetWindow(m_uniqueItemBuyWindow, makeWindow<GUIUniqueItemBuyWindow>());
    // 12: above the HUD's panels and the location's links lists, under the windows a player
    // opens (a modal window's veil draws the notices again over itself)
    resetWindow(
        m_notifications, [this] { return makeNotifications(); }, kNotificationsZ);
    if (m_notifications) m_notifications->open();
    // 13
    keepWindow(m_eventsPad, makeWindow<GUIEventsPad>());
    keepWindow(m_taskList, makeWindow<GUITaskList>());
    keepWindow(
        m_buttonPanel,
        [this, width] {
            // Built by hand because its place depends on two other panels. They are read when this
            // function runs, so step 8 has to come first; with an empty slot buttonPanelTop would
            // leave that panel's height out.
            auto panel = std::make_shared<GUIButtonPanel>();
            panel->init();
            panel->setPosition(width, MainScreen::buttonPanelTop(m_chatPanel.get(), m_bottomPanel.get()),
                               kAlignRightBottom);
            return panel;
        },
        1);
    // 14: the insets clear the button panel, the area links and the top panel
    {
        // Final insets from the real sizes. With a button panel 60 wide, a scaled gap of 4, area
        // links 30 high, a top panel of 50 and a scaled 40 below it, the call is setPadding(64,
        // 30, 64, 90). A panel that was not made counts as 0, leaving just the gaps.
        const int side =
            (m_buttonPanel ? m_buttonPanel->getWidth() : 0) + static_cast<int>(scaleToScreen(4.f));
        const int bottom = m_areaLinks ? m_areaLinks->getHeight() : 0;
        const int top = (m_topPanel ? m_topPanel->getHeight() : 0) + static_cast<int>(scaleToScreen(40.f));
        setPadding(side, bottom, side, top);
    }
    // 15
    keepWindow(m_mainAreaFrame, makeWindow<GUIMainAreaFrame>(), -1);
    keepWindow(
        m_fightWidgets, [] { return GUIFightWidgets::create(); }, -1);
    // 16
    resetWindow(m_persWindow, makeWindow<GUIPersWindow>());
    resetWindow(m_store, makeWindow<GUIStore>());
    resetWindow(m_auction, makeWindow<GUIAuction>());
    resetWindow(m_bookWindow, makeWindow<Gui::Book::Window>(false));
    resetWindow(m_reputationsWindow, makeWindow<Gui::Reputations::Window>(false));
    resetWindow(m_repairWindow, makeWindow<GUIRepairWindow>());
    resetWindow(m_collectionsWindow, makeWindow<Modules::Collections::Window>(false));
    resetWindow(m_professionsWindow, makeWindow<Gui::Professions::Window>(false));
    resetWindow(m_achievementsWindow, makeWindow<GUIAchievementsWindow>());
    resetWindow(m_selectClass, makeWindow<GUISelectClass>());
    resetWindow(m_mentors, makeWindow<GUIMentors>());
    resetWindow(m_mentorsSupport, makeWindow<GUIMentorsSupport>());
    resetWindow(m_admin, makeWindow<GUIAdmin>());
    // 17
    if (World::getInstance()->getSettings().hasInGameClanSupport())
        resetWindow(m_clanInfoWindow, makeWindow<GUIClanInfoWindow>());
    // 18
    resetWindow(m_miniGameWindow, makeWindow<GUIMiniGameWindow>());
    resetWindow(m_diceWindow, makeWindow<GUIDiceWindow>());
    resetWindow(m_subAreaWindow, [this] {
        // The window is built on the map of the current area, which comes from the main area frame
        // of step 15. Before an area is loaded it gets a null map instead.
        auto area = getAreaMap();
        auto window = std::make_shared<GUISubAreaWindow>(area ? area->getMap() : nullptr);
        window->init();
        return window;
    });
    resetWindow(m_teleportDialog, makeWindow<GUITeleportDialog>());
    resetWindow(m_teleportItemBuyDialog, makeWindow<GUITeleportItemBuyDialog>());
    resetWindow(m_recommendedItemsWindow, makeWindow<GUIRecommendedItemsWindow>());
    resetWindow(m_recommendedEnchantsWindow, makeWindow<GUIRecommendedEnchantsWindow>());
    resetWindow(m_areaLinkConfirmWindow, makeWindow<GUIAreaLinkConfirmWindow>());
    resetWindow(m_enchants, makeWindow<GUIEnchants>());
    resetWindow(m_farmSeedWindow, makeWindow<GUIFarmSeedWindow>());
    resetWindow(m_netWindow, makeWindow<GUINetWindow>());
    resetWindow(m_areaItemsWindow, makeWindow<GUIAreaItemsWindow>());
    resetWindow(m_minerWindow, makeWindow<GUIMinerWindow>());
    resetWindow(m_bagBoostWindow, makeWindow<GUIBagBoostWindow>());
    // 19: the loader
    keepWindow(m_loader, [this, width, height] {
        // The loader is centred on the screen and closed straight away, so it stays out of sight
        // until something opens it. While it is closed, onWidgetEvent ignores its request to raise
        // the chat panel.
        auto loader = GUILoader::create("main_gear");
        loader->setPosition(width / 2, height / 2, kAlignCentred);
        loader->setReleaseWithoutPress(true);
        loader->close();
        // Makes this screen the receiver of the loader's events; onWidgetEvent compares the sender
        // with m_loader before acting on them.
        loader->setTarget(this, 0);
        return loader;
    });
    // 20
    resetWindow(m_fightResults, makeWindow<GUIFightResults>(), 2);
    // 21
    resetWindow(m_map, makeWindow<GUIMap>());
    resetWindow(m_bank, makeWindow<GUIBank>());
    resetWindow(m_helpWindow, makeWindow<GUIHelpWindow>());
    resetWindow(m_offerWindow, makeWindow<Modules::Bonus::OfferWindow>(false));
    resetWindow(m_dailyBonusWindow, makeWindow<Modules::Bonus::DailyBonusWindow>(false));
    resetWindow(m_levelupWindow, makeWindow<Gui::Levelup::Window>(false));
    resetWindow(m_reputationRankWindow, makeWindow<Modules::Upgrade::ReputationRank::Window>(false));
    resetWindow(m_rankWindow, makeWindow<Modules::Upgrade::Rank::Window>(false));
    resetWindow(m_rank2Window, makeWindow<Modules::Upgrade::Rank2::Window>(false));
    resetWindow(m_processResults, makeWindow<GUIProcessResults>());
    resetWindow(m_collectionReadyWindow, makeWindow<GUICollectionReadyWindow>());
    resetWindow(m_collectionBuyWindow, makeWindow<GUICollectionBuyWnd>());
    resetWindow(m_dragonRenameWindow, makeWindow<GUIDragonRenameWindow>());
    resetWindow(m_presetRenameWindow, makeWindow<GUIPresetRenameWindow>());
    resetWindow(m_renameWindow, makeWindow<GUIRenameWindow>());
    resetWindow(m_shipRenameWindow, makeWindow<GUIShipRenameWindow>());
    resetWindow(m_shipBuffs, makeWindow<GUIShipBuffs>());
    resetWindow(m_detectedShipsWindow, makeWindow<GUIDetectedShipsWindow>());
    resetWindow(m_shipInfo, makeWindow<GUIShipInfo>());
    resetWindow(m_chest, makeWindow<GUIChest>());
    resetWindow(m_dressRoom, makeWindow<GUIDressRoom>());
    resetWindow(m_seaDock, makeWindow<GUISeaDock>());
    resetWindow(m_giftsWindow, makeWindow<GUIGiftsWindow>());
    resetWindow(m_messageWindow, [] { return Gui::Message::Window::create(); });
    resetWindow(m_chatMessageWindow, makeWindow<GUIChatMessageWindow>());
    resetWindow(m_changeRoleDialog, makeWindow<GUIChangeRoleDialog>());
    resetWindow(m_clanGenericListWindow, makeWindow<GUIClanGenericListWindow>());
    resetWindow(
        m_infoWindow, [] { return Gui::Message::InfoWindow::create(); }, 0);
    resetWindow(m_healRequested, makeWindow<GUIHealRequested>());
    resetWindow(m_editTextWindow, [] { return Gui::Message::GUIEditTextWnd::create(); });
    resetWindow(m_actionDialog, makeWindow<GUIActionDialog>());
    resetWindow(m_userInfoExt, makeWindow<GUIUserInfoExt>());
    resetWindow(m_userCompare, makeWindow<GUIUserCompare>());
    resetWindow(m_areaPreloader, makeBare<TAreaPreloaderWnd>);
    resetWindow(m_prisonWindow, makeWindow<GUIPrisonWindow>());
    resetWindow(m_botPanel, makeWindow<GUIBotPanel>());
    resetWindow(m_attackPanel, makeWindow<GUIAttackPanel>());
    resetWindow(m_quickBuyingEffects, makeWindow<GUIQuickBuyingEffects>());
    resetWindow(m_npcActionWindow, makeWindow<GUINpcActionWindow>());
    resetWindow(m_clanExchanger, makeWindow<GUIClanExchanger>());
    // 22
    keepWindow(m_seaFightStatus, makeWindow<GUISeaFightStatus>());
    keepWindow(m_seaJourneyStatus, makeWindow<GUISeaJourneyStatus>());
    keepWindow(m_captureTheFlagStatus, makeWindow<GUICaptureTheFlagStatus>());
    keepWindow(m_sloughStatus, makeWindow<GUISloughStatus>());
    keepWindow(m_nearUserPanel, makeWindow<GUINearUserPanel>());
    keepWindow(m_seaFightWidgets, makeWindow<GUISeaFightWidgets>(), 4000);
    keepWindow(m_tutorialPad, makeWindow<GUITutorialPad>(), 99999);
    // 23
    resetWindow(m_statueWindow, makeWindow<Modules::Statue::Window>(false));
    resetWindow(m_buffsList, [] {
        // makeWindow returns a function that makes the window. It is called on the spot here, so
        // that the flag can be set on the finished list before it is handed over.
        auto list = makeWindow<GUIBuffsList>(false)();
        list->setRaiseOnActivate(true);
        return list;
    });
    // 24: the one tooltip manager (one made before the registry is adopted)
    if (m_altManager && !m_registry->holds(m_altManager.get())) {
        // The manager came from an earlier pass without a registry, so this one does not know it
        // yet. Adopting it keeps the same object in use, instead of making a second manager beside
        // it.
        m_registry->adopt(m_altManager);
    } else {
        keepWindow(m_altManager, [width, height] {
            auto manager = Tooltips::createAltManager();
            manager->setSize(width, height);
            return manager;
        });
    }
    // 25, 26
    hideSeaFightHud();
    // Comes last because it measures and moves widgets from several steps: the bottom panel, area
    // links, notices and chest icon. A closed chat passes 0, which puts the bottom panel at the
    // screen's lower edge; an open chat of 200 lifts it to just under that height.
    layoutBottomWidgets(openHeight(m_chatPanel));
}
