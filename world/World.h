#pragma once
// The world singleton: the player's model, the main screen, the session and the static game data.

#include <functional>
#include <list>
#include <map>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/EventListener.h"
#include "engine/base/CCGeometry.h"
#include "net/download/ResourcePath.h"
#include "world/ItemSourceInfo.h"
#include "world/WorldStaticData.h"

class BaseEvent;
class GUIRichTextEdit;
class GUIWidget;
class ConnectionKeeper;
class LoadController;
class LogRecordsProvider;
class MainGUI;
class MainLayer;
class MP_Device_WRAP;
class ParticlesEffects;
class UserVO;
namespace Modules::Log {
class Window;
}
namespace cocos2d {
class CCNode;
class CCTouch;
}  // namespace cocos2d

namespace Detail {
struct WorldTraits {};
}  // namespace Detail

class World : public EventListener, public ::Detail::WorldTraits {
public:
    /// Start-up states (getLoadState).
    enum LoadState : int {
        kLoadStart = 0,        // constructed
        kLoadLogo = 1,         // the logo plays
        kLoadToLobby = 2,      // waits for the background video and the first stage
        kLoadLobby = 3,        // the login pages
        kLoadWorldEntered = 4  // the game has loaded; the next frame enters it
    };
    static constexpr int kLoadInGame = 5;

    /// What the world needs of the root scene; the shell installs it (its MainLayer lives above
    /// the game tier). Without it the world keeps its screen objects off-scene.
    struct MainLayerAccess {
        std::function<cocos2d::CCNode*(MainLayer&)> node;
        std::function<void(MainLayer&)> removeLoginBackground;
        std::function<void(MainLayer&)> updateScreenMargins;
    };
    static void setMainLayerAccess(MainLayerAccess access);

    static World* getInstance();

    /// Keeps the root scene that has just become the running scene as the main layer, sets the
    /// particles up and starts the first load stage (the GUI and locale atlases).
    void start(const std::shared_ptr<MainLayer>& mainLayer);
    /// The main layer; null before start.
    std::shared_ptr<MainLayer> getMainLayer() const { return m_mainLayer; }
    /// The whole per-frame work of the game: the service tick, one start-up step, the ends of
    /// both load stages, then the unused textures are released.
    void update(float dt);
    /// Once per frame, in order: the main-thread queue, the command sender, the resource manager,
    /// the background tasks, the bus flush, the frame-time event, the fight commands, the music
    /// player, the SWF animations and the background downloader.
    void tickServices(float dt);
    /// Between frames, when other threads finished work (downloads, messages, the resource
    /// worker's operations) and neither the main-thread queue nor the bus holds anything of the
    /// main thread's own: the queue's drain, the resource manager's hand-back and the bus flush
    /// of the service tick, so that what the work starts (the next download of a loading step)
    /// does not wait for the next frame. Otherwise nothing. True when it ran. The shell calls
    /// it only while no input waits for the frame.
    bool serviceBetweenFrames();
    /// The end of the first load stage (and the last step of restart): the logo, the particle
    /// node, the main screen and the log window.
    void onLoadStageFinished();
    /// The end of the second load stage: enters the world and opens the game connection.
    void onGameLoaded();
    /// The second load stage after sign-in (the configuration, the settings, the data-file
    /// lists, the static tables and the locale atlas of a new session language); replaces a
    /// running one.
    void startGameLoading();
    /// Cancels the pending resource work and drops the stage: the world is not entered.
    void cancelGameLoading();
    /// After a failed step: false without a stage or when its step cannot try again; otherwise
    /// cancels the pending resource work for the next attempt.
    bool retryGameLoading();
    /// Starts the current step of the stage again (nothing without a stage).
    void resumeGameLoading();
    /// The URLs the two data-file list steps fetch: the version the file cache holds ("" when it
    /// holds none), and the current version ("" when the cache holds that very version).
    std::string getCachedDataFilesUrl() const;
    std::string getCurrentDataFilesUrl() const;
    /// While held, a finished second load stage does not enter the world.
    void setHoldGameStart(bool hold) { m_holdGameStart = hold; }
    bool isGameStartHeld() const { return m_holdGameStart; }
    /// Tears the game services down (the shell's exit sequence).
    void shutdown();
    /// The login module's load frame: removes the logo and the login background.
    void closeLogoVideo();
    /// The load frame of the loading state: no intro video plays on the desktop, so nothing.
    void skipIntroVideo() {}
    int getLoadState() const { return m_loadState; }

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Reposts the server events the connection keeper waits for: a new login elsewhere (275)
    /// and the reply to "enter" (276).
    void onEnterReply(const std::shared_ptr<BaseEvent>& event);

    // The game's touch handling (forwarded by the main layer): the log window first, then the
    // main screen; the three phases also go out on the bus at once.
    void onTouchesBegan(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchesMoved(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchesEnded(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches);
    void onTouchHover(const std::shared_ptr<cocos2d::CCTouch>& touch);
    /// The text field that holds keyboard input gives it up.
    void dropKeyboardFocus();
    /// As dropKeyboardFocus, but only a field inside the node gives it up: a closing window
    /// leaves the keyboard with a field of another window (the chat line).
    void dropKeyboardFocusWithin(const cocos2d::CCNode* node);
    /// The text field that holds the keyboard as a widget; null when none does or it is no widget.
    std::shared_ptr<GUIWidget> getKeyboardHolder() const;
    /// The text field that last gave up the keyboard since the last click began (its press lands
    /// outside the field), while that click goes on and in the few updates after it ends (what its
    /// release opened is announced by then, however long the opening took); null otherwise.
    std::shared_ptr<GUIRichTextEdit> fieldReleasedByTheLastClick() const;
    void onTouchWheel(const std::shared_ptr<cocos2d::CCTouch>& touch);
    /// The last touch or hover position, in GL coordinates.
    const cocos2d::CCPoint& getLastTouchPoint() const { return m_touchPoint; }

    /// The translation of a shown text in the current language; the text itself without one.
    std::string translate(const std::string& text) const;
    std::string translate(std::string&& text) const;
    /// The "translation" table. Without a path it becomes current at once; with one (a download)
    /// it waits for the end of the game load, and the file is recorded for the session language.
    void setTranslation(AmfMap<std::string>&& table, const std::string& path);
    /// "static/data/locale_" + language + "/" + file name: the session's language once the world
    /// has been entered, the current one before.
    std::string getLocalePath(const std::string& fileName) const;
    /// The session descriptor's "lang" when it is one of the client languages, else the current
    /// language; empty without a descriptor.
    std::string getSessionLanguage() const;

    /// The decoded "Config.amf"; its "settings" give the time-zone offset and the languages.
    void setServerConfig(core::Amf&& config);
    const core::Amf& getServerConfig() const { return m_serverConfig; }
    const std::map<std::string, std::string>& getLangs() const { return m_langs; }
    int getTimezoneOffset() const { return m_timezoneOffset; }
    /// The configured timezone offset in seconds (the locale settings set it; tests set it here).
    void setTimezoneOffset(int seconds) { m_timezoneOffset = seconds; }

    /// The signed-in player's model, created on first use. Never null.
    UserVO* getUserVO();
    /// The main screen; empty before the first load stage has finished.
    std::shared_ptr<MainGUI> getMainGUI() const { return m_mainGUI; }
    void setMainGUI(std::shared_ptr<MainGUI> mainGUI) { m_mainGUI = std::move(mainGUI); }
    std::shared_ptr<ParticlesEffects> getParticlesEffects() const { return m_particlesEffects; }
    std::shared_ptr<Modules::Log::Window> getLogWindow() const { return m_logWindow; }
    const std::shared_ptr<LogRecordsProvider>& getLogRecords() const { return m_logRecords; }
    /// The log window's text; empty before the window exists.
    std::string getLogText() const;

    /// The connection keeper (replaced on every restart); null after shutdown.
    std::shared_ptr<ConnectionKeeper> getConnectionKeeper() const { return m_connectionKeeper; }
    void setConnectionKeeper(std::shared_ptr<ConnectionKeeper> keeper);
    /// Detaches the text-input delegate that holds the keyboard, if any.
    void endTextInput();
    /// Back to the lobby after the session ended: stops the background downloader, tears the
    /// main screen down, resets the session and shows the login pages again.
    void restart();
    /// The session's services and state back to their start (the first half of restart).
    void resetSession();
    /// Back to a new instance's state (tests), but for the static tables, the particle device and
    /// the log's records: the session reset, the main screen torn down and dropped with the log
    /// window and the particle node, no load stage, no restart, and the translation the stored
    /// table of the current language.
    void resetForTests();
    /// The data-file list of the server configuration (dataFilesListPath).
    ResourcePath getDataFilesPath() const;

    // NPC shop offers, judged for the signed-in player (WorldShopOffers.cpp). An absent
    // condition lets the offer pass; "cond.err" explains a refused purchase.
    /// The offer's "condVisible" passes.
    bool checkVisibleCondition(const NpcItem& item) const;
    /// The offer's "condBuy" passes; on failure the message becomes the condition's explanation
    /// ("" without one), otherwise it is left as it was.
    bool checkBuyCondition(const NpcItem& item, std::string& message) const;
    /// Visible and buyable; the message is written only for a visible offer that may not be
    /// bought.
    bool isNpcItemAvailable(const NpcItem& item, std::string& message) const;
    /// The offers of the item in ascending offer id: every NPC's (npcId below 0), that NPC's, or
    /// (exclude) every other NPC's. Conditions are not evaluated.
    std::vector<const NpcItem*> findNpcItems(int itemTplId, int npcId, bool exclude) const;
    /// One of the global store's offers of the item is visible.
    bool isInGlobalStore(int itemTplId) const;
    /// The global store's offer of the item: the first one without checking visibility, else
    /// the visible one (a single offer is taken as it is), preferring real money among several.
    const NpcItem* findGlobalStoreItem(int itemTplId, bool checkVisibility) const;
    /// The NPC's visible offer of the item, preferring real money among several; null if none.
    const NpcItem* findRealMoneyNpcItem(int npcId, int itemTplId) const;
    /// The offer of the item's first seller (a shop or the global store) that is visible and
    /// buyable, else that seller's last offer; null without a seller or an offer.
    const NpcItem* findSellerOffer(int itemTplId) const;

    // Static data: the tables' setters and accessors, titles and named constants.
#include "world/WorldStaticAccess.h"
    // Queries over the static tables.
#include "world/WorldQueries.h"

    // ---- item sources and best gear ----
    /// Only the global store's first offer of the template counts: visible, buyable, not hidden.
    bool isBuyableInGlobalStore(int itemTplId);
    /// Some recipe of the template may be used: one without "hideMissing", or any when the
    /// player's clan (id not 0) is the "interKindClan" of the settings.
    bool hasAvailableRecipe(const ItemTpl& tpl);
    /// The sources of an existing template (both texts empty).
    ItemSourceInfo getItemSourceInfo(int itemTplId);
    /// Ids of the templates of that "slotId" / "enchantSlot"; each key walks "itemTpls" once per
    /// session (a later store of the table does not refresh it).
    const std::set<int>& getItemTplsForSlot(int slotId);
    const std::set<int>& getItemTplsForEnchantSlot(const std::string& enchantSlot);
    /// The best obtainable items for the slots (character, dragon, mount, ship or dragonform,
    /// decided by the first slot): the first obtainable tier from the top, after the tier above it.
    std::vector<ItemSourceEntry> findBestItemsForSlots(const std::vector<const Slot*>& slots);
    /// The sourced candidates of the enchant slot of the highest level not above the current
    /// item's level.
    std::vector<ItemSourceEntry> findBestEnchantItems(const std::string& enchantSlot, int currentItemTplId);

    // ---- farm look-ups ----
    /// Appends the seeds / improvements of the point's farm for its type (type 0 fits all).
    void findFarmSeeds(const FarmPoint* point, std::list<const FarmSeed*>& out) const;
    void findFarmImproves(const FarmPoint* point, std::list<const FarmImprove*>& out) const;
    /// Appends copies of the huntable bots of the point (its area, farm and exact type), then
    /// sorts the whole list by quality, then id.
    void findFarmBots(const FarmPoint& point, std::list<FarmBot>& out) const;
    /// Appends copies of the points of that type.
    void findFarmPointsByType(int farmPointTypeId, std::list<FarmPoint>& out) const;
    /// Replaces the list by the points where the item can be gathered, once per matching seed or
    /// resource.
    void findFarmPointsForItem(int itemTplId, std::list<const FarmPoint*>& out) const;

private:
    World();
    ~World() override;

    void setupParticles();
    /// The stored translation table of the current language, when one is recorded, made current.
    void readStoredTranslation();
    void updateStartupState(float dt);
    void onParticleRequest(const EventParams& params);
    /// Adds the node to the main layer (when the shell gave access to it).
    void addToMainLayer(const std::shared_ptr<cocos2d::CCNode>& node, float z);
    void removeLoginBackground();
    void updateScreenMargins();
    cocos2d::CCSize getMainLayerSize() const;
    void storeTouchPoint(const cocos2d::CCTouch& touch);
    void routeTouches(const std::set<std::shared_ptr<cocos2d::CCTouch>>& touches, int phase);

    std::unique_ptr<MP_Device_WRAP> m_particleDevice;  // made once by setupParticles
    std::shared_ptr<LogRecordsProvider> m_logRecords;  // what the log window shows
    WorldStaticData m_data;                            // the static game data

    // ---- the session ----
    std::shared_ptr<ConnectionKeeper> m_connectionKeeper;
    int m_loadState = kLoadStart;
    int m_startMode = 0;  // 1 once the game has been restarted
    float m_logoTime = 0.f;
    // Seconds since the picture-file textures not drawn were last given back.
    float m_undrawnTexturesTime = 0.f;
    bool m_holdGameStart = false;
    bool m_guiParticlesQueued = false;
    std::map<std::string, std::string> m_translation;  // MD5 hex of the source text -> text
    std::optional<std::map<std::string, std::string>> m_pendingTranslation;
    core::Amf m_serverConfig;
    std::map<std::string, std::string> m_langs;
    int m_timezoneOffset = 0;
    std::unique_ptr<UserVO> m_userVO;
    std::unique_ptr<LoadController> m_startLoader;
    std::unique_ptr<LoadController> m_gameLoader;
    std::optional<std::string> m_previousLanguage;
    std::optional<std::string> m_languageOverride;
    std::string m_language;  // whose locale atlas and translation are loaded

    // ---- best-gear caches (emptied by resetSession) ----
    std::map<int, std::set<int>> m_itemTplsBySlot;
    std::map<std::string, std::set<int>> m_itemTplsByEnchantSlot;

    // ---- the screen ----
    std::shared_ptr<MainLayer> m_mainLayer;
    std::shared_ptr<MainGUI> m_mainGUI;
    std::shared_ptr<ParticlesEffects> m_particlesEffects;
    std::shared_ptr<Modules::Log::Window> m_logWindow;
    cocos2d::CCPoint m_touchPoint;
    // The text fields' release count when the last click began, and the update in which that
    // click ended (none while it goes on).
    std::optional<std::uint64_t> m_clickReleaseSerial;
    std::optional<std::uint64_t> m_clickEndUpdate;
    std::uint64_t m_updates = 0;
};
