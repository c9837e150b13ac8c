#pragma once
// The hint arrow that points at an interface element: the arrow picture for its direction and a
// second sprite with an icon. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

class ActionPointer : public GUIFrame {
public:
    /// Directions 1 and 3 use the right arrow, 2 and 4 the downward one; both scaled by scale.
    ActionPointer(int direction, float scale);
    ~ActionPointer() override;

    static std::shared_ptr<ActionPointer> create(int direction, float scale);

    /// The image of the icon sprite.
    void setIcon(const std::string& path);
    /// Starts and stops the pointer's animation.
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return m_animating; }

    int getDirection() const { return m_direction; }
    std::shared_ptr<GUISprite> getArrow() const { return m_arrow; }
    std::shared_ptr<GUISprite> getIcon() const { return m_icon; }

private:
    int m_direction;
    std::shared_ptr<GUISprite> m_arrow;
    std::shared_ptr<GUISprite> m_icon;
    bool m_animating = false;
};
