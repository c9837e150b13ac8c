#pragma once
// An event counter weighing two attributes of the event against each other: the title over a
// two-coloured bar (side 1 the fill, side 2 the background) and a row "label: value" for each
// side.

#include <memory>

#include "modules/service/events/GUIBaseEventCounter.h"

class GUICustomRichTextView;
class GUIProgressBar;

class GUIBalanceEventCounter : public GUIBaseEventCounter {
public:
    GUIBalanceEventCounter(int eventId, const EventCounter* tpl, int width);
    ~GUIBalanceEventCounter() override;
    void init() override;
    void setExpanded(bool expanded) override;

    /// Side 1's share in percent: 50 when both are 0, 0 when only side 1 is, 100 when only side 2
    /// is, else value1 / (value1 + value2).
    static int percentOf(int value1, int value2);

    std::shared_ptr<GUIProgressBar> getBigBar() const { return m_bigBar; }
    std::shared_ptr<GUIProgressBar> getSmallBar() const { return m_smallBar; }
    std::shared_ptr<GUICustomRichTextView> getCaption() const { return m_caption; }
    std::shared_ptr<GUICustomRichTextView> getLeftSide() const { return m_left; }
    std::shared_ptr<GUICustomRichTextView> getRightSide() const { return m_right; }

private:
    std::shared_ptr<GUIProgressBar> m_bigBar;
    std::shared_ptr<GUIProgressBar> m_smallBar;
    std::shared_ptr<GUICustomRichTextView> m_caption;
    std::shared_ptr<GUICustomRichTextView> m_left;
    std::shared_ptr<GUICustomRichTextView> m_right;
};
