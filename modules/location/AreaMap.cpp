/*
 * Holds the objects of a location in five lists and creates, updates, draws and picks them. Links
 * and farm points arrive as complete wanted sets: what is no longer wanted is marked removed, what
 * is new is created, and the marked objects leave their lists in the sweep of the next update.
 * Objects of layer 0 that need activation wait in a queue which update() empties, unless hiding
 * the map holds it back. Drawing goes through the lists from bottom to top; picking walks each
 * list backwards, so the object drawn last in it wins.
 */
#include "modules/location/AreaMap.h"

#include <algorithm>
#include <iterator>
#include <set>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Hooks.h"
#include "effects/swf/TAnimationsManager.h"
#include "engine/gl/CCDrawBatch.h"
#include "modules/location/BotObject2.h"
#include "modules/location/ClanWarObject.h"
#include "modules/location/FarmGroupObject.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/GUIAreaButton.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/MapDescription.h"
#include "modules/location/MinerFarmObject.h"
#include "modules/location/RazmapObject2.h"
#include "modules/location/SwfObject2.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "resources/ResourceManager.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

/// The settings field of the area-change wait ("changeAreaDelay", seconds).
constexpr int kChangeAreaDelayField = 34;
/// The "zones" field of an area.
constexpr int kAreaZonesField = 7;

bool isUnderBotsSwf(const MapObject& object) {
    const auto* swf = dynamic_cast<const SwfObject2*>(&object);
    return swf && swf->isUnderBots();
}

/// Visible, animating and holding the point (in the icon's parent space).
bool iconHolds(const MapObject& object, const cocos2d::CCPoint& point) {
    const std::shared_ptr<ActionPointer>& icon = object.getActionIcon();
    return icon && icon->isVisible() && icon->isAnimating() &&
           GUIWidget::isPointInBoundingBox(icon.get(), point);
}

}  // namespace

AreaMap::AreaMap() = default;

// The objects are shared and may outlive the map, so their pointer back to it is cleared here.
AreaMap::~AreaMap() {
    for (ObjectList* list : {&m_bots, &m_swfObjects, &m_farmObjects, &m_razmapObjects, &m_buttons})
        for (const auto& object : *list) object->setOwner(nullptr);
}

std::shared_ptr<AreaMap> makeAreaMap() {
    auto map = std::make_shared<AreaMap>();
    // Initialised before it is registered, so the first bus event finds the map ready.
    map->init();
    Model* bus = Model::getInstance();
    for (int id : {BusEvent::kResourceDataRead, BusEvent::kAreaBots, BusEvent::kAreaBotsDead,
                   BusEvent::kStatuesInfo, BusEvent::kChatUsers, BusEvent::kChatUsersDiff})
        bus->addListener(id, map.get());
    return map;
}

void AreaMap::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The map acts on the event first; the base frame then gets it as well, whatever the map did
    // with it.
    handleBusEvent(eventId, params);
    GUIFrame::onEvent(eventId, sender, params);
}

// ---------------------------------------------------------------------------------------------
// Content

void AreaMap::reset() {
    m_zonesFilePath.clear();
    m_bots.clear();
    m_razmapObjects.clear();
    m_swfObjects.clear();
    m_farmObjects.clear();
    m_buttons.clear();
    // Queued objects of the previous area must not come back to life at the next update.
    m_activationQueue.clear();
    // This set holds raw addresses. One left behind could equal the address of a later object, and
    // queueActivation would then refuse that object as already queued.
    m_queued.clear();
    m_activationPending = false;
    m_linksApplied = false;
    // With no applied links remembered, the next applyLinks treats each link it gets as added and
    // builds its objects anew.
    m_appliedLinks.clear();
    removeAllChildren();
    m_zoneFiles.clear();
    m_areaId = 0;
    m_currentLayer = 0;
    m_picked.reset();
}

// The id is kept even if the world does not know the area or the area names no zones file; in both
// cases nothing is read.
void AreaMap::setArea(int areaId) {
    reset();
    m_areaId = areaId;
    const Area* area = World::getInstance()->getArea(areaId);
    if (!area) return;
    m_zonesFilePath = area->m_fields.getString(kAreaZonesField);
    if (m_zonesFilePath.empty()) return;
    // The subscript is used for its side effect: it puts an empty zone map under this path, which
    // applyZoneFile later overwrites with the real one.
    m_zoneFiles[m_zonesFilePath];
    ResourceManager::getInstance()->read(m_zonesFilePath, getDefaultLoadParams());
}

void AreaMap::createObjectFromDescription(int linkId, int questStatus) {
    const AreaLink* link = World::getInstance()->getAreaLink(linkId);
    if (!link) return;
    const std::string& description = link->getClientData();
    std::size_t pos = 0;
    // One link can describe several objects. nextBlock moves pos past the block it returns, which
    // is what ends the loop, also after a continue. Blocks of an unknown type are skipped, and
    // objects that fail to initialise are dropped.
    while (pos < description.size()) {
        const std::string block = MapDescription::nextBlock(description, pos);
        const std::string type = MapDescription::text(block, "type:");
        if (type == "swf") {
            auto object = std::make_shared<SwfObject2>(this);
            if (!object->initFromLink(linkId, block)) continue;
            // startAreaChangeDelay locks just the objects present when the wait begins, so one
            // created during the wait has to be locked here. The end of the wait unlocks it with
            // the others.
            if (m_changeAreaCountdown.isRunning()) object->setLocked(true);
            if (questStatus != 0) object->setQuestStatus(questStatus);
            addSwfObject(object);
        } else if (type == "bot") {
            auto bot = std::make_shared<BotObject2>(this);
            if (!bot->initFromLink(linkId, block)) continue;
            if (questStatus != 0) bot->setQuestStatus(questStatus);
            giveZoneFile(*bot);
            m_bots.push_back(bot);
            queueActivation(bot);
        } else if (type == "map") {
            auto object = std::make_shared<RazmapObject2>(this);
            // Regions and buttons are not queued for activation here; a region gets its picture in
            // applyLocationClip.
            if (object->initFromLink(linkId, block)) m_razmapObjects.push_back(object);
        } else if (type == "button") {
            auto object = std::make_shared<GUIAreaButton>(this);
            if (object->initFromLink(linkId, block)) m_buttons.push_back(object);
        }
    }
}

// Each pair is a link id and its quest status. Links that are unknown or have no description are
// passed over.
void AreaMap::createObjectsForLinks(const std::list<std::pair<int, int>>& links) {
    World* world = World::getInstance();
    for (const auto& entry : links) {
        const AreaLink* link = world->getAreaLink(entry.first);
        if (link && !link->getClientData().empty()) createObjectFromDescription(entry.first, entry.second);
    }
    // While activation is held by hideLayer(0), new objects just gather in the queue; otherwise
    // the next update activates them.
    if (!m_activationHeld) {
        m_activationPending = true;
        sortActivationQueue();
    }
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    std::shared_ptr<GUISubAreaWindow> window = gui ? gui->getSubAreaWindow() : nullptr;
    // An open sub-area window overrides the hold: the queue is released and the hold lifted.
    if (window && window->isOpen()) {
        m_activationPending = true;
        sortActivationQueue();
        m_activationHeld = false;
    }
}

void AreaMap::createFarmObject(const std::string& description, int id) {
    World* world = World::getInstance();
    // The id may name a farm point or a farm point group. The point is tried first, so an id known
    // as both gives a point object.
    if (const FarmPoint* point = world->getFarmPoint(id)) {
        const UserVO* user = world->getUserVO();
        std::shared_ptr<MapObject> object;
        if (user->isClanWarFarmPoint(id) || isSidiansFarmPoint(point) || user->isLighthouseFarmPoint(id))
            object = std::make_shared<ClanWarObject>(this, point);
        else
            object = std::make_shared<FarmPointObject>(this, point);
        object->configure(description);
        m_farmObjects.push_back(object);
        queueActivation(object);
        return;
    }
    if (!world->getFarmPointGroup(id)) return;
    std::string type;
    // The loop keeps the type of the last block: for blocks typed "swf" and then "map" the result
    // is "map", and a MinerFarmObject is made. An empty description leaves the type empty and
    // creates nothing.
    for (std::size_t pos = 0; pos < description.size();)
        type = MapDescription::text(MapDescription::nextBlock(description, pos), "type:");
    if (type == "swf") {
        auto object = std::make_shared<FarmGroupObject>(this, id);
        object->configure(description);
        m_farmObjects.push_back(object);
        queueActivation(object);
    } else if (type == "map") {
        // Not queued, unlike the other farm objects: applyLocationClip builds it from the
        // location's clip.
        auto object = std::make_shared<MinerFarmObject>(this, id);
        object->configure(description);
        m_farmObjects.push_back(object);
    }
}

void AreaMap::syncFarmObjects(const std::map<int, std::string>& wanted) {
    // Starts as the full wanted set and loses the ids already on the map. With 5 and 7 wanted and
    // objects 7 and 9 present, 9 is marked removed, 7 is struck off and 5 is created.
    std::map<int, std::string> missing = wanted;
    for (const auto& object : m_farmObjects) {
        const auto found = missing.find(object->getTag());
        if (found == missing.end())
            object->markRemoved();
        else if (!object->isRemoved())
            missing.erase(found);
    }
    for (const auto& entry : missing) createFarmObject(entry.second, entry.first);
    if (!m_activationHeld) {
        m_activationPending = true;
        sortActivationQueue();
    }
    const UserVO* user = World::getInstance()->getUserVO();
    // Done after the creation above, so that new farm objects are pointed at the goal too.
    if (const FarmPoint* point = m_currentGoal.findNearestFarmPoint(user->getAreaId())) {
        for (const auto& object : m_farmObjects)
            if (auto* farm = dynamic_cast<CommonFarmObject*>(object.get())) farm->pointAtFarmPoint(point);
    }
}

void AreaMap::addSwfObject(const std::shared_ptr<MapObject>& object) {
    if (!object) return;
    m_swfObjects.push_back(object);
    queueActivation(object);
    // Only marks the battleground slots as stale; drawLayer recomputes them, so adding several
    // objects in a row does not repeat the work.
    if (World::getInstance()->getUserVO()->isInAncientCapitalBattleground()) m_bgSlotsDirty = true;
}

void AreaMap::queueActivation(const std::shared_ptr<MapObject>& object) {
    // The queue serves layer 0 alone. Objects of other layers are activated directly by showLayer.
    if (!object || object->getLayer() != 0) return;
    // The set keeps an object from being queued twice without a search through the list. Set and
    // list must hold the same objects, so whatever empties or shortens one has to do the same to
    // the other.
    if (!m_queued.insert(object.get()).second) return;
    m_activationQueue.push_back(object);
}

// Sorts a list by a key that is computed once per object. Objects with equal keys keep their
// order. An empty list is fine: list.front() appears only inside decltype and is not evaluated.
template <class Key, class Less>
void AreaMap::stableSortList(ObjectList& list, Key key, Less less) {
    using Entry = std::pair<decltype(key(*list.front())), ObjectList::iterator>;
    std::vector<Entry> entries;
    entries.reserve(list.size());
    for (auto it = list.begin(); it != list.end(); ++it) entries.emplace_back(key(**it), it);
    std::stable_sort(entries.begin(), entries.end(),
                     [&less](const Entry& a, const Entry& b) { return less(a.first, b.first); });
    // Moving the nodes to the end one by one in sorted order leaves the whole list sorted.
    // Splicing relinks nodes, so the stored iterators stay valid and no shared pointer is copied.
    for (const Entry& entry : entries) list.splice(list.end(), list, entry.second);
}

void AreaMap::sortActivationQueue() {
    // Gathering objects first; within one kind group, the smaller non-zero link id first.
    stableSortList(
        m_activationQueue,
        [](const MapObject& object) {
            return std::make_pair(object.getKind() == MapObject::kGathering, object.getLinkId());
        },
        [](const std::pair<bool, int>& a, const std::pair<bool, int>& b) {
            // If just one of the two is a gathering object, it goes first, whatever the link ids.
            if (a.first != b.first) return a.first;
            return a.second != 0 && b.second != 0 && a.second < b.second;
        });
}

void AreaMap::removeFromQueue(const std::shared_ptr<MapObject>& object) {
    // sweep() calls this each frame for active objects, most often in vain; the set answers that
    // without walking the list.
    if (!m_queued.erase(object.get())) return;
    const auto found = std::find(m_activationQueue.begin(), m_activationQueue.end(), object);
    if (found != m_activationQueue.end()) m_activationQueue.erase(found);
}

// ---------------------------------------------------------------------------------------------
// Frame

void AreaMap::update(float dt) {
    // Keeps the map alive to the end of the call, even if something that runs during the update
    // lets go of its last other owner.
    std::shared_ptr<cocos2d::CCNode> keepAlive = weak_from_this().lock();
    m_changeAreaCountdown.update();
    if (m_activationPending) {
        // A copy is walked because activate() may change the queue. Whatever is queued meanwhile
        // is dropped by the clear after the loop.
        const ObjectList queue = m_activationQueue;
        for (const auto& object : queue) {
            object->activate();
            if (object == m_picked) object->startRespawn();
        }
        m_activationQueue.clear();
        m_queued.clear();
        m_activationPending = false;
    }
    // Runs after the activation, so objects of the current layer that were just activated get
    // their first update in the same frame.
    sweepAll(dt, m_currentLayer);
    GUIFrame::update(dt);
}

void AreaMap::sweep(ObjectList& list, float dt, int layer) {
    for (auto it = list.begin(); it != list.end();) {
        // A shared pointer of its own keeps the object alive through its update and past the erase
        // below.
        const std::shared_ptr<MapObject> object = *it;
        // Here a marked object really leaves the map, whatever its layer. The picked object, the
        // queue and its owner pointer are released first, so none of them refers to an object that
        // is gone from the lists.
        if (object->isRemoved()) {
            if (object == m_picked) m_picked.reset();
            removeFromQueue(object);
            object->setOwner(nullptr);
            it = list.erase(it);
            continue;
        }
        if (object->getLayer() == layer) object->updateTree(dt);
        // An object that became active by other means no longer needs its place in the queue.
        if (!object->isInactive()) removeFromQueue(object);
        ++it;
    }
}

void AreaMap::sweepAll(float dt, int layer) {
    sweep(m_razmapObjects, dt, layer);
    sweep(m_bots, dt, layer);
    sweep(m_swfObjects, dt, layer);
    sweep(m_farmObjects, dt, layer);
    sweep(m_buttons, dt, layer);
}

void AreaMap::showLayer(int layer) {
    // Releases the queue for layer 0, which the next update activates. Objects of another layer
    // are not in the queue, so they are activated at once below.
    m_activationPending = true;
    sortActivationQueue();
    if (layer != 0)
        for (ObjectList* list : {&m_razmapObjects, &m_swfObjects, &m_farmObjects, &m_bots, &m_buttons})
            activateLayer(*list, layer);
    m_activationHeld = false;
}

void AreaMap::hideLayer(int layer) {
    // Order matters: the old queue is emptied first, then deactivateLayer fills it again with the
    // layer 0 objects it switches off, ready for the next showLayer. The hold keeps new links and
    // farm points from starting the activation before that.
    if (layer == 0) {
        m_activationQueue.clear();
        m_queued.clear();
        m_activationPending = false;
        m_activationHeld = true;
    }
    for (ObjectList* list : {&m_razmapObjects, &m_swfObjects, &m_farmObjects, &m_bots, &m_buttons})
        deactivateLayer(*list, layer);
}

void AreaMap::deactivateLayer(ObjectList& list, int layer) {
    const ObjectList objects = list;
    for (const auto& object : objects) {
        // Layer 0 stands for the whole map: hiding it deactivates the objects of the other layers
        // too, while any other number affects its own layer alone. Removed objects are left to the
        // sweep.
        if (object->isRemoved() || (layer != 0 && object->getLayer() != layer)) continue;
        object->deactivate();
        queueActivation(object);
    }
}

// ---------------------------------------------------------------------------------------------
// Link presence

void AreaMap::applyLinks(const std::map<int, int>& links) {
    // Both sets are ordered by link id: one walk over the two finds the removed, added and kept links.
    std::set<int> removed;
    std::list<std::pair<int, int>> added;
    LinkIndex index = indexLinkObjects();
    LinkObjects objects;
    // For applied links 1, 3, 4 and wanted links 3, 5: 1 is below 3 and is removed, 3 matches and
    // has its quest status renewed, 4 is below 5 and is removed, and 5 is added.
    auto applied = m_appliedLinks.begin();
    for (const auto& entry : links) {
        for (; applied != m_appliedLinks.end() && applied->first < entry.first; ++applied)
            removed.insert(removed.end(), applied->first);
        if (applied != m_appliedLinks.end() && applied->first == entry.first) {
            ++applied;
            index.collect(entry.first, objects);
            applyLinkQuestStatus(entry.first, entry.second, objects);
        } else {
            added.emplace_back(entry.first, entry.second);
        }
    }
    // Applied links beyond the last wanted one are never reached by the walk above; with no wanted
    // links that is the whole set.
    for (; applied != m_appliedLinks.end(); ++applied) removed.insert(removed.end(), applied->first);
    if (m_appliedLinks != links) m_appliedLinks = links;
    // Farm objects are not searched here: syncFarmObjects decides which of them stay.
    if (!removed.empty())
        for (const ObjectList* list : {&m_bots, &m_swfObjects, &m_razmapObjects, &m_buttons})
            for (const auto& object : *list)
                if (removed.count(object->getLinkId())) object->markRemoved();
    createObjectsForLinks(added);
    // compareByOrder on the link orders.
    stableSortList(
        m_swfObjects, [](const MapObject& object) { return object.getLinkOrder(); },
        [](int a, int b) { return b < a; });
    // Brings the goal to the objects just created. The argument is a copy, so it stays intact if
    // m_currentGoal is written during the call.
    applyGoal(GoalVO(m_currentGoal));
    m_linksApplied = true;
}

// Takes the links leading out of the area from the world's own data. These carry no quest status,
// so each is applied with 0.
void AreaMap::applyAreaLinks(int areaId) {
    std::map<int, int> links;
    for (const auto& entry : World::getInstance()->getAreaLinks()) {
        const AreaLink& link = entry.second;
        if (link.getFromId() == areaId && !link.getClientData().empty()) links[link.getId()] = 0;
    }
    applyLinks(links);
}

// The higher link order comes first, the same rule as the sort in applyLinks. Orders 1, 5, 3
// become 5, 3, 1; as objects are drawn in list order, the one with order 1 is drawn last and lies
// on top.
bool AreaMap::compareByOrder(const std::shared_ptr<MapObject>& a, const std::shared_ptr<MapObject>& b) {
    return b->getLinkOrder() < a->getLinkOrder();
}

void AreaMap::applyLocationClip(const std::shared_ptr<TSWFDefinition>& definition) {
    if (!definition || !definition->isLoaded()) return;
    // May be repeated when regions are added later: a region that already has its clip keeps it.
    for (const auto& object : m_razmapObjects)
        if (auto* region = dynamic_cast<RazmapObject2*>(object.get()))
            region->buildFromLocationClip(definition);
    for (const auto& object : m_farmObjects)
        if (auto* miner = dynamic_cast<MinerFarmObject*>(object.get()))
            miner->buildFromLocationClip(definition);
}

void AreaMap::pointAtGoalFarmPoint(const GoalVO& goal) {
    const UserVO* user = World::getInstance()->getUserVO();
    const FarmPoint* point = goal.findNearestFarmPoint(user->getAreaId());
    // A goal without a farm point changes nothing: the farm objects keep their pointer and
    // m_currentGoal stays the earlier goal.
    if (!point) return;
    for (const auto& object : m_farmObjects)
        if (auto* farm = dynamic_cast<CommonFarmObject*>(object.get())) farm->pointAtFarmPoint(point);
    m_currentGoal = goal;
}

int AreaMap::activateLayer(ObjectList& list, int layer) {
    // The copy keeps the walk valid if activate() changes the list.
    const ObjectList objects = list;
    for (const auto& object : objects) {
        if (object->getLayer() != layer) continue;
        object->activate();
        if (object == m_picked) object->startRespawn();
        if (layer != 0) object->refreshActionIcon();
    }
    return layer;
}

void AreaMap::draw() {
    drawLayer(m_currentLayer);
}

void AreaMap::visitLayerObjects(const ObjectList& list, int layer) {
    for (const auto& object : list)
        if (object->getLayer() == layer) object->visit();
}

void AreaMap::drawLayer(int layer) {
    // The layer's clips, labels and sprites go into shared draws where their state allows.
    cocos2d::CCDrawBatch::Scope batch;
    // Must come before the first visit, so that this frame already shows the new slots.
    if (m_bgSlotsDirty && World::getInstance()->getUserVO()->isInAncientCapitalBattleground())
        recomputeBattlegroundSlots();
    visitLayerObjects(m_razmapObjects, layer);
    for (const auto& object : m_swfObjects)
        if (object->getLayer() == layer && isUnderBotsSwf(*object)) object->visit();
    for (const auto& object : m_farmObjects) {
        if (object->getLayer() != layer) continue;
        const auto* farm = dynamic_cast<const FarmObject*>(object.get());
        // Farm objects that are not a FarmObject also go under the bots. The test after the bots
        // is the exact opposite of this one, so each object is drawn once.
        if (!farm || farm->isUnderBots()) object->visit();
    }
    // Positions grow upwards, so a bot at y -100 is drawn before one at -300, and the bot lower on
    // the screen covers the one behind it. list::sort is stable: bots at equal height keep their
    // order and do not swap from frame to frame. pickAt relies on the same order.
    m_bots.sort([](const std::shared_ptr<MapObject>& a, const std::shared_ptr<MapObject>& b) {
        return a->getPosition().y > b->getPosition().y;
    });
    visitLayerObjects(m_bots, layer);
    for (const auto& object : m_swfObjects)
        if (object->getLayer() == layer && !isUnderBotsSwf(*object)) object->visit();
    for (const auto& object : m_farmObjects) {
        if (object->getLayer() != layer) continue;
        const auto* farm = dynamic_cast<const FarmObject*>(object.get());
        if (farm && !farm->isUnderBots()) object->visit();
    }
    visitLayerObjects(m_buttons, layer);
}

// ---------------------------------------------------------------------------------------------
// The area-change wait

void AreaMap::startAreaChangeDelay() {
    World* world = World::getInstance();
    const int delay = world->getSettings().m_fields.getInt(kChangeAreaDelayField);
    // With a delay of 10 at server time 1000 the wait ends at 1010.
    m_areaChangeDelayEnd = Utils::serverTime() + delay;
    // Walks the list as it is when the wait ends, so objects created meanwhile are unlocked as
    // well.
    m_changeAreaCountdown.setOnFinished([this] {
        for (const auto& object : m_swfObjects)
            if (object->getLinkId() != 0) object->setLocked(false);
    });
    m_changeAreaCountdown.start(m_areaChangeDelayEnd);
    for (const auto& object : m_swfObjects) {
        const AreaLink* link = world->getAreaLink(object->getLinkId());
        // Only links that lead to an area are locked; other objects stay usable during the wait.
        if (link && link->getToId() != 0) object->setLocked(true);
    }
}

// ---------------------------------------------------------------------------------------------
// Look-ups

std::shared_ptr<BotObject2> AreaMap::findBot(int botId, int areaId) const {
    // Bot id and area id must both match. A bot marked removed can still be returned until the
    // next sweep.
    for (const auto& object : m_bots) {
        if (object->getKind() != MapObject::kBot) continue;
        auto bot = std::dynamic_pointer_cast<BotObject2>(object);
        if (bot && bot->getBotId() == botId && bot->getAreaId() == areaId) return bot;
    }
    return nullptr;
}

std::shared_ptr<MapObject> AreaMap::findObjectByLink(int linkId) const {
    // 0 means "no link" and is shared by unrelated objects, so it must not match. Only bots and
    // swf objects are searched, bots first.
    if (linkId == 0) return nullptr;
    for (const ObjectList* list : {&m_bots, &m_swfObjects})
        for (const auto& object : *list)
            if (object->getLinkId() == linkId) return object;
    return nullptr;
}

std::optional<cocos2d::CCPoint> AreaMap::getFocusPoint() const {
    // The first match in list order wins, which after applyLinks is the one with the highest link
    // order.
    for (const auto& object : m_swfObjects) {
        const auto* swf = dynamic_cast<const SwfObject2*>(object.get());
        if (swf && swf->getLinkId() != 0 && swf->hasFocusPoint()) return swf->getFocusPoint();
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Picking, hover, selection and tint

std::shared_ptr<MapObject> AreaMap::pick(const cocos2d::CCPoint& point, bool hover) {
    return pickAt(worldToNode(point), m_currentLayer, hover);
}

std::shared_ptr<MapObject> AreaMap::pickAt(const cocos2d::CCPoint& point, int layer, bool hover) {
    // Old states are cleared first, so at most the object found now ends up selected or hovered.
    clearStates(hover);
    std::shared_ptr<MapObject> result;
    // A click tests the action icons of the lists before any object's body, so an icon wins even
    // over another object beneath it. Hovering ignores the icons.
    if (!hover) {
        const auto iconMatch = [&](const ObjectList& list) {
            for (auto it = list.rbegin(); it != list.rend(); ++it) {
                const MapObject& object = **it;
                if (object.getLayer() != layer) continue;
                cocos2d::CCPoint p = point;
                // Above layer 0 the point is moved up by the height of the object's map before the
                // icon test: y 10 on a map 600 high is tested as 610.
                if (layer > 0)
                    if (AreaMap* map = object.getAreaMap()) p.y += static_cast<float>(map->getHeight());
                if (iconHolds(object, p)) return *it;
            }
            return std::shared_ptr<MapObject>();
        };
        result = iconMatch(m_swfObjects);
        if (!result) {
            for (auto it = m_farmObjects.rbegin(); it != m_farmObjects.rend(); ++it) {
                auto* group = dynamic_cast<FarmGroupObject*>(it->get());
                // A farm group tests its icons itself; for other farm objects the common icon test
                // is used.
                if (group ? group->hitTestIcons(point) : iconHolds(**it, point)) {
                    result = *it;
                    break;
                }
            }
        }
        if (!result) result = iconMatch(m_bots);
        if (!result) result = iconMatch(m_razmapObjects);
        if (!result) result = iconMatch(m_buttons);
        if (result) result->setSelected(true);
    }
    if (!result) {
        // The order of the lists decides between objects of different kinds at one point: a swf
        // object is chosen before a bot.
        for (const ObjectList* list :
             {&m_swfObjects, &m_farmObjects, &m_bots, &m_razmapObjects, &m_buttons}) {
            for (auto it = list->rbegin(); it != list->rend() && !result; ++it) {
                MapObject& object = **it;
                if (object.isVisible() && object.getLayer() == layer && object.hitTest(point)) result = *it;
            }
            if (result) break;
        }
        if (result) {
            if (!hover)
                result->setSelected(true);
            else if (!result->isHovered())
                result->setHovered(true);
        }
    }
    // A click on empty ground clears the picked object; hovering leaves it as it was.
    if (!hover) m_picked = result;
    return result;
}

void AreaMap::clearListStates(const ObjectList& list, bool hover) {
    // Deselecting goes to each object, but un-hovering only to those that are hovered, which
    // spares the others a needless change of look.
    for (auto it = list.rbegin(); it != list.rend(); ++it) {
        if (!hover)
            (*it)->setSelected(false);
        else if ((*it)->isHovered())
            (*it)->setHovered(false);
    }
}

void AreaMap::clearStates(bool hover) {
    for (const ObjectList* list : {&m_bots, &m_swfObjects, &m_farmObjects, &m_razmapObjects, &m_buttons})
        clearListStates(*list, hover);
}

void AreaMap::refreshTints() {
    // Covers objects of all layers, not just the current one.
    for (const ObjectList* list : {&m_razmapObjects, &m_swfObjects, &m_bots, &m_buttons, &m_farmObjects})
        for (const auto& object : *list) object->refreshTint();
}

// ---------------------------------------------------------------------------------------------
// Bots: zone files and level colours

void AreaMap::applyZoneFile(const std::string& zoneFile, const AreaZoneMap& zones) {
    // Stored before the bots are placed and replaces the empty entry made by setArea.
    m_zoneFiles[zoneFile] = zones;
    World* world = World::getInstance();
    const ObjectList bots = m_bots;
    for (const auto& object : bots) {
        auto* bot = dynamic_cast<BotObject2*>(object.get());
        if (!bot) continue;
        const Area* area = world->getArea(bot->getAreaId());
        // The bot's own area decides, not the map's: a bot whose area names another zones file is
        // not moved.
        if (area && area->m_fields.getString(kAreaZonesField) == zoneFile) bot->placeInZone(zones);
    }
}

void AreaMap::refreshLevelColours() {
    for (const auto& object : m_bots) object->refreshLevelColour();
}
