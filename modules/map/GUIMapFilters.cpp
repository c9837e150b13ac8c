// The world map's filters and the markers built from farm points. Least forms: the boxes toggle
// themselves, the stored states are announced, and the farm-point layers stay empty.

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "modules/map/GUIMap.h"
#include "modules/map/MapPages.h"

void GUIMap::loadSettings() {
    Model::getInstance()->post(BusEvent::kMapFiltersChanged, {});
}

void GUIMap::saveSettings() {}

void GUIMap::applyLevelFilter() {
    for (const auto& row : m_eventFrames) row->setVisible(true);
}

void GUIMap::updateFarmInfo() {
    if (m_infoFrame) m_infoFrame->setVisible(false);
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
    return false;
}
