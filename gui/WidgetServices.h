#pragma once
// What the widgets ask of the game: the screen they are shown on, the tutorial, the player, the
// static tables and the pictures. The world installs the real services at start-up; without them
// there is no screen (no tooltips, no conversion to screen space, nothing deferred for a fight),
// no tutorial step starts, every table is empty, the player has nothing and no picture is read.
// Main thread only.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/EventParams.h"
#include "core/props/PropertyBag.h"
#include "engine/base/CCGeometry.h"

namespace cocos2d {
class CCNode;
}
struct EnchantSlotGroup;
class EventDispatcher;
class GUICell;
class GUIFrame;
class GUISimpleCell;
class GUIWidget;
struct NpcItem;
class Quality;
struct ReputationRank;

class WidgetServices {
public:
    virtual ~WidgetServices() = default;

    // ---- the main screen ----
    /// The frame every window and popup of the game is shown in, or null before it exists.
    virtual std::shared_ptr<GUIFrame> getScreen() { return nullptr; }
    /// Shows the tooltip of `node` described by `params`; its id, 0 when none is shown.
    virtual int showAlt(cocos2d::CCNode* node, const EventParams& params) {
        (void)node;
        (void)params;
        return 0;
    }
    /// Hides the tooltip of that id (-1: every tooltip).
    virtual void hideAlt(int id) { (void)id; }
    /// Whether the screen shows a fight (windows that wait for its end open after it).
    virtual bool isScreenInFight() { return false; }
    /// Where the last touch or click was, in world space.
    virtual cocos2d::CCPoint getLastTouchPoint() { return cocos2d::CCPoint(); }
    /// Ends the text input of the focused edit field.
    virtual void endTextInput() {}

    // ---- the tutorial ----
    /// Whether the tutorial has a topic of that name (a window's help button shows it).
    virtual bool hasTutorial(const std::string& topic) {
        (void)topic;
        return false;
    }
    virtual bool isTutorialDone(const std::string& step) {
        (void)step;
        return false;
    }
    virtual bool canStartTutorial(const std::string& step) {
        (void)step;
        return false;
    }
    virtual void startTutorial(const std::string& step, bool forced) {
        (void)step;
        (void)forced;
    }

    // ---- the main screen's windows ----
    /// Opens the item card described by `params` ("place", "itemTplId", ...).
    virtual void showItemInfo(const EventParams& params) { (void)params; }
    /// Opens the number pad for `requestName` ("money" or "real") at `at`; its answer comes on the
    /// bus (BusEvent::kNumpadConfirmed, kNumpadReleased).
    virtual void showNumpad(const std::string& requestName, const std::string& title,
                            const std::string& iconPath, int value, int limit, const cocos2d::CCPoint& at) {
        (void)requestName;
        (void)title;
        (void)iconPath;
        (void)value;
        (void)limit;
        (void)at;
    }
    /// The fight's model as a dispatcher (BusEvent::kFightStateRead, kFightFinished), or null.
    virtual EventDispatcher* getFightEvents() { return nullptr; }

    // ---- the player ----
    /// Game money in bronze, and real money in cents.
    virtual int getPlayerMoney() { return 0; }
    virtual int getPlayerReal() { return 0; }
    virtual int getPlayerLevel() { return 0; }
    virtual std::string getPlayerName() { return std::string(); }
    /// Whether the nick is the player's own.
    virtual bool isOwnNick(const std::string& nick) {
        (void)nick;
        return false;
    }
    /// The session's game site without its scheme and final "/" ("" without a session).
    virtual std::string getGameSite() { return std::string(); }

    // ---- the static tables ----
    /// The id-keyed tables the widgets read as field bags.
    enum class Table {
        Achievements,  // "achievements"
        Badges,        // "badges"
        BgTpls,        // "bgTpls"
        BotTpls,       // "botTpls"
        ClanEmblems,   // "clanEmblems"
        Collections,   // "collections"
        ItemGroups,    // "itemGroups"
        ItemKinds,     // "itemKinds"
        QueueTpls,     // "queueTpls"
        Ranks,         // "ranks"
        Ranks2,        // "ranks2"
        Reputations,   // "reputations"
        Tasks          // "tasks"
    };
    /// The name-keyed tables the widgets read as field bags.
    enum class NamedTable {
        ChatPictures,  // "chatPictures"
        EnchantSlots,  // "enchantSlots"
        HelpPictures,  // "helpPictures"
        Smiles,        // "smiles"
        Urls           // "urls"
    };
    /// The fields of the record, or null when the table has none of that id or name.
    virtual const PropertyBag* getRecord(Table table, int id) {
        (void)table;
        (void)id;
        return nullptr;
    }
    virtual const PropertyBag* getRecord(NamedTable table, const std::string& name) {
        (void)table;
        (void)name;
        return nullptr;
    }
    /// The "levels" record of that level ("level" field), or null.
    virtual const PropertyBag* findLevel(int level) {
        (void)level;
        return nullptr;
    }
    /// The fields of the "settings" record, or null.
    virtual const PropertyBag* getSettings() { return nullptr; }
    virtual const Quality* getQuality(int id) {
        (void)id;
        return nullptr;
    }
    virtual const ReputationRank* getReputationRank(int id) {
        (void)id;
        return nullptr;
    }
    virtual const EnchantSlotGroup* getEnchantSlotGroup(int id) {
        (void)id;
        return nullptr;
    }
    /// The NPC's visible offer of the item, preferring real money among several; null if none.
    virtual const NpcItem* findRealMoneyNpcItem(int npcId, int itemTplId) {
        (void)npcId;
        (void)itemTplId;
        return nullptr;
    }
    /// The constant of the "enum" group; 0 when absent. The name of a value; "" when none.
    virtual int getEnumValue(const std::string& group, const std::string& name) {
        (void)group;
        (void)name;
        return 0;
    }
    virtual std::string getEnumName(const std::string& group, int value) {
        (void)group;
        (void)value;
        return std::string();
    }
    /// The constant of the "fightConst" group; 0 when absent.
    virtual int getFightConst(const std::string& group, const std::string& name) {
        (void)group;
        (void)name;
        return 0;
    }
    /// The title of record `id` of the table `key`.
    virtual std::string getTemplateTitle(const std::string& key, int id) {
        (void)id;
        return "InvalidTemplate: " + key;
    }
    /// The delivered "clientColors": colour name and 0xRRGGBB value; empty before they come.
    virtual std::vector<std::pair<std::string, std::uint32_t>> getClientColors() { return {}; }

    // ---- the game's widgets in the toolkit's texts ----
    /// The clan level picture of a clan name in a text.
    virtual std::shared_ptr<GUIWidget> makeClanLevelPicture(int level) {
        (void)level;
        return nullptr;
    }
    /// The cell that shows an item template in a text, on that background.
    virtual std::shared_ptr<GUICell> makeItemCell(const std::string& backgroundPath) {
        (void)backgroundPath;
        return nullptr;
    }
    /// Runs a simple cell's own action ("dropGift", "replyGift", "toChat") from its custom data.
    virtual void runSimpleCellAction(GUISimpleCell& cell, const std::string& action) {
        (void)cell;
        (void)action;
    }
    /// The description of an "achievements" record (its tooltip text).
    virtual std::string describeAchievement(const PropertyBag& record) {
        (void)record;
        return std::string();
    }

    // ---- pictures ----
    /// Starts the read of a picture file; its data comes on the bus (BusEvent::kResourceDataRead).
    virtual void readPicture(const std::string& path) { (void)path; }

    /// Installs the services (null restores the empty ones); the ones installed before.
    static std::shared_ptr<WidgetServices> set(std::shared_ptr<WidgetServices> services);
    /// The installed services (never null).
    static WidgetServices& get();
};
