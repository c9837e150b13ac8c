#pragma once
// The frame of a location screen that owns every object of the location: it builds them from
// their descriptions, keeps them in five lists (bots, SWF objects, gathering objects, razmap
// objects, buttons), activates, updates, draws and picks them, and runs the wait before the next
// area change. The objects are not child nodes: the map draws them itself; only their action
// icons are child widgets. Main thread only.

#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/utils/Countdown.h"
#include "gui/GUIFrame.h"
#include "records/AreaRecords.h"
#include "user/GoalVO.h"

class BaseUser;
class BotObject2;
class MapObject;
class SwfObject2;
class TSWFDefinition;

class AreaMap : public GUIFrame {
public:
    using ObjectList = std::list<std::shared_ptr<MapObject>>;
    /// Parsed zone files by file path; an empty entry waits for its file.
    using ZoneFiles = std::map<std::string, AreaZoneMap>;

    AreaMap();
    ~AreaMap() override;

    // ---- node and widget operations ----
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Activates the queue, sweeps the lists with the current layer, then the widget update.
    void update(float dt) override;
    /// Draws the current layer.
    void draw() override;

    // ---- content ----
    /// reset, then requests the location's zone file.
    void setArea(int areaId);
    void reset();
    /// Builds and files the objects of one link's description (one per block).
    void createObjectFromDescription(int linkId, int questStatus);
    /// The same for each link (id, quest status) with a description, then schedules activation.
    void createObjectsForLinks(const std::list<std::pair<int, int>>& links);
    /// One gathering object for a farm point or a farm-point group.
    void createFarmObject(const std::string& description, int id);
    /// Reconciles the gathering list with the farm points shown (id to description).
    void syncFarmObjects(const std::map<int, std::string>& wanted);
    /// Files an SWF object (statues too) and queues it.
    void addSwfObject(const std::shared_ptr<MapObject>& object);
    /// Queues an object of layer 0 once.
    void queueActivation(const std::shared_ptr<MapObject>& object);
    /// Stable: gathering objects first; within one kind group, the smaller non-zero link id first.
    void sortActivationQueue();
    /// Draws the objects of the layer: razmap, SWF under bots, gathering under bots, bots by
    /// descending y, SWF, gathering, buttons.
    void drawLayer(int layer);

    // ---- the area-change wait ----
    /// Counts down to the server time plus the settings' "changeAreaDelay" seconds (its end
    /// unlocks the SWF objects with a link) and locks every SWF object whose link leads to
    /// another area.
    void startAreaChangeDelay();
    /// Server time (seconds) at which the current area-change wait ends; 0 when none started.
    double getAreaChangeDelayEnd() const { return m_areaChangeDelayEnd; }
    bool isAreaChangeDelayRunning() const { return m_changeAreaCountdown.isRunning(); }

    // ---- look-ups ----
    std::shared_ptr<BotObject2> findBot(int botId, int areaId) const;
    /// The first object of the link in the bot list, else in the SWF list; empty for 0.
    std::shared_ptr<MapObject> findObjectByLink(int linkId) const;
    /// The focus point of the first SWF object with a link and a focus point.
    std::optional<cocos2d::CCPoint> getFocusPoint() const;

    // ---- picking, hover, selection and tint ----
    /// A world point: pickAt in the map's node space with the current layer.
    std::shared_ptr<MapObject> pick(const cocos2d::CCPoint& point, bool hover);
    /// Action icons first (clicks only), then bodies; a click remembers the result (even none).
    std::shared_ptr<MapObject> pickAt(const cocos2d::CCPoint& point, int layer, bool hover);
    void setPicked(const std::shared_ptr<MapObject>& object) { m_picked = object; }
    const std::shared_ptr<MapObject>& getPicked() const { return m_picked; }
    /// Clears the pressed (hover false) or hovered (hover true) state of every object.
    void clearStates(bool hover = false);
    static void clearListStates(const ObjectList& list, bool hover);
    /// refreshTint on the razmap, SWF, bot, button and gathering objects.
    void refreshTints();

    // ---- link presence ----
    /// Applies a new link set (link id to quest status): removed links mark their objects
    /// (gathering objects aside), added links get theirs, kept ones get their status again; then
    /// the SWF list is ordered and the goal re-applied.
    void applyLinks(const std::map<int, int>& links);
    /// applyLinks with every static link of the area that has a description.
    void applyAreaLinks(int areaId);
    /// The quest status of a kept link's objects: its "bot" blocks reach the bots of the link,
    /// its "swf" blocks the SWF objects.
    void updateLinkQuestStatus(int linkId, int questStatus);
    /// Keeps a copy of the goal as the current one and moves the follow icons to its targets:
    /// bot targets on the goal's area only (or any area), link targets everywhere.
    void applyGoal(const GoalVO& goal);
    /// Hands the loaded location movie to the objects that cut their regions from it.
    void applyLocationClip(const std::shared_ptr<TSWFDefinition>& definition);
    /// Points the gathering objects at the goal's farm point of the player's area, when it has one.
    void pointAtGoalFarmPoint(const GoalVO& goal);
    /// The SWF-list order: true when b's link order is less than a's.
    static bool compareByOrder(const std::shared_ptr<MapObject>& a, const std::shared_ptr<MapObject>& b);
    const std::map<int, int>& getAppliedLinks() const { return m_appliedLinks; }
    bool areLinksApplied() const { return m_linksApplied; }

    // ---- layers ----
    /// Drops removed objects (emptying the picked object and the queue entry) and updates the
    /// objects of the layer.
    void sweep(ObjectList& list, float dt, int layer);
    /// The five sweeps with the layer.
    void sweepAll(float dt, int layer);
    /// Activates the objects of the layer; the result is the layer.
    int activateLayer(ObjectList& list, int layer);
    /// Schedules the queue's activation; another layer's objects are activated at once.
    void showLayer(int layer);
    /// Deactivates the layer's objects (for 0 every layer's) and hands them back to the queue;
    /// layer 0 holds activation until it is shown again.
    void hideLayer(int layer);
    void deactivateLayer(ObjectList& list, int layer);
    /// Unlinks the first queue entry holding the object.
    void removeFromQueue(const std::shared_ptr<MapObject>& object);

    // ---- bots: zone files and level colours ----
    /// Stores the parsed zone file and puts every bot whose area uses that file into its zone.
    void applyZoneFile(const std::string& zoneFile, const AreaZoneMap& zones);
    /// The level colour of every bot again (the player's level changed).
    void refreshLevelColours();

    // ---- follow icons, server events and battleground slots ----
    /// setFollowIcon("", 0, 0) on every object of the list.
    static void clearFollowIcons(const ObjectList& list);
    /// setFollowIcon(name, x, y) on every object of the list with the link id.
    static void setFollowIconForLink(const ObjectList& list, int linkId, const std::string& name, float x,
                                     float y);
    /// Sorts the location's users: opponents without fight (users), opposing flag carriers
    /// without fight (flagmen), fights of others (fights) and of flag carriers (flagFights, which
    /// no fight of fights repeats).
    void collectBattlegroundUsers(std::vector<BaseUser>& users, std::vector<BaseUser>& flagmen,
                                  std::set<std::string>& fights, std::set<std::string>& flagFights) const;
    /// Fills every battleground slot of the SWF list from collectBattlegroundUsers and clears the
    /// dirty flag.
    void recomputeBattlegroundSlots();

    // ---- state ----
    int getAreaId() const { return m_areaId; }
    int getCurrentLayer() const { return m_currentLayer; }
    void setCurrentLayer(int layer) { m_currentLayer = layer; }
    bool isBgSlotsDirty() const { return m_bgSlotsDirty; }
    const std::string& getZonesFilePath() const { return m_zonesFilePath; }
    const ZoneFiles& getZoneFiles() const { return m_zoneFiles; }
    /// The five lists; the server's objects and the sub-location window work on them too.
    ObjectList& getBots() { return m_bots; }
    ObjectList& getSwfObjects() { return m_swfObjects; }
    ObjectList& getFarmObjects() { return m_farmObjects; }
    ObjectList& getRazmapObjects() { return m_razmapObjects; }
    ObjectList& getButtons() { return m_buttons; }
    const ObjectList& getBots() const { return m_bots; }
    const ObjectList& getSwfObjects() const { return m_swfObjects; }
    const ObjectList& getFarmObjects() const { return m_farmObjects; }
    const ObjectList& getRazmapObjects() const { return m_razmapObjects; }
    const ObjectList& getButtons() const { return m_buttons; }
    const ObjectList& getActivationQueue() const { return m_activationQueue; }
    bool isActivationPending() const { return m_activationPending; }
    bool isActivationHeld() const { return m_activationHeld; }
    void setActivationHeld(bool on) { m_activationHeld = on; }
    const GoalVO& getCurrentGoal() const { return m_currentGoal; }

private:
    /// The bots and SWF objects of one link, in list order.
    struct LinkObjects {
        std::vector<BotObject2*> bots;
        std::vector<SwfObject2*> swfs;
    };
    /// The bots and SWF objects by link id (list order within a link), read in ascending link order.
    struct LinkIndex {
        std::vector<std::pair<int, BotObject2*>> bots;
        std::vector<std::pair<int, SwfObject2*>> swfs;
        std::size_t nextBot = 0;
        std::size_t nextSwf = 0;
        /// The objects of the link; links must come in ascending order.
        void collect(int linkId, LinkObjects& objects);
    };

    void visitLayerObjects(const ObjectList& list, int layer);
    /// The bots and SWF objects by link id, gathered in one walk over both lists.
    LinkIndex indexLinkObjects() const;
    /// Orders the list by the comparator on keys taken once per object (a stable sort; the
    /// list's nodes are moved, not copied).
    template <class Key, class Less>
    static void stableSortList(ObjectList& list, Key key, Less less);
    /// updateLinkQuestStatus on the link's objects already gathered.
    void applyLinkQuestStatus(int linkId, int questStatus, const LinkObjects& objects);

    /// The six bus events of the map (293, 281, 282, 147, 217, 218); a missing or wrongly typed
    /// parameter makes the event do nothing.
    void handleBusEvent(int eventId, const EventParams& params);
    void onZoneFileRead(const EventParams& params);
    void onAreaBots(const EventParams& params);
    void onAreaBotsDead(const EventParams& params);
    void onStatuesInfo(const EventParams& params);
    /// Hands the bot its zone file: the stored one, or an empty entry and a request.
    void giveZoneFile(BotObject2& bot);

    int m_areaId = 0;
    int m_currentLayer = 0;
    bool m_bgSlotsDirty = false;
    std::string m_zonesFilePath;
    ZoneFiles m_zoneFiles;
    bool m_linksApplied = false;
    std::map<int, int> m_appliedLinks;
    GoalVO m_currentGoal;
    ObjectList m_bots;
    ObjectList m_swfObjects;
    ObjectList m_farmObjects;
    ObjectList m_razmapObjects;
    ObjectList m_buttons;
    std::shared_ptr<MapObject> m_picked;
    bool m_activationPending = false;
    bool m_activationHeld = false;
    ObjectList m_activationQueue;
    /// The objects of the activation queue, for its membership checks.
    std::unordered_set<const MapObject*> m_queued;
    Utils::Countdown m_changeAreaCountdown;
    double m_areaChangeDelayEnd = 0.0;
};

/// A map subscribed on the global bus to the events of its objects (293, 281, 282, 147, 217, 218).
std::shared_ptr<AreaMap> makeAreaMap();
