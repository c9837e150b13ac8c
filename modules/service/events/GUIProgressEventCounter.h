#pragma once
// An event counter showing one attribute of the player's progress against the template's
// "maxValue": a caption "title: value/max" over a bar (big while expanded, small while compact).

#include <memory>

#include "modules/service/events/GUIBaseEventCounter.h"

class GUICustomRichTextView;
class GUIProgressBar;

class GUIProgressEventCounter : public GUIBaseEventCounter {
public:
    GUIProgressEventCounter(int eventId, const EventCounter* tpl, int width);
    ~GUIProgressEventCounter() override;
    void init() override;
    void setExpanded(bool expanded) override;

    /// value * 100 / max in 64 bits (the bar clamps it); max below 1 counts as 1.
    static int percentOf(int value, int max);

    std::shared_ptr<GUIProgressBar> getBigBar() const { return m_bigBar; }
    std::shared_ptr<GUIProgressBar> getSmallBar() const { return m_smallBar; }
    std::shared_ptr<GUICustomRichTextView> getCaption() const { return m_caption; }

private:
    std::shared_ptr<GUIProgressBar> m_bigBar;
    std::shared_ptr<GUIProgressBar> m_smallBar;
    std::shared_ptr<GUICustomRichTextView> m_caption;
};
