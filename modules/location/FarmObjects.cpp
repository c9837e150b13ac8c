// The gathering objects of the location map: bus handling, groups and their points, hit tests,
// clicks, icon placement, the contested points' states and the miner regions' availability.
#include <cmath>
#include <list>

#include "core/utils/Hooks.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "effects/swf/TSWFAnimation.h"
#include "effects/swf/TSWFPlayer.h"
#include "engine/hittest/AlphaTestNode.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GuiUnits.h"
#include "modules/location/AreaMap.h"
#include "modules/location/ClanWarObject.h"
#include "modules/location/FarmActions.h"
#include "modules/location/FarmGroupObject.h"
#include "modules/location/FarmGroupPointObject.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/location/FarmPointObject.h"
#include "modules/location/MinerFarmObject.h"
#include "modules/main_screen/ActionPointer.h"
#include "modules/main_screen/MainGUI.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// "farmPoints"
constexpr PropertyBag::Field kPointId = 0, kPointFarmId = 2, kPointPlace = 6, kPointEventId = 9;
// "farms"
constexpr PropertyBag::Field kFarmProfId = 1, kFarmSeedIcon = 18, kFarmReadyIcon = 20;
// "farmPointGroups"
constexpr PropertyBag::Field kGroupFarmId = 3;
// "profs"
constexpr PropertyBag::Field kProfTitle = 1;
// The active event's "finishTime".

constexpr std::uint32_t kAlignIcon = GUIWidget::kAlignCenterX | GUIWidget::kAlignBottom;
constexpr int kSrcAlpha = 0x302;
constexpr int kOneMinusSrcAlpha = 0x303;

// The result becomes the object's tag, where 0 does not say that the point was missing; the point
// objects keep m_hasPoint for that.
int pointIdOf(const FarmPoint* point) {
    return point ? point->m_fields.getInt(kPointId) : 0;
}

const Farm* farmOfPoint(const FarmPoint* point) {
    return point ? World::getInstance()->getFarm(point->m_fields.getInt(kPointFarmId)) : nullptr;
}

// A missing farm gives an empty text, which the callers read as having no icon to set.
std::string farmText(const Farm* farm, PropertyBag::Field field) {
    return farm ? farm->m_fields.getString(field) : std::string();
}

// State logic compares the enum's names, such as "grow" or "ready", instead of numeric codes.
std::string stateName(int code) {
    return World::getInstance()->getEnumName("farmPointState", code);
}

std::shared_ptr<MainGUI> mainGui() {
    return World::getInstance()->getMainGUI();
}

std::vector<int> groupPointIds(int groupId) {
    std::list<const FarmPoint*> points;
    World::getInstance()->getFarmPointsOfGroup(groupId, points);
    std::vector<int> ids;
    for (const FarmPoint* point : points)
        if (point) ids.push_back(pointIdOf(point));
    return ids;
}

// Compares addresses and not ids, so the point must come from the World table; a copy with the
// same id is not found.
bool groupHasPoint(int groupId, const FarmPoint* point) {
    if (!point) return false;
    std::list<const FarmPoint*> points;
    World::getInstance()->getFarmPointsOfGroup(groupId, points);
    for (const FarmPoint* member : points)
        if (member == point) return true;
    return false;
}

// Two separate limits must both allow planting: the reputation the point asks for and the number
// of active points. A group point uses this one test for its icon and its click, so a visible seed
// icon and the seed window go together.
bool canPlant(const FarmPoint* point) {
    const UserVO* user = World::getInstance()->getUserVO();
    return user->hasFarmPointReputation(point) && user->canAddActiveFarmPoint();
}

}  // namespace

// ---- FarmObject ------------------------------------------------------------------------------

FarmObject::FarmObject(AreaMap* owner, int tag) : SwfObject2(kGathering, owner) {
    // The tag is the key for later lookups: point objects find their FarmPoint and the player's
    // record by it, and groups find their members.
    setTag(tag);
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kOtherRepRankReached, this);
    bus->addListener(BusEvent::kFarmPointsChanged, this);
    bus->addListener(BusEvent::kFarmPointChanged, this);
}

void FarmObject::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kFarmPointsChanged || eventId == BusEvent::kOtherRepRankReached) {
        onFarmDataChanged();
    } else if (eventId == BusEvent::kFarmPointChanged) {
        const auto found = params.find("id");
        // The type is tested before the cast because any_cast throws on another type. An event
        // without an "id", or with one that is not an int, changes nothing here.
        if (found != params.end() && found->second.type() == typeid(int) &&
            boost::any_cast<int>(found->second) == getTag())
            onFarmPointChanged();
    }
    // Passed on even when handled above, so the base class sees every event.
    SwfObject2::onEvent(eventId, sender, params);
}

bool FarmObject::hitTest(const cocos2d::CCPoint& point) {
    const bool hit = SwfObject2::hitTest(point);
    // Set on a miss too, so the hover ends when the pointer leaves.
    setHovered(hit);
    return hit;
}

void FarmObject::hideActionIcon() {
    m_actionIcon->stopAnimation();
    m_actionIcon->setVisible(false);
    // Removed without cleanup, and m_actionIcon still holds the icon, so it can be shown again
    // later. An object that has no area map just stops and hides it.
    if (AreaMap* map = getAreaMap()) map->removeChild(m_actionIcon, false);
}

// Group points hang here under their group, and a point's mask and plant hang under the point's
// own node. The result refers to the member itself, so it follows a later change of the node.
const std::shared_ptr<cocos2d::CCNode>& FarmObject::ensureContentNode() {
    if (!m_contentNode) {
        m_contentNode = cocos2d::CCNode::create();
        addChild(m_contentNode, 1.f);
    }
    return m_contentNode;
}

bool FarmObject::showLabel(const std::string& label) {
    // With no label or no clip yet, neither the clip nor the icon is touched; the return value is
    // the same as for a label the clip lacks.
    if (label.empty() || !m_clip) return false;
    if (m_clip->playLabel(label, 1, true)) {
        // The selector changes label before the icon is placed, because the icon's position is
        // worked out from the selector's size.
        if (std::shared_ptr<TSWFPlayer> selector = getSelectorClip()) selector->playLabel(label, 1, false);
        placeFarmIconAfterLabel();
        return true;
    }
    m_clip->restart();
    hideActionIcon();
    return false;
}

void FarmObject::setProfAreaTooltip(const std::vector<int>& farmPointIds) {
    EventParams params;
    params["type"] = std::string("profArea");
    params["farmPointIds"] = farmPointIds;
    setTooltipParams(params);
    setHasTooltip(true);
}

// ---- FarmSingleObject ------------------------------------------------------------------------

FarmSingleObject::FarmSingleObject(AreaMap* owner, const FarmPoint* point)
    : FarmObject(owner, pointIdOf(point)), m_hasPoint(point != nullptr) {
    setProfAreaTooltip({pointIdOf(point)});
}

const FarmPoint* FarmSingleObject::getFarmPoint() const {
    return m_hasPoint ? World::getInstance()->getFarmPoint(getTag()) : nullptr;
}

void FarmSingleObject::onClick(const cocos2d::CCPoint& position) {
    if (std::shared_ptr<MainGUI> gui = mainGui()) gui->showProfAlt(getTag(), position);
}

void FarmSingleObject::pointAtFarmPoint(const FarmPoint* point) {
    // The null test matters: an object built without a point returns null from getFarmPoint, and
    // two nulls would compare equal and start tracking.
    if (point && point == getFarmPoint()) setTracked(true);
}

void FarmSingleObject::placeFarmIcon() {
    cocos2d::CCNode* parent = getParent();
    // With a parent the icon is placed in world coordinates; without one there is nothing to
    // convert through and the object's own position is used.
    const cocos2d::CCPoint p = parent ? nodeToWorld(cocos2d::CCPoint(0.f, 0.f)) : getPosition();
    World* world = World::getInstance();
    std::shared_ptr<UserFarmPointVO> record = world->getUserVO()->findFarmPoint(getTag());
    // Planted means that the player's record names a seed the table knows; a record alone is not
    // enough.
    const bool planted = record && world->getFarmSeed(record->getSeedId());
    // These stay 0 without a selector clip, which leaves the icon at the object's own x and 3
    // units below its y.
    float w = 0.f, h = 0.f, oy = 0.f;
    if (std::shared_ptr<TSWFPlayer> selector = getSelectorClip()) {
        const auto size = selector->getSize();
        w = size.first;
        h = size.second;
        if (selector->getAnimation()) oy = selector->getAnimation()->getPosition().second;
    }
    const float s = m_pictureScale;
    const float sx = parent ? parent->getScaleX() : 1.f;
    const float sy = parent ? parent->getScaleY() : 1.f;
    float x = p.x, y = p.y;
    if (planted && parent) {
        if (getSelectorClip()) {
            // Centres the icon on the selector of a planted point: with p.x = 100, w = 80 and all
            // scales 1, x is 140. The drop of 32 units is scaled to the screen and does not depend
            // on the clip's size.
            x = p.x + w * 0.5f * s * sx;
            y = p.y - scaleToScreen(32.f);
        }
    } else {
        // Share of the clip's height by which its origin is offset, with a guard against dividing
        // by a zero height. For h = 60, oy = -30, scales of 1 and p.y = 200, k is 0.5 and y is 30
        // + 197 = 227.
        const float k = h != 0.f ? -oy / h : 0.f;
        y = h * k * s * sy + (p.y - 3.f);
    }
    m_actionIcon->setPosition(Utils::serverInt(x), Utils::serverInt(y), kAlignIcon);
}

// ---- ClanWarObject ---------------------------------------------------------------------------

ClanWarObject::ClanWarObject(AreaMap* owner, const FarmPoint* point) : FarmSingleObject(owner, point) {
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kClanInfoChanged, this);
    bus->addListener(BusEvent::kAreaFarmPointChanged, this);
    bus->addListener(BusEvent::kFarmPointChanged, this);
    bus->addListener(BusEvent::kActiveEventsChanged, this);
}

void ClanWarObject::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // These four refresh the state without looking at the event's id. The base call below can
    // refresh once more when the id is this point's; updateState starts from scratch, so the
    // repeat gives the same result.
    if (eventId == BusEvent::kFarmPointChanged || eventId == BusEvent::kAreaFarmPointChanged ||
        eventId == BusEvent::kClanInfoChanged || eventId == BusEvent::kActiveEventsChanged)
        onFarmPointChanged();
    FarmObject::onEvent(eventId, sender, params);
}

void ClanWarObject::configure(const std::string& description) {
    FarmSingleObject::configure(description);
    updateState();
}

void ClanWarObject::onClipLoaded() {
    FarmSingleObject::onClipLoaded();
    // A refresh made before the picture is loaded has no clip to show its label on, so the state
    // is worked out again once there is one.
    updateState();
}

void ClanWarObject::updateState() {
    // Everything a click reads is reset first, so a fight or action from the previous state cannot
    // survive into a state that sets none.
    m_action = kTooltip;
    m_fightId.clear();
    m_areaPoint.reset();
    const Farm* farm = farmOfPoint(getFarmPoint());
    const UserVO* user = World::getInstance()->getUserVO();
    const int id = getTag();
    std::shared_ptr<UserFarmPointVO> own = user->findClanFarmPoint(id);
    m_areaPoint = user->findClanAreaFarmPoint(id);
    // A missing record counts as state 0 on either side.
    const std::string mine = stateName(own ? own->getState() : 0);
    const std::string theirs = stateName(m_areaPoint ? m_areaPoint->getState() : 0);
    const bool theirFight = m_areaPoint && !m_areaPoint->getFightId().empty();
    const bool theirGrowth = theirs == "grow" || theirs == "occupied";

    std::string label;
    std::string icon;
    // Called only where theirFight holds, which guarantees that m_areaPoint is set when its fight
    // id is read.
    const auto fight = [&] {
        label = "fight";
        icon = "attack";
        m_action = kAttack;
        m_fightId = m_areaPoint->getFightId();
    };
    // The order is the priority: the clan's own growing or ready point is decided before either
    // side's "dead", and that before the other side's growth. The other side's fight matters only
    // while the clan's point grows or when their growth decides the state.
    if (mine == "grow") {
        if (theirFight)
            fight();
        else
            label = "grow";
    } else if (mine == "ready") {
        // The clan's ready point can be gathered in each of the three cases; the other side
        // changes just the label. With theirs "occupied" it is "ready_oppGrow", with theirs "dead"
        // it is "ready_dead".
        label = theirs == "dead" ? "ready_dead" : theirGrowth ? "ready_oppGrow" : "ready";
        icon = farmText(farm, kFarmReadyIcon);
        m_action = kGather;
    } else if (mine == "dead" || theirs == "dead") {
        // Sets neither icon nor action, so the icon is hidden and a click falls through to the
        // farm object's tooltip.
        label = "dead";
    } else if (theirGrowth && theirFight) {
        fight();
    } else if (theirGrowth) {
        // The other side grows here but no fight has begun, so there is no fight id to attack
        // with; the click opens the seed window under the attack icon.
        label = "oppGrow";
        icon = "attack";
        m_action = kSeedWindow;
    } else {
        label = "empty";
        icon = farmText(farm, kFarmSeedIcon);
        m_action = kSeedWindow;
    }

    // While the point's lighthouse event runs, growth on it shows as dead.
    const int eventId = getFarmPoint() ? getFarmPoint()->m_fields.getInt(kPointEventId) : 0;
    // Replaces the label alone; the icon and the action chosen above stay.
    if ((label == "grow" || label == "oppGrow") && eventId != 0 && isLighthouseFarmPoint(getFarmPoint())) {
        if (const ActiveEventVO* event = user->getActiveEvents().find(eventId)) {
            // With a finish time of 1000 and a server time of 940, 60 seconds remain and the label
            // becomes "dead"; at 1000 the difference is 0 and the label stays.
            if (event->getFinishTime() - Utils::serverTime() > 0) label = "dead";
        }
    }
    m_stateLabel = label;
    // Must come before the icon is set: for a label the clip lacks, showLabel hides the icon, and
    // the choice below has to have the last word.
    showLabel(label);
    if (!icon.empty())
        setStatusIcon(icon);
    else
        hideActionIcon();
}

void ClanWarObject::onClick(const cocos2d::CCPoint& position) {
    switch (m_action) {
        case kAttack: {
            if (!m_areaPoint) return;
            // With a known defender the attack starts at once; otherwise a dialog asks first and
            // its answer goes out with the command.
            const boost::optional<int>& defender = m_areaPoint->getTeamDefender();
            if (defender && *defender > 0) {
                ScriptClient::attack(m_fightId, 0, 0);
                return;
            }
            // Copied because the dialog answers later, when a refresh may already have cleared or
            // replaced m_fightId.
            const std::string fightId = m_fightId;
            if (std::shared_ptr<MainGUI> gui = mainGui())
                gui->openAttackUserDialog(
                    nullptr, [fightId](int choice) { ScriptClient::attack(fightId, 0, choice); });
            return;
        }
        case kGather:
            requestGatherFarmPoint(getTag(), false);
            return;
        case kSeedWindow:
            if (std::shared_ptr<MainGUI> gui = mainGui())
                if (getFarmPoint()) gui->openFarmSeedWindow(*getFarmPoint());
            return;
        default:
            FarmSingleObject::onClick(position);
    }
}

// ---- FarmGroupObject -------------------------------------------------------------------------

FarmGroupObject::FarmGroupObject(AreaMap* owner, int groupId) : FarmObject(owner, groupId) {}

void FarmGroupObject::onClipLoaded() {
    FarmObject::onClipLoaded();
    buildPoints(m_definition);
}

void FarmGroupObject::buildPoints(const std::shared_ptr<TSWFDefinition>& definition) {
    // Points that are already there are kept, so a repeated load does not add each of them twice.
    if (!m_points.empty()) return;
    std::list<const FarmPoint*> points;
    World::getInstance()->getFarmPointsOfGroup(getTag(), points);
    for (const FarmPoint* point : points) {
        if (!point) continue;
        auto object = std::make_shared<FarmGroupPointObject>(m_owner, point);
        // Joins the tree before setupRidge, which needs the parent for its scale and for the
        // conversion to world coordinates.
        ensureContentNode()->addChild(object, 1.f);
        object->setupRidge(getPosition(), definition);
        m_points.push_back(object);
    }
}

bool FarmGroupObject::hitTest(const cocos2d::CCPoint& point) {
    // The search below stops at the first hit, so members after it would keep an old hover if it
    // were not cleared for all of them first.
    for (const auto& member : m_points) member->setHovered(false);
    for (const auto& member : m_points) {
        if (member->hitTest(point)) {
            m_hovered = member;
            // Set here because a member with a plant passes the test on to the plant and leaves
            // its own flag alone.
            member->setHovered(true);
            return true;
        }
    }
    m_hovered.reset();
    return false;
}

namespace {

// An icon that is hidden or not animating takes no hits even where its box covers the point.
bool iconHit(const std::shared_ptr<ActionPointer>& icon, const cocos2d::CCPoint& point) {
    return icon && icon->isVisible() && icon->isAnimating() && icon->getBoundingBox().containsPoint(point);
}

}  // namespace

// Unlike hitTest, a miss leaves the earlier hovered point in place and no hover flags change.
bool FarmGroupObject::hitTestIcons(const cocos2d::CCPoint& point) {
    for (const auto& member : m_points) {
        // A point's own icon is hidden when its plant is made, so the plant's icon has to be
        // tested separately.
        const bool hit = iconHit(member->getActionIcon(), point) ||
                         (member->getPlant() && iconHit(member->getPlant()->getActionIcon(), point));
        if (hit) {
            m_hovered = member;
            return true;
        }
    }
    return false;
}

void FarmGroupObject::setSelected(bool on) {
    // Clearing all members first moves the selection when the hovered point has changed since the
    // last call. Which point is hovered comes from the latest hit test, so that has to run before
    // this and before a click.
    for (const auto& member : m_points) member->setSelected(false);
    if (on && m_hovered) m_hovered->setSelected(true);
    FarmObject::setSelected(on);
}

void FarmGroupObject::deactivate() {
    FarmObject::deactivate();
    // Only the children go; the content node stays for the next build.
    if (m_contentNode) m_contentNode->removeAllChildren();
    m_points.clear();
    // The hovered point is shared ownership too: left set, it would keep a removed point alive and
    // still send it clicks.
    m_hovered.reset();
}

void FarmGroupObject::onClick(const cocos2d::CCPoint& position) {
    if (m_hovered) m_hovered->onClick(position);
}

void FarmGroupObject::pointAtFarmPoint(const FarmPoint* point) {
    if (groupHasPoint(getTag(), point)) setTracked(true);
}

// ---- FarmGroupPointObject --------------------------------------------------------------------

FarmGroupPointObject::FarmGroupPointObject(AreaMap* owner, const FarmPoint* point)
    : FarmObject(owner, pointIdOf(point)), m_hasPoint(point != nullptr) {}

const FarmPoint* FarmGroupPointObject::getFarmPoint() const {
    return m_hasPoint ? World::getInstance()->getFarmPoint(getTag()) : nullptr;
}

FarmGroupPointObject::~FarmGroupPointObject() = default;

bool FarmGroupPointObject::hitTest(const cocos2d::CCPoint& point) {
    if (m_plant) return m_plant->hitTest(point);
    // Until setupRidge or a test has supplied a mask, a point without a plant cannot be hit.
    const bool hit = m_mask && m_mask->hitTest(point);
    setHovered(hit);
    return hit;
}

void FarmGroupPointObject::setSelected(bool on) {
    if (m_plant) m_plant->setSelected(on);
    m_selected = on;
}

void FarmGroupPointObject::setupRidge(const cocos2d::CCPoint& position,
                                      const std::shared_ptr<TSWFDefinition>& definition) {
    setPosition(position);
    m_definition = definition;
    // The clip is cut out once; a further call reuses it.
    if (definition && !m_ridge) {
        const int place = getFarmPoint() ? getFarmPoint()->m_fields.getInt(kPointPlace) : 0;
        // A point at place 3 looks for the clip "ridge3"; without a point the name is "ridge0".
        m_ridge = TSWFPlayer::create(definition, "object", "ridge" + std::to_string(place), "");
    }
    // Without a clip the point keeps the group's position and gets no mask, icon placement or
    // refresh.
    if (!m_ridge) return;
    m_ridge->setBlendFunc(kSrcAlpha, kOneMinusSrcAlpha);
    const auto size = m_ridge->getSize();
    const auto origin =
        m_ridge->getAnimation() ? m_ridge->getAnimation()->getPosition() : std::make_pair(0.f, 0.f);
    m_mask = AlphaTestNode::create(static_cast<int>(size.first), static_cast<int>(size.second));
    m_ridge->setContentSize(cocos2d::CCSize(size.first, size.second));
    m_ridge->setPosition(cocos2d::CCPoint(0.f, 0.f));
    ensureContentNode()->addChild(m_mask, 0.f);
    m_ridge->playLabel("", 1, false);
    // Replaces the group's position set above, because the point hangs under the group and needs
    // only its offset inside the picture. The movie's y grows downwards and the node's upwards,
    // hence the sign: an origin of (40, 25) becomes (40, -25).
    setPosition(cocos2d::CCPoint(origin.first, -origin.second));
    m_ridge->setVisible(true);
    m_mask->setPosition(cocos2d::CCPoint(origin.first, -origin.second));
    m_mask->addChild(m_ridge, 0.5f);
    // The offset is already in the point's own position; keeping it on the mask as well would
    // shift the clip twice.
    m_mask->setPosition(cocos2d::CCPoint(0.f, 0.f));
    // The clip is there for the mask; the ridge the player sees belongs to the group's picture.
    m_ridge->setVisible(false);
    cocos2d::CCNode* parent = getParent();
    // Read after the final setPosition, so the world position already contains the offset.
    const cocos2d::CCPoint p = nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const float sx = parent ? parent->getScaleX() : 1.f;
    const float sy = parent ? parent->getScaleY() : 1.f;
    // The clip extends right and down from the point, so this is its middle: for p = (200, 300), a
    // size of 80 x 40 and scales of 1, the icon goes to (240, 280).
    m_actionIcon->setPosition(Utils::serverInt(p.x + size.first * 0.5f * sx),
                              Utils::serverInt(p.y - size.second * 0.5f * sy), kAlignIcon);
    // A point can be marked as tracked before its place is known, so tracking is applied again
    // once it is.
    if (m_tracked) setTracked(true);
    refresh();
}

void FarmGroupPointObject::refresh() {
    setHasTooltip(true);
    World* world = World::getInstance();
    std::shared_ptr<UserFarmPointVO> record = world->getUserVO()->findFarmPoint(getTag());
    // A net lying on a point in state 0 also makes it taken: the seed icon goes, but no plant is
    // built, since that needs a non-zero state.
    if (record && (record->getState() != 0 || !record->getNetItemId().empty())) {
        hideActionIcon();
        if (record->getState() != 0 && !m_plant) {
            setHasTooltip(false);
            m_plant = std::make_shared<FarmPointObject>(m_owner, getFarmPoint());
            ensureContentNode()->addChild(m_plant, 2.f);
            m_plant->initFromPlayerPoint();
            m_plant->setPosition(cocos2d::CCPoint(0.f, 0.f));
        }
    } else {
        if (m_plant) {
            // Removed from the tree as well as released, so that hits and clicks return to the
            // point itself.
            if (m_contentNode) m_contentNode->removeChild(m_plant, true);
            m_plant.reset();
        }
        if (const Farm* farm = farmOfPoint(getFarmPoint()))
            setStatusIcon(farm->m_fields.getString(kFarmSeedIcon));
        // Decided after the icon's picture is set, so a player who may not plant here ends up with
        // no icon.
        if (canPlant(getFarmPoint()))
            m_actionIcon->setVisible(true);
        else
            hideActionIcon();
    }
    if (hasTooltip()) setProfAreaTooltip({getTag()});
}

void FarmGroupPointObject::onClick(const cocos2d::CCPoint& position) {
    float w = 0.f, h = 0.f;
    if (m_ridge) {
        const auto size = m_ridge->getSize();
        w = size.first;
        h = size.second;
    }
    // The middle of the clip, counted from the position the group was given: for (500, 400), an
    // own offset of (40, -25) and a clip of 80 x 40 it is (580, 355).
    const cocos2d::CCPoint anchor(position.x + getPosition().x + w * 0.5f,
                                  position.y + getPosition().y - h * 0.5f);
    if (m_plant) return m_plant->onClick(anchor);
    std::shared_ptr<MainGUI> gui = mainGui();
    if (!gui || !getFarmPoint()) return;
    // A player who may not plant gets the profession tooltip at that spot instead of the seed
    // window.
    if (canPlant(getFarmPoint()))
        gui->openFarmSeedWindow(*getFarmPoint());
    else
        gui->showProfAlt(getTag(), anchor);
}

// ---- MinerFarmObject -------------------------------------------------------------------------

MinerFarmObject::MinerFarmObject(AreaMap* owner, int groupId) : RazmapObject2(kGathering, owner) {
    setTag(groupId);
    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kOtherRepRankReached, this);
    bus->addListener(BusEvent::kFarmPointChanged, this);
    bus->addListener(BusEvent::kAreaFarmPointChanged, this);
    EventParams params;
    params["type"] = std::string("profArea");
    // The ids are collected once, at construction; the events listened to above refresh the
    // availability but not this list.
    params["farmPointIds"] = groupPointIds(groupId);
    setTooltipParams(params);
    setHasTooltip(true);
}

void MinerFarmObject::onEvent(int eventId, EventDispatcher*, const EventParams&) {
    // The event's id is not looked at: a change to any farm point recomputes the whole region.
    if (eventId == BusEvent::kFarmPointChanged || eventId == BusEvent::kAreaFarmPointChanged ||
        eventId == BusEvent::kOtherRepRankReached)
        updateAvailability();
}

bool MinerFarmObject::buildFromLocationClip(const std::shared_ptr<TSWFDefinition>& definition) {
    const bool result = RazmapObject2::buildFromLocationClip(definition);
    updateAvailability();
    return result;
}

// One point with enough reputation makes the whole region usable. The results are kept for the
// click, so what it does matches the icon of the last refresh.
void MinerFarmObject::updateAvailability() {
    m_usable = false;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    std::list<const FarmPoint*> points;
    world->getFarmPointsOfGroup(getTag(), points);
    const FarmPointGroup* group = world->getFarmPointGroup(getTag());
    const Farm* farm = group ? world->getFarm(group->m_fields.getInt(kGroupFarmId)) : nullptr;
    // An empty optional marks a region without a farm, so that no profession is looked up under a
    // made-up id.
    m_profId = farm ? std::optional<int>(farm->m_fields.getInt(kFarmProfId)) : std::nullopt;
    std::string icon = farmText(farm, kFarmSeedIcon);
    // Starts with the first point's shortfall and is then lowered to the smallest positive one,
    // the nearest goal for the player: 30, 12 and 50 leave 12.
    m_missingMastery = points.empty() ? 0 : user->getFarmPointReputationShortfall(points.front());
    for (const FarmPoint* point : points) {
        // Once a point is usable the shortfall no longer matters, as only the refusal alert of an
        // unusable region shows it. The loop still goes on, because later points can change the
        // icon.
        if (!m_usable) {
            if (user->hasFarmPointReputation(point)) {
                m_usable = true;
            } else {
                const int shortfall = user->getFarmPointReputationShortfall(point);
                if (shortfall > 0 && shortfall < m_missingMastery) m_missingMastery = shortfall;
            }
        }
        std::shared_ptr<UserFarmPointVO> record = user->findFarmPoint(pointIdOf(point));
        // A single point that is ready or has a fight is enough to switch the whole region to the
        // ready icon.
        if (record && (record->isReady() || !record->getFightId().empty()))
            icon = farmText(farm, kFarmReadyIcon);
    }
    m_actionIcon->setVisible(m_usable);
    if (!icon.empty() && m_usable) setStatusIcon(icon);
}

const Prof* MinerFarmObject::getProf() const {
    return m_profId ? World::getInstance()->getProf(*m_profId) : nullptr;
}

void MinerFarmObject::onClick(const cocos2d::CCPoint&) {
    std::shared_ptr<MainGUI> gui = mainGui();
    if (!gui) return;
    if (m_usable) return gui->openMinerWindow(getTag());
    const std::string format = localizeCopy("Не хватает %s мастерства\nпрофессии \"%s\"");
    // When the farm or its profession is missing, the alert shows an empty profession name.
    gui->showAlert(localizeCopy("Внимание"),
                   formatString(format, std::to_string(m_missingMastery),
                                getProf() ? getProf()->m_fields.getString(kProfTitle) : std::string()),
                   {}, false, true, nullptr);
}

void MinerFarmObject::pointAtFarmPoint(const FarmPoint* point) {
    if (groupHasPoint(getTag(), point)) setTracked(true);
}
