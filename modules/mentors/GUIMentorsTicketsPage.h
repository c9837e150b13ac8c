#pragma once
// The questions page of the mentors' window: one row per mentor ticket, each with its complaint
// button (id 2, tagged with the ticket id), which asks the main screen's chat panel to confirm a
// complaint about the ticket. Main thread only.

#include <memory>

#include "gui/widgets/GUIPropertyPage.h"

class GUIListPanel;
class PropertyBag;

class GUIMentorsTicketsPage : public GUIPropertyPage {
public:
    /// The widget-event id of a row's complaint button.
    static constexpr int kComplainButtonId = 2;

    GUIMentorsTicketsPage();
    ~GUIMentorsTicketsPage() override;

    /// The rows of the player's tickets, in ascending id order.
    void onPageShown() override;
    void onPageHidden() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Appends the ticket's row.
    void addTicketRow(const PropertyBag& ticket);
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }

private:
    std::shared_ptr<GUIListPanel> m_list;
};
