#pragma once
// A category button of the location links bar: a green tileset face with an active and an
// inactive icon and its title, a cooldown after which it becomes interactive again, and a follow
// mark: an arrow pointing down at the button with the mark's icon while the inactive icon
// blinks. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class ActionPointer;
class GUILabel;
class GUISprite;
class Tileset;

class GUIAreaLinksButton : public GUIFrame {
public:
    /// The icon name picks "static/data/gui/icons/icon_<name>_active.png" and "_inactive.png".
    GUIAreaLinksButton(std::string iconName, std::string title);
    ~GUIAreaLinksButton() override;

    void init() override;
    /// The cooldown, then the blink of a marked button, then the widget's update.
    void update(float dt) override;
    void setSelected(bool on) override;
    void setInteractive(bool on) override;
    void setPressed(bool on) override;
    /// A click on the pointer is a click on the button.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// The follow mark's icon path (empty: none); clearing it restores the inactive icon.
    void setMark(const std::string& iconPath);
    /// Icons, face tint and pointer from the interactive, selected and pressed states and the mark.
    void refreshState();
    /// Seconds before the button is interactive again; interactive at once for 0 or less.
    void setCooldown(double seconds);

    double getCooldown() const { return m_cooldown; }
    const std::string& getMark() const { return m_markIcon; }
    const std::shared_ptr<GUISprite>& getActiveIcon() const { return m_activeIcon; }
    const std::shared_ptr<GUISprite>& getInactiveIcon() const { return m_inactiveIcon; }
    const std::shared_ptr<ActionPointer>& getPointer() const { return m_pointer; }
    const std::shared_ptr<Tileset>& getBackground() const { return m_background; }

private:
    std::string m_iconName;
    std::string m_titleText;
    std::shared_ptr<Tileset> m_background;
    std::shared_ptr<GUISprite> m_activeIcon;
    std::shared_ptr<GUISprite> m_inactiveIcon;
    std::shared_ptr<GUILabel> m_title;
    std::shared_ptr<ActionPointer> m_pointer;
    double m_cooldown = 0.0;
    std::string m_markIcon;
    float m_blinkTime = 0.f;
    float m_blinkPeriod = 1.f;
    // A new mark first fades the icon from full toward a fifth, then back.
    bool m_blinkDimming = true;
};
