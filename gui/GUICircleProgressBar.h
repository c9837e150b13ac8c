#pragma once
// A round gauge: a picture filled by a sweep of colour from the top, with a cover and a knob at the
// sweep's end. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUISprite;

class GUICircleProgressBar : public GUIFrame {
public:
    GUICircleProgressBar(const std::string& picture, const std::string& overlay, const std::string& knob,
                         const cocos2d::ccColor3B& fillColour);
    ~GUICircleProgressBar() override;
    static std::shared_ptr<GUICircleProgressBar> create(const std::string& picture,
                                                        const std::string& overlay, const std::string& knob,
                                                        const cocos2d::ccColor3B& fillColour);

    void draw() override;
    void setProgress(float progress, bool clockwise);
    float getProgress() const { return m_progress; }
    std::shared_ptr<GUISprite> getKnob() const { return m_knob; }

private:
    float m_progress = 0.f;
    int m_segments = 20;
    cocos2d::ccColor3B m_fillColour;
    std::shared_ptr<GUISprite> m_knob;
    bool m_clockwise = false;
};
