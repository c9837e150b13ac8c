#pragma once
// The main menu's column of module buttons at the right edge of the world screen, between the
// bottom HUD and the top panel. Each button opens its module after the main screen's access check,
// is greyed while the module is closed to the player, can show a follow pointer of the followed
// task and a red and a green badge (the map button counts the player's objects on the main and the
// sea map; the spell book button shows an upgrade sign). The store button of the bottom panel is
// such a button with fixed arguments. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/widgets/GUIScrollPanel.h"
#include "modules/main_screen/RecordableWindow.h"

class ActionPointer;
class GoalVO;
class GUILabel;
class GUILazySprite;
class GUISprite;

class GUIButtonPanelItem : public GUIFrame {
public:
    GUIButtonPanelItem(const std::string& backPath, const std::string& iconPath, const std::string& title,
                       const std::string& moduleName, float iconScale);
    ~GUIButtonPanelItem() override;

    static std::shared_ptr<GUIButtonPanelItem> create(const std::string& backPath,
                                                      const std::string& iconPath, const std::string& title,
                                                      const std::string& moduleName, float iconScale);

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Presses, releases and hover changes of the button highlight it; a click opens the module
    /// when the main screen lets the player in.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Greys the button while its module is closed to the player (nothing is shown).
    void updateAccess();
    /// Shows the follow pointer with the icon "static/data/gui/follow/" + name + "ActionIcon.png";
    /// an empty name hides it. The access is checked again either way.
    void showFollowIcon(const std::string& name);

    /// Badges: a count of 0 or less removes the badge; a later count makes it again.
    void setRedCount(int count);
    void setGreenCount(int count);
    /// The red badge with the sprite in place of its count; a null sprite removes the badge.
    void setRedBadgeIcon(const std::shared_ptr<GUISprite>& sprite);
    void hideRedBadge();
    void hideGreenBadge();

    const std::string& getModuleName() const { return m_moduleName; }
    const std::string& getTitle() const { return m_title; }
    const std::string& getFollowIcon() const { return m_followIcon; }
    std::shared_ptr<GUISprite> getBackSprite() const { return m_backSprite; }
    std::shared_ptr<GUILazySprite> getIconSprite() const { return m_iconSprite; }
    std::shared_ptr<GUIFrame> getButtonFrame() const { return m_buttonFrame; }
    std::shared_ptr<GUILabel> getTitleLabel() const { return m_titleLabel; }
    std::shared_ptr<ActionPointer> getPointer() const { return m_pointer; }
    std::shared_ptr<GUIFrame> getRedBadge() const { return m_redBadge; }
    std::shared_ptr<GUILabel> getRedCountLabel() const { return m_redCountLabel; }
    std::shared_ptr<GUISprite> getRedBadgeIcon() const { return m_redBadgeIcon; }
    std::shared_ptr<GUIFrame> getGreenBadge() const { return m_greenBadge; }
    std::shared_ptr<GUILabel> getGreenCountLabel() const { return m_greenCountLabel; }

protected:
    /// The map button's counts and the spell book button's upgrade sign, from the current state.
    void refreshMapCounts();
    void refreshBookBadge();
    /// The badge frame at (x, item height - 36 scaled) holding the circle, made when missing.
    std::shared_ptr<GUIFrame> makeBadge(int x, const std::string& circlePath,
                                        std::shared_ptr<GUISprite>& circle);

    std::shared_ptr<GUISprite> m_backSprite;
    std::shared_ptr<GUILazySprite> m_iconSprite;
    std::shared_ptr<GUIFrame> m_buttonFrame;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<ActionPointer> m_pointer;
    std::shared_ptr<GUIFrame> m_redBadge;
    std::shared_ptr<GUILabel> m_redCountLabel;
    std::shared_ptr<GUISprite> m_redBadgeIcon;
    std::shared_ptr<GUISprite> m_redCircle;
    std::shared_ptr<GUIFrame> m_greenBadge;
    std::shared_ptr<GUILabel> m_greenCountLabel;
    std::shared_ptr<GUISprite> m_greenCircle;
    std::string m_followIcon;
    std::string m_title;
    std::string m_moduleName;
};

/// The store button of the bottom panel: the button of the "store" module, without a title, on
/// the size of the chat button's image.
class GUIShopButton : public GUIButtonPanelItem {
public:
    GUIShopButton();
    ~GUIShopButton() override;
    static std::shared_ptr<GUIShopButton> create();
};

class GUIButtonPanel : public MainScreen::RecordableWindow<GUIScrollPanel> {
public:
    GUIButtonPanel();
    ~GUIButtonPanel() override;

    static std::shared_ptr<GUIButtonPanel> create();
    void init() override;
    /// The width the column takes (its widest button), known before a column is made.
    static int columnWidth();

    /// Bus event 302 (the bottom HUD changed height) places the column again.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// At the right edge, 40 scaled above the bottom HUD with the area links, as high as the
    /// screen leaves between it and the top panel; the scroll position is kept.
    void relayout();
    /// Re-checks every button's access.
    void updateAccess();
    /// Refreshes the highlights of the open modules' buttons.
    void refreshHighlights() { logCall("refreshHighlights"); }
    /// The pointers of the goal's interface targets, in order ("mouse" for a target without a
    /// status).
    void showTaskTargets(const GoalVO& goal);
    /// Shows the pointer with the icon on the button the task sub-type leads to and keeps that
    /// button in view; the focus is reset first, whatever the sub-type.
    void showTargetFor(const std::string& subType, const std::string& icon);
    /// Hides every pointer and resets the focus.
    void clearFollowIcons();

    /// The module a task sub-type leads to; empty for none.
    static std::string moduleForSubType(const std::string& subType);
    /// The button of the module; empty when none.
    std::shared_ptr<GUIButtonPanelItem> findButton(const std::string& moduleName) const;
};
