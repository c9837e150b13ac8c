#pragma once
// The hint arrow that points at an interface element: the arrow picture for its direction with
// an action icon on it, bobbing while animated. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

class ActionPointer : public GUIFrame {
public:
    /// Direction 1 points right, 2 down, 3 left, 4 up: the right arrow for 1 and 3 (mirrored for
    /// 3), the downward one for 2 and 4 (mirrored for 4); both scaled by scale.
    ActionPointer(int direction, float scale);
    ~ActionPointer() override;

    static std::shared_ptr<ActionPointer> create(int direction, float scale);

    void update(float dt) override;
    /// Greys the arrow and the icon while pressed.
    void setPressed(bool on) override;

    /// The image of the icon sprite.
    void setIcon(const std::string& path);
    /// The arrow bobs from the next update on.
    void startAnimation();
    /// The arrow stops where it is.
    void stopAnimation();
    /// Direction 2 shows the selected arrow while selected.
    void setSelected(bool on) override;
    void setSpritesOpacity(int opacity);
    /// The tint of a hint while pressed (grey) or not (white).
    static cocos2d::ccColor3B pressedColour(bool pressed);

    int getDirection() const { return m_direction; }
    bool isAnimating() const { return m_animating; }
    float getPhase() const { return m_phase; }
    bool isPointerSelected() const { return m_selected; }
    std::shared_ptr<GUISprite> getArrow() const { return m_arrow; }
    std::shared_ptr<GUISprite> getIcon() const { return m_icon; }

private:
    void placeIcon();

    std::shared_ptr<GUISprite> m_arrow;
    std::shared_ptr<GUISprite> m_icon;
    int m_direction;
    bool m_animating = false;
    float m_phase = 0.f;
    float m_speed = 360.f;
    float m_amplitude = 10.f;
    bool m_selected = false;
    float m_scale;
};
