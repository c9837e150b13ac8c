#pragma once
// The monster panel: shown beside a clicked monster of the location, with its avatar in the frame
// of its rank, its name and level, its health, "Напасть" and, for monsters that allow it, the
// instant kill for money with its cooldown. Created once by the main screen; opens itself when
// the avatar has loaded.

#include <memory>
#include <optional>
#include <string>

#include "engine/base/CCGeometry.h"
#include "modules/main_screen/RecordableWindow.h"

class BotObject2;
struct BotTpl;
class GUILabel;
class GUILazySprite;
class GUISprite;
class Tileset;

class GUIBotPanel : public MainScreen::RecordableFrame {
public:
    /// The attack button's event id.
    static constexpr int kAttackEventId = -10;

    GUIBotPanel();
    ~GUIBotPanel() override;

    /// Fills and places the panel for the bot at the point (main-screen coordinates); it opens
    /// when the avatar has loaded. No bot, or a bot without a template: the panel stays closed.
    void setBot(const std::shared_ptr<BotObject2>& bot, const cocos2d::CCPoint& point);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void applyPopFrame(float progress) override;

    // ---- what the panel shows (tests read it) ----
    const std::shared_ptr<GUIFrame>& getAttackButton() const { return m_attackButton; }
    const std::shared_ptr<GUIFrame>& getKillButton() const { return m_killButton; }
    const std::shared_ptr<GUISprite>& getNormalFrame() const { return m_normalFrame; }
    const std::shared_ptr<GUISprite>& getEliteFrame() const { return m_eliteFrame; }
    const std::shared_ptr<GUISprite>& getBossFrame() const { return m_bossFrame; }
    const std::shared_ptr<GUILazySprite>& getAvatar() const { return m_avatar; }
    const std::shared_ptr<GUISprite>& getInfoIcon() const { return m_infoIcon; }
    const std::shared_ptr<GUISprite>& getHpBadge() const { return m_hpBadge; }
    const std::shared_ptr<GUILabel>& getNameLabel() const { return m_nameLabel; }
    const std::shared_ptr<GUILabel>& getHpLabel() const { return m_hpLabel; }
    bool canInstantKill() const { return m_canInstantKill; }
    /// The server id of the bot shown.
    int getBotId() const { return m_botId; }
    /// The kill button takes clicks (its cooldown has passed).
    bool isKillReady() const;
    /// The opacity of the attack button's and of the kill button's face.
    int getAttackFaceOpacity() const;
    int getKillFaceOpacity() const;

private:
    /// The price of the instant kill of the shown monster (its level's "instantKillPrice").
    int killPrice() const;
    void instantKill();
    void openInfoPage();
    void checkCooldown();

    std::shared_ptr<GUIFrame> m_body;
    std::shared_ptr<GUIFrame> m_attackButton;
    std::shared_ptr<GUIFrame> m_killButton;
    std::shared_ptr<Tileset> m_attackFace;
    std::shared_ptr<Tileset> m_killFace;
    std::shared_ptr<GUISprite> m_normalFrame;
    std::shared_ptr<GUISprite> m_eliteFrame;
    std::shared_ptr<GUISprite> m_bossFrame;
    std::shared_ptr<GUILazySprite> m_avatar;
    std::shared_ptr<GUISprite> m_infoIcon;
    std::shared_ptr<GUISprite> m_hpBadge;
    std::shared_ptr<GUILabel> m_nameLabel;
    std::shared_ptr<GUILabel> m_hpLabel;
    /// The bot's template, as the table holds it now; null before a bot is set.
    const BotTpl* botTpl() const;

    /// The template's id: the panel shows over frames in which the table may be stored again.
    std::optional<int> m_botTplId;
    std::string m_fightId;
    int m_botId = 0;
    int m_areaId = 0;
    int m_linkId = 0;
    bool m_canInstantKill = false;
    bool m_waitingAvatar = false;
    double m_checkTimer = 1.0;
};
