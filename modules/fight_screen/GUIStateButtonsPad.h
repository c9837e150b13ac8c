#pragma once
// The row of large buttons that takes the fight control's place when the player cannot act
// normally: "управлять драконом" while the player's character is out and its dragon fights,
// "выйти из боя" when the player may leave, "воскреснуть" when the personal resurrection can be
// cast. It decides which of them show and files the matching fight requests. Listens to the
// fight model's item-status event from its construction on. Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class FightUserVO;
class GUIFrameButton;

class GUIStateButtonsPad : public GUIFrame {
public:
    explicit GUIStateButtonsPad(int width);
    ~GUIStateButtonsPad() override;

    static std::shared_ptr<GUIStateButtonsPad> create(int width);

    /// The dragon's 34 and the fight model's 52.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Clicks on the three buttons.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The fight control hidden while the buttons show (held weakly; empty to forget it).
    void setFightControl(const std::shared_ptr<GUIWidget>& control);
    /// Shows or hides the buttons; the fight control, while it exists, is made inert or usable.
    void setButtonsShown(bool shown);
    /// Shows or hides the buttons alone.
    void setContentVisible(bool visible);
    /// Which buttons show.
    void updateButtons();
    /// Dragon mode for the fighter of the id when it is a living one.
    void setDragon(int persId);
    /// Leaves dragon mode and offers to leave the fight.
    void showExitButton();

    std::shared_ptr<GUIFrame> getButtonsFrame() const { return m_buttonsFrame; }
    std::shared_ptr<GUIFrameButton> getControlDragonButton() const { return m_controlDragonButton; }
    std::shared_ptr<GUIFrameButton> getExitButton() const { return m_exitButton; }
    std::shared_ptr<GUIFrameButton> getResurrectButton() const { return m_resurrectButton; }
    bool isDragonMode() const { return m_dragonMode; }
    /// The wrap width of the labels of buttons made for the width.
    static int labelWrap(int width);

private:
    std::shared_ptr<GUIFrameButton> createButton(const std::string& colour, const std::string& text,
                                                 int width);
    void listenToDragon(bool on);
    void onControlDragonClick();
    void onLeaveClick();
    void onResurrectClick();

    std::shared_ptr<GUIFrame> m_buttonsFrame;
    std::shared_ptr<GUIFrameButton> m_controlDragonButton;
    std::shared_ptr<GUIFrameButton> m_exitButton;
    std::shared_ptr<GUIFrameButton> m_resurrectButton;
    std::shared_ptr<FightUserVO> m_dragon;
    std::weak_ptr<GUIWidget> m_fightControl;
    bool m_dragonMode = false;
    bool m_dragonListened = false;
};
