#pragma once
// The mount or dragon bar of the player's portrait panel. Narrow form: the health it last
// showed.

#include <memory>

#include "gui/GUIFrame.h"

class GUIMountPanel : public GUIFrame {
public:
    explicit GUIMountPanel(bool dragon) : m_dragon(dragon) {}

    static std::shared_ptr<GUIMountPanel> create(bool dragon) {
        auto panel = std::make_shared<GUIMountPanel>(dragon);
        panel->init();
        return panel;
    }

    bool isDragon() const { return m_dragon; }
    /// The health and maximum shown.
    int getHp() const { return m_hp; }
    int getMaxHp() const { return m_maxHp; }
    void setShownHp(int hp, int maxHp) {
        m_hp = hp;
        m_maxHp = maxHp;
    }

private:
    bool m_dragon;
    int m_hp = 0;
    int m_maxHp = 0;
};
