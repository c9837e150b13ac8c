#pragma once
// The month calendar of the date pickers: a title with the month and year between a previous and
// a next button, and one square button per day of the shown month in rows of seven starting with
// day 1. A click on a day selects it and hands the date to the owner; the calendar stays open.
// Main thread only.

#include <functional>
#include <memory>
#include <vector>

#include <boost/date_time/gregorian/gregorian_types.hpp>

#include "gui/GUIFrame.h"

class GUIAuctionButton;
class GUILabel;
class GUISpriteButton;

class GUICalendarFrame : public GUIFrame {
public:
    /// The event id of the day buttons.
    static constexpr int kDayEvent = -218;

    /// date: a real date; the calendar opens on its month with that day selected.
    GUICalendarFrame(const boost::gregorian::date& date,
                     std::function<void(const boost::gregorian::date&)> onDateChosen);
    ~GUICalendarFrame() override;

    /// Previous and next step the shown month (a step out of the years 1400 to 9999 is ignored);
    /// a day button selects that day of the shown month and calls the callback.
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    const boost::gregorian::date& getSelectedDate() const { return m_selectedDate; }
    const boost::gregorian::date& getShownMonth() const { return m_shownMonth; }
    const std::shared_ptr<GUIFrame>& getWeeksFrame() const { return m_weeksFrame; }
    const std::shared_ptr<GUISpriteButton>& getPrevButton() const { return m_prevButton; }
    const std::shared_ptr<GUISpriteButton>& getNextButton() const { return m_nextButton; }
    const std::shared_ptr<GUILabel>& getTitleLabel() const { return m_titleLabel; }
    const std::vector<std::shared_ptr<GUIAuctionButton>>& getDayButtons() const { return m_dayButtons; }

private:
    void updateTitle();
    void rebuildDays();
    /// Moves the shown month by the months; false when the result would leave the library's years.
    bool stepMonth(int months);

    boost::gregorian::date m_selectedDate;
    boost::gregorian::date m_shownMonth;
    std::shared_ptr<GUIFrame> m_weeksFrame;
    std::shared_ptr<GUISpriteButton> m_prevButton;
    std::shared_ptr<GUISpriteButton> m_nextButton;
    std::shared_ptr<GUILabel> m_titleLabel;
    std::vector<std::shared_ptr<GUIAuctionButton>> m_dayButtons;
    std::function<void(const boost::gregorian::date&)> m_onDateChosen;
};
