#pragma once
// The two plainest tooltip kinds: "text", one piece of rich text (wrapped at 600 px), and
// "timer", a one-line countdown to a server time with a closing text once the time is up. Both
// follow the pointer. Main thread only.

#include <memory>
#include <string>

#include "base/ccTypes.h"
#include "gui/tooltips/GUIBaseAlt.h"

class GUICustomRichTextView;
class GUILabel;

class GUITextAlt : public GUIBaseAlt {
public:
    explicit GUITextAlt(const EventParams& params);

    void update(float dt) override;

    std::shared_ptr<GUICustomRichTextView> getTextView() const { return m_view; }

    /// The colour of "color" (0xRRGGBB text), else the named colour "title"; shared with the
    /// timer.
    static cocos2d::ccColor3B colorOf(const EventParams& params);
    /// "font", else the normal font.
    static std::string fontOf(const EventParams& params);

private:
    std::shared_ptr<GUICustomRichTextView> m_view;
};

class GUITimerAlt : public GUIBaseAlt {
public:
    explicit GUITimerAlt(const EventParams& params);
    ~GUITimerAlt() override;

    /// Follows the pointer and sets the line: the time left, or the closing text.
    void update(float dt) override;

    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    std::string m_text;
    std::string m_finishText;
    double m_finishTime = 0.0;
    std::shared_ptr<GUILabel> m_label;
};
