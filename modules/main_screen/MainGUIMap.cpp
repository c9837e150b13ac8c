/*
 * Creates the map on first request and returns that same shared object while m_map holds it.
 */
#include "modules/main_screen/MainGUI.h"
#include "modules/map/GUIMap.h"

std::shared_ptr<GUIMap> MainGUI::getMap() {
    if (!m_map) m_map = std::make_shared<GUIMap>();
    return m_map;
}
