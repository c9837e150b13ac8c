#pragma once
// The buff strips under the top panel's middle bar: the player's strip (the player's buffs out of
// fights, the quick-buy effects button, the punishment alert icon) and the opponent's strip, shown
// only in fights. In fights each strip shows a second buff frame that the portrait panels fill
// with the fighters' effects. A strip scrolls with two arrows whose images tell whether scrolling
// that way is possible. A click on a strip's own ground, off its cells, arrows and buttons, opens
// the buffs list on the strip's character: the player out of fights, in fights the fighter whose
// effects the strip shows.

#include <memory>

#include "engine/base/CCGeometry.h"
#include "gui/GUIFrame.h"

class GUIBuffFrame;
class GUIListPanel;
class GUISpriteButton;

class GUITopBuffs : public GUIFrame {
public:
    /// The widget event id of the quick-buy button, sent to the main screen.
    static constexpr int kQuickBuyClickId = -201;
    /// The arrows' scroll step in design pixels.
    static constexpr float kScrollStep = 64.f;

    explicit GUITopBuffs(bool mine);
    ~GUITopBuffs() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void setStripWidth(int width);
    void setFightMode(bool on);

    bool isMine() const { return m_mine; }
    bool isFightMode() const { return m_fightMode; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUIBuffFrame>& getMyBuffFrame() const { return m_myBuffFrame; }
    const std::shared_ptr<GUIBuffFrame>& getFightBuffFrame() const { return m_fightBuffFrame; }
    const std::shared_ptr<GUISpriteButton>& getLeftArrow() const { return m_leftArrow; }
    const std::shared_ptr<GUISpriteButton>& getRightArrow() const { return m_rightArrow; }
    const std::shared_ptr<GUISpriteButton>& getAlertIcon() const { return m_alertIcon; }
    const std::shared_ptr<GUISpriteButton>& getQuickBuyButton() const { return m_quickBuyButton; }

private:
    void rebuildBuffs();
    void updateAlertIcon();
    /// The point (world) lies on a cell of the shown buff frame, an arrow, a button or the icon.
    bool isOnControl(const cocos2d::CCPoint& point) const;
    void openBuffsList();

    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUIBuffFrame> m_myBuffFrame;
    std::shared_ptr<GUIBuffFrame> m_fightBuffFrame;
    std::shared_ptr<GUISpriteButton> m_leftArrow;
    std::shared_ptr<GUISpriteButton> m_rightArrow;
    std::shared_ptr<GUISpriteButton> m_alertIcon;
    std::shared_ptr<GUISpriteButton> m_quickBuyButton;
    bool m_fightMode = false;
    bool m_mine;
    bool m_listening = false;
    /// Where the last press on the strip began (world), to tell a click from a drag of the list.
    cocos2d::CCPoint m_pressPoint;
};

/// The row of the two strips.
class GUITopBuffsPanel : public GUIFrame {
public:
    explicit GUITopBuffsPanel(int width);
    ~GUITopBuffsPanel() override;

    void init() override;
    void setFightMode(bool on);
    /// The fight frame of the player's (mine) or the opponent's strip; empty without the strip.
    std::shared_ptr<GUIBuffFrame> getFightBuffFrame(bool mine) const;
    /// The world point of the bottom centre of the quick-buy button; (0, 0) without it.
    cocos2d::CCPoint getQuickBuyButtonPoint() const;

    const std::shared_ptr<GUITopBuffs>& getMyStrip() const { return m_myStrip; }
    const std::shared_ptr<GUITopBuffs>& getOppStrip() const { return m_oppStrip; }

private:
    std::shared_ptr<GUITopBuffs> m_myStrip;
    std::shared_ptr<GUITopBuffs> m_oppStrip;
};
