#pragma once
// The opponent's portrait panel at the top right of the main screen, open only in fights: the
// opponent's avatar (mirrored) on a gauge of its health, its name, its health on a ticker under
// the avatar and a mana bar with its label. It opens on the opponent of the player's own fighter
// and follows that fighter until the pair changes or the fight ends; every close clears it. A
// click in a fight asks the public data of a player opponent. The opening, closing and
// destruction are also written to the window call recorder.

#include <memory>
#include <string>

#include "modules/main_screen/RecordableWindow.h"

namespace core {
class Amf;
}
class FightUserVO;
class GUIArcBar;
class GUIAvatarCircle;
class GUIEffectsList;
class GUIFigurePlate;
class GUILabel;
class GUIProgressBar;

class GUIOppPanel : public MainScreen::RecordableWindow<GUIFrame> {
public:
    GUIOppPanel();
    ~GUIOppPanel() override;

    static std::shared_ptr<GUIOppPanel> create() {
        auto panel = std::make_shared<GUIOppPanel>();
        panel->init();
        return panel;
    }

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Closes the panel, which clears it.
    void hide() { close(); }
    using GUIWidget::setTarget;
    /// Binds the fighter shown (may be empty): its effects go to the opponent's effects list, its
    /// changes (40) refresh the panel.
    void setTarget(const std::shared_ptr<FightUserVO>& fighter);
    /// Name, health, mana, badges and avatar from the bound fighter.
    void refresh();
    /// Opens the panel on the opponent of the player's own fighter, when there is one.
    void showOpponent();

    int getTargetId() const { return m_targetId; }
    const std::string& getTargetNick() const { return m_targetNick; }
    int getHp() const { return m_hp; }
    int getMaxHp() const { return m_maxHp; }
    int getMana() const { return m_mana; }
    int getMaxMana() const { return m_maxMana; }
    const std::shared_ptr<GUIAvatarCircle>& getAvatar() const { return m_avatar; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUILabel>& getHpLabel() const { return m_hpLabel; }
    const std::shared_ptr<GUIArcBar>& getHpGauge() const { return m_hpGauge; }
    const std::shared_ptr<GUILabel>& getManaLabel() const { return m_manaLabel; }
    const std::shared_ptr<GUIProgressBar>& getManaBar() const { return m_manaBar; }
    const std::shared_ptr<GUIEffectsList>& getEffects() const { return m_effects; }

private:
    void setAvatarImage(const std::string& path, int level, int rank, int ringIndex);
    void setAvatarLooks(const core::Amf& outward, int level, int rank, int gender, int kind);
    void setAvatarTooltip();
    void updateHp();
    void updateMana();
    void clear();
    void clearEffectsFrame();
    void onOpponentChanged(int persId);

    int m_targetId = 0;
    std::string m_targetNick;
    std::shared_ptr<GUIAvatarCircle> m_avatar;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUILabel> m_hpLabel;
    std::shared_ptr<GUIFigurePlate> m_hpPlate;  // under the health figures
    std::shared_ptr<GUIArcBar> m_hpGauge;
    std::shared_ptr<GUILabel> m_manaLabel;
    std::shared_ptr<GUIProgressBar> m_manaBar;
    int m_hp = 0;
    int m_maxHp = 0;
    int m_mana = 0;
    int m_maxMana = 0;
    int m_avatarSize = 0;
    std::shared_ptr<GUIEffectsList> m_effects;
    bool m_listening = false;
};
