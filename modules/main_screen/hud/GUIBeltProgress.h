#pragma once
// The bottom panel's belt gauge: occupied slots against the belt size, with its caption and count.
// Main thread only.

#include <memory>

#include "gui/GUIFrame.h"

class GUILabel;
class GUIProgressBar;

class GUIBeltProgress : public GUIFrame {
public:
    GUIBeltProgress();
    ~GUIBeltProgress() override;
    static std::shared_ptr<GUIBeltProgress> create();

    /// Nothing when total is 0.
    void setProgress(int used, int total);
    /// Gives the bar the room left; the count, then the caption, give way when it is short.
    void relayout(float width);

    std::shared_ptr<GUIProgressBar> getBar() const { return m_bar; }
    std::shared_ptr<GUILabel> getCaption() const { return m_caption; }
    std::shared_ptr<GUILabel> getCountLabel() const { return m_countLabel; }

private:
    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUILabel> m_caption;
    std::shared_ptr<GUILabel> m_countLabel;
    float m_minBarWidth;
};
