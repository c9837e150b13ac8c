#pragma once
// The chest icon of the main screen ("chestBonusIcon"): the online chest counts down the time the
// player still has to stay in the game and, once due, collects the reward ("getBonus" "online");
// while an NPC action runs, the open chest with "VIP\nпредложение" counts down the action and
// opens its window. A ready chest wins over the VIP offer, the VIP offer over a counting chest.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/main_screen/RecordableWindow.h"

class GUILabel;
class GUISprite;

class GUIChestBonusIcon : public MainScreen::RecordableWindow<GUIFrame> {
public:
    /// -1 hidden, 0 the online chest, 1 the VIP offer.
    enum Mode { kHidden = -1, kOnlineChest = 0, kVipOffer = 1 };

    GUIChestBonusIcon();
    ~GUIChestBonusIcon() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void update(float dt) override;
    void setColor(const cocos2d::ccColor3B& color) override;
    using GUIFrame::setColor;
    void onOpen() override;
    void onClose() override;
    void setPressed(bool on) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setChestOpened(bool opened);
    /// Recomputes the mode from the user model (events 103, 158, 165).
    void classify();

    int getMode() const { return m_mode; }
    bool isChestOpened() const { return m_opened; }
    bool isRunning() const { return m_running; }
    const std::string& getChestImage() const { return m_chestImage; }
    const std::shared_ptr<GUISprite>& getChestSprite() const { return m_chest; }
    const std::shared_ptr<GUILabel>& getTimerLabel() const { return m_timer; }
    const std::shared_ptr<GUIFrame>& getVipCaption() const { return m_vipCaption; }

private:
    void setChestImage(const std::string& path);
    void showReady();

    int m_mode = kHidden;
    bool m_opened = false;
    std::shared_ptr<GUISprite> m_chest;
    std::string m_chestImage;
    std::shared_ptr<GUILabel> m_timer;
    std::shared_ptr<GUIFrame> m_vipCaption;
    double m_countdown = 1.0;
    bool m_running = true;
};
