#pragma once
// The questions page of the mentors' window: one row per open ticket, each with "Ответить" (id 1,
// asks the window to open the answers page on it), "Жалоба" (id 2, asks the main screen's chat
// panel to confirm a complaint about it) and "Копировать" (id 3, the clipboard); the buttons are
// tagged with the ticket id. While shown it appends the tickets that arrive and drops the rows of
// the closed ones. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "gui/widgets/GUIPropertyPage.h"

class GUIListPanel;
class GUIFrame;
class PropertyBag;

namespace Mentors {

/// The ticket fields the windows read.
constexpr int kTicketId = 0;
constexpr int kTicketUser = 1;
constexpr int kTicketReporter = 2;
constexpr int kTicketMsg = 4;
constexpr int kTicketTime = 5;

/// The ticket's lifetime, "partySettings" "mentorsTicketTTL" (0 without the table).
double ticketLifetime();
/// The ticket is still listed: its time plus the lifetime lies after the server time.
bool isTicketCurrent(const PropertyBag& ticket);
/// The user model's ticket of the id; null without one.
const PropertyBag* findTicket(int id);
/// The nick of the ticket's author (`kTicketUser`) or reporter (`kTicketReporter`).
std::string ticketNick(const PropertyBag& ticket, int field);
/// "HH:MM" of the ticket's time in the server's time zone.
std::string ticketClock(const PropertyBag& ticket);
/// The clipboard text: "HH:MM:" + the question + "// автор вопроса: " + the author's nick.
std::string ticketCopyText(const PropertyBag& ticket);
/// The row's markup: the time, the question and the author's (and reporter's) link; peer text
/// cannot open an element or a tag.
std::string ticketMarkup(const PropertyBag& ticket);

}  // namespace Mentors

class GUIMentorsTicketsPage : public GUIPropertyPage {
public:
    static constexpr int kAnswerButtonId = 1;
    /// The widget-event id of a row's complaint button.
    static constexpr int kComplainButtonId = 2;
    static constexpr int kCopyButtonId = 3;

    GUIMentorsTicketsPage();
    ~GUIMentorsTicketsPage() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    /// The rows of the current tickets, in ascending id order.
    void onPageShown() override;
    void onPageHidden() override;

    /// Appends the ticket's row.
    void addTicketRow(const PropertyBag& ticket);
    /// Posts 138 {"ticketId"}.
    static void requestAnswer(int ticketId);
    /// The ticket's copy text to the clipboard; nothing for an unknown id.
    static void copyTicket(int ticketId);

    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    /// The row of each listed ticket id.
    const std::map<int, std::shared_ptr<GUIFrame>>& getRows() const { return m_rows; }

private:
    void listen(bool on);

    std::shared_ptr<GUIListPanel> m_list;
    std::map<int, std::shared_ptr<GUIFrame>> m_rows;
    bool m_listening = false;
};
