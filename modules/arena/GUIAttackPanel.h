#pragma once
// The player attack panel: the line of a clicked player over a red "Напасть", popping out of the
// figure and coming to rest at the bottom centre above the HUD. "Напасть" sends "attackUser"; the
// player's line opens the user menu beside it. Also the attack-user dialog's button class.

#include <memory>
#include <string>

#include "core/props/PropertyBag.h"
#include "engine/base/CCGeometry.h"
#include "modules/main_screen/RecordableWindow.h"
#include "records/UserRecords.h"

class GUIChatUser;
class GUIUserMenu;

/// A button frame that carries a value for its creator (the dialog: the item template id of the
/// attack it starts).
class GUIAttackButton : public GUIFrame {
public:
    GUIAttackButton(int width, int height, int value) : m_value(value) { setSize(width, height); }
    ~GUIAttackButton() override = default;
    int getValue() const { return m_value; }

private:
    int m_value = 0;
};

class GUIAttackPanel : public MainScreen::RecordableFrame {
public:
    static constexpr int kAttackEventId = -10;

    GUIAttackPanel();
    ~GUIAttackPanel() override;

    /// Binds the panel to the player (shown online whatever the record says) and opens it at the
    /// point (main-screen coordinates); it comes to rest at the bottom centre.
    void showFor(const BaseUser& player, const cocos2d::CCPoint& point);

    bool hitTest(const cocos2d::CCPoint& point) override;
    void onClose() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void applyPopFrame(float progress) override;
    /// After the pop (or without one) the panel rests at the end point.
    void animate(float dt) override;

    const std::shared_ptr<GUIChatUser>& getUserLine() const { return m_userLine; }
    const std::shared_ptr<GUIFrame>& getAttackButton() const { return m_attackButton; }
    const std::shared_ptr<GUIUserMenu>& getUserMenu() const { return m_userMenu; }
    const BaseUser& getUser() const { return m_user; }
    const cocos2d::CCPoint& getStartPoint() const { return m_startPoint; }
    const cocos2d::CCPoint& getEndPoint() const { return m_endPoint; }

private:
    std::shared_ptr<GUIChatUser> m_userLine;
    BaseUser m_user;
    std::shared_ptr<GUIFrame> m_attackButton;
    cocos2d::CCPoint m_startPoint;
    cocos2d::CCPoint m_endPoint;
    std::shared_ptr<GUIUserMenu> m_userMenu;
};
