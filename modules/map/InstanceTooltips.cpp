/*
 * Fills one frame with the instance rows, puts it in a list and sizes that list to the frame's
 * width and a capped height.
 */
#include "modules/map/InstanceTooltips.h"

#include <algorithm>

#include "gui/ModuleRequests.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

GUIMiniInstAlt::GUIMiniInstAlt(const std::vector<int>& ids) : GUIWindow2("miniInstAlt", 1, 0) {
    setTitle(localize("Инстансы"), 1);
    setHelpVisible(false);
    setCloseButtonVisible(false);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(3);
    setAutoWidth(true);
    setAutoHeight(true);

    m_list = GUIListPanel::create(false, false);
    m_list->setLayoutAlign(3);
    m_frame = GUIInstAltFrame::create(std::list<int>(ids.begin(), ids.end()));
    m_list->addItem(m_frame);
    addChild(m_list, 0.f, 0);

    // With a main GUI 900 high, a 700 high frame gets a 450 high list; without a world or main GUI
    // the frame's full height stays.
    int height = m_frame->getHeight();
    World* world = World::getInstance();
    if (auto gui = world ? world->getMainGUI() : nullptr) height = std::min(gui->getHeight() / 2, height);
    m_list->setSize(m_frame->getWidth(), height);
}
