#pragma once
// An item's durability: a title row with the scale's ends ("0" and the maximum), a green-on-red
// bar, and a rich-text line "<caption>: <b>current/max</b>". Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"

class GUICustomRichTextView;
class GUILabel;
class GUIProgressBar;

class GUIDurabilityWidget : public GUIFrame {
public:
    GUIDurabilityWidget(const std::string& title, const std::string& fontPath);
    ~GUIDurabilityWidget() override;

    /// greyed: both bar tilesets draw in black and white.
    static std::shared_ptr<GUIDurabilityWidget> create(const std::string& title, float width,
                                                       const std::string& fontPath, bool greyed);

    /// The bar moves only when max is above 0; the labels and the text line always follow.
    void setValues(int current, int max);

    int getCurrent() const { return m_current; }
    int getMax() const { return m_max; }
    std::shared_ptr<GUIProgressBar> getBar() const { return m_bar; }
    std::shared_ptr<GUICustomRichTextView> getTextView() const { return m_text; }
    std::shared_ptr<GUILabel> getTitleLabel() const { return m_titleLabel; }
    std::shared_ptr<GUILabel> getMinLabel() const { return m_minLabel; }
    std::shared_ptr<GUILabel> getMaxLabel() const { return m_maxLabel; }

private:
    void build(float width, bool greyed);
    std::string textLine() const;

    int m_current = 0;
    int m_max = 0;
    std::shared_ptr<GUIProgressBar> m_bar;
    std::shared_ptr<GUICustomRichTextView> m_text;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::shared_ptr<GUILabel> m_minLabel;
    std::shared_ptr<GUILabel> m_maxLabel;
    std::string m_caption;
    std::string m_title;
    std::string m_font;
};
