#pragma once
// The player's portrait panel at the top left of the main screen: the avatar on a disc coloured
// by faction (a click opens the character window), the name, the health bar, the mount bar and,
// while the player has a dragon, the dragon bar.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/hud/GUIMountPanel.h"
#include "user/GoalVO.h"

class ActionPointer;
class FightUserVO;
class GUIArcBar;
class GUIEffectsList;
class GUIAvatarCircle;
class TargetObjectVO;
class GUILabel;
class GUIProgressBar;
namespace cocos2d {
class CCTexture2D;
}

class GUIPersPanel : public GUIFrame {
public:
    /// The widget event id of the avatar's click, sent to the main screen.
    static constexpr int kAvatarClickId = -5;

    GUIPersPanel() = default;
    ~GUIPersPanel() override;

    static std::shared_ptr<GUIPersPanel> create() {
        auto panel = std::make_shared<GUIPersPanel>();
        panel->init();
        return panel;
    }

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// The fight layout (true) or the world layout (false, which refills the mount bar and
    /// refreshes from the user).
    void setInFight(bool inFight);
    bool isInFight() const { return m_inFight; }
    /// Name, disc colour, avatar and maximum health from the user.
    void refreshFromUser();
    /// Creates (true) or removes (false) the dragon bar; the pointer then moves to its place.
    void setDragonPanelVisible(bool visible);
    /// Binds the player's own fighter (may be empty): its effects go to the player's effects
    /// list, its changes (40) refresh the panel.
    void setOwnFighter(const std::shared_ptr<FightUserVO>& fighter);
    /// Health, mount bar and avatar from the own fighter; nothing once the finish was announced,
    /// outside a fight or without an own fighter.
    void refreshFromFighter();
    int getOwnFighterId() const { return m_ownFighterId; }
    const std::shared_ptr<GUIEffectsList>& getOwnEffects() const { return m_ownEffects; }

    /// The quest target: "selectDragon", "dragonTraining", "dragonTalents" and "findInBag" show
    /// the pointer beside the dragon panel (the avatar for "findInBag" or without a dragon).
    void setTargetObject(const TargetObjectVO& target);
    void clearTargetObject();
    const std::shared_ptr<ActionPointer>& getActionPointer() const { return m_actionPointer; }
    /// The pointer hides while the character window is open.
    void updateActionPointerVisibility();
    /// The avatar's snapshot, or null.
    std::shared_ptr<cocos2d::CCTexture2D> getAvatarSnapshot();

    /// The player's health and maximum shown.
    int getHp() const { return m_hp; }
    int getMaxHp() const { return m_maxHp; }
    void setShownHp(int hp, int maxHp) {
        m_maxHp = maxHp;
        m_hp = hp;
        updateHpBar();
    }
    /// Those of the dragon and mount bars; 0 without the bar.
    int getDragonHp() const { return m_dragonPanel ? m_dragonPanel->getHp() : 0; }
    int getDragonMaxHp() const { return m_dragonPanel ? m_dragonPanel->getMaxHp() : 0; }
    int getMountHp() const { return m_mountPanel ? m_mountPanel->getHp() : 0; }
    int getMountMaxHp() const { return m_mountPanel ? m_mountPanel->getMaxHp() : 0; }

    std::shared_ptr<GUIMountPanel> getMountPanel() const { return m_mountPanel; }
    std::shared_ptr<GUIMountPanel> getDragonPanel() const { return m_dragonPanel; }
    void setDragonPanel(std::shared_ptr<GUIMountPanel> panel) { m_dragonPanel = std::move(panel); }
    const std::shared_ptr<GUIAvatarCircle>& getAvatar() const { return m_avatar; }
    const std::shared_ptr<GUIArcBar>& getDisc() const { return m_disc; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUIProgressBar>& getHpBar() const { return m_hpBar; }

    /// The widget event id of the pointer's click for the other subtypes.
    static constexpr int kDragonClickId = -39;

private:
    /// Sets and places the pointer without writing the call to the window call recorder.
    void placeTargetPointer(const TargetObjectVO& target);
    void onFightStarted();
    void onFightFinished();
    void onOwnFighterInfo();
    void setDragonHp(int hp, int maxHp);
    void updateHpBar();
    void refillMountBar();
    void updateDragonUpgradeIcon();

    int m_ownFighterId = 0;
    int m_avatarSize = 0;
    std::shared_ptr<GUIAvatarCircle> m_avatar;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUIMountPanel> m_mountPanel;
    std::shared_ptr<GUIMountPanel> m_dragonPanel;
    std::string m_shownName;
    int m_hp = 0;
    int m_maxHp = 0;
    std::shared_ptr<GUIProgressBar> m_hpBar;
    std::shared_ptr<GUIArcBar> m_disc;
    bool m_inFight = false;
    std::shared_ptr<ActionPointer> m_actionPointer;
    TargetObjectVO m_targetObject;
    std::shared_ptr<GUIEffectsList> m_ownEffects;
    bool m_listening = false;
};
