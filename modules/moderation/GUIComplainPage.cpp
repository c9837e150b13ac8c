/*
 * Builds the list of complaints afresh from the user model when the page is shown and again when
 * the admin-window event arrives, so no row has to follow later changes of its complaint.
 * rebuild() orders the complaints and passes each to createComplaintRow(), which takes the display
 * text from complaintMarkup() and the clipboard line from complaintCopyText(). The page listens
 * only between onPageShown() and onPageHidden(), and m_listening keeps adding and removing the
 * listener in balance. Nicks and messages go through the RichText helpers before they are joined
 * to markup.
 */
#include "modules/moderation/GUIComplainPage.h"

#include <algorithm>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/style/StylePresets.h"
#include "gui/widgets/GUIListPanel.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

// Keys into two different bags: the kComplaint ones index a complaint, the kChannel ones index a
// chat channel's m_fields. The numbers overlap (0 is both the author and the channel title), so a
// key must only be used with its own bag.
constexpr PropertyBag::Field kComplaintAuthor = 0;
constexpr PropertyBag::Field kComplaintFrom = 1;
constexpr PropertyBag::Field kComplaintTo = 2;
constexpr PropertyBag::Field kComplaintMsg = 5;
constexpr PropertyBag::Field kComplaintType = 6;
constexpr PropertyBag::Field kComplaintChannel = 7;
constexpr PropertyBag::Field kComplaintUrl = 8;
constexpr PropertyBag::Field kComplaintMsgTime = 9;
constexpr PropertyBag::Field kComplaintTime = 10;
constexpr PropertyBag::Field kChannelTitle = 0;
constexpr PropertyBag::Field kChannelTextColor = 3;

// A missing field reads as an empty string, so a partly filled complaint still gives a row.
std::string complaintText(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getString(field) : std::string();
}

double complaintNumber(const PropertyBag& bag, PropertyBag::Field field) {
    return bag.count(field) ? bag.getDouble(field) : 0.0;
}

// The sender may arrive as an object with a "nick" key or as a bare value. The first gives the
// nick, the second its own string form, and a missing field gives an empty string.
std::string complaintSender(const PropertyBag& bag) {
    if (!bag.count(kComplaintFrom)) return std::string();
    const core::Amf& from = bag.get<core::Amf>(kComplaintFrom);
    if (from.isArray() && from.hasKey("nick")) return from.get("nick").toString();
    return from.toString();
}

std::string complaintUserLink(const std::string& nick) { return "{usermenu " + RichText::markupNick(nick) + ",0,0}"; }

/// An address becomes a link only when it is a plain web address; anything else shows as words.
std::string complaintLink(const std::string& url) {
    const bool web = url.rfind("http://", 0) == 0 || url.rfind("https://", 0) == 0;
    // In the link markup a comma parts the address from its caption and a brace closes it, so an
    // address holding either would break the tag. Such an address falls through to plain words, as
    // does one with a blank or an angle bracket.
    if (web && url.find_first_of(" \t\r\n,{}<>") == std::string::npos) return formatString("{link %s, %s}", url, url);
    return RichText::markupPlain(url);
}

}  // namespace

GUIComplainPage::GUIComplainPage() : GUIPropertyPage(std::string(), localize("Жалобы"), nullptr) {
    m_list = GUIListPanel::create(false, false);
    m_list->setPadding(S(8.f), 0, S(8.f), 0);
    addChild(m_list);
}

GUIComplainPage::~GUIComplainPage() {
    // The model was given a raw pointer to this page, so a page destroyed while still shown has to
    // take itself off first.
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kAdminWindowSeen, this);
}

void GUIComplainPage::onPageShown() {
    // The size is set before the rebuild because the row width is read from the list's item width.
    m_list->setSize(getInnerWidth(), getInnerHeight());
    rebuild();
    // Being shown twice in a row rebuilds the rows again but adds the listener once.
    if (!m_listening) Model::getInstance()->addListener(BusEvent::kAdminWindowSeen, this);
    m_listening = true;
}

void GUIComplainPage::onPageHidden() {
    m_list->clear();
    m_rows.clear();
    if (m_listening) Model::getInstance()->removeListener(BusEvent::kAdminWindowSeen, this);
    m_listening = false;
}

void GUIComplainPage::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // The rows are replaced first, then the base class gets the event too, whichever id it has.
    if (eventId == BusEvent::kAdminWindowSeen) rebuild();
    GUIWidget::onEvent(eventId, sender, params);
}

// Clears before looking for the user, so without a world or a user the page ends up empty instead
// of keeping old rows.
void GUIComplainPage::rebuild() {
    if (!m_list) return;
    m_list->clear();
    m_rows.clear();
    World* world = World::getInstance();
    const UserVO* user = world ? world->getUserVO() : nullptr;
    if (!user) return;
    std::vector<const PropertyBag*> complaints;
    // The pointers serve only for sorting and building within this call; the rows keep strings
    // made from the bags, not the bags themselves.
    for (const auto& entry : user->getComplaints()) complaints.push_back(&entry.second);
    // Descending by time of receipt: times 50, 90, 50 come out as 90, 50, 50, and the stable sort
    // leaves the two equal ones in the model's order. A complaint without a time counts as 0.
    std::stable_sort(complaints.begin(), complaints.end(), [](const PropertyBag* a, const PropertyBag* b) {
        return complaintNumber(*a, kComplaintTime) > complaintNumber(*b, kComplaintTime);
    });
    const int width = m_list->getItemWidth();
    for (std::size_t i = 0; i < complaints.size(); ++i) {
        // The index starts at 0, so the top row is an even one.
        m_rows.push_back(createComplaintRow(*complaints[i], width, i % 2 == 1));
        m_list->addItem(m_rows.back());
    }
}

// Adds the zone offset in seconds and keeps only the time of day. With offset 0, 90061 leaves 3661
// after the remainder and prints as 01:01:01. The format must take exactly three ints, and a
// result over 63 characters is cut.
std::string GUIComplainPage::clockTime(double seconds, const char* format) {
    World* world = World::getInstance();
    long long total = Utils::serverInt((world ? world->getTimezoneOffset() : 0) + seconds);
    total %= 86400;
    // The remainder keeps the sign in C++, so a negative total is moved up by one day: -60 becomes
    // 86340, which is 23:59:00.
    if (total < 0) total += 86400;
    const int t = static_cast<int>(total);
    char text[64];
    std::snprintf(text, sizeof text, format, t / 3600, t / 60 % 60, t % 60);
    return text;
}

std::string GUIComplainPage::complaintCopyText(const PropertyBag& complaint) {
    // The message goes in as it was received, without the markup helpers, because the clipboard
    // takes plain text.
    return clockTime(complaintNumber(complaint, kComplaintMsgTime)) + complaintSender(complaint) + ": " +
           complaintText(complaint, kComplaintMsg);
}

// The type picks one of three layouts: "chat" with its channel, "mentorTicket" with a fixed label,
// and any other type as a forum message. All three begin with the complaint's author and time of
// receipt.
std::string GUIComplainPage::complaintMarkup(const PropertyBag& complaint) {
    const std::string caption1 = localize("Автор жалобы");
    const std::string caption2 = localize("Время получения жалобы");
    const std::string authorLink = complaintUserLink(complaintText(complaint, kComplaintAuthor));
    const std::string senderLink = complaintUserLink(complaintSender(complaint));
    const std::string msgTime = clockTime(complaintNumber(complaint, kComplaintMsgTime));
    const std::string complaintTime = clockTime(complaintNumber(complaint, kComplaintTime), "<b>%02i:%02i:%02i</b>");
    std::string recipients;
    // The first nick is preceded by " >> " and the later ones by a comma, giving " >> Ann, Bob".
    // Without recipients the string stays empty and the line shows the sender alone.
    if (complaint.count(kComplaintTo)) {
        for (const auto& [id, nick] : complaint.get<AmfLongMap<std::string>>(kComplaintTo))
            recipients += (recipients.empty() ? " >> " : ", ") + RichText::markupNick(nick);
    }
    const std::string msg = RichText::markupMessage(complaintText(complaint, kComplaintMsg));
    const std::string type = complaintText(complaint, kComplaintType);
    if (type == "chat") {
        World* world = World::getInstance();
        const int channelId = complaint.count(kComplaintChannel) ? complaint.getInt(kComplaintChannel) : 0;
        const ChatChannel* channel = world ? world->getChatChannel(channelId) : nullptr;
        std::string channelLabel = "(no channel)";
        if (channel)
            channelLabel = "<b><font color=" + complaintText(channel->m_fields, kChannelTextColor) + ">(" +
                           complaintText(channel->m_fields, kChannelTitle) + ")</font></b> ";
        const ChatChannel* privateChannel = world ? world->findChatChannel("user") : nullptr;
        // The test for a channel comes first because two null pointers would compare equal, and an
        // unknown channel would then be marked as private.
        const std::string privateMark = channel && channel == privateChannel
                                            ? "<b><font color=#b10000>" + localize("приватное") + "</font></b> "
                                            : std::string();
        return formatString("%s: %s\n%s: %s\n%s%s%s%s: %s%s", caption1, authorLink, caption2, complaintTime, msgTime,
                            channelLabel, senderLink, recipients, privateMark, msg);
    }
    if (type == "mentorTicket")
        return formatString("%s: %s\n%s: %s\n%s<b><font color=#FF8080>%s</font></b>%s%s: %s", caption1, authorLink,
                            caption2, complaintTime, msgTime, localize("(Вопросы мудрецам) "), senderLink, recipients,
                            msg);
    // Here the complaint's address stands where the other layouts put the message, and
    // complaintLink() decides whether it can be clicked.
    return formatString("%s: %s\n%s: %s\n%s%s%s: %s%s", caption1, authorLink, caption2, complaintTime, msgTime,
                        senderLink, recipients, complaintLink(complaintText(complaint, kComplaintUrl)),
                        localize("сообщение на форуме"));
}

std::shared_ptr<GUIFrame> GUIComplainPage::createComplaintRow(const PropertyBag& complaint, int width, bool odd) {
    auto row = GUIFrame::create(width, 0);
    row->setLayout(kLayoutHorizontal, 0);
    row->setLayoutAlign(10);
    row->setPadding(S(20.f), S(4.f), S(20.f), S(4.f));
    row->setAutoHeight(true);
    // Taken as a string now and captured by value, so the button does not depend on the complaint
    // still being in the model when it is clicked.
    const std::string copyText = complaintCopyText(complaint);
    auto copy = Gui::Default::createTabCaptionButton(localize("Копировать"),
                                                     [copyText] { Platform::setClipboardText(copyText); });
    // The copy button has to exist before the text view, whose width is what the button leaves of
    // the row.
    auto view = GUICustomRichTextView::create(static_cast<float>(row->getInnerWidth() - copy->getWidth()), 0.f);
    view->setAutoHeight(true);
    RichTextStyle style;
    style.setFont(Gui::getLargeFontPath());
    style.m_color = Gui::getNamedColor("standart");
    view->pushStyle(style);
    view->setText(complaintMarkup(complaint));
    row->addChild(view, 0.f, 0);
    row->addChild(copy, 0.f, 0);
    const std::string& tiles =
        odd ? Gui::Default::getYellowPanelTileset() : Gui::Default::getDarkYellowPanelTileset();
    if (auto background = Tileset::create(0, tiles, 8)) row->addDecoration(background);
    // Laid out once both children are in, since the row was created with height 0 and takes its
    // height from its content.
    row->updateLayout();
    return row;
}
