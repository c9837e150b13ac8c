#pragma once
// The mount or dragon bar under the player's portrait: the picture (a click opens the character
// window's mount or dragon page), the name, and the health bar captioned "hp/max"; the dragon's
// bar carries a pulsing upgrade sign.

#include <memory>

#include "gui/GUIFrame.h"

class GUIDragonAvatar;
class GUILabel;
class GUIProgressBar;
class GUISprite;

class GUIMountPanel : public GUIFrame {
public:
    /// The widget event id of the mount picture's click, sent to the main screen (the dragon's
    /// picture sends GUIPersPanel::kDragonClickId).
    static constexpr int kMountClickId = -140;

    explicit GUIMountPanel(bool dragon) : m_dragon(dragon) {}
    ~GUIMountPanel() override;

    static std::shared_ptr<GUIMountPanel> create(bool dragon);

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;

    /// Re-reads the picture and the name (and, for a newly worn mount outside a fight, fills the
    /// bar from its "mountMaxHp").
    void refresh();
    /// The current value, limited to the maximum.
    void setHp(int hp);
    /// The maximum; the current value is limited to it.
    void setMaxHp(int maxHp);
    /// Both at once (maximum first).
    void setShownHp(int hp, int maxHp) {
        setMaxHp(maxHp);
        setHp(hp);
    }

    bool isDragon() const { return m_dragon; }
    int getHp() const { return m_hp; }
    int getMaxHp() const { return m_maxHp; }
    int getMountTplId() const { return m_mountTplId; }
    const std::shared_ptr<GUIProgressBar>& getHpBar() const { return m_hpBar; }
    const std::shared_ptr<GUIDragonAvatar>& getIcon() const { return m_icon; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUISprite>& getUpgradeIcon() const { return m_upgradeIcon; }

    /// The pulse angle shared by every panel's upgrade sign (radians).
    static float getPulseAngle();
    static void setPulseAngle(float angle);
    /// The sign's brightness at the angle.
    static int pulseBrightness(float angle);

private:
    void updateBar();
    void refreshDragon();
    void refreshMount();

    std::shared_ptr<GUIProgressBar> m_hpBar;
    std::shared_ptr<GUIDragonAvatar> m_icon;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUISprite> m_upgradeIcon;
    int m_hp = 0;
    int m_maxHp = 0;
    int m_mountTplId = 0;
    bool m_dragon;
    bool m_listening = false;
};
