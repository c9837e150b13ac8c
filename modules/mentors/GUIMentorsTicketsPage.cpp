/*
 * Shows the questions put to the mentors as rows with buttons to answer, complain and copy, and
 * supplies the Mentors helpers that read a ticket and format it. Tickets live in UserVO; the page
 * keeps only a map from ticket id to row. Showing the page fills it with the tickets still within
 * their lifetime, and bus events then add or remove single rows. A button carries just the
 * ticket's id, so answering and complaining are passed on by id, and copying looks the ticket up
 * again at the click.
 */
#include "modules/mentors/GUIMentorsTicketsPage.h"

#include <cstdint>
#include <cstdio>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "core/utils/ServerNumbers.h"
#include "data/SettingsRecords.h"
#include "engine/cache/GetParam.h"
#include "engine/platform/Platform.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "records/UserRecords.h"
#include "user/ChatLines.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kPartyTicketTtl = 5;  // "partySettings" "mentorsTicketTTL"
// Fields of the BaseUser stored inside a ticket, not of the ticket itself.
constexpr PropertyBag::Field kTicketUserNick = 2;
constexpr PropertyBag::Field kTicketUserKind = 8;
constexpr const char* kTicketRowTiles = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";

// Returns the user stored in the given field of the ticket, or null if the field is absent. The
// pointer leads into the ticket's own data, so it must not outlive the ticket.
const BaseUser* ticketUser(const PropertyBag& ticket, int field) {
    const auto key = static_cast<PropertyBag::Field>(field);
    if (!ticket.count(key)) return nullptr;
    return ticket.find(key)->second.target<BaseUser>();
}

/// The colour, "0xRRGGBB" or "#RRGGBB", as it reads on the row, in the form `style` of
/// Utils::colorToString.
std::string onRowFace(const std::string& colour, int style) {
    // Skips the prefix: "0x666666" is cut after the 'x' and "#666666" after the '#', both giving
    // "666666". With neither mark, npos + 1 wraps to 0 and the whole string is taken.
    const std::string digits = colour.substr(colour.rfind('x') != std::string::npos ? colour.rfind('x') + 1
                                                                                    : colour.find('#') + 1);
    // std::stoul throws if no hex digits are found, so the colour must have one of the forms named
    // above.
    const auto value = static_cast<std::uint32_t>(std::stoul(digits, nullptr, 16));
    const cocos2d::ccColor3B readable = Gui::readableOn(Utils::colorFromInt(value), Gui::kYellowOrangePanelFace);
    // Packs the channels back into one number: r 0x12, g 0x34, b 0x56 become 0x123456.
    return Utils::colorToString((static_cast<std::uint32_t>(readable.r) << 16) |
                                    (static_cast<std::uint32_t>(readable.g) << 8) | readable.b,
                                style);
}

// Produces "{usermenu NICK,0,COLOUR}" for the rich text view. The nick goes through markupNick
// because it is placed inside markup, and the colour depends on the user's kind, taken as 0 when
// the user or the field is missing.
std::string nickLink(const PropertyBag& ticket, int field) {
    const BaseUser* user = ticketUser(ticket, field);
    const int kind = user && user->m_fields.count(kTicketUserKind) ? user->m_fields.getInt(kTicketUserKind) : 0;
    return "{usermenu " + RichText::markupNick(Mentors::ticketNick(ticket, field)) + ",0," +
           onRowFace(chatKindColor(kind), 1) + "}";
}

}  // namespace

namespace Mentors {

// Gives 0 when the world or the setting is not there; a ticket then counts as current only if its
// time lies in the future.
double ticketLifetime() {
    World* world = World::getInstance();
    if (!world) return 0.0;
    const PropertyBag& fields = world->getPartySettings().m_fields;
    return fields.count(kPartyTicketTtl) ? fields.getDouble(kPartyTicketTtl) : 0.0;
}

bool isTicketCurrent(const PropertyBag& ticket) {
    const double time = ticket.count(kTicketTime) ? ticket.getDouble(kTicketTime) : 0.0;
    // The bound is strict: with time 1000 and a lifetime of 300, a ticket is current at 1299 and
    // no longer at 1300. A ticket without a time counts from 0.
    return time + ticketLifetime() > getServerTime();
}

// Returns a pointer into the user's ticket map, or null for an unknown id or no user. Use it at
// once and keep the id instead, as removing the ticket would leave it dangling.
const PropertyBag* findTicket(int id) {
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return nullptr;
    const auto& tickets = user->getMentorTickets();
    const auto it = tickets.find(id);
    return it == tickets.end() ? nullptr : &it->second;
}

std::string ticketNick(const PropertyBag& ticket, int field) {
    const BaseUser* user = ticketUser(ticket, field);
    return user && user->m_fields.count(kTicketUserNick) ? user->m_fields.getString(kTicketUserNick) : std::string();
}

// Formats the ticket's time as "HH:MM" in the world's time zone, dropping the date and the
// seconds.
std::string ticketClock(const PropertyBag& ticket) {
    World* world = World::getInstance();
    const double time = ticket.count(kTicketTime) ? ticket.getDouble(kTicketTime) : 0.0;
    // Reduces the shifted time to seconds within a day: 86390 with an offset of 3600 is 89990,
    // which leaves 3590 and prints "00:59".
    long long total = Utils::serverInteger<long long>(time + (world ? world->getTimezoneOffset() : 0)) % 86400;
    // In C++ the remainder of a negative number is negative. Time 1800 with offset -3600 gives
    // -1800, which becomes 84600, or "23:30" of the day before.
    if (total < 0) total += 86400;
    char text[16];
    std::snprintf(text, sizeof text, "%02i:%02i", static_cast<int>(total / 3600), static_cast<int>(total / 60 % 60));
    return text;
}

// Plain text for the clipboard, such as "12:05:text// автор вопроса: nick". The message goes in as
// stored, without the markup treatment it gets in ticketMarkup.
std::string ticketCopyText(const PropertyBag& ticket) {
    const std::string msg = ticket.count(kTicketMsg) ? ticket.getString(kTicketMsg) : std::string();
    return ticketClock(ticket) + ":" + msg + "// " + localize("автор вопроса") + ": " + ticketNick(ticket, kTicketUser);
}

// Builds the row's markup: bold time, message, then the author as a user menu link. The message
// passes through markupMessage, as it is the player's own text set among tags.
std::string ticketMarkup(const PropertyBag& ticket) {
    const std::string msg = ticket.count(kTicketMsg) ? ticket.getString(kTicketMsg) : std::string();
    // The reporter's part, separator included, is left out when there is no reporter nick.
    const std::string reporter =
        ticketNick(ticket, kTicketReporter).empty() ? std::string() : " ; " + nickLink(ticket, kTicketReporter);
    return formatString("<b>%s:</b>%s <font color=%s>//%s:</font>%s%s", ticketClock(ticket),
                        RichText::markupMessage(msg), onRowFace("#666666", 2), localize("автор вопроса"),
                        nickLink(ticket, kTicketUser), reporter);
}

}  // namespace Mentors

GUIMentorsTicketsPage::GUIMentorsTicketsPage()
    : GUIPropertyPage(std::string(), Utils::localizeText("Вопросы"), nullptr) {
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    addChild(m_list);
}

GUIMentorsTicketsPage::~GUIMentorsTicketsPage() { listen(false); }

// The early return keeps adding and removing paired, so repeated calls neither register the page
// twice nor remove it twice. Both event ids are switched together, so one flag covers them.
void GUIMentorsTicketsPage::listen(bool on) {
    if (on == m_listening) return;
    m_listening = on;
    for (int id : {BusEvent::kMentorsTicketAdded, BusEvent::kMentorTicketRemoved}) {
        if (on)
            Model::getInstance()->addListener(id, this);
        else
            Model::getInstance()->removeListener(id, this);
    }
}

// Starts from an empty list and takes the rows in the ticket map's order. The lifetime is tested
// here, not in onEvent.
void GUIMentorsTicketsPage::onPageShown() {
    m_list->clear();
    m_rows.clear();
    m_list->setSize(getInnerWidth(), getInnerHeight());
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (user)
        for (const auto& entry : user->getMentorTickets())
            if (Mentors::isTicketCurrent(entry.second)) addTicketRow(entry.second);
    listen(true);
}

void GUIMentorsTicketsPage::onPageHidden() {
    m_list->clear();
    m_rows.clear();
    listen(false);
}

void GUIMentorsTicketsPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kMentorsTicketAdded || eventId == BusEvent::kMentorTicketRemoved) {
        const int id = getParam<int>(params, "id", 0);
        if (eventId == BusEvent::kMentorsTicketAdded) {
            // The event brings only an id, so the ticket is looked up; if it is not in the user's
            // data, no row is added.
            if (const PropertyBag* ticket = Mentors::findTicket(id)) addTicketRow(*ticket);
        } else {
            // Removal works from the page's own map and so doesn't depend on the ticket still
            // being in the user's data. An id without a row, such as a ticket left out as expired,
            // is ignored.
            const auto it = m_rows.find(id);
            if (it != m_rows.end()) {
                m_list->removeItem(it->second, true);
                m_rows.erase(it);
            }
        }
    }
    GUIWidget::onEvent(eventId, sender, params);
}

// Builds the row entirely from the ticket's current contents and keeps no reference to it
// afterwards.
void GUIMentorsTicketsPage::addTicketRow(const PropertyBag& ticket) {
    const int id = ticket.count(Mentors::kTicketId) ? ticket.getInt(Mentors::kTicketId) : 0;
    auto row = GUIFrame::create(m_list->getItemWidth(), 0);
    row->setLayout(kLayoutHorizontal, 0);
    row->setLayoutAlign(10);
    row->setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    row->setAutoHeight(true);
    if (auto tiles = Tileset::create(0, kTicketRowTiles, 8)) row->addDecoration(tiles);
    std::shared_ptr<GUIWidget> buttons[3];
    const char* captions[3] = {"Ответить", "Жалоба", "Копировать"};
    const char* schemes[3] = {"Green", "Red", "Yellow"};
    const int ids[3] = {kAnswerButtonId, kComplainButtonId, kCopyButtonId};
    int buttonsWidth = 0;
    // The buttons are created before the text although they stand after it, because their total
    // width decides how much room the text gets.
    for (int i = 0; i < 3; ++i) {
        auto button = Gui::Default::createColorButton(Utils::localizeText(captions[i]), schemes[i]);
        // The tag says which ticket and the target id says which action; onWidgetEvent needs both
        // to act on a click.
        button->setTag(id);
        button->setTarget(this, ids[i]);
        buttonsWidth += button->getWidth();
        buttons[i] = button;
    }
    // The text gets the rest of the row: an inner width of 800 and three buttons of 120 leave 440.
    // Its height then follows the wrapped text.
    auto view = GUICustomRichTextView::create(static_cast<float>(row->getInnerWidth() - buttonsWidth), 0.f);
    view->setAutoHeight(true);
    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setText(Mentors::ticketMarkup(ticket));
    row->addChild(view, 0.f, 0);
    for (const auto& button : buttons) row->addChild(button, 0.f, 0);
    row->updateLayout();
    // A ticket announced again replaces its row. The old one must leave the list before the map
    // entry is overwritten, or it would stay on screen with nothing tracking it. The new row goes
    // to the end.
    if (const auto old = m_rows.find(id); old != m_rows.end()) m_list->removeItem(old->second, true);
    m_rows[id] = row;
    m_list->addItem(row);
}

// Only posts the event with the ticket's id; the answering itself is left to whoever listens for
// it.
void GUIMentorsTicketsPage::requestAnswer(int ticketId) {
    Model::getInstance()->post(BusEvent::kMentorsTicketAnswer, {{"ticketId", ticketId}});
}

void GUIMentorsTicketsPage::copyTicket(int ticketId) {
    // The ticket may have gone since the row was drawn; the clipboard is then left as it was.
    if (const PropertyBag* ticket = Mentors::findTicket(ticketId))
        Platform::setClipboardText(Mentors::ticketCopyText(*ticket));
}

// Here eventId is the button id given to setTarget in addTicketRow, and the sender's tag is the
// ticket id.
void GUIMentorsTicketsPage::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& /*point*/) {
    if (!sender || code != kUiClicked) return;
    const int id = sender->getTag();
    if (eventId == kAnswerButtonId) {
        requestAnswer(id);
    } else if (eventId == kComplainButtonId) {
        World* world = World::getInstance();
        const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
        // The complaint is handed to the chat panel to confirm; without a main GUI or a panel the
        // click does nothing.
        if (const std::shared_ptr<GUIChatPanel> panel = gui ? gui->getChatPanel() : nullptr)
            panel->confirmMentorTicketComplaint(id);
    } else if (eventId == kCopyButtonId) {
        copyTicket(id);
    }
}
