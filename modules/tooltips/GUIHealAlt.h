#pragma once
// The health tooltip of the HUD's portraits ("userIcon", "dragonIcon", "mountIcon": the health
// the portrait shows and what a click opens) and of a fighter's panel ("fightUser": health, mana
// and the name). The numbers are read again every frame. Follows the pointer. Main thread only.

#include <memory>

#include "gui/tooltips/GUIBaseAlt.h"

class GUILabel;

class GUIHealAlt : public GUIBaseAlt {
public:
    explicit GUIHealAlt(const EventParams& params);
    ~GUIHealAlt() override;

    void update(float dt) override;

    std::shared_ptr<GUILabel> getHealthLabel() const { return m_healthLabel; }
    std::shared_ptr<GUILabel> getManaLabel() const { return m_manaLabel; }
    std::shared_ptr<GUILabel> getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUILabel> m_healthLabel;
    std::shared_ptr<GUILabel> m_manaLabel;
    std::shared_ptr<GUILabel> m_caption;
    std::string m_type;
};
