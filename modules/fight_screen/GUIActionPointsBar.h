#pragma once
// A strip of action-point icons on its background, the spent ones dimmed, with an optional
// centred caption (the settings page uses it as a ten-step meter). Main thread only.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "gui/GUIFrame.h"

class GUILabel;

class GUIActionPointsBar : public GUIFrame {
public:
    GUIActionPointsBar();
    ~GUIActionPointsBar() override;

    static std::shared_ptr<GUIActionPointsBar> create();

    /// Shows `total` icons, the first `filled` of them bright; a total of 0 keeps the icons.
    void setPoints(int filled, int total);
    /// Shows, changes or (with an empty text) removes the centred caption.
    void setCaption(const std::string& text, const std::string& fontPath, const cocos2d::ccColor3B& colour);

    std::shared_ptr<GUIFrame> getPointsFrame() const { return m_pointsFrame; }
    std::shared_ptr<GUILabel> getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUIFrame> m_pointsFrame;
    std::shared_ptr<GUILabel> m_caption;
};
