#include "modules/chat/GUITabSettingsPanel.h"

#include <string>

#include "gui/GuiUnits.h"
#include "modules/chat/GUIChatChannelTab.h"
#include "modules/main_screen/WindowCallLog.h"

using Gui::Units::S;

GUITabSettingsPanel::GUITabSettingsPanel(const std::shared_ptr<GUIChatChannelTab>& tab, int flag,
                                         int noDelete)
    : m_tab(tab), m_flag(flag), m_noDelete(noDelete) {
    setSize(S(300.f), S(200.f));
}

GUITabSettingsPanel::~GUITabSettingsPanel() = default;

std::shared_ptr<GUITabSettingsPanel> GUITabSettingsPanel::create(
    const std::shared_ptr<GUIChatChannelTab>& tab, int flag, int noDelete) {
    auto panel = std::make_shared<GUITabSettingsPanel>(tab, flag, noDelete);
    panel->init();
    MainScreen::WindowCallLog::record("GUITabSettingsPanel", "create",
                                      (tab ? tab->getData().getId() : std::string()) + "," +
                                          std::to_string(flag) + "," + std::to_string(noDelete));
    return panel;
}
