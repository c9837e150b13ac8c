#pragma once
// A time period in localized units, largest first. Main thread only.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "gui/richtext/RichTextStyle.h"

class GUILabel;

class GUITimePeriod : public GUIFrame {
public:
    GUITimePeriod(int seconds, const RichTextStyle& style);
    ~GUITimePeriod() override;
    static std::shared_ptr<GUITimePeriod> create(int seconds, const RichTextStyle& style);

    void setPeriod(int seconds);
    /// The period as localized unit parts, largest first ("1ч. 1м. 1с. "); 0 gives "0с. ".
    static std::string formatPeriod(int seconds);
    std::shared_ptr<GUILabel> getLabel() const { return m_label; }

private:
    RichTextStyle m_style;
    std::shared_ptr<GUILabel> m_label;
};
