#pragma once
// The short-lived hint strip (arrow, icon and a line of text baked into one texture) that fades
// in and out; the hint arrow itself is a toolkit widget. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/widgets/ActionPointer.h"

class GUISprite;
namespace cocos2d {
class CCRenderTexture;
}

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
