// The chat's service buttons and their counters, complaints about chat lines and mentor tickets,
// the chat message window and the party loot recipient popup.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "game/sender/CommandSender.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/MessageWindows.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/chat/GUIChatMessageWindow.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUILootPopup.h"
#include "modules/chat/tests/SocialFixture.h"
#include "modules/mentors/GUIMentorsTicketsPage.h"
#include "modules/inventory/GUIItemCount.h"
#include "modules/party_loot/GUILootDistribution.h"
#include "modules/party_loot/GUIPartyItem.h"
#include "protocol/events/WorldEvents.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// A non-ASCII nick, so the ticket tests also carry multi-byte text through the confirmation
// question and into the sent command.
constexpr const char* kTicketNick = "Ива";

// Shared fixture of the service button, complaint and message window tests, and the base of
// LootPopupTest. It puts a fresh chat panel into the gui and wipes the account state the buttons
// and complaints depend on, so a test adds just the rights, mentors, tickets or punishments it
// needs. With nothing added the player is neither staff nor mentor and the mentors setting is "1",
// which yields the single question button.
class ChatServiceTest : public SocialTest {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the panel takes its width from gui.
        SocialTest::SetUp();
        panel = std::make_shared<GUIChatPanel>(gui->getWidth(), 0);
        panel->init();
        gui->setChatPanel(panel);
        data().m_access = PropertyBag();
        data().m_mentors.clear();
        data().m_complaints.clear();
        data().m_mentorTickets.clear();
        data().m_punishments.clear();
        data().m_gag = PropertyBag();
        data().m_party.clear();
        setMentorsSetting("1");
        // Cleared last, so that nothing sent during the preparation counts in a test's command
        // checks.
        sent.clear();
    }
    void TearDown() override {
        // The sender is a shared instance that outlives the test, so a session installed by one
        // test must not remain for the next.
        CommandSender::getInstance()->setSession(nullptr);
        // Windows are closed while gui and the panel still exist. A failed assertion can leave one
        // open, and each lookup may return null.
        if (auto window = messageWindow()) window->close();
        if (auto popup = gui->getLootPopup()) popup->close();
        if (auto box = gui->getMessageWindow()) box->close();
        data().m_party.clear();
        panel.reset();
        SocialTest::TearDown();
    }

    // Hands World::setSettings a new record in which just field 95 is filled. The value stays
    // text, and that matters: "1" brings up the question button, while "1 " with a trailing blank
    // does not.
    void setMentorsSetting(const std::string& value) {
        Settings settings;
        settings.m_fields[95] = value;
        store(&World::setSettings, std::move(settings));
    }
    // Inserts the ticket under its id, or overwrites the fields of one already there. The time in
    // field 5 is what the seen time is compared with for the counter, and the key is derived from
    // the id: ticket 5 gets "k-5".
    static void addTicket(int id, const std::string& msg, double time) {
        PropertyBag& ticket = data().m_mentorTickets[id];
        ticket.setInt(0, id);
        BaseUser author;
        author.m_fields[2] = std::string(kTicketNick);
        ticket[1] = author;
        ticket[3] = std::string("ru");
        ticket[4] = msg;
        ticket[5] = time;
        ticket[6] = std::string("k-" + std::to_string(id));
    }

    using ServiceButton = Gui::Default::Button::Detail::ButtonWithTextImplFrame;
    // Picks the service buttons out of the tab strip by their type, in child order. Children of
    // other types, for which the cast gives null, are skipped.
    std::vector<std::shared_ptr<ServiceButton>> serviceButtons() const {
        std::vector<std::shared_ptr<ServiceButton>> out;
        for (const auto& child : panel->getTabStrip()->getChildren())
            if (auto button = std::dynamic_pointer_cast<ServiceButton>(child)) out.push_back(button);
        return out;
    }
    /// "caption" or "caption:count" per service button, left to right.
    std::vector<std::string> serviceButtonTexts() const {
        // The button's own label gives the caption, and any further label text inside the button
        // is taken for its counter. A "MOD" button with a badge of 3 becomes "MOD:3". A badge
        // reading the same as the caption would be left out.
        std::vector<std::string> out;
        for (const auto& button : serviceButtons()) {
            std::string text = button->getLabel()->getStoredText();
            for (const std::string& label : labelTexts(*button))
                if (label != text) text += ":" + label;
            out.push_back(text);
        }
        return out;
    }
    // Returns null when no button has this caption. The tests that dereference the result directly
    // rely on having set the matching rights first.
    std::shared_ptr<ServiceButton> serviceButton(const std::string& caption) const {
        for (const auto& button : serviceButtons())
            if (button->getLabel()->getStoredText() == caption) return button;
        return nullptr;
    }
    // Calls the widget's own handler with the widget as sender, so no touch position or hit test
    // is involved.
    static void click(GUIWidget& widget) { widget.onWidgetEvent(&widget, 0, GUIWidget::kUiClicked, UiEventPoint{}); }

    // Gives the text of the first rich text view in the open message window. An empty result
    // stands for "no question is being asked", whether the window is missing, closed or has no
    // such view, and the tests use it in that sense.
    std::string confirmationText() const {
        auto window = gui->getMessageWindow();
        if (!window || !window->isOpen()) return std::string();
        for (const auto& child : window->getContentFrame()->getChildren())
            if (auto view = std::dynamic_pointer_cast<GUIRichTextView>(child)) return view->getText();
        return std::string();
    }
    bool pressYes() { return pressInMessageWindow("Да"); }

    // Builds a complete player's line, so that a test can check every field which reaches a
    // command. The time is 5 h 7 min in seconds, 18420. The recipient Bob sits under key 7, not 0,
    // which shows whether the map's keys leak into the sent list.
    static std::shared_ptr<ChatMessage> line(const std::string& from, const std::string& text) {
        auto message = std::make_shared<ChatMessage>();
        message->setFrom(from);
        message->setMsg(text);
        message->setMsgTime(3600.0 * 5 + 60 * 7);
        message->setChannel(2);
        message->setKey("9-41");
        message->setLang("ru");
        AmfLongMap<std::string> to;
        to[7] = "Bob";
        message->setTo(to);
        return message;
    }
    // Looks the window up in the gui by name. The result is null if the name is not found or
    // belongs to another type of widget.
    std::shared_ptr<GUIChatMessageWindow> messageWindow() const {
        return std::dynamic_pointer_cast<GUIChatMessageWindow>(gui->findChildByName("chatMessageWindow", true, false));
    }

    std::shared_ptr<GUIChatPanel> panel;
};

// ---- service buttons -----------------------------------------------------------------------------

TEST_F(ChatServiceTest, ServiceButtonsFollowRightsMentorsAndTheSetting) {
    // One combination of rights, mentor status, setting and new entries, with the button texts
    // expected from left to right.
    struct Case {
        const char* what;
        std::vector<int> rights;  // access fields set
        bool mentor;
        const char* setting;
        int newComplaints;
        int newTickets;
        std::vector<std::string> want;
    };
    // Any of the access fields 0 to 3 makes the player staff and gives "MOD"; field 4 does not. A
    // mentor gets "MTR". The question button appears for players who are neither, and then just
    // when the setting is exactly "1". The first case shows both roles together, without the
    // question button although the setting is "1".
    const Case cases[] = {
        {"moderator and mentor", {0}, true, "1", 0, 0, {"MOD", "MTR"}},
        {"guard alone is staff", {2}, false, "1", 0, 0, {"MOD"}},
        {"super guard with complaints", {3}, false, "1", 3, 0, {"MOD:3"}},
        {"a mentor with 12 new tickets", {}, true, "1", 0, 12, {"MTR:12"}},
        {"neither, setting 1", {}, false, "1", 0, 0, {"Задать вопрос"}},
        {"neither, setting empty", {}, false, "", 0, 0, {}},
        {"neither, setting 0", {}, false, "0", 0, 0, {}},
        {"neither, setting with a blank", {}, false, "1 ", 0, 0, {}},
        {"a right beyond the four is not staff", {4}, false, "1", 0, 0, {"Задать вопрос"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_access = PropertyBag();
        for (int field : c.rights) data().m_access[static_cast<PropertyBag::Field>(field)] = true;
        data().m_mentors.clear();
        if (c.mentor) data().m_mentors.emplace_back();
        setMentorsSetting(c.setting);
        data().m_complaints.clear();
        // The dividing line for the counter: entries timed 50 count as seen, entries timed 200 as
        // new.
        data().m_complaintsSeenTime = 100.0;
        // The two extra entries are seen ones, so the badge must count new complaints rather than
        // all of them. With 3 new ones the list holds c0 to c4, and the button still reads
        // "MOD:3". With none there is no badge at all.
        for (int i = 0; i < c.newComplaints + 2; ++i) {
            PropertyBag& complaint = data().m_complaints["c" + std::to_string(i)];
            // Two seen ones besides the new.
            complaint[9] = i < 2 ? 50.0 : 200.0;
            complaint[10] = i < 2 ? 50.0 : 200.0;
        }
        data().m_mentorTickets.clear();
        data().m_mentorTicketsSeenTime = 100.0;
        // One ticket already seen is present in every case. Its id 1000 lies outside the ids 1 to
        // 12 used for new tickets, so they do not overwrite it.
        addTicket(1000, "seen", 50.0);
        for (int i = 0; i < c.newTickets; ++i) addTicket(i + 1, "q", 200.0);
        // The changes above were written straight into the data, so the rebuild is requested by
        // hand.
        panel->updateServiceButtons();
        EXPECT_EQ(serviceButtonTexts(), c.want);
        // The tabs end where the buttons begin.
        int total = 0;
        for (const auto& button : serviceButtons()) total += button->getWidth();
        // The right padding of the tabs has to grow with the buttons; otherwise the tabs would run
        // underneath them. With no service button it is just the fixed S(920.f).
        EXPECT_EQ(panel->getChannelTabPanel().getPaddingRight(), total + S(920.f)) << "right margin";
    }
    // Rebuilt from scratch: a second call adds nothing.
    panel->updateServiceButtons();
    // The last case left one question button in place. A rebuild that did not remove the old
    // button would now show two.
    EXPECT_EQ(serviceButtons().size(), 1u);
}

TEST_F(ChatServiceTest, ServiceButtonsOpenTheirModulesUnlessThePlayerIsPunished) {
    data().m_access[0] = true;
    data().m_mentors.emplace_back();
    panel->updateServiceButtons();
    // The recorder is created before the clicks, so that it is already listening when they ask for
    // a module.
    BusRecorder modules({BusEvent::kOpenModule});
    click(*serviceButton("MOD"));
    click(*serviceButton("MTR"));
    // Flushed before counting, so that requests still waiting in the queue are included.
    Model::getInstance()->flush();
    ASSERT_EQ(modules.count(BusEvent::kOpenModule), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(modules.of(BusEvent::kOpenModule)[0].at("module")), "admin");
    // The module name is the sole parameter of the request.
    EXPECT_EQ(modules.of(BusEvent::kOpenModule)[0].size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(modules.of(BusEvent::kOpenModule)[1].at("module")), "mentors");
    EXPECT_TRUE(alerts.empty());

    // One entry in the punishments is enough to block all three entrances: both buttons and the
    // direct call that opens the mentors support window.
    data().m_punishments[1].setInt(1, 4);
    click(*serviceButton("MOD"));
    click(*serviceButton("MTR"));
    panel->openMentorsSupportWindow();
    Model::getInstance()->flush();
    // Still the two requests from before the punishment. Each of the three attempts ended in its
    // own alert instead, in the order of the calls.
    EXPECT_EQ(modules.count(BusEvent::kOpenModule), 2u);
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[0].title, "Сообщение");
    EXPECT_EQ(alerts[0].text, "Модераторские функции недоступны, на Вас наложено наказание");
    EXPECT_EQ(alerts[1].text, "Функции хранителя мудрости недоступны, на Вас наложено наказание");
    EXPECT_EQ(alerts[2].text, "На Вас наложено наказание, обращение к хранителям мудрости заблокировано");
}

TEST_F(ChatServiceTest, TheQuestionButtonOpensTheSupportWindow) {
    // The fixture's defaults, no rights, no mentors and setting "1", are what produce the question
    // button here.
    panel->updateServiceButtons();
    ASSERT_TRUE(serviceButton("Задать вопрос"));
    // The support window is already part of the gui before the click, which just opens it.
    auto support = gui->findChildByName("mentors_support", true, false);
    ASSERT_TRUE(support);
    click(*serviceButton("Задать вопрос"));
    Model::getInstance()->flush();
    EXPECT_TRUE(support->isOpen());
    // Closed here, since the fixture's TearDown does not handle this window.
    support->close();
}

TEST_F(ChatServiceTest, ACounterBadgeShowsTheCountOutsideTheLayout) {
    auto badge = GUIChatPanel::createCounterBadge(12);
    EXPECT_TRUE(badge->isLayoutIgnored());
    EXPECT_EQ(labelTexts(*badge), (std::vector<std::string>{"12"}));
}

// ---- complaints ------------------------------------------------------------------------------------

TEST_F(ChatServiceTest, AChatLineComplaintAsksThenSendsTheLineAsReceived) {
    // Lines that cannot be complained about: nothing at all.
    auto system = line("", "Система");
    // The empty sender alone is not the point here: the line also carries a system mark. It is
    // refused silently, like the flagged line below, without a question or an alert.
    system->setSystem("SYSTEM");
    panel->confirmChatMessageComplaint(system);
    auto flagged = line("Ann", "нельзя");
    flagged->setFlagged(true);
    panel->confirmChatMessageComplaint(flagged);
    EXPECT_EQ(confirmationText(), "");
    EXPECT_TRUE(alerts.empty());

    // Under the silence spell: the alert, nothing asked or sent.
    data().m_gag.setInt(0, 60);
    panel->confirmChatMessageComplaint(line("Ann", "грубость"));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Отправить жалобу");
    EXPECT_EQ(confirmationText(), "");
    // The spell has to be lifted again, or the next call would end in the alert too.
    data().m_gag = PropertyBag();

    // The value the next send reports back. The panel must keep it as the number of the pending
    // complaint, together with the accused nick, as the last two checks show.
    sendResult = 77;
    panel->confirmChatMessageComplaint(line("Ann", "грубость {item 5}"));
    // The markup {item 5} stays in the question in its raw form, and the command below must carry
    // the same text.
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите пожаловаться на сообщение?\nAnn: грубость {item 5}");
    for (const auto& child : gui->getMessageWindow()->getContentFrame()->getChildren())
        if (auto view = std::dynamic_pointer_cast<GUIRichTextView>(child)) EXPECT_EQ(view->getWidth(), S(800.f));
    // Asking alone sends nothing; the command goes out on "Да".
    EXPECT_TRUE(sentCommands("complain").empty());
    ASSERT_TRUE(pressYes());
    const auto complaints = sentCommands("complain");
    ASSERT_EQ(complaints.size(), 1u);
    const core::Amf& cmd = complaints[0];
    EXPECT_EQ(cmd.get("type").toString(), "chat");
    EXPECT_EQ(cmd.get("from").toString(), "Ann");
    EXPECT_EQ(cmd.get("msg").toString(), "грубость {item 5}");
    EXPECT_EQ(cmd.get("msgTime").toDouble(), 3600.0 * 5 + 60 * 7);
    EXPECT_EQ(cmd.get("channel").toInt(), 2);
    EXPECT_EQ(cmd.get("key").toString(), "9-41");
    EXPECT_EQ(cmd.get("lang").toString(), "ru");
    // The recipients travel as a list of nicks: Bob, held under key 7 in the line, is found at
    // position 0.
    ASSERT_EQ(cmd.get("to").size(), 1);
    EXPECT_EQ(cmd.get("to").get(0).toString(), "Bob");
    EXPECT_EQ(panel->getComplaintSeq(), 77);
    EXPECT_EQ(panel->getComplaintNick(), "Ann");
}

TEST_F(ChatServiceTest, ATicketComplaintSendsTheTicketUnlessItClosedMeanwhile) {
    addTicket(5, "вопрос", 200.0);
    // Unlike a chat line, a ticket complaint under the silence spell is dropped without an alert.
    data().m_gag.setInt(0, 60);
    panel->confirmMentorTicketComplaint(5);
    EXPECT_EQ(confirmationText(), "");
    EXPECT_TRUE(alerts.empty());
    data().m_gag = PropertyBag();
    panel->confirmMentorTicketComplaint(6);  // not in the list
    EXPECT_EQ(confirmationText(), "");

    // Through the questions page's complaint button.
    GUIMentorsTicketsPage page;
    // Showing the page fills its list from the held tickets, so the ticket had to be added before
    // this.
    page.onPageShown();
    ASSERT_EQ(page.getList()->getItemCount(), 1);
    std::shared_ptr<GUIWidget> complain;
    // Walks the whole subtree of the list entry for a node tagged 5, the ticket's id. It is a
    // std::function because the lambda has to call itself. If several nodes had that tag, the last
    // one visited would win.
    std::function<void(const cocos2d::CCNode&)> find = [&](const cocos2d::CCNode& node) {
        for (const auto& child : node.getChildren()) {
            if (child->getTag() == 5) complain = std::dynamic_pointer_cast<GUIWidget>(child);
            find(*child);
        }
    };
    find(*page.getList()->getItemAt(0));
    ASSERT_TRUE(complain);
    // The page recognises the action by the button id, while the ticket is identified by the tag
    // of the sending widget.
    page.onWidgetEvent(complain.get(), GUIMentorsTicketsPage::kComplainButtonId, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(confirmationText(), std::string("Вы уверены, что хотите пожаловаться на сообщение?\n") + kTicketNick +
                                      ": вопрос");
    // A different number from the chat line test's 77, checked below and again after the second,
    // abandoned complaint.
    sendResult = 12;
    ASSERT_TRUE(pressYes());
    const auto complaints = sentCommands("complain");
    ASSERT_EQ(complaints.size(), 1u);
    const core::Amf& cmd = complaints[0];
    EXPECT_EQ(cmd.get("type").toString(), "mentorTicket");
    EXPECT_EQ(cmd.get("id").toInt(), 5);
    EXPECT_EQ(cmd.get("msg").toString(), "вопрос");
    EXPECT_EQ(cmd.get("time").toDouble(), 200.0);
    EXPECT_EQ(cmd.get("key").toString(), "k-5");
    // The author is sent as a nested user object, not as a plain "from" nick as in a chat line
    // complaint.
    EXPECT_EQ(cmd.get("user").get("nick").toString(), kTicketNick);
    EXPECT_EQ(panel->getComplaintSeq(), 12);
    EXPECT_EQ(panel->getComplaintNick(), kTicketNick);

    // Closed while the question was open: nothing goes out, the pending complaint stays.
    panel->confirmMentorTicketComplaint(5);
    // The ticket vanishes between the question and the answer. The handler behind "Да" must
    // therefore look it up again; pressing succeeds, but the count of commands stays at 1 and the
    // pending number stays 12.
    data().m_mentorTickets.clear();
    ASSERT_TRUE(pressYes());
    EXPECT_EQ(sentCommands("complain").size(), 1u);
    EXPECT_EQ(panel->getComplaintSeq(), 12);
}

// ---- the chat message window --------------------------------------------------------------------

TEST_F(ChatServiceTest, TheMessageWindowShowsTheSenderAndOffersTheMentorsToStaffOnly) {
    // The window belongs to the gui from the start, and every case reuses this same object.
    auto window = messageWindow();
    ASSERT_TRUE(window);
    struct Case {
        const char* what;
        std::vector<int> rights;
        bool mentor;
        const char* from;
        std::string title;
        bool mentorsButton;
    };
    // The title is the sender with a colon, or the fixed name when the sender is empty. The
    // mentors button follows the same staff or mentor rule as the service buttons: field 2 is
    // enough, field 5 is not.
    const Case cases[] = {
        {"a player's line", {}, false, "Ann", "Ann:", false},
        {"a line without a sender", {}, false, "", "Глас Небесный:", false},
        {"guard alone", {2}, false, "Ann", "Ann:", true},
        {"a mentor", {}, true, "Ann", "Ann:", true},
        {"a right beyond the four", {5}, false, "Ann", "Ann:", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        data().m_access = PropertyBag();
        for (int field : c.rights) data().m_access[static_cast<PropertyBag::Field>(field)] = true;
        data().m_mentors.clear();
        if (c.mentor) data().m_mentors.emplace_back();
        // The window is still open from the previous case, so this also checks that showing a new
        // line refreshes the title, text and button visibility.
        gui->showChatMessage(line(c.from, "текст"));
        EXPECT_TRUE(window->isOpen());
        // The window shows its title in capitals.
        EXPECT_EQ(window->getTitleLabel()->getStoredText(), Utils::toUpper(c.title));
        EXPECT_EQ(window->getTextEdit()->getText(), "текст");
        EXPECT_EQ(window->getMentorsButton()->isVisible(), c.mentorsButton);
        EXPECT_EQ(window->getTop(), gui->getHeight()) << "at the top of the screen";
    }
    // A second message replaces the first; closing lets it go and empties the area.
    gui->showChatMessage(line("Ann", "первое"));
    auto second = line("Bob", "второе");
    gui->showChatMessage(second);
    EXPECT_EQ(window->getTitleLabel()->getStoredText(), "BOB:");
    EXPECT_EQ(window->getTextEdit()->getText(), "второе");
    // The window holds the very message object passed in, not a copy.
    EXPECT_EQ(window->getMessage(), second);
    // A null message is ignored while a line is shown. Letting go of the line is left to close().
    window->setMessage(nullptr);
    EXPECT_EQ(window->getMessage(), second);
    window->close();
    EXPECT_FALSE(window->getMessage());
    EXPECT_EQ(window->getTextEdit()->getText(), "");
    // A button of the closed window does nothing.
    window->onWidgetEvent(window->getComplainButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // With no message held there is nothing to complain about, so the late click must not bring up
    // the question.
    EXPECT_EQ(confirmationText(), "");
}

TEST_F(ChatServiceTest, TheMessageWindowButtonsActOnTheShownLine) {
    auto window = messageWindow();
    ASSERT_TRUE(window);
    // The buttons report to the window, so the event goes to the window's handler with the button
    // as sender.
    auto pressed = [&](const std::shared_ptr<GUIFrameButton>& button) {
        window->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    };

    // The clipboard: one plain line, no markup.
    gui->showChatMessage(line("Ann", "смотри {item 5}"));
    pressed(window->getCopyButton());
    EXPECT_FALSE(window->isOpen());
    const std::string plain = Platform::getClipboardText();
    // The first five characters are the time, shaped like 05:07. They are cut off here and the
    // next check tests just the colon at index 2. The rest is sender, recipient and the text with
    // its {item 5} untouched.
    EXPECT_EQ(plain.substr(5), " Ann »Bob: смотри {item 5}");
    EXPECT_EQ(plain.size() > 5 ? plain[2] : '?', ':');

    // Into the chat input, cut to its maximum, with the keyboard.
    gui->showChatMessage(line("Ann", std::string(250, 'x')));
    pressed(window->getCopyToChatButton());
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(panel->getInput()->getWideText(), std::u16string(200, u'x'));
    EXPECT_TRUE(panel->getInput()->isAttached());
    // Gives the keyboard back, so the input is not left attached for the steps that follow.
    panel->getInput()->detachWithIME();
    EXPECT_TRUE(sent.empty()) << "nothing is sent before the player's own Enter";

    // The complaint asks first.
    gui->showChatMessage(line("Ann", "грубость"));
    pressed(window->getComplainButton());
    // The message window closes and lets its line go before the question is answered, so the
    // complaint needs its own hold on the message.
    EXPECT_FALSE(window->isOpen());
    EXPECT_EQ(confirmationText(), "Вы уверены, что хотите пожаловаться на сообщение?\nAnn: грубость");
    // Dismissed without an answer; sending after "Да" is covered by the complaint test above.
    gui->getMessageWindow()->close();

    // The mentors: the line with the connection's language.
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::Lang] = std::string("ru");
    // The sender takes ownership of the session. TearDown removes it again.
    CommandSender::getInstance()->setSession(std::move(session));
    // Needed for the mentors button to be visible; a plain player would not have it.
    data().m_access[2] = true;
    gui->showChatMessage(line("Ann", "помогите"));
    ASSERT_TRUE(window->getMentorsButton()->isVisible());
    pressed(window->getMentorsButton());
    EXPECT_FALSE(window->isOpen());
    const auto tickets = sentCommands("addMentorsTicketFromChat");
    ASSERT_EQ(tickets.size(), 1u);
    EXPECT_EQ(tickets[0].get("from").toString(), "Ann");
    EXPECT_EQ(tickets[0].get("msg").toString(), "помогите");
    EXPECT_EQ(tickets[0].get("key").toString(), "9-41");
    EXPECT_EQ(tickets[0].get("channel").toInt(), 2);
    EXPECT_EQ(tickets[0].get("lang").toString(), "ru");
    EXPECT_EQ(tickets[0].get("to").get(0).toString(), "Bob");

    // Another sender than a button: the window stays open.
    gui->showChatMessage(line("Ann", "ещё"));
    // The window names itself as sender, which matches none of its buttons, so the event must
    // neither act on the line nor close the window.
    window->onWidgetEvent(window.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(window->isOpen());
}

// ---- the party loot popup ------------------------------------------------------------------------

class LootPopupTest : public ChatServiceTest {
protected:
    void SetUp() override {
        ChatServiceTest::SetUp();
        // Here "Я" is the player's own nick: with this leader the item line offers the recipient
        // button, and with Ann as leader it does not.
        setParty({"Я", "Ann", "Bob"}, "Я");
    }
    // Replaces the member list while keeping the party id "p1". Field 15 marks the leader, so it
    // is true for the member whose nick equals the given one. Every member gets level 7, which the
    // copy test reads back.
    static void setParty(const std::vector<std::string>& nicks, const std::string& leader) {
        data().m_party.setId("p1");
        std::vector<BaseUser> members;
        for (const std::string& nick : nicks) {
            BaseUser member;
            member.m_fields[2] = nick;
            member.m_fields.setInt(4, 7);
            member.m_fields[15] = nick == leader;
            member.m_fields.setInt(23, 99);  // not copied into the line
            members.push_back(member);
        }
        data().m_party.setMembers(members);
    }
    // An item line with the given number of pieces in place "2". The count decides what choosing a
    // member does: one piece is sent at once, more open the distribution window. The caller holds
    // the line, and dropping the returned pointer is how a test makes it disappear.
    static std::shared_ptr<GUIPartyItem> itemLine(int pieces) {
        PartyItem item;
        item.setId("it-1");
        item.setPlaceCount("2", pieces);
        auto line = std::make_shared<GUIPartyItem>(item, cocos2d::CCPoint(600.f, 0.f));
        line->init();
        return line;
    }
    /// The nicks of the popup's member rows, top to bottom, with their row ids.
    std::vector<std::string> rows() const {
        std::vector<std::string> out;
        const auto& children = gui->getLootPopup()->getListFrame()->getChildren();
        // Read backwards, because the last child is the topmost one. The heading is a frame too,
        // but it contains no GUIChatUser and so adds nothing.
        for (auto it = children.rbegin(); it != children.rend(); ++it) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(*it);
            if (!row) continue;
            for (const auto& child : row->getChildren())
                if (auto user = std::dynamic_pointer_cast<GUIChatUser>(child))
                    out.push_back(gui->getLootPopup()->getNicks().at(static_cast<std::size_t>(row->getEventId())));
        }
        return out;
    }
    // The index is a position in getNicks(), not a row counted from the top: with Я, Ann and Bob,
    // 1 means Ann and 2 means Bob.
    void choose(int index) {
        auto popup = gui->getLootPopup();
        popup->onWidgetEvent(popup.get(), index, GUIWidget::kUiClicked, UiEventPoint{});
    }
};

TEST_F(LootPopupTest, TheLeaderChoosesAMemberForOnePieceOrTheDistributionForMore) {
    auto popup = gui->getLootPopup();
    ASSERT_TRUE(popup);
    auto single = itemLine(1);
    ASSERT_TRUE(single->getRecipientButton()) << "the leader's line";
    // The action is reachable through the concrete button type, hence the cast. Calling it runs
    // what the button does without needing a click.
    auto* button = dynamic_cast<Gui::Default::Button::Detail::ButtonWithTextImplFrame*>(single->getRecipientButton().get());
    ASSERT_TRUE(button && button->getAction());
    button->getAction()();
    EXPECT_TRUE(popup->isOpen());
    EXPECT_EQ(popup->getItem(), single);
    // Every member, the leader too, the first at the bottom under the heading.
    EXPECT_EQ(popup->getNicks(), (std::vector<std::string>{"Я", "Ann", "Bob"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Bob", "Ann", "Я"}));
    // The heading is the last child of the list, which puts it above the member rows.
    const std::vector<std::string> texts = labelTexts(*popup->getListFrame()->getChildren().back());
    EXPECT_NE(std::find(texts.begin(), texts.end(), "Укажите получателя:"), texts.end());
    choose(1);
    EXPECT_FALSE(popup->isOpen());
    const auto drops = sentCommands("dropToPartyMember");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(drops[0].get("itemId").toString(), "it-1");
    EXPECT_EQ(drops[0].get("cnt").toInt(), 1);
    EXPECT_EQ(drops[0].get("nick").toString(), "Ann");

    auto stack = itemLine(3);
    // Opens the popup directly this time, since the button's action was covered above.
    stack->chooseRecipient();
    callRecorder.clear();
    choose(2);
    EXPECT_FALSE(popup->isOpen());
    // Still the one command from the single piece: for a stack nothing is sent until the player
    // has chosen a count.
    EXPECT_EQ(sentCommands("dropToPartyMember").size(), 1u);
    auto distribution =
        std::dynamic_pointer_cast<GUILootDistribution>(gui->findChildByName("lootDistrWindow", true, false));
    ASSERT_TRUE(distribution);
    EXPECT_TRUE(distribution->isOpen());
    EXPECT_EQ(distribution->getNick(), "Bob");
    ASSERT_TRUE(distribution->getCountPicker());
    // The picker's upper limit is the stack's 3 pieces.
    EXPECT_EQ(distribution->getCountPicker()->getMaxCount(), 3);
    distribution->close();
}

TEST_F(LootPopupTest, ReopeningShowsTheNewPartyAndAGoneLineOnlyCloses) {
    auto popup = gui->getLootPopup();
    auto line = itemLine(1);
    line->chooseRecipient();
    popup->close();
    // The party changes while the popup is closed. The next opening must read the members afresh
    // and drop the rows of the old party.
    setParty({"Вика", "Я"}, "Я");
    line->chooseRecipient();
    EXPECT_EQ(popup->getNicks(), (std::vector<std::string>{"Вика", "Я"}));
    EXPECT_EQ(rows(), (std::vector<std::string>{"Я", "Вика"}));
    // The member line is a copy of the record's eight fields, online.
    const BaseUser user = GUILootPopup::partyMemberToUser(data().m_party.getMembers()[0]);
    EXPECT_EQ(user.m_fields.getString(2), "Вика");
    EXPECT_EQ(user.m_fields.getInt(4), 7);
    // setParty never fills field 16, so a true value here is set by the conversion itself.
    EXPECT_TRUE(user.m_fields.getBool(16));
    EXPECT_EQ(user.m_fields.count(23), 0u);

    // The test held the owning pointer, and the popup must not keep the line alive. Choosing a
    // member afterwards closes the popup without sending a command or opening the distribution
    // window.
    line.reset();
    choose(0);
    EXPECT_FALSE(popup->isOpen());
    EXPECT_TRUE(sentCommands("dropToPartyMember").empty());
    auto distribution =
        std::dynamic_pointer_cast<GUILootDistribution>(gui->findChildByName("lootDistrWindow", true, false));
    ASSERT_TRUE(distribution);
    EXPECT_FALSE(distribution->isOpen());
}

TEST_F(LootPopupTest, OthersReadThatTheLeaderDistributes) {
    setParty({"Я", "Ann"}, "Ann");
    auto line = itemLine(1);
    EXPECT_FALSE(line->getRecipientButton());
    // The notice takes the place of the recipient button and is the only text among the line's
    // controls.
    EXPECT_EQ(labelTexts(*line->getControls()),
              (std::vector<std::string>{"Ожидайте, добычу распределяет лидер группы"}));
}

}  // namespace
}  // namespace qm::test
