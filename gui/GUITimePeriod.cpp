/*
 * Shows a number of seconds as one label inside a self-sizing frame, splitting it greedily from
 * the largest unit down.
 */
#include "gui/GUITimePeriod.h"

#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"

GUITimePeriod::GUITimePeriod(int seconds, const RichTextStyle& style) : m_style(style) {
    setPeriod(seconds);
    setAutoWidth(true);
    setAutoHeight(true);
    setLayout(kLayoutHorizontal, 0);
}

GUITimePeriod::~GUITimePeriod() = default;

std::shared_ptr<GUITimePeriod> GUITimePeriod::create(int seconds, const RichTextStyle& style) {
    auto period = std::make_shared<GUITimePeriod>(seconds, style);
    period->init();
    return period;
}

std::string GUITimePeriod::formatPeriod(int seconds) {
    struct Unit {
        int size;
        const char* name;
    };
    // A year counts 360 days and a month 30, so 365 days read as one year and five days.
    static const Unit kUnits[] = {{31104000, "г. "}, {2592000, "мес. "}, {604800, "н. "}, {86400, "д. "},
                                  {3600, "ч. "},     {60, "м. "},        {1, "с. "}};
    // Zero would give no part at all in the loop below.
    if (seconds == 0) return Utils::intToString(0) + localize(std::string(kUnits[6].name));
    std::string text;
    int remaining = seconds;
    for (const Unit& unit : kUnits) {
        const int n = remaining / unit.size;
        // Units with a count of zero are left out: 3601 gives one hour and one second.
        if (n != 0) text += Utils::intToString(n) + localize(std::string(unit.name));
        remaining %= unit.size;
    }
    return text;
}

void GUITimePeriod::setPeriod(int seconds) {
    const std::string text = formatPeriod(seconds);
    // The constructor's call makes the label; later calls only change its text.
    if (m_label) {
        m_label->setText(text);
        return;
    }
    m_label = GUILabel::create(text, m_style.m_fontPath, 0, 0, false);
    m_label->setColor(m_style.m_color);
    addChild(m_label);
}
