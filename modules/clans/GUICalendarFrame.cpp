/*
 * Keeps two dates apart: the month on view, which the arrow buttons step, and the selected day,
 * which only a click on a day button changes. Each accepted step refreshes the title, throws the
 * day buttons away, builds new ones and then lays the whole frame out again. A day button carries
 * its day number as its tag, and the click handler joins that number with the year and month on
 * view to form the date handed to the owner.
 */
#include "modules/clans/GUICalendarFrame.h"

#include <boost/date_time/gregorian/gregorian.hpp>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "modules/store/GUIAuctionButton.h"

using Gui::Units::S;

namespace {

const char* const kCalendarScrollButton = "static/data/gui/scroll/scroll_button_small.png";
const char* const kCalendarScrollArrow = "static/data/gui/scroll/scroll_left.png";
const char* const kCalendarPanel = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
const char* const kCalendarMonths[] = {"январь", "февраль", "март",     "апрель",  "май",    "июнь",
                                       "июль",   "август",  "сентябрь", "октябрь", "ноябрь", "декабрь"};

// The picture is used as it is for the previous button and flipped for the next one. If the arrow
// picture can't be made, the button is returned without it and still works.
std::shared_ptr<GUISpriteButton> calendarArrowButton(bool mirrored) {
    auto button = GUISpriteButton::create(kCalendarScrollButton);
    auto arrow = GUISprite::create(kCalendarScrollArrow);
    if (arrow) {
        arrow->setFlipX(mirrored);
        arrow->setPosition(button->getWidth() / 2, button->getHeight() / 2,
                           GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
        // Above the button's own picture.
        button->addChild(arrow, 1);
    }
    return button;
}

}  // namespace

GUICalendarFrame::GUICalendarFrame(const boost::gregorian::date& date,
                                   std::function<void(const boost::gregorian::date&)> onDateChosen)
    : m_selectedDate(date), m_shownMonth(date), m_onDateChosen(std::move(onDateChosen)) {
    // The weeks frame goes in before the header because a vertical layout puts its first child
    // lowest, which leaves the title row on top. It must also exist before rebuildDays(), which
    // fills it.
    m_weeksFrame = GUIFrame::createAutoSized();
    m_weeksFrame->setLayout(kLayoutVertical, S(10.f));
    m_weeksFrame->setLayoutAlign(6);
    addChild(m_weeksFrame, 0.f, 0);
    rebuildDays();

    auto header = GUIFrame::createAutoSized();
    header->setLayout(kLayoutHorizontal, S(20.f));
    header->setLayoutAlign(3);
    m_prevButton = calendarArrowButton(false);
    m_nextButton = calendarArrowButton(true);
    m_prevButton->setTarget(this, 0);
    m_nextButton->setTarget(this, 0);
    m_titleLabel = GUILabel::create("", Gui::getHugeBoldFontPath(), S(400.f), 1, false);
    m_titleLabel->setColor(Gui::getNamedColor("standart"));
    // Needs m_titleLabel, so it can't run earlier; the label is created empty and gets its text
    // here.
    updateTitle();
    // Equal orders keep the adding order: left to right.
    header->addChild(m_prevButton, 0.f, 0);
    header->addChild(m_titleLabel, 0.f, 0);
    header->addChild(m_nextButton, 0.f, 0);
    header->updateLayout();
    addChild(header, 0.f, 0);

    setLayout(kLayoutVertical, S(10.f));
    setLayoutAlign(3);
    setAutoWidth(true);
    setAutoHeight(true);
    setPadding(S(10.f), S(10.f), S(10.f), S(10.f));
    addDecoration(Tileset::create(0, kCalendarPanel, 8));
    updateLayout();
}

GUICalendarFrame::~GUICalendarFrame() = default;

void GUICalendarFrame::updateTitle() {
    const int month = m_shownMonth.month();
    // Months count from 1 and the table from 0: March is 3 and reads entry 2. The bare month name
    // is what goes through localize(); the year is added afterwards.
    const std::string name = month >= 1 && month <= 12 ? kCalendarMonths[month - 1] : "";
    m_titleLabel->setText(formatString(localize(std::string(name)) + " ' %s", static_cast<int>(m_shownMonth.year())));
}

void GUICalendarFrame::rebuildDays() {
    m_weeksFrame->removeAllChildren(true);
    m_dayButtons.clear();
    // The selection shows only in its own month. With 15 March selected, a step to April toggles
    // no button, and a step back toggles 15 again.
    const bool highlight =
        m_selectedDate.year() == m_shownMonth.year() && m_selectedDate.month() == m_shownMonth.month();
    // Takes leap years into account: 29 for February 2024, 28 for February 2023.
    const int days = boost::gregorian::gregorian_calendar::end_of_month_day(m_shownMonth.year(), m_shownMonth.month());
    std::shared_ptr<GUIFrame> week;
    for (int day = 1; day <= days; ++day) {
        // Opens a row at days 1, 8, 15, 22 and 29, whatever weekday they fall on. A month of 31
        // days gets five rows, the last with days 29 to 31 at order 4; a February of 28 days gets
        // four.
        if ((day - 1) % 7 == 0) {
            week = GUIFrame::createAutoSized();
            week->setLayout(kLayoutHorizontal, S(10.f));
            week->setLayoutAlign(3);
            // A vertical layout puts its first child lowest: rising orders put each new week
            // first, below the ones before it.
            m_weeksFrame->addChild(week, 0.f, (day - 1) / 7);
        }
        auto button = GUIAuctionButton::createWithText(std::to_string(day), 1, Gui::getNormalBoldFontPath());
        if (highlight && day == m_selectedDate.day()) button->setToggled(true);
        // Square, with the side taken from the height the button was created with.
        button->setSize(button->getHeight(), button->getHeight());
        button->setTag(day);
        button->setTarget(this, kDayEvent);
        week->addChild(button, 0.f, 0);
        week->updateLayout();
        m_dayButtons.push_back(button);
    }
    // Comes after the rows have their sizes. The calendar's own updateLayout() is left to the
    // caller, since the number of rows may have changed.
    m_weeksFrame->updateLayout();
}

bool GUICalendarFrame::stepMonth(int months) {
    // Numbers the months in one run, so a step across a new year needs no special case. January
    // 1400 is 16800, and one step back gives 16799, below the limit; December 9999 is 119999, and
    // one step on gives 120000, above it. The test comes before the date arithmetic because the
    // library throws for a year out of its range.
    const int index = static_cast<int>(m_shownMonth.year()) * 12 + (m_shownMonth.month() - 1) + months;
    if (index < 1400 * 12 || index > 9999 * 12 + 11) return false;
    // The library moves to the last day of a shorter month, so 31 January becomes 28 or 29
    // February. That does no harm here: only the year and month of m_shownMonth are used to build
    // the view and the selected date.
    m_shownMonth = months < 0 ? m_shownMonth - boost::gregorian::months(-months)
                              : m_shownMonth + boost::gregorian::months(months);
    return true;
}

void GUICalendarFrame::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (code != kUiClicked) return GUIFrame::onWidgetEvent(sender, eventId, code, point);
    if (sender && sender == m_prevButton.get()) {
        if (stepMonth(-1)) {
            updateTitle();
            rebuildDays();
            updateLayout();
        }
        return;
    }
    if (sender && sender == m_nextButton.get()) {
        if (stepMonth(1)) {
            updateTitle();
            rebuildDays();
            updateLayout();
        }
        return;
    }
    if (eventId != kDayEvent || !sender) return;
    const int day = sender->getTag();
    // Leaves exactly the clicked day toggled. A click on the day already selected keeps it on and
    // calls the callback again.
    for (const auto& button : m_dayButtons) button->setToggled(button->getTag() == day);
    m_selectedDate = boost::gregorian::date(m_shownMonth.year(), m_shownMonth.month(), day);
    // The new date is stored first, so an owner that calls getSelectedDate() from the callback
    // already gets it.
    if (m_onDateChosen) m_onDateChosen(m_selectedDate);
}
