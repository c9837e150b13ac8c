#pragma once
// One round spell button of the spells bar: the button frame, the spell icon cut to a disc, the
// spell's rank, the rounds its group stays locked and a tooltip with its title and mana cost. A
// cell that cannot be cast now is not interactive; a click asks the fight model to cast the
// spell as a book spell. The node tag holds the spell's item template id. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUIFigurePlate;
class GUILabel;
class GUISprite;
class GUISpriteButton;

class GUIFightSpellCell : public GUIFrame {
public:
    static constexpr const char* kBackground = "static/data/gui/fight/btn_spell.png";
    static constexpr const char* kMask = "static/data/gui/fight/btn_spell_mask.png";

    GUIFightSpellCell();
    ~GUIFightSpellCell() override;

    static std::shared_ptr<GUIFightSpellCell> create();

    /// The icon's loaded image is cut to the mask once.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Forwarded to the icon; the cell's own state stays.
    void setInteractive(bool on) override;
    /// A click of the icon casts.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Binds the cell to the spell's item template.
    void setSpell(int tplId, const std::string& title, int rank);
    /// The lock counter, the tooltip and whether the spell can be cast now.
    void refresh();
    /// Writes the cost into the tooltip; whether the mana pays it. True, changing nothing, without
    /// the template or outside a fight.
    bool updateManaCost(int mana);
    /// Asks for the spell to be cast (a spell at the opponent that ends the turn ends it at once).
    void cast();

    std::shared_ptr<GUISpriteButton> getIcon() const { return m_icon; }
    std::shared_ptr<GUISprite> getBackground() const { return m_background; }
    std::shared_ptr<GUILabel> getCooldownLabel() const { return m_cooldownLabel; }
    std::shared_ptr<GUILabel> getRankLabel() const { return m_rankLabel; }
    const std::string& getSpellTitle() const { return m_spellTitle; }

    /// The mana the cost asks for: the cost rounded half up, clamped to the int range (NaN: 0).
    static int roundedCost(double cost);

private:
    void maskIcon();

    std::shared_ptr<GUISpriteButton> m_icon;
    std::shared_ptr<GUISprite> m_background;
    std::shared_ptr<GUILabel> m_cooldownLabel;
    std::shared_ptr<GUILabel> m_rankLabel;
    std::shared_ptr<GUIFigurePlate> m_rankPlate;  // under the rank
    std::string m_spellTitle;
    bool m_waitingForIcon = false;
};
