/*
 * Builds a caption and two bars from one attribute of the event and the template's maximum. Both
 * bars get the same percentage in init, and setExpanded only switches which of them is visible.
 * The numbers are read in init alone, so expanding or folding the counter does not bring in a
 * newer value.
 */
#include "modules/service/events/GUIProgressEventCounter.h"

#include <cstdint>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/service/events/ActiveEventVO.h"
#include "modules/service/events/EventCounterParts.h"

using namespace EventCounterParts;

namespace {


}  // namespace

GUIProgressEventCounter::GUIProgressEventCounter(int eventId, const EventCounter* tpl, int width)
    : GUIBaseEventCounter(eventId, tpl, width) {}

GUIProgressEventCounter::~GUIProgressEventCounter() = default;

// Cuts the result to 0..100 and drops the fraction: 1 of 3 gives 33, 15 of 10 gives 150 and so
// 100. A value of 30000000 times 100 would already overflow 32 bits.
int GUIProgressEventCounter::percentOf(int value, int max) {
    if (max < 1) max = 1;
    const std::int64_t percent = static_cast<std::int64_t>(value) * 100 / max;
    return percent > 100 ? 100 : percent < 0 ? 0 : static_cast<int>(percent);
}

void GUIProgressEventCounter::init() {
    GUIBaseEventCounter::init();
    int value = 0;
    int max = 1;
    std::string title;
    // Without the event or the template the counter still appears, with an empty title, 0/1 and an
    // empty bar.
    if (const ActiveEventVO* event = findEvent(); event && m_template) {
        value = event->getAttr(m_template->m_fields.getString(kCounterAttr));
        max = Utils::serverInt(m_template->m_fields.getDouble(kCounterMaxValue));
        if (max < 1) max = 1;
        title = m_template->m_fields.getString(kCounterTitle);
    }
    using namespace EventCounterParts;
    const int width = getInnerWidth();
    m_caption = makeText(width, Gui::getNormalFontPath(), kCaptionColor, 2);
    m_caption->setText(formatString("%s: <b>{sys %i/%i, #bbdc1e}</b>", title, value, max));
    m_bigBar = makeBar(width, "eventBigBack", "eventBigGreen");
    m_smallBar = makeBar(width, "eventSmallBack", "eventSmallGreen");
    const int percent = percentOf(value, max);
    for (const auto& bar : {m_bigBar, m_smallBar})
        if (bar) bar->setPercent(percent, true);
    addChild(m_caption);
    if (m_bigBar) addChild(m_bigBar);
    if (m_smallBar) addChild(m_smallBar);
    // Comes last because it needs both bars in place to show one and hide the other.
    setExpanded(m_expanded);
}

void GUIProgressEventCounter::setExpanded(bool expanded) {
    GUIBaseEventCounter::setExpanded(expanded);
    if (m_bigBar) m_bigBar->setVisible(expanded);
    if (m_smallBar) m_smallBar->setVisible(!expanded);
    updateLayout();
}
