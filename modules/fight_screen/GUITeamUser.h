#pragma once
// A row of the fight screen's team lists. Placeholder: its module completes it; until then the
// row is a frame of the given height that keeps what it was told and hides itself when its
// fighter is dead and dead fighters are not shown.

#include <memory>

#include "gui/GUIFrame.h"
#include "modules/fight/model/FightModel.h"

class GUITeamUser : public GUIFrame {
public:
    GUITeamUser(int fighterId, bool showHealth, bool showMana, bool showIcons, int height)
        : m_fighterId(fighterId), m_showHealth(showHealth), m_showMana(showMana), m_showIcons(showIcons) {
        setHeight(height);
    }

    static std::shared_ptr<GUITeamUser> create(int fighterId, bool showHealth, bool showMana, bool showIcons,
                                               int height) {
        auto row = std::make_shared<GUITeamUser>(fighterId, showHealth, showMana, showIcons, height);
        row->init();
        return row;
    }

    void setShowDead(bool showDead) {
        m_showDead = showDead;
        const auto fighter = FightModel::getInstance()->getUsers().findUser(m_fighterId);
        setVisible(showDead || !fighter || !fighter->isDead());
    }

    int getFighterId() const { return m_fighterId; }
    bool getShowDead() const { return m_showDead; }
    bool getShowHealth() const { return m_showHealth; }
    bool getShowMana() const { return m_showMana; }
    bool getShowIcons() const { return m_showIcons; }

private:
    int m_fighterId;
    bool m_showHealth;
    bool m_showMana;
    bool m_showIcons;
    bool m_showDead = true;
};
