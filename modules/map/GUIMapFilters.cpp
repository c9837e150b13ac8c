// The world map's filters: the eight layer boxes and their stored states (the sea map keeps its
// own, under keys with a trailing "_"), the gear popup that holds them, the level filter of the
// event rows and the farm-point counter in the viewport's corner; and the markers built from
// farm points.

#include <list>
#include <map>
#include <set>
#include <unordered_map>
#include <vector>

#include <boost/any.hpp>
#include <boost/format.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/NamedColors.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/location/FarmPointKinds.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/MapPages.h"
#include "modules/map/MapRecordFields.h"
#include "records/ClanRecords.h"
#include "records/UserRecords.h"
#include "user/ClanVO.h"
#include "user/UserFarmPointVO.h"
#include "user/UserVO.h"
#include "records/GameEventRecords.h"
#include "world/World.h"

using Gui::Units::S;
using namespace MapFields;

namespace {

// Field numbers of the farm record. The first two are also search keys: farmWith finds a farm by
// its profession or by its code.
constexpr PropertyBag::Field kFarmProfId = 1;
constexpr PropertyBag::Field kFarmCode = 7;
constexpr PropertyBag::Field kFarmMaxActivePoints = 14;
constexpr PropertyBag::Field kFarmUseCntCaption = 15;

// Null while there is no world or no user in it, so callers test the result. A non-zero profession
// or clan read through it later proves that both exist.
UserVO* mapPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

/// The first farm (by id) whose field holds the value; null when none does.
const PropertyBag* farmWith(PropertyBag::Field field, int value) {
    // A plain scan over the farms. It needs an existing world, which it does not test for.
    for (const auto& entry : World::getInstance()->getFarms())
        if (entry.second.m_fields.getInt(field) == value) return &entry.second.m_fields;
    return nullptr;
}

}  // namespace

// ---- the boxes and their keys -------------------------------------------------------------------

GUIMap::CheckBox* GUIMap::filterBoxOfKey(const std::string& key) const {
    // The table holds the addresses of the fields, not of the boxes. A box not made yet therefore
    // gives null, and a clan box replaced by remakeClanBox is still found under "clan".
    const std::pair<const char*, const std::shared_ptr<CheckBox>*> boxes[] = {
        {"available", &m_availableCheck},  {"proffs", &m_professionsCheck},
        {"instance", &m_instancesCheck},   {"chests", &m_chestsCheck},
        {"naviFarm", &m_sidianCheck},      {"naviClanFarm", &m_clanGeyserCheck},
        {"naviPretenderFarm", &m_otherGeyserCheck}, {"clan", &m_clanCheck}};
    for (const auto& entry : boxes)
        if (key == entry.first) return entry.second->get();
    return nullptr;
}

// Unlike isClanChecked, this takes a checked clan box that is not interactive as clear.
// saveSettings reads the boxes directly, so it stores such a box as checked.
bool GUIMap::isFilterChecked(const std::string& name) const {
    const CheckBox* box = filterBoxOfKey(name);
    if (!box || !box->isChecked()) return false;
    return box != m_clanCheck.get() || box->isInteractive();
}

void GUIMap::setFilterChecked(const std::string& name, bool checked) {
    // Changes the box alone. Showing the layers, refreshing the counter and posting the change are
    // separate steps, done together in onFilterClicked.
    if (CheckBox* box = filterBoxOfKey(name)) box->setChecked(checked);
}

// The answer depends on the map shown at the moment of the call: "chests" becomes "chests_" on the
// sea map. Save before m_shownMap changes, or one map's states go under the other map's keys.
std::string GUIMap::settingsKey(const std::string& key) const {
    return isSeaMapShown() ? key + "_" : key;
}

void GUIMap::loadSettings() {
    UserVO* user = mapPlayer();
    // No shown map counts as an ordinary one, so the stored states are read.
    const bool catacomb = m_shownMap && m_shownMap->getBool(kMapCatacomb);
    if (catacomb) {
        // A catacomb map takes nothing from the stored states and leaves them as they are. It
        // clears the eight boxes, and only the one for chests stays visible.
        for (const auto& box : getFilterBoxes()) {
            box->setChecked(false);
            box->setVisible(box == m_chestsCheck);
        }
        m_clanCheckedWhenWarStarted = false;
        m_filterButton->setInteractive(false);
        updateFarmInfo();
    } else {
        // Without a user each box is cleared. The result of filterBoxOfKey is used untested, so
        // the keys here must match its table and the boxes must already exist.
        for (const char* key : {"available", "proffs", "instance", "chests", "naviFarm", "naviClanFarm",
                                "naviPretenderFarm", "clan"})
            filterBoxOfKey(key)->setChecked(user && user->getMapSetting(settingsKey(key)));
        // This has a stored key but no box. It is the state the clan box had outside a war, kept
        // apart from "clan".
        m_clanCheckedWhenWarStarted = user && user->getMapSetting(settingsKey("clanCheckedWhenWarStarted"));
        m_filterButton->setInteractive(true);
    }
    // Posted last on both paths, so whoever asks isFilterChecked in response finds the new states.
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

void GUIMap::saveSettings() {
    UserVO* user = mapPlayer();
    if (!user) return;
    for (const char* key : {"available", "proffs", "instance", "chests"})
        user->setMapSetting(settingsKey(key), filterBoxOfKey(key)->isChecked(), false);
    // With the clan wars page up, the clan box shows the player's choice for the war, so the
    // remembered state is left alone. Example: checked before the war and unchecked during it,
    // "clan" is stored as false while "clanCheckedWhenWarStarted" stays true.
    if (!m_clanWarsPage) {
        m_clanCheckedWhenWarStarted = m_clanCheck->isChecked();
        user->setMapSetting(settingsKey("clanCheckedWhenWarStarted"), m_clanCheck->isChecked(), false);
    }
    for (const char* key : {"clan", "naviFarm", "naviClanFarm"})
        user->setMapSetting(settingsKey(key), filterBoxOfKey(key)->isChecked(), false);
    // The one call with true as its last argument, after all the others passed false. A new key
    // belongs before it.
    user->setMapSetting(settingsKey("naviPretenderFarm"), m_otherGeyserCheck->isChecked(), true);
}

// The panel's parent serves as the open flag: attached means the popup is up and this click closes
// it. That is why the close action below has to detach the panel.
void GUIMap::toggleFilterPopup() {
    if (m_filterPanel->getParent()) {
        Gui::closePopups(Gui::kPopupMapD);
        return;
    }
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    std::shared_ptr<GUIWidget> anchor, frame;
    // getSharedPtr throws when no shared pointer owns the object. The popup needs owned widgets,
    // so the click is then dropped.
    try {
        anchor = m_filterButton->getSharedPtr();
        frame = getSharedPtr();
    } catch (const std::bad_weak_ptr&) {
        return;
    }
    PopupRequest request(Gui::kPopupMapD, m_filterPanel, anchor);
    request.area = frame;
    // The close action may run after the window is gone. The weak pointer lets it find that out
    // before it touches this, and it does not keep the window alive as a shared one would.
    std::weak_ptr<GUIWidget> self = frame;
    request.onCloseAction = [self, this] {
        if (self.expired()) return;
        // Detaching the panel lets the next click open it again. The settings are stored here,
        // once per closing, since clicks on the boxes only change them in memory.
        if (GUIFrame* parent = dynamic_cast<GUIFrame*>(m_filterPanel->getParent()))
            parent->removeChild(m_filterPanel, false);
        saveSettings();
    };
    gui->showPopup(request);
}

// ---- toggling -----------------------------------------------------------------------------------

void GUIMap::onFilterClicked(GUIWidget* sender, int id, const UiEventPoint& point) {
    // The box toggles itself first.
    sender->onWidgetEvent(sender, id, kUiClicked, point);
    // Takes addresses of the fields, so the pointers are not copied. It only clears boxes; the
    // clicked one is left out of each list and keeps the state it has just toggled to.
    auto uncheck = [](std::initializer_list<std::shared_ptr<CheckBox>*> boxes) {
        for (auto* box : boxes) (*box)->setChecked(false);
    };
    // Professions, clan, instances and chests each exclude every other layer. Example: with sidian
    // and clan geysers checked, a click on chests clears both and leaves chests alone. The
    // exclusion also runs when a click clears its own box.
    switch (id) {
        // This box filters the event rows and is not a map layer, so the other boxes, the markers
        // and the counter stay as they are and no change is posted.
        case kAvailableBoxId:
            applyLevelFilter();
            return;
        case kProfessionsBoxId:
            uncheck({&m_clanCheck, &m_instancesCheck, &m_chestsCheck, &m_sidianCheck, &m_clanGeyserCheck,
                     &m_otherGeyserCheck});
            break;
        case kClanBoxId:
            uncheck({&m_professionsCheck, &m_instancesCheck, &m_chestsCheck, &m_sidianCheck, &m_clanGeyserCheck,
                     &m_otherGeyserCheck});
            break;
        case kInstancesBoxId:
            uncheck({&m_professionsCheck, &m_chestsCheck, &m_clanCheck, &m_sidianCheck, &m_clanGeyserCheck,
                     &m_otherGeyserCheck});
            break;
        case kChestsBoxId:
            uncheck({&m_professionsCheck, &m_instancesCheck, &m_clanCheck, &m_sidianCheck, &m_clanGeyserCheck,
                     &m_otherGeyserCheck});
            break;
        // These three may be checked together, since they show different parts of the same sidian
        // frames. They clear only the other four layers.
        case kSidianBoxId:
        case kClanGeyserBoxId:
        case kOtherGeyserBoxId:
            uncheck({&m_professionsCheck, &m_clanCheck, &m_instancesCheck, &m_chestsCheck});
            break;
        default:
            return;
    }
    // The boxes must be settled before this point: the layers, the counter and the listeners of
    // the event read them.
    showLayersAsBoxes();
    showClanMarkersAsBox();
    updateFarmInfo();
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

// ---- the level filter and the counter -----------------------------------------------------------

void GUIMap::applyLevelFilter() {
    const UserVO* user = mapPlayer();
    // Without a user the rows are matched against level 0.
    const int level = user ? user->getLevel() : 0;
    World* world = World::getInstance();
    for (const auto& row : m_eventFrames) {
        // A row stays visible unless the filter is on and its known event group does not fit the
        // level. Rows of another widget type and rows with an unknown group are kept.
        bool visible = true;
        const auto* frame = dynamic_cast<const GUIEventFrame*>(row.get());
        if (m_availableCheck->isChecked() && frame) {
            if (const EventGroup* group = world->getEventGroup(frame->getEventId()))
                visible = GUIEventFrame::levelFits(*group, level);
        }
        // Set on every row, not only on hidden ones, so clearing the box brings the filtered rows
        // back.
        row->setVisible(visible);
    }
}

// Picks one count for the corner: professions first, then the clan war, then sidian. The first
// condition that holds decides, and when none does the frame is hidden.
void GUIMap::updateFarmInfo() {
    if (!m_infoFrame) return;
    const UserVO* user = mapPlayer();
    World* world = World::getInstance();
    bool shown = true;
    const PropertyBag* farm = nullptr;
    int count = 0;
    // A checked but hidden professions box does not count, and the choice then moves on to the
    // clan boxes.
    if (m_filterButton->isVisible() && m_professionsCheck->isVisible() && m_professionsCheck->isChecked()) {
        const int profession = user ? user->getActiveFarmProf() : 0;
        // No active profession hides the frame at once; the clan and sidian branches are not
        // tried.
        if (profession == 0) {
            shown = false;
        } else {
            farm = farmWith(kFarmProfId, profession);
            // The user needs no test here, because the profession is non-zero only when there is
            // one.
            count = user->countActiveFarmPoints();
        }
    } else if (m_clanCheck->isChecked() && m_clanWarsPage) {
        // Reached only while the clan wars page exists. A checked clan box without that page falls
        // through to the sidian test.
        farm = farmWith(kFarmCode, world->getEnumValue("farm", "clanWar"));
        count = user ? user->countClanWarFarmPoints() : 0;
    } else if (m_sidianCheck->isChecked()) {
        farm = farmWith(kFarmCode, world->getEnumValue("farm", "sidians"));
        count = user ? user->countActiveClanSidiansFarmPoints() : 0;
    } else {
        shown = false;
    }
    m_infoFrame->setVisible(shown);
    if (!shown) return;
    // An unknown farm gives a limit of 0 and leaves the caption as it was.
    const int limit = farm ? farm->getInt(kFarmMaxActivePoints) : 0;
    if (farm) m_infoCaption->setText(farm->getString(kFarmUseCntCaption) + ":");
    // The colour turns at the limit itself: 3 of 5 is "3/5" in green, 5 of 5 is "5/5" in red. With
    // a limit of 0 the count is red too.
    m_infoCount->setText((boost::format("%1%/%2%") % count % limit).str());
    // The named "green" and "red", darkened to read on the info frame's face (4:1 as they are).
    m_infoCount->setColor(
        Gui::readableOn(Gui::getNamedColor(count < limit ? "green" : "red"), cocos2d::ccColor3B{195, 199, 166}));
    // The new texts may differ in width from the old ones, so the frame is laid out again.
    m_infoFrame->updateLayout();
}

// This and the next four give false until their box has been made, so they can be asked at any
// time.
bool GUIMap::isProfessionsChecked() const {
    return m_professionsCheck && m_professionsCheck->isChecked();
}

bool GUIMap::isSidianChecked() const {
    return m_sidianCheck && m_sidianCheck->isChecked();
}

bool GUIMap::isClanGeyserChecked() const {
    return m_clanGeyserCheck && m_clanGeyserCheck->isChecked();
}

bool GUIMap::isOtherGeyserChecked() const {
    return m_otherGeyserCheck && m_otherGeyserCheck->isChecked();
}

// Tells the bare state of the box, whether or not it is interactive; isFilterChecked("clan") is
// stricter.
bool GUIMap::isClanChecked() const {
    return m_clanCheck && m_clanCheck->isChecked();
}

// ---- markers from farm points -------------------------------------------------------------------

namespace {

// A field number means something only together with its record: 2 is the farm in a farm point but
// the nick in a user, and 7 is the resource in a farm point but the code in a farm.
constexpr PropertyBag::Field kPointAreaId = 1;
constexpr PropertyBag::Field kPointFarmId = 2;
constexpr PropertyBag::Field kPointResourceId = 7;
constexpr PropertyBag::Field kFarmMapIcon = 4;
constexpr PropertyBag::Field kGroupFarmId = 3;
constexpr PropertyBag::Field kResourceMapIconType = 6;
constexpr PropertyBag::Field kUserNick = 2;
constexpr PropertyBag::Field kUserClan = 11;
constexpr PropertyBag::Field kUserOnline = 16;
constexpr PropertyBag::Field kUserAreaId = 18;
constexpr PropertyBag::Field kClanTitle = 3;
constexpr PropertyBag::Field kAllyMembers = 8;

const char* const kManGreen = "static/data/gui/map/man_green.png";
const char* const kBangOrange = "static/data/gui/map/small_bang_orange.png";
const char* const kTimeCyan = "static/data/gui/map/small_time_cyan.png";
const char* const kExclamation = "static/data/gui/map/exclm.png";

// A zero in either coordinate counts as no point, so an area at (0, 120) is turned down like one
// at (0, 0).
bool areaHasMapPoint(int areaId) {
    const Area* area = World::getInstance()->getArea(areaId);
    return area && area->m_fields.getDouble(kAreaMapPosX) != 0 && area->m_fields.getDouble(kAreaMapPosY) != 0;
}

/// The "profArea" tooltip of the points.
EventParams farmPointsTooltip(const std::vector<int>& ids) {
    // The ids travel as an AMF array. With no ids the tooltip still gets its key, with an empty
    // array.
    core::Amf list(core::AmfKind::Array);
    for (int id : ids) list.append(core::Amf(id));
    return EventParams{{"type", std::string("profArea")}, {"farmPointIds", list}};
}

// States are compared by their enum names, such as "ready" and "grow", so no state numbers are
// fixed in this code.
std::string stateName(int state) {
    return World::getInstance()->getEnumName("farmPointState", state);
}

/// The title of the clan of the record's "owner"; empty when it has none.
std::string ownerClanTitle(const UserFarmPointVO& point) {
    // A missing clan field, or one of another type, throws on reading. The exception is turned
    // into an empty title, so one such record does not stop the build.
    try {
        return point.getOwner().m_fields.get<BaseUser::Clan>(kUserClan).m_fields.getString(kClanTitle);
    } catch (const boost::bad_any_cast&) {
        return std::string();
    }
}

// Gives a reference into the bag, which must outlive it. When the field is missing or of another
// type, the reference is to one empty object kept per type, so it stays valid after the return.
template <class T>
const T& fieldOr(const PropertyBag& bag, PropertyBag::Field field) {
    try {
        return bag.get<T>(field);
    } catch (const boost::bad_any_cast&) {
        static const T empty{};
        return empty;
    }
}

/// The records of a list by their farm point id: the first of each id in the list's order.
using RecordsById = std::unordered_map<int, std::shared_ptr<UserFarmPointVO>>;

// Lets the marker loops look a point up by id instead of scanning the clan's list for each one.
// Null entries are skipped.
RecordsById recordsById(const ClanVO::FarmPoints& points) {
    RecordsById byId;
    for (const auto& entry : points)
        if (entry.second) byId.emplace(entry.second->getId(), entry.second);
    return byId;
}

std::shared_ptr<UserFarmPointVO> recordOf(const RecordsById& records, int id) {
    const auto it = records.find(id);
    return it == records.end() ? nullptr : it->second;
}

/// The tooltip's points of a location, from the lists of all locations read once a build.
const std::vector<int>& pointsOf(const std::map<int, std::vector<int>>& byLocation, int locationId) {
    // Static, because the function returns a reference and needs something lasting to refer to
    // when the location has no points.
    static const std::vector<int> none;
    const auto it = byLocation.find(locationId);
    return it == byLocation.end() ? none : it->second;
}

}  // namespace

// Works in two ways. Without the clan wars page it puts one figure on each area that has allies
// online; with the page it builds a frame for each clan war point and adds figures for the allies
// elsewhere.
void GUIMap::buildClanMarkers() {
    // Cleared before any early return, so the markers of the last clan or map do not linger.
    clearMarkers(m_clanMarkers, nullptr);
    if (!m_shownMap) m_shownMap = findPlayerMap();
    m_clanCheck->setVisible(true);
    UserVO* user = mapPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    if (!clan || clan->getId() == 0) {
        m_clanCheck->setVisible(false);
        return;
    }
    // Comes after the box has been shown or hidden, so a player in the battleground still has the
    // clan box, only without markers.
    if (user->isInAncientCapitalBattleground() || !m_shownMap || !m_mapLayer) return;
    World* world = World::getInstance();
    const int shownId = m_shownMap->getInt(kMapId);
    // The area must be known, lie on the shown map and have a point there; otherwise its marker
    // would have no place.
    auto onShownMap = [&](int areaId) {
        return world->getArea(areaId) && mapIdOfArea(areaId) == shownId && areaHasMapPoint(areaId);
    };
    // A set, so several members in one area give one figure.
    std::set<int> allies;
    for (const BaseUser& member : clan->getMembers()) {
        const PropertyBag& f = member.m_fields;
        // The player is among the clan's members and is left out by nick.
        if (f.getBool(kUserOnline) && f.getString(kUserNick) != user->getNick() && onShownMap(f.getInt(kUserAreaId)))
            allies.insert(f.getInt(kUserAreaId));
    }
    // Allied clans add their online members to the same set. An ally record without a member list
    // counts as empty.
    for (const auto& ally : clan->getAlliance())
        for (const auto& member : fieldOr<AmfLongMap<BaseUser>>(ally.second.m_fields, kAllyMembers)) {
            const PropertyBag& f = member.second.m_fields;
            if (f.getBool(kUserOnline) && onShownMap(f.getInt(kUserAreaId))) allies.insert(f.getInt(kUserAreaId));
        }
    // Places the figure hidden; showing it is left to the step that follows the clan box. The tag
    // carries the area for the click.
    auto addMan = [&](int areaId, bool tooltip) {
        auto man = GUISprite::create(kManGreen);
        man->setTarget(this, kAllyClickId);
        man->setTag(areaId);
        if (tooltip) man->setAltText(localize("Показать союзников"), true);
        m_mapLayer->addChild(man, 2.f, 0);
        m_clanMarkers.push_back(man);
        placeAtArea(man.get(), areaId, false, 0, S(36.f), Gui::Units::kCentre);
    };
    if (!m_clanWarsPage) {
        for (int areaId : allies) addMan(areaId, true);
        return;
    }
    const int clanWarFarm = world->getEnumValue("farm", "clanWar");
    const std::string ownTitle = clan->getTitle();
    const std::string enemyTitle = clan->getInWar().getTitle();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    // The two record lists and the tooltip lists are read once, before the loop over all farm
    // points of the world.
    const RecordsById ownRecords = recordsById(clan->getClanFarmPoints());
    const RecordsById seenRecords = recordsById(clan->getClanAreaFarmPoints());
    const auto warPoints = WorldMap::farmPointsByLocation(WorldMap::kFarmPointsOfClanWar);
    for (const auto& entry : world->getFarmPoints()) {
        const PropertyBag& point = entry.second.m_fields;
        const int areaId = point.getInt(kPointAreaId);
        if (point.getInt(kPointFarmId) != clanWarFarm || !onShownMap(areaId)) continue;
        const int pointId = static_cast<int>(entry.first);
        auto outer = GUIFrame::createAutoSized();
        outer->setLayout(kLayoutHorizontal, S(6.f));
        outer->setLayoutAlign(Gui::Units::kCentre);
        m_mapLayer->addChild(outer, 2.f, 0);
        // Only the outer frame goes into the list. Its parts are its children and are shown,
        // hidden and removed with it.
        m_clanMarkers.push_back(outer);
        auto inner = GUIFrame::createAutoSized();
        inner->setLayout(kLayoutHorizontal, 0);
        inner->setLayoutAlign(Gui::Units::kCentre);
        outer->addChild(inner, 0.f, 0);
        // The erase both asks and marks as done. With allies in areas 12 and 30 and a war point in
        // 12, the figure for 12 goes into this frame, and the loop at the end draws only 30. A
        // second point in 12 gets no second figure.
        if (allies.erase(areaId)) {
            auto man = GUISprite::create(kManGreen);
            man->setTarget(this, kAllyClickId);
            man->setTag(areaId);
            outer->addChild(man);
        }
        const auto own = recordOf(ownRecords, pointId);
        const auto seen = recordOf(seenRecords, pointId);
        std::string back = "static/data/gui/map/back_grey.png";
        bool stale = false;
        // The background comes from the area's record when there is one: green for the own clan,
        // red for the enemy, grey for anyone else. A point with only the clan's own record, or
        // with none, stays grey.
        if (seen) {
            const std::string owner = ownerClanTitle(*seen);
            if (owner == ownTitle)
                back = "static/data/gui/map/back_green.png";
            else if (owner == enemyTitle)
                back = "static/data/gui/map/back_red.png";
            else
                stale = true;
        } else if (own) {
            stale = stateName(own->getState()) == "ready";
        } else {
            stale = true;
        }
        inner->addChild(GUISprite::create(back), 0.f, 0);
        // The crystal is centred by half the frame's size, so the frame must have taken the size
        // of the background first.
        inner->updateLayout();
        const FarmResource* resource = world->getFarmResource(point.getInt(kPointResourceId));
        const std::string colour = resource ? resource->m_fields.getString(kResourceMapIconType) : "";
        const char* crystal = colour == "blue"     ? "static/data/gui/map/crystal_blue.png"
                              : colour == "purple" ? "static/data/gui/map/crystal_violet.png"
                              : colour == "red"    ? "static/data/gui/map/crystal_red.png"
                                                   : nullptr;
        // Other colours and an unknown resource give no crystal.
        if (crystal) {
            auto sprite = GUISprite::create(crystal);
            // Kept out of the layout so that it lies over the background instead of beside it.
            sprite->setLayoutIgnored(true);
            sprite->setPosition(inner->getWidth() / 2, inner->getHeight() / 2, Gui::Units::kCentre);
            inner->addChild(sprite, 0.f, 0);
        }
        const char* icon = nullptr;
        std::shared_ptr<UserFarmPointVO> source;
        // The clan's own ready point comes first, even if the area's record shows a fight.
        // Otherwise that record decides, and a fight outranks growing. An own point that is not
        // ready gives no icon by itself.
        if (own && stateName(own->getState()) == "ready") {
            icon = kBangOrange;
            source = own;
        } else if (seen) {
            icon = !seen->getFightId().empty()                ? kBangOrange
                   : stateName(seen->getState()) == "grow" ? kTimeCyan
                                                             : nullptr;
            source = seen;
        }
        if (icon) {
            // The source is set wherever the icon is. Its template may be missing, and then the
            // tag falls back to the area of the point in hand.
            const FarmPoint* tpl = source->getTemplate();
            const int tagArea = tpl ? tpl->m_fields.getInt(kPointAreaId) : areaId;
            auto sprite = GUISprite::create(icon);
            // Twice the icon's size each way, so a 20 by 20 icon can be clicked within 40 by 40.
            auto frame = GUIFrame::create(2 * sprite->getWidth(), 2 * sprite->getHeight());
            frame->setTarget(this, kClanWarPointClickId);
            frame->setTag(tagArea);
            frame->setLayout(kLayoutHorizontal, 0);
            frame->setLayoutAlign(Gui::Units::kCentre);
            frame->addChild(sprite, 0.f, 0);
            frame->setIgnoreInput(false);
            frame->setAltParams(farmPointsTooltip(pointsOf(warPoints, areaId)));
            frame->setAltEnabled(true);
            frame->setLayoutIgnored(true);
            inner->addChild(frame, 0.f, 0);
            frame->setPosition(S(8.f), S(8.f), Gui::Units::kCentre);
        }
        // Laid out before placing, because the centring needs the full width, including the figure
        // if there is one.
        outer->updateLayout();
        placeAtArea(outer.get(), areaId, false, 0, S(36.f), Gui::Units::kCentre);
        // Closes the details frame of an area whose point belongs to neither side, has no record,
        // or is ready by the clan's own record alone.
        if (stale && gui) gui->closeDetailsFrame(areaId);
    }
    // What is left in the set are the allies in areas without a clan war point.
    for (int areaId : allies) addMan(areaId, false);
}

// Draws one icon per area with points of the active profession, dimmed where the reputation is
// short, plus badges for areas that need attention or are growing.
void GUIMap::buildProfessionMarkers() {
    clearMarkers(m_professionMarkers, nullptr);
    if (!m_shownMap) m_shownMap = findPlayerMap();
    UserVO* user = mapPlayer();
    const int profession = user ? user->getActiveFarmProf() : 0;
    if (profession == 0 || !m_shownMap || !m_mapLayer) return;
    // The player holds a profession, while the points name a farm, so the profession is first
    // turned into the farm's code. With no such farm there is nothing to draw.
    const PropertyBag* farm = farmWith(kFarmProfId, profession);
    const int code = farm ? farm->getInt(kFarmCode) : 0;
    if (code == 0) return;
    World* world = World::getInstance();
    const int shownId = m_shownMap->getInt(kMapId);
    // Both maps are keyed by area, so several points in one area share an icon and one open state.
    std::map<int, const Farm*> icons;
    std::map<int, bool> open;
    auto markOpen = [&](const FarmPoint& point) {
        // The entry starts as false and, once true, stays so. Shortfalls of 40 and 0 in one area
        // leave it open, and further points there are not asked about.
        bool& isOpen = open[point.m_fields.getInt(kPointAreaId)];
        if (!isOpen) isOpen = user->getFarmPointReputationShortfall(&point) < 1;
    };
    for (const auto& entry : world->getFarmPoints()) {
        const PropertyBag& point = entry.second.m_fields;
        const int farmId = point.getInt(kPointFarmId);
        const Farm* pointFarm = farmId != 0 ? world->getFarm(farmId) : nullptr;
        const int areaId = point.getInt(kPointAreaId);
        if (!pointFarm || farmId != code || mapIdOfArea(areaId) != shownId || !world->getArea(areaId) ||
            !areaHasMapPoint(areaId))
            continue;
        icons.emplace(areaId, pointFarm);
        markOpen(entry.second);
    }
    // Runs after the first pass because it needs the finished icons: points of a group can open an
    // area that already has an icon but do not add a new one.
    for (const auto& entry : world->getFarmPointGroups()) {
        if (entry.second.m_fields.getInt(kGroupFarmId) != code) continue;
        std::list<const FarmPoint*> points;
        world->getFarmPointsOfGroup(static_cast<int>(entry.first), points);
        for (const FarmPoint* point : points)
            if (point && point->m_fields.getInt(kPointFarmId) != 0 && icons.count(point->m_fields.getInt(kPointAreaId)))
                markOpen(*point);
    }
    const auto needy = user->groupFarmPointsByArea();
    const std::set<int> growing = user->getGrowingFarmAreas(code);
    const auto professionPoints = WorldMap::farmPointsByLocation(WorldMap::kFarmPointsOfActiveProfession);
    for (const auto& entry : icons) {
        const int areaId = entry.first;
        auto icon = GUILazySprite::create(entry.second->m_fields.getString(kFarmMapIcon), 0.f);
        // An area with no open point is drawn at 150 of the full opacity of 255. It keeps its
        // click and tooltip.
        if (!open[areaId]) icon->setOpacity(150);
        m_mapLayer->addChild(icon, 2.f, 0);
        m_professionMarkers.push_back(icon);
        placeAtArea(icon.get(), areaId, false, 0, S(36.f), Gui::Units::kCentre);
        icon->setTag(areaId);
        icon->setTarget(this, kProfessionAreaClickId);
        icon->setIgnoreInput(false);
        icon->setAltParams(farmPointsTooltip(pointsOf(professionPoints, areaId)));
        icon->setAltEnabled(true);
        // The badges are children of the map layer, not of the icon, so each goes into the marker
        // list to be shown and cleared with it. They lie one level above the icons, the alert and
        // the clock on opposite sides.
        if (needy.count(areaId)) {
            auto alert = GUISprite::create(kExclamation);
            m_mapLayer->addChild(alert, 3.f, 0);
            m_professionMarkers.push_back(alert);
            placeAtArea(alert.get(), areaId, false, S(20.f), S(24.f), Gui::Units::kCentre);
        }
        if (growing.count(areaId)) {
            auto clock = GUISprite::create(kTimeCyan);
            m_mapLayer->addChild(clock, 3.f, 0);
            m_professionMarkers.push_back(clock);
            placeAtArea(clock.get(), areaId, false, -S(20.f), S(54.f), Gui::Units::kCentre);
        }
    }
}

// The frame is made hidden, and the caller keeps it in the layer whose box shows it. Without a
// parent the returned pointer is its only owner.
std::shared_ptr<GUIFrame> GUIMap::createSwordsMarker(GUIFrame* parent, int kind) {
    auto frame = GUIFrame::createAutoSized();
    frame->setLayout(kLayoutHorizontal, 0);
    frame->setLayoutAlign(Gui::Units::kCentre);
    frame->setVisible(false);
    frame->addChild(GUISprite::create(kind == 2 ? "static/data/gui/map/swords_white.png"
                                                : "static/data/gui/map/swords_red.png"),
                    0.f, 0);
    frame->updateLayout();
    if (parent) parent->addChild(frame, 0.f, 0);
    return frame;
}

// Makes one outer frame per area with sidian points. The deposit picture and the swords inside it
// are listed in different layers, so each box can show its own part.
void GUIMap::buildSidianMarkers() {
    // The parts are children of the outer frames, so the four lists are emptied together.
    clearMarkers(m_sidianMarkers, nullptr);
    clearMarkers(m_clanGeyserMarkers, nullptr);
    clearMarkers(m_otherGeyserMarkers, nullptr);
    clearMarkers(m_sidianFrames, nullptr);
    if (!m_shownMap) m_shownMap = findPlayerMap();
    UserVO* user = mapPlayer();
    const ClanVO* clan = user ? user->getClan() : nullptr;
    if (!clan || clan->getId() == 0 || !m_shownMap || !m_mapLayer) return;
    World* world = World::getInstance();
    const int shownId = m_shownMap->getInt(kMapId);
    // Grouped by area, so several points in one area end up in a single frame with their states
    // combined.
    std::map<int, std::vector<int>> areas;
    for (const auto& entry : world->getFarmPoints()) {
        const int areaId = entry.second.m_fields.getInt(kPointAreaId);
        if (world->getArea(areaId) && mapIdOfArea(areaId) == shownId && isSidiansFarmPoint(&entry.second))
            areas[areaId].push_back(static_cast<int>(entry.first));
    }
    const RecordsById ownRecords = recordsById(clan->getClanFarmPoints());
    const RecordsById seenRecords = recordsById(clan->getClanAreaFarmPoints());
    const auto sidianPoints = WorldMap::farmPointsByLocation(WorldMap::kFarmPointsOfSidians);
    for (const auto& area : areas) {
        bool green = false, red = false, white = false, ready = false;
        // Collects the states of the area's points from one set of records, and tells whether any
        // was ready or in a fight.
        auto pass = [&](const RecordsById& records) {
            bool met = false;
            for (int id : area.second) {
                const auto record = recordOf(records, id);
                if (!record) continue;
                if (record->isReady()) {
                    ready = true;
                    met = true;
                }
                if (!record->getFightId().empty()) {
                    met = true;
                    if (record->getTeamDefender()) green = true;
                    if (record->getTeamPretender()) red = true;
                    // A fight in which the clan neither defends nor attacks.
                    if (!record->getTeamDefender() && !record->getTeamPretender()) white = true;
                }
            }
            return met;
        };
        // The area's records are read only when the clan's own show nothing. No flag is set
        // without met, so the second pass starts from clear flags.
        if (!pass(ownRecords)) pass(seenRecords);
        auto outer = GUIFrame::createAutoSized();
        outer->setLayout(kLayoutHorizontal, S(10.f));
        outer->setLayoutAlign(Gui::Units::kCentre);
        auto inner = GUIFrame::createAutoSized();
        inner->setLayout(kLayoutHorizontal, 0);
        inner->setLayoutAlign(Gui::Units::kCentre);
        // The picture starts hidden while the outer frame is placed visible, since each part is
        // switched by its own box.
        inner->setVisible(false);
        outer->addChild(inner, 0.f, 0);
        // Defending outranks attacking: with one point of each kind in the area the picture is
        // green.
        inner->addChild(GUISprite::create(green ? "static/data/gui/map/sidian_green.png"
                                          : red ? "static/data/gui/map/sidian_red.png"
                                                : "static/data/gui/map/sidian_gray.png"),
                        0.f, 0);
        // The corner marks below are placed by half of this size, so it has to be known first.
        inner->updateLayout();
        if (ready) {
            auto mark = GUISprite::create(kExclamation);
            mark->setLayoutIgnored(true);
            inner->addChild(mark, 1.f, 0);
            mark->setPosition(inner->getWidth() / 2, inner->getHeight() / 2, kAlignTopLeft);
        }
        // One clock serves the whole area, so the search stops at the first own point that grows
        // and is not in a fight.
        for (int id : area.second) {
            const auto own = recordOf(ownRecords, id);
            if (!own || !own->getFightId().empty() || stateName(own->getState()) != "grow") continue;
            auto clock = GUISprite::create(kTimeCyan);
            clock->setLayoutIgnored(true);
            inner->addChild(clock, 1.f, 0);
            clock->setPosition(inner->getWidth() / 2, inner->getHeight() / 2, kAlignTopRight);
            break;
        }
        m_sidianMarkers.push_back(inner);
        // Defence and attack share the clan geyser layer and give one pair of swords at most,
        // while a fight of others adds its own in the other layer. A defended point and a foreign
        // fight in one area give two pairs.
        if (green)
            m_clanGeyserMarkers.push_back(createSwordsMarker(outer.get(), 0));
        else if (red)
            m_clanGeyserMarkers.push_back(createSwordsMarker(outer.get(), 1));
        if (white) m_otherGeyserMarkers.push_back(createSwordsMarker(outer.get(), 2));
        // Done after the swords are added, so the centring below works with the final size.
        outer->updateLayout();
        m_mapLayer->addChild(outer, 2.f, 0);
        m_sidianFrames.push_back(outer);
        placeAtArea(outer.get(), area.first, true, 0, S(42.f), Gui::Units::kCentre);
        outer->setTag(area.first);
        // The target, the tag and the tooltip sit on the outer frame, so a click works the same
        // whichever parts are shown.
        outer->setTarget(this, kSidianClickId);
        outer->setIgnoreInput(false);
        outer->setAltParams(farmPointsTooltip(pointsOf(sidianPoints, area.first)));
        outer->setAltEnabled(true);
    }
}

bool GUIMap::isMinerProfession() const {
    World* world = World::getInstance();
    const UserVO* user = mapPlayer();
    // Returns before the world is used, since a user exists only within one.
    if (!user || user->getActiveFarmProf() == 0) return false;
    const Farm* miner = world->getFarm(world->getEnumValue("farm", "miner"));
    // Compares professions, not farm codes, as the player's record holds a profession.
    return miner && miner->m_fields.getInt(kFarmProfId) == user->getActiveFarmProf();
}
