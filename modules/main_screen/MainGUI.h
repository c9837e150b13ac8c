#pragma once
// The main screen: the one place that shows alerts and owns the game's windows.

#include <functional>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/EventParams.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrame.h"
#include "gui/NotificationFrames.h"

class GUIAltManager;
class GUIArea;
class ExpirableItemsManager;
class FightResultVO;
class GUIBottomPanel;
class GUIDiceWindow;
class GUIGlobalSettings;
class GUIChatPanel;
class GUIMap;
class GUIPersPanel;
class GUIPersWindow;
class GUINumpad;
class GUIPopupManager;
struct PopupRequest;
namespace Gui::Notification {
class ItemsFrame;
namespace Item {
class Frame;
}
}  // namespace Gui::Notification
class LoadViewInterface;
namespace Gui::Message {
class GUIEditTextWnd;
class InfoWindow;
class Window;
struct EditTextParams;
struct MessageParams;
}  // namespace Gui::Message

class MainGUI : public GUIFrame {
public:
    /// Receives every alert handed to showAlert (tests install one).
    using AlertObserver = std::function<void(const std::string& title, const std::string& text,
                                             const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                             bool closeOnButton)>;

    MainGUI() = default;

    /// The main screen, initialised: a frame of the director's window size at (0, 0).
    static std::shared_ptr<MainGUI> create();
    void init() override;

    /// Installs the main screen's answers to the hooks of the game connection: a failed command's
    /// server error is shown in the world's main screen. Called once at start-up.
    static void installHooks();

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

    /// Opens the URL in the system browser (Platform::openUrl, which opens only http and https).
    /// With `relative` set, the URL is trimmed and one that contains neither "http://" nor
    /// "https://" is put on the game site: the session's "info_domain" ("https://" added when it
    /// has no scheme). The main screen, the title and `flag` are not used.
    static void openUrl(const std::shared_ptr<MainGUI>& gui, const std::string& title, const std::string& url,
                        bool flag, bool relative);

    /// The please-wait loader: text, countdown seconds, countdown flag, abort callback and
    /// abort-button flag. hideLoader hides it.
    void showLoader(const std::string& text, double countdown, bool withCountdown,
                    std::function<void()> onAbort, bool abortButton);
    void hideLoader();
    bool isLoaderShown() const { return m_loaderShown; }
    /// The arguments of the last showLoader.
    struct LoaderRequest {
        std::string text;
        double countdown = 0.0;
        bool withCountdown = false;
        bool hasAbortCallback = false;
        bool abortButton = false;
    };
    const LoaderRequest& getLoaderRequest() const { return m_loaderRequest; }
    /// Receives every show (true, text) and hide (false, "") of the loader (tests install one).
    using LoaderObserver = std::function<void(bool shown, const std::string& text)>;
    static void setLoaderObserver(LoaderObserver observer);

    /// An action of the main screen (an alert button without its own callback reports its tag
    /// with code 323). -66: back to the world state and ConnectionKeeper::reconnect; -151: the
    /// process ends when started with a game domain and a user, else World::restart.
    void onAction(int code, int tag);

    /// Shows a tooltip for the node built from the parameters (the manager comes to the front
    /// first); its number, 0 without a tooltip manager or when the parameters build none.
    int showAlt(cocos2d::CCNode* node, const EventParams& params);
    /// Removes the tooltip on screen when id is negative or its number.
    void hideAlt(int id);
    /// The one tooltip manager, made by refreshHud; empty before.
    std::shared_ptr<GUIAltManager> getAltManager() const { return m_altManager; }
    /// Brings the HUD up to date: makes the tooltip manager when there is none.
    void refreshHud();
    /// The player's portrait panel of the top bar; empty until the HUD has one.
    std::shared_ptr<GUIPersPanel> getPersPanel() const { return m_persPanel; }
    void setPersPanel(std::shared_ptr<GUIPersPanel> panel) { m_persPanel = std::move(panel); }
    using GUIFrame::hideAlt;
    using GUIFrame::showAlt;

    /// Rebuilds the login background: with the login picture when picture is set.
    void showLoginBackground(bool picture, int mode);
    /// The arguments of the last showLoginBackground (false, 0 before the first).
    bool getLoginBackgroundPicture() const { return m_loginBackgroundPicture; }
    int getLoginBackgroundMode() const { return m_loginBackgroundMode; }

    /// The login module's loading page as the view of the game load; empty until it exists.
    std::shared_ptr<LoadViewInterface> getLoadView() const { return m_loadView; }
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

    /// The main screen state (0 teardown, 1 created, 2 lobby, 3 loading, 4 the world, 5 a fight);
    /// setting it posts bus event 344. Entering the world or a fight refreshes the HUD.
    int getState() const { return m_state; }
    void setState(int state);
    bool isInFight() const { return m_state == kStateFight; }
    static constexpr int kStateFight = 5;

    /// Code 323 is an action with the event id as its tag (onAction); a click with id -255 closes
    /// the window that holds the sender; a click with id -119 shows the sender's own tooltip at
    /// once, anchored at the sender.
    /// A click (310) with id -17 from an item cell runs that cell's activate.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The event id with which item cells report their default click.
    static constexpr int kItemCellEventId = -17;

    /// Closes the visible popups and keeps the parameters of the item to show ("place",
    /// "itemTplId", "itemData", "npcItem", "showNpcPrice", "maxLevel", or "buff").
    void showItemInfo(const EventParams& params);
    /// The parameters of the last showItemInfo; empty before.
    const EventParams& getLastItemInfo() const { return m_lastItemInfo; }

    /// The current location screen, empty when no location is shown.
    std::shared_ptr<GUIArea> getAreaMap() const { return m_areaMap; }
    void setAreaMap(std::shared_ptr<GUIArea> area) { m_areaMap = std::move(area); }

    /// The character window, empty while it has not been made.
    std::shared_ptr<GUIPersWindow> getPersWindow() const { return m_persWindow; }
    void setPersWindow(std::shared_ptr<GUIPersWindow> window) { m_persWindow = std::move(window); }
    /// The id of the ship selected in the open shipyard window; empty while none is open.
    const std::string& getSeaDockShipId() const { return m_seaDockShipId; }
    void setSeaDockShipId(const std::string& shipId) { m_seaDockShipId = shipId; }

    // The message windows, each made on first use and reused.
    /// The question window, its top edge at the top of the screen, centred horizontally.
    void showMessage(const Gui::Message::MessageParams& params);
    void showInfoMessage(const std::string& title, const std::string& text);
    void openEditTextWindow(const Gui::Message::EditTextParams& params);
    std::shared_ptr<Gui::Message::Window> getMessageWindow() const { return m_messageWindow; }
    std::shared_ptr<Gui::Message::InfoWindow> getInfoWindow() const { return m_infoWindow; }
    std::shared_ptr<Gui::Message::GUIEditTextWnd> getEditTextWindow() const { return m_editTextWindow; }

    // Notifications: one stack showing five items, made on first use.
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

    /// Brings the prison window up to date with the player's punishments (there is no prison
    /// window yet: the updates are counted).
    void openPrisonWindow();
    int getPrisonWindowUpdates() const { return m_prisonWindowUpdates; }
    /// Closes the "npcDialog" module and has the location view show the preloader; the location
    /// view decides by the player's settings whether it is shown. The last id asked for, 0 none.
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
    /// takes it away. The notices shown: template id -> seconds left.
    void showExpiredItemNotice(int itemTplId, double secondsLeft);
    void removeExpiredItemNotice(int itemTplId);
    const std::map<int, double>& getExpiredItemNotices() const { return m_expiredNotices; }
    /// Removes the used-up item offer of the template (its node tag) from the notification list.
    void removeItemNotification(int itemTplId);
    /// Opens the fight results window with the result after the delay (seconds); each call is
    /// kept (fight id and delay).
    void showFightResults(const FightResultVO& result, double delay);
    struct ShownFightResult {
        std::string fightId;
        double delay;
    };
    const std::vector<ShownFightResult>& getShownFightResults() const { return m_shownFightResults; }

    // The chat panel and the bottom panel; empty until the screen's panels are built.
    std::shared_ptr<GUIChatPanel> getChatPanel() const { return m_chatPanel; }
    void setChatPanel(std::shared_ptr<GUIChatPanel> panel) { m_chatPanel = std::move(panel); }
    std::shared_ptr<GUIBottomPanel> getBottomPanel() const { return m_bottomPanel; }
    void setBottomPanel(std::shared_ptr<GUIBottomPanel> panel) { m_bottomPanel = std::move(panel); }
    /// The world map window, made on first use.
    std::shared_ptr<GUIMap> getMap();
    /// The dice game window while it is open; empty otherwise.
    std::shared_ptr<GUIDiceWindow> getDiceWindow() const { return m_diceWindow; }
    void setDiceWindow(std::shared_ptr<GUIDiceWindow> window) { m_diceWindow = std::move(window); }
    /// The settings window when it has been made; empty otherwise.
    std::shared_ptr<GUIGlobalSettings> getGlobalSettingsWindow() const { return m_globalSettingsWindow; }
    void setGlobalSettingsWindow(std::shared_ptr<GUIGlobalSettings> window) {
        m_globalSettingsWindow = std::move(window);
    }

    /// The event id of a widget whose click shows its own tooltip at once.
    static constexpr int kShowAltOnClickId = -119;

private:
    std::shared_ptr<GUIAltManager> m_altManager;
    EventParams m_lastItemInfo;
    std::shared_ptr<GUIPersPanel> m_persPanel;
    std::shared_ptr<ExpirableItemsManager> m_expirableItems;
    std::map<int, double> m_expiredNotices;
    std::vector<ShownFightResult> m_shownFightResults;
    std::shared_ptr<GUIChatPanel> m_chatPanel;
    std::shared_ptr<GUIBottomPanel> m_bottomPanel;
    std::shared_ptr<GUIDiceWindow> m_diceWindow;
    std::shared_ptr<GUIGlobalSettings> m_globalSettingsWindow;
    std::shared_ptr<GUIArea> m_areaMap;
    std::shared_ptr<GUIPersWindow> m_persWindow;
    std::string m_seaDockShipId;
    std::shared_ptr<Gui::Notification::ItemsFrame> m_notifications;
    std::shared_ptr<GUIPopupManager> m_popupManager;
    std::shared_ptr<GUINumpad> m_numpad;
    std::shared_ptr<GUIMap> m_map;
    std::shared_ptr<Gui::Message::Window> m_messageWindow;
    std::shared_ptr<Gui::Message::InfoWindow> m_infoWindow;
    std::shared_ptr<Gui::Message::GUIEditTextWnd> m_editTextWindow;
    std::shared_ptr<LoadViewInterface> m_loadView;
    bool m_loginFrameFlag = false;
    InputCounts m_inputCounts;
    int m_state = 0;
    int m_loginBackgroundMode = 0;
    bool m_loginBackgroundPicture = false;
    bool m_loaderShown = false;
    LoaderRequest m_loaderRequest;
    int m_prisonWindowUpdates = 0;
    int m_locationPreloaderRequest = 0;
};
