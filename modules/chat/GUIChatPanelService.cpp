// The chat panel's service buttons ("MOD", "MTR", "Задать вопрос" with their counters) and the
// complaints about a chat line or a mentor ticket, confirmed by the player and sent to the server.
#include <functional>
#include <memory>
#include <set>
#include <string>

#include <boost/any.hpp>

#include "core/events/EventParams.h"
#include "core/names/FontPaths.h"
#include "core/utils/Hooks.h"
#include "game/script/ScriptClient.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/ModuleRequests.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/MarkupText.h"
#include "gui/richtext/RichTextStyle.h"
#include "gui/widgets/GUITabPanel.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "protocol/events/WorldEvents.h"
#include "records/Settings.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chatservice {

// The access rights the moderator button stands for: "gameModerator", "gameSuperModerator",
// "guard", "superGuard".
constexpr PropertyBag::Field kStaffRights[] = {0, 1, 2, 3};
constexpr PropertyBag::Field kGagPeriod = 0;
constexpr PropertyBag::Field kSettingsMentors = 95;
// Mentor ticket fields.
constexpr PropertyBag::Field kTicketUser = 1;
constexpr PropertyBag::Field kTicketLang = 3;
constexpr PropertyBag::Field kTicketMsg = 4;
constexpr PropertyBag::Field kTicketTime = 5;
constexpr PropertyBag::Field kTicketKey = 6;
constexpr PropertyBag::Field kUserNick = 2;

constexpr const char* kBadgeImage = "static/data/gui/map/exclmGreenCircle.png";
constexpr const char* kConfirmText = "Вы уверены, что хотите пожаловаться на сообщение?\n";
constexpr const char* kConfirmTitle = "Отправить жалобу";

World* world() { return World::getInstance(); }
UserVO* player() { return world() ? world()->getUserVO() : nullptr; }
std::shared_ptr<MainGUI> mainGui() { return world() ? world()->getMainGUI() : nullptr; }
std::string localize(const char* text) { return Utils::localizeText(text); }

// One right out of the four is enough, and the loop stops at the first that is set.
bool isStaff(const UserVO& user) {
    for (PropertyBag::Field field : kStaffRights)
        if (user.getAccess().getBool(field)) return true;
    return false;
}

// Every non-zero gag period counts as silence, whatever its size or sign. Both complaint dialogs
// are refused on this test.
bool isSilenced(const UserVO& user) { return user.getGag().getInt(kGagPeriod) != 0; }

// The setting is read as text, so callers compare it with "1" and not with a number. Without a
// world the result is an empty string, which leaves the question button out.
std::string mentorsSetting() {
    return world() ? world()->getSettings().m_fields.getString(kSettingsMentors) : std::string();
}

// Both strings are localized here, so callers pass the source text. When there is no main GUI the
// alert is dropped silently.
void alert(const char* title, const char* text) {
    if (const std::shared_ptr<MainGUI> gui = mainGui()) gui->showAlert(localize(title), localize(text), {}, false, true, nullptr);
}

/// The punished player gets the alert, the others the module.
void openUnlessPunished(const char* module, const char* refusal) {
    // The player is looked up when the button is pressed, not when it was built, so a punishment
    // received in between is respected.
    const UserVO* user = player();
    if (!user) return;
    if (user->hasPunishments()) {
        alert("Сообщение", refusal);
        return;
    }
    openModule(module, EventParams());
}

/// The question about complaining of "<nick>: <text>"; the window ignores a release without a press.
void askToComplain(const std::string& nick, const std::string& text, std::function<void()> onYes) {
    const std::shared_ptr<MainGUI> gui = mainGui();
    if (!gui) return;
    // The view has a fixed scaled width and starts with zero height. Auto height, switched on
    // next, lets it grow with the length of the quoted line.
    auto view = GUICustomRichTextView::create(static_cast<float>(S(800.f)), 0.f);
    view->setAutoHeight(true);
    RichTextStyle style(true, Gui::getNamedColor("standart"), Gui::getNormalFontPath());
    style.m_smilesAllowed = false;
    // The style goes in before the text, so that the text set below is laid out with it.
    view->pushStyle(style);
    // The nick and the line are the peer's text: shown as typed, never as markup.
    view->setText(localize(kConfirmText) + RichText::markupPlain(nick) + ": " + RichText::markupMessage(text));
    Gui::Message::MessageParams params;
    params.content = view;
    params.title = localize(kConfirmTitle);
    params.yesCaption = localize("Да");
    params.noCaption = localize("Нет");
    params.onYes = std::move(onYes);
    // The result is tested because showMessage may hand back no window.
    if (auto window = gui->showMessage(params)) window->setReleaseWithoutPress(true);
}

// Returns a pointer into the player's own ticket map, or null when there is no player or no such
// id. It holds only while the entry stays in the map, so code that waits for an answer keeps the
// id and searches again.
const PropertyBag* findTicket(int ticketId) {
    const UserVO* user = player();
    if (!user) return nullptr;
    const auto& tickets = user->getMentorTickets();
    auto it = tickets.find(ticketId);
    return it == tickets.end() ? nullptr : &it->second;
}

/// The nick of the ticket's "user"; empty when the field holds no user record.
std::string ticketNick(const PropertyBag& ticket) {
    // The typed get throws when the field holds something other than a BaseUser. Catching it here
    // lets a ticket without a user record still be shown and complained about, with an empty nick.
    try {
        return ticket.get<BaseUser>(kTicketUser).m_fields.getString(kUserNick);
    } catch (const boost::bad_any_cast&) {
        return std::string();
    }
}

}  // namespace chatservice

// Rebuilds the whole button strip from the player's present rights and counters, so it can be
// called again after either changes. The buttons are never updated in place.
void GUIChatPanel::updateServiceButtons() {
    MainScreen::WindowCallRecorder::record("GUIChatPanel", "updateServiceButtons");
    UserVO* user = chatservice::player();
    // An empty tab row is filled before the strip is tested, so the default tabs appear even when
    // there is no button strip.
    if (m_channelTabs && m_channelTabs->getTabCount() == 0 && user) addDefaultTabs();
    if (!user || !m_tabStrip) return;
    m_tabStrip->removeAllChildren(true);
    // Sums the widths of the buttons added below. The tab row's right padding is this sum plus the
    // users area: buttons of 60 and 50 with an area of 200 give 310, and with no buttons only the
    // 200 remains.
    int total = 0;
    // Builds one button, adds it to the strip and counts its width. It captures the locals by
    // reference, so it may be used only inside this call; the click handler copies the action
    // because it runs later.
    auto add = [&](const char* caption, void (GUIChatPanel::*action)(), int count, float z) {
        auto label = GUILabel::create(chatservice::localize(caption), Gui::getSmallGradientFontPath(), 0, 0, false);
        Gui::Button::TextForm form{label, true, false, 0, S(20.f), 0, S(20.f), 0};
        auto button = Gui::Default::Button::Detail::ButtonWithTextImplFrame::create(
            label, std::nullopt, [this, action] { (this->*action)(); }, Gui::Default::getGreenButtonTilesetRef(),
            cocos2d::ccColor3B{191, 191, 191}, form);
        // A zero count draws no badge, which is also how the question button, passed a constant 0,
        // goes without one.
        if (count >= 1) {
            auto badge = createCounterBadge(count);
            button->addChild(badge, 1.f);
            // The badge is centred on a point slightly inside the button's corner, so it can stick
            // out over the edge. The button's size must be known by now.
            badge->setPosition(button->getWidth() - S(10.f), button->getHeight() - S(10.f),
                               kAlignCenterX | kAlignCenterY);
        }
        m_tabStrip->addChild(button, z);
        total += button->getWidth();
    };
    const bool moderator = chatservice::isStaff(*user);
    if (moderator) add("MOD", &GUIChatPanel::openAdminWindow, user->countNewComplaints(), 3.f);
    // The mentor button and the question button exclude each other. A moderator who is also a
    // mentor gets "MOD" and "MTR", a moderator who is not gets "MOD" alone, and another player
    // gets the question button only while the setting is "1".
    if (!user->getMentors().empty())
        add("MTR", &GUIChatPanel::openMentorsWindow, user->countNewMentorTickets(), 2.f);
    else if (!moderator && chatservice::mentorsSetting() == "1")
        add("Задать вопрос", &GUIChatPanel::openMentorsSupportWindow, 0, 1.f);
    // The tabs end where the buttons begin.
    if (m_channelTabs) m_channelTabs->setSidePaddings(0, total + m_usersAreaWidth);
}

std::shared_ptr<GUIFrame> GUIChatPanel::createCounterBadge(int count) {
    auto badge = GUIFrame::createAutoSized();
    badge->setLayout(kLayoutHorizontal, 0);
    badge->setLayoutAlign(kAlignCenterX | kAlignCenterY);
    // The badge is kept out of its parent's layout, because updateServiceButtons places it by
    // hand.
    badge->setLayoutIgnored(true);
    auto circle = GUISprite::create(chatservice::kBadgeImage);
    // The scale is set before the circle's width and height are used to centre the number below.
    circle->setScreenScale(0.66f);
    badge->addChild(circle);
    auto label = GUILabel::create(std::to_string(count), Gui::getNormalBoldFontPath(), 0, 0, false);
    label->setColor(cocos2d::ccColor3B{255, 255, 255});
    // The number is placed by hand over the circle; a horizontal layout would otherwise put it
    // beside the circle.
    label->setLayoutIgnored(true);
    badge->addChild(label, 1.f);
    label->setPosition(circle->getX() + circle->getWidth() / 2, circle->getY() + circle->getHeight() / 2,
                       kAlignCenterX | kAlignCenterY);
    return badge;
}

void GUIChatPanel::openAdminWindow() {
    chatservice::openUnlessPunished("admin", "Модераторские функции недоступны, на Вас наложено наказание");
}

void GUIChatPanel::openMentorsWindow() {
    chatservice::openUnlessPunished("mentors", "Функции хранителя мудрости недоступны, на Вас наложено наказание");
}

void GUIChatPanel::openMentorsSupportWindow() {
    chatservice::openUnlessPunished("mentors_support",
                                    "На Вас наложено наказание, обращение к хранителям мудрости заблокировано");
}

// Checks the player and the message, then asks for confirmation; nothing is sent until the player
// agrees. A silenced player is told why, while the other refusals are silent.
void GUIChatPanel::confirmChatMessageComplaint(const std::shared_ptr<ChatMessage>& message) {
    const UserVO* user = chatservice::player();
    if (!user || !message) return;
    if (chatservice::isSilenced(*user)) {
        chatservice::alert(chatservice::kConfirmTitle,
                           "Будучи под заклинанием тишины, Вы не можете оставлять жалобы на сообщения других "
                           "пользователей!");
        return;
    }
    // A line without a sender has nobody to complain about, and one already flagged is not offered
    // again.
    if (message->getFrom().empty() || message->getFlagged()) return;
    // The window may outlive the panel, so the callback holds the panel weakly and does nothing
    // once it is gone. The message is held by shared pointer and so lasts as long as the callback.
    std::weak_ptr<GUIWidget> self = getSharedPtr();
    chatservice::askToComplain(message->getFrom(), message->getMsg(), [self, message] {
        if (auto panel = std::dynamic_pointer_cast<GUIChatPanel>(self.lock())) panel->sendChatMessageComplaint(message);
    });
}

// Unlike the chat line dialog, this one gives a silenced player no alert and simply does not open.
void GUIChatPanel::confirmMentorTicketComplaint(int ticketId) {
    const UserVO* user = chatservice::player();
    if (!user || chatservice::isSilenced(*user)) return;
    const PropertyBag* ticket = chatservice::findTicket(ticketId);
    if (!ticket) return;
    // The callback carries the ticket id and not the pointer found above, since the ticket may
    // leave the map while the question is open.
    std::weak_ptr<GUIWidget> self = getSharedPtr();
    chatservice::askToComplain(chatservice::ticketNick(*ticket), ticket->getString(chatservice::kTicketMsg),
                               [self, ticketId] {
                                   if (auto panel = std::dynamic_pointer_cast<GUIChatPanel>(self.lock()))
                                       panel->sendMentorTicketComplaint(ticketId);
                               });
}

void GUIChatPanel::sendChatMessageComplaint(const std::shared_ptr<ChatMessage>& message) {
    if (!message) return;
    // Collects the mapped values of the recipient list in a set, so a name listed twice is sent
    // once and the order is alphabetical by bytes.
    std::set<std::string> to;
    for (const auto& entry : message->getTo()) to.insert(entry.second);
    const int seq = ScriptClient::complain("chat", message->getFrom(), message->getMsg(), message->getMsgTime(),
                                           message->getChannel(), message->getKey(), message->getLang(), to);
    // The number returned by the request is stored with the nick, which ties the pending complaint
    // to the person it concerns.
    setPendingComplaint(seq, message->getFrom());
}

void GUIChatPanel::sendMentorTicketComplaint(int ticketId) {
    // The ticket is looked up afresh after the confirmation; if it has gone, no complaint is sent.
    const PropertyBag* ticket = chatservice::findTicket(ticketId);
    if (!ticket) return;
    const std::string nick = chatservice::ticketNick(*ticket);
    // The argument order differs from the chat complaint: the ticket id stands where the sender's
    // nick went, and the nick comes after the language.
    const int seq = ScriptClient::complain("mentorTicket", ticketId, ticket->getString(chatservice::kTicketMsg),
                                           ticket->getDouble(chatservice::kTicketTime),
                                           ticket->getString(chatservice::kTicketLang), nick,
                                           ticket->getString(chatservice::kTicketKey));
    setPendingComplaint(seq, nick);
}
