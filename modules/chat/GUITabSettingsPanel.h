#pragma once
// The settings panel of one chat tab, shown in a popup under the tab's gear. Narrow form: a frame
// that keeps the tab and the two values it was made with, and writes its making to the main
// screen's window call log.

#include <memory>

#include "gui/GUIFrame.h"

class GUIChatChannelTab;

class GUITabSettingsPanel : public GUIFrame {
public:
    GUITabSettingsPanel(const std::shared_ptr<GUIChatChannelTab>& tab, int flag, int noDelete);
    ~GUITabSettingsPanel() override;

    static std::shared_ptr<GUITabSettingsPanel> create(const std::shared_ptr<GUIChatChannelTab>& tab,
                                                       int flag, int noDelete);

    std::shared_ptr<GUIChatChannelTab> getTab() const { return m_tab.lock(); }
    int getFlag() const { return m_flag; }
    int getNoDelete() const { return m_noDelete; }

private:
    std::weak_ptr<GUIChatChannelTab> m_tab;
    int m_flag;
    int m_noDelete;
};
