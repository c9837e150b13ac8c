#pragma once
// The player's portrait panel of the top bar. Narrow form: the health it last showed, and its
// mount and dragon bars (the dragon bar only while the player has a dragon).

#include <memory>

#include "gui/GUIFrame.h"
#include "modules/main_screen/hud/GUIMountPanel.h"

class GUIPersPanel : public GUIFrame {
public:
    GUIPersPanel() : m_mountPanel(GUIMountPanel::create(false)) {}

    static std::shared_ptr<GUIPersPanel> create() {
        auto panel = std::make_shared<GUIPersPanel>();
        panel->init();
        return panel;
    }

    /// The player's health and maximum shown.
    int getHp() const { return m_hp; }
    int getMaxHp() const { return m_maxHp; }
    void setShownHp(int hp, int maxHp) {
        m_hp = hp;
        m_maxHp = maxHp;
    }
    /// Those of the dragon and mount bars; 0 without the bar.
    int getDragonHp() const { return m_dragonPanel ? m_dragonPanel->getHp() : 0; }
    int getDragonMaxHp() const { return m_dragonPanel ? m_dragonPanel->getMaxHp() : 0; }
    int getMountHp() const { return m_mountPanel ? m_mountPanel->getHp() : 0; }
    int getMountMaxHp() const { return m_mountPanel ? m_mountPanel->getMaxHp() : 0; }

    std::shared_ptr<GUIMountPanel> getMountPanel() const { return m_mountPanel; }
    std::shared_ptr<GUIMountPanel> getDragonPanel() const { return m_dragonPanel; }
    void setDragonPanel(std::shared_ptr<GUIMountPanel> panel) { m_dragonPanel = std::move(panel); }

private:
    std::shared_ptr<GUIMountPanel> m_mountPanel;
    std::shared_ptr<GUIMountPanel> m_dragonPanel;
    int m_hp = 0;
    int m_maxHp = 0;
};
