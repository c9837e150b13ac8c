#pragma once
// The hint arrow that points at an interface element: the arrow picture for its direction with
// an action icon on it, bobbing while animated; and the short-lived hint strip (arrow, icon and a
// line of text baked into one texture) that fades in and out. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;
namespace cocos2d {
class CCRenderTexture;
}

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

/// The hint strip: arrow, icon and text baked into the render texture "QUESTPOINTER", shown for a
/// given time with a fade over its first and last tenth.
class TaskListActionPointer : public GUIWidget {
public:
    TaskListActionPointer();
    ~TaskListActionPointer() override;

    static std::shared_ptr<TaskListActionPointer> create();

    /// Replaces any shown strip and opens the widget; no strip when the texture cannot be made.
    void show(int id, const std::string& iconPath, const std::string& text, float duration);
    void update(float dt) override;
    void setPressed(bool on) override;

    int getId() const { return m_id; }
    float getTimeLeft() const { return m_timeLeft; }
    float getDuration() const { return m_duration; }
    std::shared_ptr<GUISprite> getStrip() const { return m_strip; }
    /// Where the shown text starts on the strip and how wide it was laid out (widget pixels).
    int getTextLeft() const { return m_textLeft; }
    int getTextWidth() const { return m_textWidth; }

private:
    void removeStrip();

    float m_timeLeft = 0.f;
    float m_duration = 0.f;
    std::shared_ptr<GUISprite> m_strip;
    std::shared_ptr<cocos2d::CCRenderTexture> m_texture;
    int m_id = 0;
    int m_textLeft = 0;
    int m_textWidth = 0;
};
