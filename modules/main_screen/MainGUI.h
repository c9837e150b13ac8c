#pragma once
// The main screen: the one place that shows alerts and owns the game's windows.

#include <cstdint>
#include <functional>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include <boost/optional.hpp>

#include "core/events/EventParams.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrame.h"
#include "gui/NotificationFrames.h"
#include "modules/main_screen/MainGUISlots.h"

class ExpirableItemsManager;
struct StatueData;
class GUIAchievementsWindow;
class GUIActionDialog;
class GUIAdmin;
class GUIAlert;
class ItemData;
class Slot;
class GUIAltManager;
class GUIAmmoPanel;
class GUIAreaFightsDialog;
class GUIAreaItemsWindow;
class GUIAreaLinkConfirmWindow;
class GUIAreaLinkDialog;
class GUIAreaLinks;
class GUIArenaReminder;
class GUIArenaWindow;
class GUIAttackPanel;
class GUIAttackUserDialog;
class GUIAuction;
class GUIBagBoostWindow;
class GUIBank;
class GUIBonusInfoWindow;
class GUIBotPanel;
class GUIBottomPanel;
class GUIBuffsList;
class GUIBugReport;
class GUIButtonPanel;
class GUICaptureTheFlagStatus;
class GUIChangeRoleDialog;
class GUIChatMessageWindow;
class GUIChatPanel;
class GUIChest;
class GUIChestBonusIcon;
class GUIClanExchanger;
class GUIClanGenericListWindow;
class GUIClanInfoWindow;
class CollectionBuyController;
class GUICollectionBuyWnd;
class GUICollectionReadyWindow;
class GUICurseUserDialog;
class GUIDetectedShipsWindow;
class GUIDiceWindow;
class GUIDragonRenameWindow;
class GUIDressRoom;
class GUIEnchants;
class GUIEventsPad;
class GUIFarmSeedWindow;
class GUIFightResults;
class GUIFightWidgets;
class GUIFrame;
class GUIGiftsWindow;
class GUIGlobalSettings;
class GUIHealRequested;
class GUIHealerDialog;
class GUIHelpWindow;
class GUIItemInfo;
class GUILoader;
class GUILootDistribution;
class GUILootPopup;
class GUIMainAreaFrame;
class GUIMap;
class GUIMedalInfo;
class GUIMentors;
class GUIMentorsSupport;
class GUIMinerWindow;
class GUIMiniGameWindow;
class GUINearUserPanel;
class GUINetWindow;
class GUINpcActionWindow;
class GUINpcDialog;
class GUINumpad;
class GUIOppPanel;
class GUIPartyLootDialog;
class GUIPersPanel;
class GUIPersWindow;
class GUIPopupManager;
class GUIPresetRenameWindow;
class GUIPrisonWindow;
class GUIProcessResults;
class GUIProfAlt;
class GUIQuestsWindow;
class GUIQuickBuyingEffects;
class GUIRecommendedEnchantsWindow;
class GUIRecommendedItemsWindow;
class GUIRenameWindow;
class GUIRepairWindow;
class GUISeaDock;
class GUISeaFightStatus;
class GUISeaFightWidgets;
class GUISeaJourneyStatus;
class GUISelectClass;
class GUIShipBuffs;
class GUIShipInfo;
class GUIShipRenameWindow;
class GUISloughStatus;
class GUIStore;
class GUISubAreaWindow;
class GUITaskList;
class GUITaskWindow;
class GUITeleportDialog;
class GUITeleportItemBuyDialog;
class GUITopPanel;
class GUITradeDialog;
class GUITutorialPad;
class GUIUniqueItemBuyWindow;
class GUIUserCompare;
class GUIUserInfoExt;
class TAreaPreloaderWnd;
namespace Gui::Book {
class Window;
}  // namespace Gui::Book
namespace Gui::Levelup {
class Window;
}  // namespace Gui::Levelup
namespace Gui::Message {
class GUIEditTextWnd;
class InfoWindow;
class Window;
}  // namespace Gui::Message
namespace Gui::Notification {
class ItemsFrame;
}  // namespace Gui::Notification
namespace Gui::Professions {
class Window;
}  // namespace Gui::Professions
namespace Gui::Reputations {
class Window;
}  // namespace Gui::Reputations
namespace Modules::Bonus {
class DailyBonusWindow;
class OfferWindow;
}  // namespace Modules::Bonus
namespace Modules::Collections {
class Window;
}  // namespace Modules::Collections
namespace Modules::Login {
class Frame;
class LoadFrame;
}  // namespace Modules::Login
namespace Modules::Login::Alert {
class GuestRegistrationWindow;
}  // namespace Modules::Login::Alert
namespace Modules::Statue {
class Window;
}  // namespace Modules::Statue
namespace Modules::Upgrade::Rank {
class Window;
}  // namespace Modules::Upgrade::Rank
namespace Modules::Upgrade::Rank2 {
class Window;
}  // namespace Modules::Upgrade::Rank2
namespace Modules::Upgrade::ReputationRank {
class Window;
}  // namespace Modules::Upgrade::ReputationRank
class AreaBotInfo;
class BotObject2;
class BaseUser;
class ChatMessage;
class DiceInfo;
class HealRequested;
class PartyItem;
class PropertyBag;
class TSWFDefinition;
struct AreaPreloader;
struct FarmPoint;
namespace Template {
struct Collection;
}  // namespace Template
namespace core {
class Amf;
}  // namespace core
class AreaMap;
class FightResultVO;
class GUIArea;
class GUIMainArea;
class LoadViewInterface;
class WindowRegistry;
struct PopupRequest;
namespace Gui::Message {
struct EditTextParams;
struct MessageParams;
}  // namespace Gui::Message

class MainGUI : public GUIFrame {
public:
    /// Receives every alert handed to showAlert (tests install one).
    using AlertObserver = std::function<void(const std::string& title, const std::string& text,
                                             const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                             bool closeOnButton)>;

    /// The main screen's states: 0 torn down, 1 created (load frame), 2 lobby, 3 loading, 4 the
    /// world, 5 a fight. Bus event 344 carries it as an int.
    using State = int;

    MainGUI();
    ~MainGUI() override;

    /// The main screen, initialised: a frame of the director's window size at (0, 0).
    static std::shared_ptr<MainGUI> create();
    /// The main screen's size; the director's window before the main screen exists.
    static cocos2d::CCSize screenSize();
    void init() override;

    /// Installs the main screen's answers to the hooks of the game connection: a failed command's
    /// server error is shown in the world's main screen. Called once at start-up.
    static void installHooks();
    /// The address the desktop could not open goes to the clipboard, and an alert shows it.
    static void showUnopenedUrl(const std::string& url);

    /// Shows the message in the alert window. Exclusive: while this alert is open a later one is
    /// dropped. Close-on-button: pressing a button closes the alert. The close callback runs when
    /// the player closes the alert with its close control.
    void showAlert(const std::string& title, const std::string& text,
                   const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive, bool closeOnButton,
                   std::function<void()> onClose);
    static void setAlertObserver(AlertObserver observer);
    /// Receives the close callback of every alert handed to showAlert (tests install one).
    using AlertCloseObserver = std::function<void(std::function<void()> onClose)>;
    static void setAlertCloseObserver(AlertCloseObserver observer);

    /// Opens the URL in the system browser (Platform::openUrl, which opens only http and https),
    /// its query re-encoded. With `relative` set, nothing opens without a session or for an empty
    /// URL; the URL is trimmed, and one that does not begin with "http://" or "https://" is put on
    /// the game site, the session's "info_domain" ("https://" added when it names neither scheme),
    /// with one "/" between the two; without a site nothing opens. The main screen, the title and
    /// `flag` are not used.
    static void openUrl(const std::shared_ptr<MainGUI>& gui, const std::string& title, const std::string& url,
                        bool flag, bool relative);

    /// The please-wait loader: text (with it a countdown and the veil), seconds (the countdown's end
    /// in server time), abortable (an abort button running the abort callback), keep on top.
    /// hideLoader hides it.
    void showLoader(const std::string& text, double seconds, bool abortable, std::function<void()> onAbort,
                    bool keepOnTop);
    void hideLoader();
    bool isLoaderShown() const { return m_loaderShown; }
    /// The arguments of the last showLoader.
    struct LoaderRequest {
        std::string text;
        double seconds = 0.0;
        bool abortable = false;
        bool hasAbortCallback = false;
        bool keepOnTop = false;
    };
    const LoaderRequest& getLoaderRequest() const { return m_loaderRequest; }
    /// Receives every show (true, text) and hide (false, "") of the loader (tests install one).
    using LoaderObserver = std::function<void(bool shown, const std::string& text)>;
    static void setLoaderObserver(LoaderObserver observer);

    /// An action of the main screen (an alert button without its own callback reports its tag
    /// with code 323). GUIAlert::kReconnectTag: back to the world state and
    /// ConnectionKeeper::reconnect; kGameExitTag: the process ends when started with a game domain
    /// and a user, else World::restart.
    void onAction(int code, int tag);
    /// The main screen's own action tags (of alert buttons and of clicks aimed at the screen).
    static constexpr int kOpenBankTag = -63;   // opens the bank
    static constexpr int kGameExitTag = -151;  // leaves the game
    static constexpr int kQuitTag = -202;      // quits the client

    /// Shows a tooltip for the node built from the parameters (the manager comes to the front
    /// first); its number, 0 without a tooltip manager or when the parameters build none.
    int showAlt(cocos2d::CCNode* node, const EventParams& params);
    /// Removes the tooltip on screen when id is negative or its number.
    void hideAlt(int id);
    /// The one tooltip manager, made by refreshHud; empty before.
    std::shared_ptr<GUIAltManager> getAltManager() const { return m_altManager; }
    /// Makes the world's windows that are missing and resets the HUD (states 4 and 5). Without a
    /// window registry only the tooltip manager is made.
    void refreshHud();
    /// Destroys the window registry (every window it made leaves the screen and its slot empties)
    /// and makes a new, empty one.
    void rebuildRegistry();
    bool hasRegistry() const { return static_cast<bool>(m_registry); }
    WindowRegistry* getRegistry() const { return m_registry.get(); }
    /// Tests that make a screen per case: while a filter is set, the windows of the classes it
    /// accepts (slot class names) outlive their screen. When a screen's registry goes, each such
    /// window that is closed is put aside; the next screen's world pass takes it into its slot
    /// instead of making one, at the same place and closed, as a new one would be. No filter (the
    /// default) puts nothing aside and takes nothing; the windows aside stay for the key. A filter
    /// under another key first destroys them; releaseKeptWindows destroys them too.
    using WindowKeepFilter = std::function<bool(const char* cls)>;
    static void keepWindows(const std::string& key, WindowKeepFilter filter);
    static void releaseKeptWindows();
    /// The player's portrait panel of the top bar; empty until the HUD has one.
    std::shared_ptr<GUIPersPanel> getPersPanel() const { return m_persPanel; }
    std::shared_ptr<GUIOppPanel> getOppPanel() const { return m_oppPanel; }
    void setPersPanel(std::shared_ptr<GUIPersPanel> panel) { m_persPanel = std::move(panel); }
    using GUIFrame::hideAlt;
    using GUIFrame::showAlt;

    /// The splash: while the director runs a scene, the GL view makes the background node (the
    /// login picture of the login screen index, the root scene's, when picture is set), which goes
    /// into the backdrop.
    void showLoginBackground(bool picture, int mode);
    /// The arguments of the last showLoginBackground (false, 0 before the first).
    bool getLoginBackgroundPicture() const { return m_loginBackgroundPicture; }
    int getLoginBackgroundMode() const { return m_loginBackgroundMode; }

    /// The login frame's loading page as the view of the game load; without a login frame the view
    /// set with setLoadView.
    std::shared_ptr<LoadViewInterface> getLoadView() const;
    void setLoadView(std::shared_ptr<LoadViewInterface> view) { m_loadView = std::move(view); }

    /// The login frame is made for a guest character that has to register.
    void setLoginFrameFlag(bool on) { m_loginFrameFlag = on; }
    bool getLoginFrameFlag() const { return m_loginFrameFlag; }

    // Input the world offers the whole screen: counted, then routed to the screen's widgets.
    bool onTouchBegan(const cocos2d::TouchSet& touches) override;
    bool onTouchMoved(const cocos2d::TouchSet& touches) override;
    bool onTouchEnded(const cocos2d::TouchSet& touches) override;
    bool onMouseMove(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    bool onMouseWheel(const std::shared_ptr<cocos2d::CCTouch>& touch) override;
    /// Calls of each input operation so far, in the order began, moved, ended, hover, wheel.
    struct InputCounts {
        int began = 0;
        int moved = 0;
        int ended = 0;
        int hover = 0;
        int wheel = 0;
    };
    const InputCounts& getInputCounts() const { return m_inputCounts; }

    /// The main screen state. Setting a new one rebuilds the windows it needs, saves the cache
    /// index and posts bus event 344 {"state"}; state 0 tears the windows down without either.
    int getState() const { return m_state; }
    void setState(State state);
    bool isInFight() const { return m_state == kStateFight; }
    static constexpr int kStateTornDown = 0;
    static constexpr int kStateCreated = 1;
    static constexpr int kStateLobby = 2;
    static constexpr int kStateLoading = 3;
    static constexpr int kStateWorld = 4;
    static constexpr int kStateFight = 5;

    // ---- lobby and exit ----
    /// Builds the login frame (or adds the one kept) and hands it to the window registry.
    void enterLobby();
    /// The lobby's exit question; with ask false the program quits at once.
    void showExitConfirm(bool ask);
    /// The game's exit question, with the seconds the character stays in the game.
    void showGameExitConfirm();

    // ---- fight view ----
    void enterFightView();
    void leaveFightView();
    /// The fight ended outside setState: back to the world view.
    void onFightOver();
    /// Shows the process result waiting in its window, except during a fight.
    void showPendingProcessResults();

    // ---- location status and HUD operations ----
    /// Hides every location status widget and shows the one that fits where the player is; the
    /// HUD buttons are refreshed too unless keepButtons.
    void refreshLocationStatus(bool keepButtons);
    /// Hides and resets every location status widget.
    void resetLocationStatus();
    /// Shows the sea-journey status when the player's party is on a sea journey; whether it is.
    bool updateSeaJourney();
    void hideSeaFightHud();
    /// The followed-tasks list and the button panel for the state, the badges and the battle
    /// button.
    void refreshHudButtons();
    /// The bottom panel's height, with the open chat panel's and the area-links bar's.
    int getBottomHudHeight(bool withAreaLinks, bool withChat) const;
    /// The top panel's height, less its buffs strip when lessBuffs and the strip is visible.
    int getTopPanelHeight(bool lessBuffs) const;
    /// False while a text field holds the keyboard.
    bool areHotkeysAllowed() const;
    /// A window opens: the field holding the keyboard (or that gave it up to this opening) is
    /// kept for it. It closes: that field takes the keyboard again when no other holds it.
    void keepKeyboardFor(const std::string& module);
    void returnKeyboardFrom(const std::string& module);
    bool isDiceWindowShown() const;
    /// Centres the backdrop on the screen at the screen's size.
    void layoutBackdrop();
    /// Places the bottom panel, the area-links bar, the notification list and the chest icon
    /// above the given height.
    void layoutBottomWidgets(int height);
    void resetBattleButton();
    /// Closes the bot and player attack panels and the area link dialog.
    void closeAttackWindows();
    void setAreaLinksDelay(int seconds);
    /// Closes the details frame when it is open with that tag.
    void closeDetailsFrame(int id);
    void hideItemInfo();
    /// Closes the widget of that name among the screen's descendants; false when there is none.
    bool closeModule(const std::string& name);
    void refreshChatPanel();
    /// Opens the daily bonus window when the player's level is the settings' minimum for it.
    void openDailyBonusAtMinLevel();
    void openDailyBonus();
    /// Hands the meta template to the enchants window when it is open.
    void sendEnchantMeta(int itemTplId);
    void openAuction(int itemTplId);
    void openAuctionLot(const std::string& bagItemKey, const std::string& text);

    // ---- modules ----
    /// Whether the player may use the module; a refusal is shown under `title` when it is not
    /// empty. npcId matters for "store" only (0: the global store).
    bool checkModuleAccess(const std::string& module, const std::string& title, int npcId);
    /// Opens the module after a silent gate check; false when the gate refuses or the window
    /// catalogue (WindowCatalogue.h) has no entry of the name, which then opens nothing.
    bool openModule(const std::string& module, const EventParams& params);
    void openStore(int npcId, int itemTplId);
    /// Opens the global store with a task target of those item templates selected.
    void openStoreForTarget(const std::vector<int>& itemTplIds);
    /// The store on these templates, as openStoreForTarget (the used-up item's "Купить").
    void openStoreForItems(const std::vector<int>& itemTplIds);
    void openReputations(int reputationId);
    /// Whether a window reported itself open under that module name and has not closed since.
    bool isModuleOpen(const std::string& name) const;

    // ---- events ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onEscape();
    /// Opens the character window on the tab (after the "bag" gate).
    void openCharacterTab(int tab);
    /// Whether the open fight results window shows the item.
    bool isItemInFightResults(const std::string& itemId) const;
    /// A rich-text element was clicked (bus 353): the element's action by its "tag"; an unknown
    /// tag, or a required parameter missing or of another type, does nothing.
    void onRichTextLink(const EventParams& params);
    /// The player reached a level (levelUp: by gaining it).
    void onLevel(int level, bool levelUp);
    void onRecipeFinished(int recipeId);
    /// An item's count in the bag changed.
    void onItemCountChanged(const std::string& itemId, int oldCountInBag, bool showBrokenNotification,
                            bool isRemovedFromAuctionHint);
    /// The windows that show the stored user setting read it again.
    void applyUserSetting(const std::string& key);
    void clearQuestPointers();
    void showQuestPointers();

    // ---- windows ----
    const std::shared_ptr<GUIAttackUserDialog>& getAttackUserDialog() const { return m_attackUserDialog; }
    const std::shared_ptr<GUICurseUserDialog>& getCurseUserDialog() const { return m_curseUserDialog; }
    const std::shared_ptr<GUIHelpWindow>& getHelpWindow() const { return m_helpWindow; }
    const std::shared_ptr<GUIHealerDialog>& getHealerDialog() const { return m_healerDialog; }
    const std::shared_ptr<GUIGiftsWindow>& getGiftsWindow() const { return m_giftsWindow; }
    const std::shared_ptr<GUIHealRequested>& getHealRequested() const { return m_healRequested; }
    const std::shared_ptr<GUILootPopup>& getLootPopup() const { return m_lootPopup; }
    const std::shared_ptr<GUIActionDialog>& getActionDialog() const { return m_actionDialog; }
    const std::shared_ptr<GUIProfAlt>& getProfAlt() const { return m_profAlt; }
    const std::shared_ptr<GUIClanInfoWindow>& getClanInfoWindow() const { return m_clanInfoWindow; }
    const std::shared_ptr<GUIClanGenericListWindow>& getClanGenericListWindow() const { return m_clanGenericListWindow; }
    const std::shared_ptr<GUITradeDialog>& getTradeDialog() const { return m_tradeDialog; }
    const std::shared_ptr<GUIUniqueItemBuyWindow>& getUniqueItemBuyWindow() const {
        return m_uniqueItemBuyWindow;
    }
    const std::shared_ptr<GUITopPanel>& getTopPanel() const { return m_topPanel; }
    /// The fight screen and the fight results window, once made.
    const std::shared_ptr<GUIFightWidgets>& getFightWidgets() const { return m_fightWidgets; }
    const std::shared_ptr<GUIFightResults>& getFightResults() const { return m_fightResults; }
    /// The names of the open windows, the last opened last.
    const std::list<std::string>& getOpenWindows() const { return m_openWindows; }
    const std::shared_ptr<GUITutorialPad>& getTutorialPad() const { return m_tutorialPad; }
    const std::shared_ptr<GUIEventsPad>& getEventsPad() const { return m_eventsPad; }
    std::shared_ptr<GUISubAreaWindow> getSubAreaWindow() const { return m_subAreaWindow; }
    // The link confirmations and the teleport dialogs (made on first use).
    std::shared_ptr<GUIAreaLinkDialog> getAreaLinkDialog() const { return m_areaLinkDialog; }
    std::shared_ptr<GUIAreaLinkConfirmWindow> getAreaLinkConfirmWindow() const {
        return m_areaLinkConfirmWindow;
    }
    std::shared_ptr<GUITeleportDialog> getTeleportDialog() const { return m_teleportDialog; }
    std::shared_ptr<GUITeleportItemBuyDialog> getTeleportItemBuyDialog() const {
        return m_teleportItemBuyDialog;
    }
    /// The id of the location shown by the location screen; 0 without one.
    int getCurrentAreaId() const;
    /// The shard code of the entered game (the code of the accepted enter request); nothing
    /// before the game was entered.
    boost::optional<std::string> getSessionShardCode() const;
    /// The alert window; empty until the first alert.
    const std::shared_ptr<GUIAlert>& getAlert() const { return m_alert; }
    const std::shared_ptr<Modules::Login::Frame>& getLoginFrame() const { return m_loginFrame; }
    const std::shared_ptr<GUIFrame>& getBackdrop() const { return m_backdrop; }
    /// The details frame; empty until the HUD made it.
    const std::shared_ptr<GUIFrame>& getDetailsFrame() const { return m_detailsFrame; }

    /// Visits every window slot in declaration order: number, class name, window (null when
    /// empty).
    void forEachSlot(const std::function<void(int number, const char* cls, const void* window)>& visit) const;
    /// The widget in the slot of the number (MainGUISlots.h); null when the slot is empty, holds no
    /// widget or there is no such slot. The window catalogue names its entries' slots so.
    std::shared_ptr<GUIWidget> getSlotWidget(int number) const;

    /// Code 323 is an action with the event id as its tag (onAction); a click with id -255 closes
    /// the window that holds the sender; a click with id -119 shows the sender's own tooltip at
    /// once, anchored at the sender.
    /// A click (310) with id -17 from an item cell runs that cell's activate.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The event id with which item cells report their default click.
    static constexpr int kItemCellEventId = -17;

    /// Asks the open popups to close (bus 374, once, and not while an alert is open), then fills
    /// the item card from the parameters ("place", "itemTplId", "itemData", "npcItem",
    /// "showNpcPrice", "maxLevel", or "buff") and raises it.
    void showItemInfo(const EventParams& params);
    /// The parameters of the last showItemInfo; empty before.
    const EventParams& getLastItemInfo() const { return m_lastItemInfo; }
    /// How many times showItemInfo ran.
    int getItemInfoCount() const { return m_itemInfoCount; }
    /// The item card (slot 24), once made.
    const std::shared_ptr<GUIItemInfo>& getItemInfo() const { return m_itemInfo; }

    /// The main location screen of the location frame; empty without the frame.
    std::shared_ptr<GUIMainArea> getAreaMap() const;
    /// Fills the location frame's slot (tests).
    void setMainAreaFrame(std::shared_ptr<GUIMainAreaFrame> frame) { m_mainAreaFrame = std::move(frame); }

    /// The character window, empty while it has not been made.
    std::shared_ptr<GUIPersWindow> getPersWindow() const { return m_persWindow; }
    void setPersWindow(std::shared_ptr<GUIPersWindow> window) { m_persWindow = std::move(window); }
    /// The id of the ship selected in the open shipyard window; empty while it is closed. Without a
    /// shipyard window, the id set with setSeaDockShipId.
    const std::string& getSeaDockShipId() const;
    void setSeaDockShipId(const std::string& shipId) { m_seaDockShipId = shipId; }

    // ---- item requests of the cells' actions ----
    /// After the "collections" gate: the collections window on the collection's group page with
    /// the collection selected; nothing for an unknown collection.
    void openCollections(int collectionId);
    /// Closes the repair window and sets it up for the item.
    void openRepairWindow(const ItemData& item, bool onArea);
    /// Whether the location's area map lists an object keyed by the item id (false for now).
    bool isItemOnArea(const std::string& itemId) const;
    /// The recommended-equipment window for the slots.
    void openRecommendedItems(const std::vector<const Slot*>& slots);

    // The message windows, each made on first use and reused.
    /// The question window, its top edge at the top of the screen, centred horizontally; the
    /// window's slot.
    std::shared_ptr<Gui::Message::Window> showMessage(const Gui::Message::MessageParams& params);
    void showInfoMessage(const std::string& title, const std::string& text);
    void openEditTextWindow(const Gui::Message::EditTextParams& params);
    std::shared_ptr<Gui::Message::Window> getMessageWindow() const { return m_messageWindow; }
    std::shared_ptr<Gui::Message::InfoWindow> getInfoWindow() const { return m_infoWindow; }
    std::shared_ptr<Gui::Message::GUIEditTextWnd> getEditTextWindow() const { return m_editTextWindow; }

    // Notifications: one stack showing five items, made on first use.
    /// The stack's depth among the screen's children: above the HUD's panels (the chat at 10)
    /// and the links bar's lists, under every window raised when it opens.
    static constexpr int kNotificationsZ = 20;
    std::shared_ptr<Gui::Notification::ItemsFrame> getNotifications();
    /// The notification list when it has been made; empty otherwise (makes nothing).
    std::shared_ptr<Gui::Notification::ItemsFrame> findNotifications() const { return m_notifications; }
    void addNotification(const std::shared_ptr<Gui::Notification::Item::Frame>& item);

    // Withdrawn requests: each takes the earlier request item of its kind (and key) off the
    // notification list; nothing when there is none.
    void removeClanRequest(int clanId);
    void removeFriendRequest(const std::string& nick);
    void removeMentorsRequest();
    void removePartyRequest(const std::string& id);
    void removeRaidRequest(const std::string& id);

    /// Brings the prison window up to date with the player's punishments (the updates are
    /// counted).
    void openPrisonWindow();
    int getPrisonWindowUpdates() const { return m_prisonWindowUpdates; }
    /// Closes the "npcDialog" module and has the preloader window show the preloader of that id;
    /// the window decides by the player's settings whether it is shown. The last id asked for, 0
    /// none.
    void showLocationPreloader(int preloaderId);
    int getLocationPreloaderRequest() const { return m_locationPreloaderRequest; }

    // Popups: one manager, made on first use and added with z 0 and order 0.
    std::shared_ptr<GUIPopupManager> getPopupManager();
    /// Opens (true) or toggles off (false) the popup; an opened popup brings the manager forward.
    bool showPopup(const PopupRequest& request);

    /// Sets the one number pad up for the request, opens it and places it beside the point (main
    /// screen coordinates), kept S(4) inside the screen. A maximum of 0 means none.
    void showNumpad(const std::string& requestName, const std::string& title, const std::string& iconPath,
                    int value, int maximum, const cocos2d::CCPoint& point);
    /// The number pad, made on first use of showNumpad.
    std::shared_ptr<GUINumpad> getNumpad() const { return m_numpad; }

    // Expiring items, used-up item offers and fight results.
    /// Makes the one expiring-items manager (a child, so that it gets the per-frame update);
    /// later calls return it.
    std::shared_ptr<ExpirableItemsManager> createExpirableItemsManager();
    std::shared_ptr<ExpirableItemsManager> getExpirableItemsManager() const { return m_expirableItems; }
    /// The expiring-item notice of the template with the seconds left; removeExpiredItemNotice
    /// takes it away, with its item of the notification list. The notices shown: template id ->
    /// seconds left.
    void showExpiredItemNotice(int itemTplId, double secondsLeft);
    void removeExpiredItemNotice(int itemTplId);
    const std::map<int, double>& getExpiredItemNotices() const { return m_expiredNotices; }
    /// Removes the used-up item offer of the template (its node tag) from the notification list.
    void removeItemNotification(int itemTplId);
    /// Opens the fight results window with the result after the delay (seconds); an attached
    /// recorder keeps the call.
    void showFightResults(const FightResultVO& result, double delay);
    struct ShownFightResult {
        std::string fightId;
        double delay;
    };
    /// Keeps the results handed to the results window (of any main screen) while it is attached,
    /// from its construction to its destruction; with none attached nothing is kept. A newer
    /// recorder receives until it is gone.
    class FightResultsRecorder {
    public:
        FightResultsRecorder();
        ~FightResultsRecorder();
        FightResultsRecorder(const FightResultsRecorder&) = delete;
        FightResultsRecorder& operator=(const FightResultsRecorder&) = delete;
        /// The shown results, oldest first.
        const std::vector<ShownFightResult>& shown() const { return m_shown; }

    private:
        friend class MainGUI;
        std::vector<ShownFightResult> m_shown;
        FightResultsRecorder* m_previous = nullptr;
    };

    // The chat panel and the bottom panel; empty until the screen's panels are built.
    std::shared_ptr<GUIChatPanel> getChatPanel() const { return m_chatPanel; }
    void setChatPanel(std::shared_ptr<GUIChatPanel> panel) { m_chatPanel = std::move(panel); }
    std::shared_ptr<GUIBottomPanel> getBottomPanel() const { return m_bottomPanel; }
    void setBottomPanel(std::shared_ptr<GUIBottomPanel> panel) { m_bottomPanel = std::move(panel); }
    /// The world map window; empty until made.
    std::shared_ptr<GUIMap> getMap() const { return m_map; }
    void setMap(std::shared_ptr<GUIMap> map) { m_map = std::move(map); }
    /// The dice game window while it is open; empty otherwise.
    std::shared_ptr<GUIDiceWindow> getDiceWindow() const { return m_diceWindow; }
    void setDiceWindow(std::shared_ptr<GUIDiceWindow> window) { m_diceWindow = std::move(window); }
    /// The settings window when it has been made; empty otherwise.
    std::shared_ptr<GUIGlobalSettings> getGlobalSettingsWindow() const { return m_globalSettingsWindow; }
    void setGlobalSettingsWindow(std::shared_ptr<GUIGlobalSettings> window) {
        m_globalSettingsWindow = std::move(window);
    }

    // ---- openers and forwarders: each passes its call on to the window of its slot and does
    // nothing while the slot is empty ----
    /// Sets the area-link confirmation up for the link and the action record and shows it.
    void openAreaLinkConfirm(int linkId, const PropertyBag& action);
    /// Sets the attack dialog up for the target (or none) and the handler, then raises it.
    void openAttackUserDialog(const std::shared_ptr<BaseUser>& target,
                              const std::function<void(int)>& onChoice);
    /// Closes the chest, gives it the house id and the flag, and opens it.
    void openChest(int houseId, bool flag);
    void openMedalInfo(const EventParams& params);
    void openLootDistribution(const std::string& text, const PartyItem& item, int value);
    void openMiniGame(int miniGameId);
    void openNpcActionWindow(int offerId);
    /// The recommended enchantments for the enchant slot codes of the item template.
    void openRecommendedEnchants(const std::set<std::string>& slotCodes, int itemTplId);
    /// The shipyard in mode 2 with a current ship (help hidden), else mode 0 (help shown).
    void openSeaDock();
    /// Fills the statue window with the statue's history (by key, the smallest the current
    /// holder), then opens it.
    void openStatueWindow(const std::map<int, StatueData>& history);
    /// Opens the sub-location window on the sub-location (the goal template is not passed on)
    /// and centres it.
    void openSubAreaWindow(int subAreaId, int goalTplId);
    /// The teleport dialog for the area, the farm point and the player record.
    void openTeleportDialog(int areaId, int farmPointId, const PropertyBag& user);
    /// Fills the frame with one farm-point tooltip per point of the kind in the location (0 the
    /// player's active farming profession, 1 clan war, 2 sidians), tags it with the location id,
    /// places it at (x, y, align) and opens it. Nothing for an empty frame.
    void showFarmPointsPopup(const std::shared_ptr<GUIFrame>& frame, int locationId, int kind, int x, int y,
                             std::uint32_t align);
    /// The farm-point popup in the details frame, at the screen's centre.
    void showFarmPointsPopupCentred(int locationId, int kind);

    /// The button panel's and the top panel's module highlights.
    void refreshModuleHighlights();
    /// The bottom panel's belts and the character window's bag.
    void refreshBelts();
    /// The location's area map clears the pressed state of its objects.
    void deselectMapObjects();
    void removeShipInviteNotification(const std::string& nick);
    void openTeleportItemBuyDialog(int id, int mode, int hasItem, int overloaded, int staminaShort);
    /// Only while the enchanting window is open.
    void confirmRemoveMeta(int first, int second, int third);
    /// The battle button's first (timer) and second captions, shown exactly when not empty.
    void setBattleButtonTimer(const std::string& text);
    void setBattleButtonCaption(const std::string& text);
    void setBattleButtonWaiting();
    void openAreaItemsWindow();
    void openAreaLinkDialog(int linkId);
    /// Outside a fight only.
    void showAttackPanel(const BaseUser& player, const cocos2d::CCPoint& point);
    void openBagBoostWindow(int actionId);
    /// Outside a fight only.
    void showBotPanel(const std::shared_ptr<BotObject2>& bot, const cocos2d::CCPoint& point);
    /// Closes the bot panel.
    void hideBotPanel();
    void openChangeRoleDialog(const BaseUser& user, int value);
    void showChatMessage(const std::shared_ptr<ChatMessage>& message);
    void openClanRankChoice(const std::shared_ptr<BaseUser>& member, const std::string& first,
                            const std::string& second);
    void openClanLeaderChoice(const std::string& text, std::function<void(const std::string&)> callback);
    /// The collection buy window for the controller's collection.
    void openCollectionBuyWindow(const std::shared_ptr<CollectionBuyController>& controller);
    /// After the "collections" gate: the collections window on the group's page.
    void openCollectionsGroup(int groupId);
    /// After the "professions" gate.
    void openProfessions(int value);
    void openFarmSeedWindow(const FarmPoint& point);
    void addHealRequest(const std::shared_ptr<HealRequested>& request);
    void openRepairWindowFor(const std::string& text);
    void openGuestRegistrationWindow();
    void openMinerWindow(int farmPointGroupId);
    /// Closes the net window when it exists, then sets it up for the point.
    void openNetWindow(const FarmPoint& point);
    /// Closes the module "npcDialog", then the preloader window shows the movie and the record.
    void openAreaPreloader(const std::shared_ptr<TSWFDefinition>& definition, const AreaPreloader& preloader);
    void openPresetRenameWindow(int presetId, const std::string& place);
    void showProfAlt(int farmPointId, const cocos2d::CCPoint& point);
    void updateSeaFightProgress(const core::Amf& progress);
    /// Opens the gifts window for a player's nick, or for a clan's title when forClan is set.
    void openGiftsWindow(const std::string& nick, bool forClan);
    void openShipRenameWindow(const std::string& shipId);
    void openShipRenameWindowWithName(int shipTplId);
    void openShipInfo(int shipTplId, const std::string& shipId);
    void updateDiceWindow(const std::shared_ptr<DiceInfo>& state);

    /// The event id of a widget whose click shows its own tooltip at once.
    static constexpr int kShowAltOnClickId = -119;

    // ---- the guest registration alert, the rename window and the load frame (empty slots until
    // made) ----
    const std::shared_ptr<Modules::Login::Alert::GuestRegistrationWindow>& getGuestRegistrationWindow()
        const {
        return m_guestRegistration;
    }
    const std::shared_ptr<GUIRenameWindow>& getRenameWindow() const { return m_renameWindow; }
    const std::shared_ptr<Modules::Login::LoadFrame>& getLoadFrame() const { return m_loadFrame; }
    const std::shared_ptr<GUILoader>& getLoader() const { return m_loader; }
    const std::shared_ptr<GUIButtonPanel>& getButtonPanel() const { return m_buttonPanel; }

private:
    /// The window of the slot; made through the registry when the slot is empty and a registry
    /// exists; else nothing.
    template <class T, class Factory>
    std::shared_ptr<T> obtainWindow(std::shared_ptr<T>& slot, Factory&& factory, int z = 0, int order = 0);
    /// As obtainWindow; without a registry the window is made and added directly (the callers
    /// that made their window on first use before the screen had states).
    template <class T, class Factory>
    std::shared_ptr<T> obtainWindowOrMake(std::shared_ptr<T>& slot, Factory&& factory, int z = 0);
    template <class T, class Factory>
    void resetWindow(std::shared_ptr<T>& slot, Factory&& factory, int z = 0);
    template <class T, class Factory>
    void keepWindow(std::shared_ptr<T>& slot, Factory&& factory, int z = 0);
    void clearNoticeMaps();
    /// Destroys the window registry, after putting aside the windows keepWindows accepts.
    void releaseRegistry();
    /// The window put aside for the slot (its address); empty when there is none.
    std::shared_ptr<void> takeKeptWindow(const void* slot);
    /// The views of the bag's items: the linked cells, an open item card, the reputations, the
    /// attack and curse dialogs.
    void refreshAfterBagChange();
    /// The guard of the outside-touch rules: the screen visible, interactive and not hidden, and a
    /// touch in the set.
    bool takesOutsideTouch(const cocos2d::TouchSet& touches) const;
    void createLoadFrame(bool created);
    void makeTopPanelPortraits();
    std::shared_ptr<GUIAlert> obtainAlert();
    std::shared_ptr<Gui::Notification::ItemsFrame> makeNotifications();
    void runExitAction(int tag);
    /// The events pad rebuilds and the task window shows its default task.
    void refreshEventsAndTask();
    /// The world map's marks, the location's task marks and the quest pointers.
    void refreshTaskMarks();

    // Bookkeeping of the screen's own operations.
    EventParams m_lastItemInfo;  // the parameters of the last showItemInfo
    int m_itemInfoCount = 0;
    std::map<int, double> m_expiredNotices;
    /// The expired-item notices made, per template in the order made; the oldest still on the
    /// list is the one a new expiry updates (one look-up, not a walk of the whole list).
    std::map<int, std::vector<std::weak_ptr<Gui::Notification::Item::Frame>>> m_expiredNoticeFrames;
    std::string m_seaDockShipId;
    std::shared_ptr<LoadViewInterface> m_loadView;
    InputCounts m_inputCounts;
    int m_loginBackgroundMode = 0;
    bool m_loginBackgroundPicture = false;
    bool m_loaderShown = false;
    LoaderRequest m_loaderRequest;
    int m_prisonWindowUpdates = 0;
    int m_locationPreloaderRequest = 0;

    State m_state = 0;
    std::list<std::string> m_openWindows;
    /// Per open window, the text field that held the keyboard when it opened (or gave it up to
    /// the click or the opening that brought it); the field gets it back when the window closes.
    std::map<std::string, std::weak_ptr<cocos2d::CCNode>> m_keyboardReturns;
    bool m_loginFrameFlag = false;
    std::map<std::string, std::shared_ptr<Gui::Notification::Item::Frame>> m_itemNotices;
    std::unordered_map<std::int64_t, std::shared_ptr<Gui::Notification::Item::Frame>> m_templateNotices;
    std::unique_ptr<WindowRegistry> m_registry;
#define QM_DECLARE_SLOT(number, type, member) std::shared_ptr<type> member;
    QM_MAIN_GUI_SLOTS(QM_DECLARE_SLOT)
#undef QM_DECLARE_SLOT
    std::shared_ptr<GUIFrame> m_backdrop;
};
