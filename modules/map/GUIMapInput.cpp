// The world map's input and positions: tab changes, clicks on markers and rows, the teleport
// offer, the player's and the current task's points, centring and the flags of a chosen event.

#include <cmath>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIPopupManager.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/GUIChatUsersList.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapRecordFields.h"
#include "modules/map/InstanceTooltips.h"
#include "modules/map/MapFarmPoints.h"
#include "modules/map/MapPages.h"
#include "modules/map/MapWidgets.h"
#include "modules/map/ShipMarkers.h"
#include "records/AreaLink.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;
using namespace MapFields;

namespace {


// Both coordinates must be non-zero, so (0, 120) counts as no point. A null area gives false,
// which lets callers pass the result of getArea unchecked.
bool hasMapPoint(const Area* area) {
    return area && area->m_fields.getDouble(kAreaMapPosX) != 0 && area->m_fields.getDouble(kAreaMapPosY) != 0;
}

std::shared_ptr<MainGUI> mainGui() {
    World* world = World::getInstance();
    return world ? world->getMainGUI() : nullptr;
}

// getSharedPtr throws bad_weak_ptr for a widget that no shared_ptr owns. Such a widget becomes a
// null anchor here, so the exception does not leave the click handler.
std::shared_ptr<GUIWidget> sharedOf(GUIWidget* widget) {
    if (!widget) return nullptr;
    try {
        return widget->getSharedPtr();
    } catch (const std::bad_weak_ptr&) {
        return nullptr;
    }
}

}  // namespace

// ---- input --------------------------------------------------------------------------------------

void GUIMap::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    // For a tab event point.y is read as the value for showMap, not as a position; the fraction is
    // cut off.
    if (sender && sender == m_tabPanel.get() && code == GUITabPanel::kUiTabSelected) {
        showMap(static_cast<int>(point.y));
    } else if (sender && code == kUiClicked) {
        const int tag = sender->getTag();
        // Clicks are tried in order: event rows, pursuit items, then the switch on eventId. Once a
        // step sets this flag the later ones are skipped, so a row's tag is not taken for an area
        // id.
        bool handled = false;
        if (isOpen()) {
            for (const auto& row : m_eventFrames) {
                if (row.get() != sender) continue;
                if (auto frame = std::dynamic_pointer_cast<GUIEventFrame>(row)) selectEvent(frame);
                handled = true;
                break;
            }
        }
        if (!handled && m_pursuitPage) {
            if (auto* item = dynamic_cast<GUIPursuitItem*>(sender)) {
                // Set before the map point is checked: a pursuit item whose area has no point does
                // nothing, but its click still ends here.
                handled = true;
                const PropertyBag& record = item->getRecord();
                const int areaId = record.getInt(kPursuitAreaId);
                if (hasMapPoint(World::getInstance()->getArea(areaId))) {
                    // A click toggles a selectable item, while one that isn't selectable is always
                    // set to unselected. Only the change to selected centres the map and offers
                    // the teleport; a second click just clears the mark.
                    const bool selected = record.getBool(kPursuitSelectable) && !item->isPursuitSelected();
                    item->setSelected(selected);
                    if (selected) {
                        centreOnArea(areaId);
                        PropertyBag extra;
                        // The record's field 0 as it is: the tracked player's record.
                        if (auto field = record.find(kPursuitRecordId); field != record.end()) extra[0] = field->second;
                        openTeleportDialog(areaId, extra);
                    }
                }
            }
        }
        if (!handled) {
            const UserVO* user = World::getInstance()->getUserVO();
            switch (eventId) {
                case kAreaClickId:
                    // The tag is the clicked area's id. The area the player already stands in gets
                    // no teleport offer.
                    if (user && tag != user->getAreaId()) openTeleportDialog(tag, PropertyBag());
                    break;
                case kAllyClickId:
                    showAlliesPopup(sender, tag);
                    break;
                case kProfessionAreaClickId:
                case kClanWarPointClickId:
                case kSidianClickId:
                    if (auto gui = mainGui()) {
                        const int kind = eventId == kProfessionAreaClickId ? WorldMap::kFarmPointsOfActiveProfession
                                         : eventId == kClanWarPointClickId ? WorldMap::kFarmPointsOfClanWar
                                                                           : WorldMap::kFarmPointsOfSidians;
                        gui->showFarmPointsPopupCentred(tag, kind);
                    }
                    break;
                case kInstanceClickId:
                    showInstancePopup(sender, tag);
                    break;
                case kChestClickId:
                    Model::getInstance()->post(BusEvent::kHouseChest, {{"houseId", tag}});
                    break;
                case kPageTabId:
                    selectPage(tag);
                    break;
                case kAvailableBoxId:
                case kProfessionsBoxId:
                case kClanBoxId:
                case kInstancesBoxId:
                case kSidianBoxId:
                case kClanGeyserBoxId:
                case kOtherGeyserBoxId:
                case kChestsBoxId:
                    onFilterClicked(sender, eventId, point);
                    break;
                default:
                    // These two buttons are recognised by pointer, not by event id. The selector's
                    // state and the page list's visibility are each flipped from their own value,
                    // so they match only as long as both are changed together.
                    if (sender == m_pageSelector.get()) {
                        m_pageSelector->setSelected(!m_pageSelector->isSelected());
                        m_pageList->setVisible(!m_pageList->isVisible());
                    } else if (sender == m_filterButton.get()) {
                        toggleFilterPopup();
                    }
                    break;
            }
        }
    }
    // Runs for every event, including the ones handled above, so the base window sees those clicks
    // too.
    GUIWindow2::onWidgetEvent(sender, eventId, code, point);
}

void GUIMap::showAlliesPopup(GUIWidget* marker, int areaId) {
    auto gui = mainGui();
    const UserVO* user = World::getInstance()->getUserVO();
    if (!gui || !user) return;
    auto list = GUIChatUsersList::create(5);
    if (auto face = Tileset::create(0, "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_", 8))
        list->addDecoration(face);
    list->setLayout(kLayoutNone, 0);
    // The starting height is S(60 + 5 * 140) = S(760).
    list->setSize(S(820.f), S(60.f + 5 * 140.f));
    list->setLayout(kLayoutVertical, S(10.f));
    PopupRequest request(Gui::kPopupMapB, list, sharedOf(marker));
    gui->showPopup(request);
    // The clan's and its allies' members in the area; the list fits its rows, so the popup is
    // placed again for its new size.
    list->showAreaAllies(areaId);
    // Works only after showPopup, when the list's parent can be a Popup. With another parent the
    // cast gives null and the placement stays as it was.
    if (auto* popup = dynamic_cast<Gui::Popup*>(list->getParent())) popup->updatePlacement();
}

void GUIMap::showInstancePopup(GUIWidget* marker, int areaId) {
    auto gui = mainGui();
    if (!gui) return;
    auto alt = std::make_shared<GUIMiniInstAlt>(m_instanceInfos[areaId]);
    alt->init();
    alt->setVisible(true);
    PopupRequest request(Gui::kPopupMapA, alt, sharedOf(marker));
    gui->showPopup(request);
}

// The marker whose tag equals areaId becomes the popup's anchor; with several matches the first is
// taken. An area without a marker gets no dialog, and this holds for calls from pursuit items as
// well.
void GUIMap::openTeleportDialog(int areaId, const PropertyBag& extra) {
    std::shared_ptr<GUIWidget> marker;
    for (const auto& candidate : m_teleportMarkers)
        if (candidate->getTag() == areaId) {
            marker = candidate;
            break;
        }
    if (!marker) return;
    auto dialog = std::make_shared<GUITeleportDialog>();
    dialog->init();
    dialog->open(areaId, 0, extra, true, true);
    auto gui = mainGui();
    if (!gui) return;
    PopupRequest request(Gui::kPopupMapC, dialog, marker);
    request.area = m_viewport;
    gui->showPopup(request);
}

// ---- positions ----------------------------------------------------------------------------------

bool GUIMap::placeAtArea(GUIWidget* marker, int areaId, bool visible, int dx, int dy, std::uint32_t alignment) {
    if (!marker) return false;
    const Area* area = World::getInstance()->getArea(areaId);
    if (!area || (area->m_fields.getDouble(kAreaMapPosX) == 0 && area->m_fields.getDouble(kAreaMapPosY) == 0)) {
        // Hidden whatever visible says, so a marker reused from an earlier placement doesn't stay
        // at its old spot.
        marker->setVisible(false);
        return false;
    }
    const auto p = areaMapPosition(areaId);
    marker->setPosition(Utils::serverInt(p.first + dx), Utils::serverInt(p.second - dy), alignment);
    marker->setVisible(visible);
    return true;
}

// Moves the layer so that the area's point is in the middle of the viewport, without baring the
// layer's edges. It doesn't check that the area has a point; the callers do that through
// placeAtArea or hasMapPoint.
void GUIMap::centreOnArea(int areaId) {
    const auto p = areaMapPosition(areaId);
    const float w = static_cast<float>(m_viewport->getInnerWidth());
    const float h = static_cast<float>(m_viewport->getInnerHeight());
    // With a viewport 800 wide and a layer 2000 wide, x stays within -1200 to 0. A point at 1500
    // gives -1100, one at 100 would give 300 and is held at 0, and one at 1900 would give -1500
    // and is held at -1200.
    const float x = std::max(w - m_mapLayer->getWidth(), std::min(0.f, w / 2 - p.first));
    const float y = std::max(h - m_mapLayer->getHeight(), std::min(0.f, h / 2 - p.second));
    m_mapLayer->setPosition(static_cast<int>(x), static_cast<int>(y), kAlignBottomLeft);
}

void GUIMap::refreshMarks() {
    // All three marks are hidden first, because the steps below only show a mark when it has a
    // place. Otherwise one from the previous map could remain.
    m_teleportPoint->setVisible(false);
    m_currentPoint->setVisible(false);
    m_destinationPoint->setVisible(false);
    const UserVO* user = World::getInstance()->getUserVO();
    if (m_backLoaded && user) {
        if (m_isPlayerMap) {
            const bool catacomb = m_shownMap && m_shownMap->getBool(kMapCatacomb);
            // On maps other than catacombs the mark moves S(4) to the left and, as placeAtArea
            // subtracts dy, S(2) down.
            const int dx = catacomb ? 0 : -S(4.f);
            const int dy = catacomb ? 0 : S(2.f);
            if (placeAtArea(m_currentPoint.get(), user->getAreaId(), true, dx, dy, Gui::Units::kCentre))
                centreOnArea(user->getAreaId());
        }
        // The order decides the final view, since each step may centre the map again: the player's
        // area, then the destination, then the chosen event's last area. The last one that centres
        // wins.
        showDestination();
        showEventFlags();
    }
    updateBattlegroundMode();
    if (m_shipLayer && m_shownMap) m_shipLayer->setMap(m_shownMap->getInt(kMapId), m_mapScale);
}

// Marks the current goal's area, or the place on the shown map from which the route leads on to
// it. It returns without hiding the mark when there is nothing to show, and relies on refreshMarks
// having hidden it before.
void GUIMap::showDestination() {
    if (!m_isPlayerMap) return;
    World* world = World::getInstance();
    const UserVO* user = world->getUserVO();
    if (!user) return;
    const PropertyBag* shown = m_shownMap ? m_shownMap : findPlayerMap();
    if (!shown) return;
    const int shownId = shown->getInt(kMapId);

    const GoalVO* goal = nullptr;
    for (const auto& entry : user->getTasks()) {
        const TaskVO& task = entry.second;
        if (task.isFinished()) continue;
        const int goalId = task.getFirstGoalId();
        // Unfinished tasks without a first goal are passed over. The first task with a goal id
        // ends the search, even if findGoal then finds nothing.
        if (goalId == 0) continue;
        goal = task.findGoal(goalId);
        break;
    }
    if (!goal || goal->isReached() || !goal->getTemplate()) return;
    const int target = goal->getTemplate()->m_fields.getInt(kGoalAreaId);

    const auto place = [&](int areaId) {
        if (placeAtArea(m_destinationPoint.get(), areaId, true, -S(2.f), S(2.f), Gui::Units::kCentre))
            centreOnArea(areaId);
    };
    if (world->getArea(target) && mapIdOfArea(target) == shownId && hasMapPoint(world->getArea(target))) {
        place(target);
        return;
    }
    std::list<int> route;
    world->findAreaPathByAgilAmount(user->getAreaId(), target, user->getKind(), route);
    // Links are tried from the back of the list, so the last one ending on the shown map wins. If
    // the links end in areas 4, 7 and 9, and 9 is on another map, 7 is marked. An empty route
    // leaves no mark.
    for (auto it = route.rbegin(); it != route.rend(); ++it) {
        const AreaLink* link = world->getAreaLink(*it);
        if (!link) continue;
        const int to = link->getToId();
        const Area* area = world->getArea(to);
        if (!area || mapIdOfArea(to) != shownId || !hasMapPoint(area)) continue;
        place(to);
        return;
    }
}

// ---- event flags --------------------------------------------------------------------------------

void GUIMap::selectEvent(const std::shared_ptr<GUIEventFrame>& row) {
    if (row && row == m_selectedEvent) {
        row->setSelected(false);
        m_selectedEvent.reset();
    } else if (!m_eventFrames.empty()) {
        if (m_selectedEvent) m_selectedEvent->setSelected(false);
        if (row) row->setSelected(true);
        m_selectedEvent = row;
    }
    showEventFlags();
}

void GUIMap::showEventFlags() {
    // Comes before the early return, so that clearing the selection or changing the map also
    // removes the old flags.
    clearEventFlags();
    const PropertyBag* shown = m_shownMap ? m_shownMap : findPlayerMap();
    if (!m_selectedEvent || !shown) return;
    const int shownId = shown->getInt(kMapId);
    // Holds the last of the event's areas that lies on the shown map; 0 means there was none and
    // the view stays where it is.
    int last = 0;
    for (int areaId : m_selectedEvent->getAreaIds()) {
        if (mapIdOfArea(areaId) != shownId) continue;
        auto flag = addSprite(m_mapLayer.get(), "static/data/gui/map/flag.png", 3.f);
        // Kept even when placeAtArea hides the flag for lack of a point, so that clearEventFlags
        // can remove it later.
        m_eventFlags.push_back(flag);
        placeAtArea(flag.get(), areaId, true, S(14.f), -S(30.f), Gui::Units::kCentre);
        last = areaId;
    }
    if (last != 0 && hasMapPoint(World::getInstance()->getArea(last))) centreOnArea(last);
}

// Each sprite is taken out of its parent before the list is emptied, as dropping the pointers
// alone would leave it in the map layer.
void GUIMap::clearEventFlags() {
    for (const auto& flag : m_eventFlags)
        if (GUIFrame* parent = flag->getParentFrame()) parent->removeChild(flag, true);
    m_eventFlags.clear();
}

// Each mark has its own phase, which advances only while that mark is visible, so a hidden one
// resumes where it stopped.
void GUIMap::animatePoints(float dt) {
    if (!isVisible()) return;
    if (m_destinationPoint && m_destinationPoint->isVisible()) {
        m_destinationPhase += dt;
        // Maps the sine from -1..1 to 0..1. Phase 0 gives t = 0.5 and a rotation of 0 degrees; the
        // swing runs from -30 to 30.
        const float t = (std::sin(m_destinationPhase) + 1.f) * 0.5f;
        m_destinationPoint->setRotation(-30.f + 60.f * t);
    }
    if (m_currentPoint && m_currentPoint->isVisible()) {
        m_currentPhase += dt;
        const float t = (std::sin(m_currentPhase) + 1.f) * 0.5f;
        // The scale pulses between 1 and 1.7, with 1.35 at phase 0.
        m_currentPoint->setScreenScale(1.f + 0.7f * t);
    }
}
