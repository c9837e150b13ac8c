// The world map's filters: the eight layer boxes and their stored states (the sea map keeps its
// own, under keys with a trailing "_"), the gear popup that holds them, the level filter of the
// event rows and the farm-point counter in the viewport's corner; and the markers built from
// farm points.

#include <boost/format.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "gui/GUILabel.h"
#include "gui/GUIPopupManager.h"
#include "gui/NamedColors.h"
#include "gui/GUILazySprite.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapPages.h"
#include "modules/map/MapRecordFields.h"
#include "user/UserVO.h"
#include "records/GameEventRecords.h"
#include "world/World.h"

using namespace MapFields;

namespace {

constexpr PropertyBag::Field kFarmProfId = 1;
constexpr PropertyBag::Field kFarmCode = 7;
constexpr PropertyBag::Field kFarmMaxActivePoints = 14;
constexpr PropertyBag::Field kFarmUseCntCaption = 15;

UserVO* mapPlayer() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

/// The first farm (by id) whose field holds the value; null when none does.
const PropertyBag* farmWith(PropertyBag::Field field, int value) {
    for (const auto& entry : World::getInstance()->getFarms())
        if (entry.second.m_fields.getInt(field) == value) return &entry.second.m_fields;
    return nullptr;
}

}  // namespace

// ---- the boxes and their keys -------------------------------------------------------------------

GUIMap::CheckBox* GUIMap::filterBoxOfKey(const std::string& key) const {
    const std::pair<const char*, const std::shared_ptr<CheckBox>*> boxes[] = {
        {"available", &m_availableCheck},  {"proffs", &m_professionsCheck},
        {"instance", &m_instancesCheck},   {"chests", &m_chestsCheck},
        {"naviFarm", &m_sidianCheck},      {"naviClanFarm", &m_clanGeyserCheck},
        {"naviPretenderFarm", &m_otherGeyserCheck}, {"clan", &m_clanCheck}};
    for (const auto& entry : boxes)
        if (key == entry.first) return entry.second->get();
    return nullptr;
}

bool GUIMap::isFilterChecked(const std::string& name) const {
    const CheckBox* box = filterBoxOfKey(name);
    if (!box || !box->isChecked()) return false;
    return box != m_clanCheck.get() || box->isInteractive();
}

void GUIMap::setFilterChecked(const std::string& name, bool checked) {
    if (CheckBox* box = filterBoxOfKey(name)) box->setChecked(checked);
}

std::string GUIMap::settingsKey(const std::string& key) const {
    return isSeaMapShown() ? key + "_" : key;
}

void GUIMap::loadSettings() {
    UserVO* user = mapPlayer();
    const bool catacomb = m_shownMap && m_shownMap->getBool(kMapCatacomb);
    if (catacomb) {
        for (const auto& box : getFilterBoxes()) {
            box->setChecked(false);
            box->setVisible(box == m_chestsCheck);
        }
        m_clanCheckedWhenWarStarted = false;
        m_filterButton->setInteractive(false);
        updateFarmInfo();
    } else {
        for (const char* key : {"available", "proffs", "instance", "chests", "naviFarm", "naviClanFarm",
                                "naviPretenderFarm", "clan"})
            filterBoxOfKey(key)->setChecked(user && user->getMapSetting(settingsKey(key)));
        m_clanCheckedWhenWarStarted = user && user->getMapSetting(settingsKey("clanCheckedWhenWarStarted"));
        m_filterButton->setInteractive(true);
    }
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

void GUIMap::saveSettings() {
    UserVO* user = mapPlayer();
    if (!user) return;
    for (const char* key : {"available", "proffs", "instance", "chests"})
        user->setMapSetting(settingsKey(key), filterBoxOfKey(key)->isChecked(), false);
    if (!m_clanWarsPage) {
        m_clanCheckedWhenWarStarted = m_clanCheck->isChecked();
        user->setMapSetting(settingsKey("clanCheckedWhenWarStarted"), m_clanCheck->isChecked(), false);
    }
    for (const char* key : {"clan", "naviFarm", "naviClanFarm"})
        user->setMapSetting(settingsKey(key), filterBoxOfKey(key)->isChecked(), false);
    user->setMapSetting(settingsKey("naviPretenderFarm"), m_otherGeyserCheck->isChecked(), true);
}

void GUIMap::toggleFilterPopup() {
    if (m_filterPanel->getParent()) {
        Gui::closePopups(Gui::kPopupMapD);
        return;
    }
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (!gui) return;
    std::shared_ptr<GUIWidget> anchor, frame;
    try {
        anchor = m_filterButton->getSharedPtr();
        frame = getSharedPtr();
    } catch (const std::bad_weak_ptr&) {
        return;
    }
    PopupRequest request(Gui::kPopupMapD, m_filterPanel, anchor);
    request.area = frame;
    std::weak_ptr<GUIWidget> self = frame;
    request.onCloseAction = [self, this] {
        if (self.expired()) return;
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
    auto uncheck = [](std::initializer_list<std::shared_ptr<CheckBox>*> boxes) {
        for (auto* box : boxes) (*box)->setChecked(false);
    };
    switch (id) {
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
        case kSidianBoxId:
        case kClanGeyserBoxId:
        case kOtherGeyserBoxId:
            uncheck({&m_professionsCheck, &m_clanCheck, &m_instancesCheck, &m_chestsCheck});
            break;
        default:
            return;
    }
    showLayersAsBoxes();
    showClanMarkersAsBox();
    updateFarmInfo();
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

// ---- the level filter and the counter -----------------------------------------------------------

void GUIMap::applyLevelFilter() {
    const UserVO* user = mapPlayer();
    const int level = user ? user->getLevel() : 0;
    World* world = World::getInstance();
    for (const auto& row : m_eventFrames) {
        bool visible = true;
        const auto* frame = dynamic_cast<const GUIEventFrame*>(row.get());
        if (m_availableCheck->isChecked() && frame) {
            if (const EventGroup* group = world->getEventGroup(frame->getEventId()))
                visible = GUIEventFrame::levelFits(*group, level);
        }
        row->setVisible(visible);
    }
}

void GUIMap::updateFarmInfo() {
    if (!m_infoFrame) return;
    const UserVO* user = mapPlayer();
    World* world = World::getInstance();
    bool shown = true;
    const PropertyBag* farm = nullptr;
    int count = 0;
    if (m_filterButton->isVisible() && m_professionsCheck->isVisible() && m_professionsCheck->isChecked()) {
        const int profession = user ? user->getActiveFarmProf() : 0;
        if (profession == 0) {
            shown = false;
        } else {
            farm = farmWith(kFarmProfId, profession);
            count = user->countActiveFarmPoints();
        }
    } else if (m_clanCheck->isChecked() && m_clanWarsPage) {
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
    const int limit = farm ? farm->getInt(kFarmMaxActivePoints) : 0;
    if (farm) m_infoCaption->setText(farm->getString(kFarmUseCntCaption) + ":");
    m_infoCount->setText((boost::format("%1%/%2%") % count % limit).str());
    m_infoCount->setColor(Gui::getNamedColor(count < limit ? "green" : "red"));
    m_infoFrame->updateLayout();
}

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

bool GUIMap::isClanChecked() const {
    return m_clanCheck && m_clanCheck->isChecked();
}

// ---- markers from farm points -------------------------------------------------------------------

void GUIMap::buildClanMarkers() {
    clearMarkers(m_clanMarkers, nullptr);
}

void GUIMap::buildProfessionMarkers() {
    clearMarkers(m_professionMarkers, nullptr);
}

void GUIMap::buildSidianMarkers() {
    clearMarkers(m_sidianMarkers, nullptr);
    clearMarkers(m_clanGeyserMarkers, nullptr);
    clearMarkers(m_otherGeyserMarkers, nullptr);
}

bool GUIMap::isMinerProfession() const {
    World* world = World::getInstance();
    const UserVO* user = mapPlayer();
    if (!user || user->getActiveFarmProf() == 0) return false;
    const Farm* miner = world->getFarm(world->getEnumValue("farm", "miner"));
    return miner && miner->m_fields.getInt(kFarmProfId) == user->getActiveFarmProf();
}
