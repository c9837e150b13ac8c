/*
 * Shows two progress values of one event as shares of a single bar, with a caption above and the
 * two labelled numbers below. init() reads the values from the event and the texts and colours
 * from the template, then builds both a big and a small bar at the same percentage. setExpanded()
 * afterwards only switches which of the two is visible, so the values are not read again.
 */
#include "modules/service/events/GUIBalanceEventCounter.h"

#include <cstdint>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/service/events/ActiveEventVO.h"
#include "modules/service/events/EventCounterParts.h"
#include "records/HtmlColor.h"

using namespace EventCounterParts;

namespace {


cocos2d::ccColor3B counterColour(const EventCounter& tpl, PropertyBag::Field field) {
    // A template without the field gives 0, which is black. The value is packed as red, green,
    // blue: 0xFF8000 splits into 255, 128 and 0.
    const std::uint32_t rgb = tpl.m_fields.count(field) ? tpl.m_fields.getColor(field).value : 0;
    return cocos2d::ccColor3B{static_cast<std::uint8_t>((rgb >> 16) & 0xFF), static_cast<std::uint8_t>((rgb >> 8) & 0xFF),
                              static_cast<std::uint8_t>(rgb & 0xFF)};
}

}  // namespace

GUIBalanceEventCounter::GUIBalanceEventCounter(int eventId, const EventCounter* tpl, int width)
    : GUIBaseEventCounter(eventId, tpl, width) {}

GUIBalanceEventCounter::~GUIBalanceEventCounter() = default;

// The first value's share of the sum, in percent: 3 and 1 give 75, 0 and 4 give 0, 4 and 0 give
// 100. Two zeros give an even 50 and avoid dividing by zero. The sum is taken in double, so two
// large ints cannot overflow.
int GUIBalanceEventCounter::percentOf(int value1, int value2) {
    double share;
    if (value1 == 0)
        share = value2 == 0 ? 0.5 : 0.0;
    else if (value2 == 0)
        share = 1.0;
    else
        share = static_cast<double>(value1) / (static_cast<double>(value1) + static_cast<double>(value2));
    return Utils::serverInt(share * 100.0);
}

void GUIBalanceEventCounter::init() {
    GUIBaseEventCounter::init();
    int value1 = 0, value2 = 0;
    std::string title, label1, label2;
    cocos2d::ccColor3B colour1{255, 255, 255}, colour2{255, 255, 255};
    // Without a running event or a template the defaults above stay: no texts, white numbers, both
    // values 0 and so a bar at 50.
    if (const ActiveEventVO* event = findEvent(); event && m_template) {
        const PropertyBag& t = m_template->m_fields;
        value1 = event->getAttr(t.getString(kCounterAttr));
        value2 = event->getAttr(t.getString(kCounterAttr2));
        title = t.getString(kCounterTitle);
        label1 = t.getString(kCounterLabel);
        label2 = t.getString(kCounterLabel2);
        colour1 = counterColour(*m_template, kCounterColor);
        colour2 = counterColour(*m_template, kCounterColor2);
    }
    using namespace EventCounterParts;
    const int width = getInnerWidth();
    const int percent = percentOf(value1, value2);
    m_caption = makeText(width, Gui::getNormalFontPath(), kCaptionColor, 2);
    m_caption->setText(title);
    m_bigBar = makeBar(width, "eventBigRed", "eventBigBlue");
    m_smallBar = makeBar(width, "eventSmallRed", "eventSmallBlue");
    // Either bar may be null, here and in setExpanded(), and the counter then goes without it.
    for (const auto& bar : {m_bigBar, m_smallBar})
        if (bar) bar->setPercent(percent, true);

    auto sides = GUIFrame::create(width, 0);
    sides->setAutoHeight(true);
    sides->setLayout(kLayoutJustified, 0);
    // Each text gets half the inner width, rounded down, so the two fit side by side; the left one
    // is aligned left and the right one right.
    const int half = sides->getInnerWidth() / 2;
    m_left = makeText(half, Gui::getNormalFontPath(), colour1, 0);
    m_left->setText(formatString("%s: %i", label1, value1));
    m_right = makeText(half, Gui::getNormalFontPath(), colour2, 1);
    m_right->setText(formatString("%s: %i", label2, value2));
    sides->addChild(m_left);
    sides->addChild(m_right);
    sides->updateLayout();

    addChild(m_caption);
    if (m_bigBar) addChild(m_bigBar);
    if (m_smallBar) addChild(m_smallBar);
    addChild(sides);
    // This comes last because both bars must exist before one of them can be hidden; until then
    // both would show.
    setExpanded(m_expanded);
}

void GUIBalanceEventCounter::setExpanded(bool expanded) {
    GUIBaseEventCounter::setExpanded(expanded);
    if (m_bigBar) m_bigBar->setVisible(expanded);
    if (m_smallBar) m_smallBar->setVisible(!expanded);
    // Hiding one bar and showing the other changes which children take up space, so the layout is
    // computed again.
    updateLayout();
}
