// The mentors' window and its pages: the tabs by the leader, the caption width and the collapsed
// placement, the questions rows (lifetime, markup, copy, closed tickets), the answers page
// (choices, the expired ticket, the reply), the members list and the invitation, and the question
// form with its kept text.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "data/SettingsRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUIPopupManager.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/mentors/GUIMentors.h"
#include "modules/mentors/GUIMentorsListPage.h"
#include "modules/mentors/GUIMentorsSupport.h"
#include "modules/mentors/GUIMentorsTicketsPage.h"
#include "records/UserRecords.h"
#include "tests/support/BusRecorder.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// One hour in seconds. With the server time of 100000 set in `SetUp`, a ticket from 96400 sits
// exactly on the expiry boundary, so the tests write ages as `100000.0 - kTtl` plus or minus a
// little.
constexpr double kTtl = 3600.0;

// Runs the real window and pages against the fixture's user model. Commands land in `sent`, alerts
// in `alerts`, and `sendResult` sets the seq that a send reports, so a test plays the server by
// calling `reply` with the same number. Windows are members so that `TearDown` can destroy them
// while the model still exists.
class MentorsTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        World* w = World::getInstance();
        w->setTimezoneOffset(0);
        PartySettings party;
        // The lifetime the ticket checks add to a ticket's time; without it no ticket from the
        // past would count as current.
        party.m_fields[5] = kTtl;
        w->setPartySettings(std::move(party));
        AmfLongMap<MentorAnswer> answers;
        // Stored with id 2 before id 1, while the answers test expects the buttons in ascending id
        // order.
        answers[2] = MentorAnswer(object({{"id", 2}, {"title", "Правила"}, {"answer", "Читайте правила"}}));
        answers[1] = MentorAnswer(object({{"id", 1}, {"title", "Привет"}, {"answer", "Здравствуйте"}}));
        w->setMentorAnswers(std::move(answers));
        // The leader tests compare this nick with the members' nicks, so "Me" in a member list
        // stands for the user.
        data().name = "Me";
        setServerTime(100000.0);
        // Tests count alerts from zero, so whatever the setup raised is dropped last.
        alerts.clear();
    }
    // The windows go first because they listen to the model that the base class tears down. The
    // world's settings are put back to empty so that they don't leak into the next test.
    void TearDown() override {
        support.reset();
        window.reset();
        World::getInstance()->setPartySettings(PartySettings());
        World::getInstance()->setMentorAnswers({});
        UserModelFixture::TearDown();
    }
    // Writes the ticket straight into the model and posts no event, so a page already shown gets
    // no row from it; call it before opening. A repeated id overwrites the earlier ticket. `kind`
    // goes to the author's field 8 and picks the colour of the nick: the rows test expects
    // 0x6E332A for 1 and 0x354565 for 2.
    static void addTicket(int id, const std::string& msg, double time, const std::string& author = "Ann",
                          const std::string& reporter = "", int kind = 1) {
        PropertyBag& ticket = data().m_mentorTickets[id];
        ticket.setInt(0, id);
        BaseUser user;
        user.m_fields[2] = author;
        user.m_fields.setInt(8, kind);
        ticket[1] = user;
        // The reporter is stored even when there is none; an absent nick, not an absent field, is
        // what makes the row leave out the second link.
        BaseUser rep;
        if (!reporter.empty()) rep.m_fields[2] = reporter;
        ticket[2] = rep;
        ticket[4] = msg;
        ticket[5] = time;
    }
    // Replaces the whole list without an event and keeps the given order, which matters because
    // the first flagged member is the leader. Use `setMentors` on the user to test a live update.
    static void setMembers(const std::vector<std::pair<std::string, bool>>& members) {
        data().m_mentors.clear();
        for (const auto& [nick, leader] : members) {
            PropertyBag member;
            member[2] = nick;
            member[15] = leader;
            data().m_mentors.push_back(member);
        }
    }
    // Replaces the previous window, so a loop can build a fresh one for each case. The window
    // comes back initialised but not opened, which lets a test set up recorders or data first.
    std::shared_ptr<GUIMentors> make() {
        window = std::make_shared<GUIMentors>();
        window->init();
        return window;
    }
    std::vector<std::string> captions() const {
        std::vector<std::string> out;
        for (int i = 0; i < window->getSheet()->getPageCount(); ++i) out.push_back(window->getSheet()->getPage(i)->getTitle());
        return out;
    }
    // The first page of the type in the sheet; null when that tab was not added.
    template <class Page>
    std::shared_ptr<Page> page() const {
        for (int i = 0; i < window->getSheet()->getPageCount(); ++i)
            if (auto p = std::dynamic_pointer_cast<Page>(window->getSheet()->getPage(i))) return p;
        return nullptr;
    }
    // Hands the click to the target's handler with the button as its sender, with no hit test or
    // interactivity check. On the questions page `id` selects the action and the button's tag
    // names the ticket, so both have to be right.
    static void click(GUIWidget& target, const std::shared_ptr<GUIWidget>& button, int id = 0) {
        target.onWidgetEvent(button.get(), id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Sends the click to the button itself, for buttons that act through their own handler rather
    // than through the page's.
    static void press(const std::shared_ptr<GUIWidget>& button) {
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // Flushes at once, so the listeners have already run when this returns. The page under test
    // reacts when `seq` equals the number its send got from `sendResult`.
    static void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
    }
    /// The widgets under the node tagged with the tag.
    static std::vector<std::shared_ptr<GUIWidget>> tagged(const cocos2d::CCNode& node, int tag) {
        // Collected depth first, a parent before its children, so widgets come out in the order
        // they were added. The row test relies on this to tell the three buttons apart by index.
        std::vector<std::shared_ptr<GUIWidget>> out;
        // A `std::function` rather than `auto`, because the lambda has to call itself by name.
        std::function<void(const cocos2d::CCNode&)> walk = [&](const cocos2d::CCNode& n) {
            for (const auto& child : n.getChildren()) {
                if (child->getTag() == tag)
                    if (auto w = std::dynamic_pointer_cast<GUIWidget>(child)) out.push_back(w);
                walk(*child);
            }
        };
        walk(node);
        return out;
    }
    // Looks at the row's direct children only and takes the first rich text view; an empty string
    // means that there is none.
    static std::string rowText(const std::shared_ptr<GUIFrame>& row) {
        for (const auto& child : row->getChildren())
            if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) return view->getText();
        return std::string();
    }
    // Copies of the sent commands with exactly this name, oldest first. Checking the size before
    // indexing keeps a missing command a plain test failure.
    std::vector<Amf> sentOf(const std::string& cmd) const {
        std::vector<Amf> out;
        for (const Amf& c : sent)
            if (c.get("cmd").toString() == cmd) out.push_back(c);
        return out;
    }

    std::shared_ptr<GUIMentors> window;
    std::shared_ptr<GUIMentorsSupport> support;
};

// ---- the window -------------------------------------------------------------------------------

TEST_F(MentorsTest, TheInvitationTabIsTheFirstFlaggedLeadersOnly) {
    struct Case {
        std::vector<std::pair<std::string, bool>> members;
        std::size_t tabs;
    };
    const std::vector<Case> cases = {
        {{{"Bob", false}, {"Me", true}}, 4u},
        {{{"Bob", true}, {"Me", true}}, 3u},  // the first flagged counts
        {{{"Me", false}}, 3u},
        {{}, 3u},
        {{{"me", true}}, 3u},  // byte for byte
    };
    for (const Case& c : cases) {
        // The members have to be in place before the window opens, since `setMembers` announces
        // nothing that would add or drop the tab later.
        setMembers(c.members);
        make()->open();
        ASSERT_EQ(captions().size(), c.tabs);
        EXPECT_EQ(captions()[0], "Вопросы");
        EXPECT_EQ(captions()[1], "Ответы");
        EXPECT_EQ(captions()[2], "Список хранителей");
        if (c.tabs == 4u) EXPECT_EQ(captions()[3], "Пригласить");
        // Computed for four tabs whatever the count.
        EXPECT_EQ(window->getCaptionWidth(),
                  GUIMentors::captionWidth(window->getWidth(), window->getTitleButtonsWidth(), scaleToScreen(1.f)));
        window->close();
    }
    // The title buttons leave 800 of 1000, which is 200 for each of four tabs; the expected
    // caption is 100 narrower than that.
    EXPECT_EQ(GUIMentors::captionWidth(1000, 200, 1.f), 100);
}

TEST_F(MentorsTest, OpeningMarksTheTicketsSeenAndClosingReleasesTheKeyboard) {
    // Created before the window opens, because it can record only what is posted after it starts
    // listening.
    BusRecorder rec{BusEvent::kMentorsWindowSeen, BusEvent::kCloseModule};
    make()->open();
    flush();
    EXPECT_EQ(rec.count(BusEvent::kMentorsWindowSeen), 1u);
    window->close();
    flush();
    const auto closes = rec.of(BusEvent::kCloseModule);
    // The last close request is the one checked, so closes of other modules posted earlier do not
    // disturb the test.
    ASSERT_FALSE(closes.empty());
    EXPECT_EQ(param<std::string>(closes.back(), "module"), "numpad");
}

TEST_F(MentorsTest, CollapsingPlacesTheWindowTopRightAndRestartsOnTheQuestions) {
    // 1000 seconds old against a lifetime of 3600, so the ticket is current and can be opened for
    // an answer.
    addTicket(4, "q", 99000.0);
    make()->open();
    Model::getInstance()->post(BusEvent::kMentorsTicketAnswer, {{"ticketId", 4}});
    flush();
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getAnswersPage());
    EXPECT_EQ(window->getAnswersPage()->getTicketId(), 4);

    window->setCollapsed(true);
    // The window is examined after two updates, so neither collapsing nor the layout that follows
    // has to be finished inside `setCollapsed`.
    window->update(0.f);
    window->update(0.f);
    EXPECT_TRUE(window->isCollapsed());
    EXPECT_EQ(window->getWidth(), gui->getWidth() / 2);
    const cocos2d::CCPoint pos = window->getPosition();
    const float s = scaleToScreen(1.f);
    // The right edge lies 10 scaled units from the screen's right and the top edge 32 below its
    // top. The tolerance of one pixel absorbs the rounding to whole positions.
    EXPECT_NEAR(pos.x + window->getWidth(), gui->getWidth() - 10.f * s, 1.f);
    EXPECT_NEAR(pos.y + window->getHeight(), gui->getHeight() - 32.f * s, 1.f);
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getSheet()->getPage(0));
    // Collapsing also forgets ticket 4, so the answers page does not return to it by itself.
    EXPECT_EQ(window->getAnswersPage()->getTicketId(), 0);

    // 138 with 0 changes nothing.
    Model::getInstance()->post(BusEvent::kMentorsTicketAnswer, {{"ticketId", 0}});
    flush();
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getSheet()->getPage(0));
    window->setCollapsed(false);
    window->update(0.f);
    window->update(0.f);
    EXPECT_FALSE(window->isCollapsed());
    EXPECT_GT(window->getWidth(), gui->getWidth() / 2);
}

// ---- the questions page -----------------------------------------------------------------------

TEST_F(MentorsTest, QuestionsListCurrentTicketsWithSafeMarkup) {
    // Expires at 96401 + 3600 = 100001, one second after the server time, so it is still listed.
    // Both the message and the author's nick carry markup that must not take effect.
    addTicket(3, "<font color=#FF0000>x", 100000.0 - kTtl + 1, "A{link x}", "Rep", 1);
    addTicket(1, "expired", 100000.0 - kTtl);  // time + TTL equals the server time
    addTicket(2, "hi", 100000.0 - 60, "Bob", "", 2);
    make()->open();
    const auto questions = page<GUIMentorsTicketsPage>();
    ASSERT_TRUE(questions);
    // Tickets 2 and 3; ticket 1 expires exactly at the server time, and the list needs a strictly
    // later expiry.
    ASSERT_EQ(questions->getRows().size(), 2u);
    const std::string plain = rowText(questions->getRows().at(2));
    // The note's grey and the nick's kind colour, darkened in their hue to read on the row's
    // yellow-orange face (#666666 and 0x42567D, 0x7E3B30 read under 4.5:1 there).
    EXPECT_NE(plain.find("<font color=#424242>//автор вопроса:</font>{usermenu Bob,0,0x354565}"), std::string::npos)
        << plain;
    // " ; " separates the author's link from the reporter's, so it must be missing when nobody
    // reported the ticket.
    EXPECT_EQ(plain.find(" ; "), std::string::npos);
    const std::string peer = rowText(questions->getRows().at(3));
    EXPECT_EQ(peer.find("<font color=#FF0000>"), std::string::npos) << peer;
    EXPECT_EQ(peer.find("A{link x}"), std::string::npos) << peer;
    // Braces in a nick become square brackets; otherwise the nick could close the user menu link
    // around it or open one of its own.
    EXPECT_NE(peer.find("A[link x]"), std::string::npos) << peer;
    // The author's link ends with the colour of kind 1, and the reporter's link follows after the
    // separator.
    EXPECT_NE(peer.find(",0,0x6E332A} ; {usermenu Rep,0,"), std::string::npos) << peer;

    // A ticket closed while shown loses its row; a new one is appended.
    user()->removeMentorsTicket(2);
    flush();
    EXPECT_EQ(questions->getRows().count(2), 0u);
    // The list and the map of rows are checked separately, since a closed ticket has to leave
    // both.
    EXPECT_EQ(questions->getList()->getItemCount(), 1);
    // This ticket would have expired at 1 + 3600 = 3601, long before 100000, so its row shows that
    // the expiry check belongs to filling the page and not to appending.
    postServerData(event("mentorsTicketAdded", {{"id", Amf(9)}, {"msg", Amf("new")}, {"time", Amf(1.0)}}));
    EXPECT_EQ(questions->getList()->getItemCount(), 2);  // no lifetime test for an arriving ticket
}

TEST_F(MentorsTest, RowButtonsCopyAndOpenTheAnswer) {
    // 43500 seconds, which reads as 12:05 with a zone offset of 0. The server time is set a minute
    // later to keep the ticket current.
    addTicket(5, "hi", 12 * 3600 + 5 * 60, "Ann", "Rep");
    setServerTime(12 * 3600 + 6 * 60);
    make()->open();
    const auto questions = page<GUIMentorsTicketsPage>();
    // All three buttons carry the ticket id as their tag and come in the order answer, complaint,
    // copy, so index 2 is the copy button.
    const auto buttons = tagged(*questions->getRows().at(5), 5);
    ASSERT_EQ(buttons.size(), 3u);
    // Emptied first, so that text left on the clipboard by something else cannot satisfy the
    // check.
    Platform::setClipboardText("");
    click(*questions, buttons[2], GUIMentorsTicketsPage::kCopyButtonId);
    EXPECT_EQ(Platform::getClipboardText(), "12:05:hi// автор вопроса: Ann");
    // An hour east turns 12:05 into 13:05. The clock is worked out when the ticket is copied, so
    // the new offset applies without showing the page again.
    World::getInstance()->setTimezoneOffset(3600);
    GUIMentorsTicketsPage::copyTicket(5);
    EXPECT_EQ(Platform::getClipboardText(), "13:05:hi// автор вопроса: Ann");
    GUIMentorsTicketsPage::copyTicket(77);  // unknown: nothing
    EXPECT_EQ(Platform::getClipboardText(), "13:05:hi// автор вопроса: Ann");

    click(*questions, buttons[0], GUIMentorsTicketsPage::kAnswerButtonId);
    // The button only posts an event; the window changes the page when that event is delivered.
    flush();
    EXPECT_EQ(window->getSheet()->getCurrentPage(), window->getAnswersPage());
    EXPECT_EQ(window->getAnswersPage()->getAuthorText(), "Имя пользователя: Ann");
}

// ---- the answers page -------------------------------------------------------------------------

TEST_F(MentorsTest, AnswersChooseSendAndReply) {
    make()->open();
    const auto answers = window->getAnswersPage();
    window->getSheet()->selectPage(answers);
    ASSERT_TRUE(answers->getHint());
    EXPECT_FALSE(answers->getHint()->isHidden());  // no ticket: the hint only
    EXPECT_FALSE(answers->getAnswerFrame());

    // The tag in the question checks that the answers page neutralises markup just as the rows do.
    addTicket(7, "<b>bold</b>", 99000.0);
    Model::getInstance()->post(BusEvent::kMentorsTicketAnswer, {{"ticketId", 7}});
    flush();
    // The answers page is current already: nothing is rebuilt until it is shown again.
    window->getSheet()->selectPage(window->getSheet()->getPage(0));
    window->getSheet()->selectPage(answers);
    ASSERT_TRUE(answers->getAnswerFrame());
    EXPECT_TRUE(answers->getHint()->isHidden());
    EXPECT_EQ(answers->getQuestionText().find("<b>"), std::string::npos);
    const auto& list = answers->getAnswerButtons();
    ASSERT_EQ(list.size(), 3u);  // own, then ids 1 and 2
    EXPECT_EQ(answers->getAnswerButtons().size(), 3u);
    // The paste button works only for an answer of one's own: it is off before a choice, on after
    // button 0 and off again after a prepared answer.
    EXPECT_FALSE(answers->getPasteButton()->isInteractive());

    press(list.at(2));
    EXPECT_EQ(answers->getEdit()->getText(), "Читайте правила");
    EXPECT_EQ(answers->getAnswerId(), 2);
    press(list.at(0));
    EXPECT_EQ(answers->getEdit()->getText(), "");
    // -1 marks an own answer, which has no prepared id; the field starts empty for it.
    EXPECT_EQ(answers->getAnswerId(), -1);
    EXPECT_TRUE(answers->getPasteButton()->isInteractive());
    press(list.at(1));
    answers->getEdit()->setText("Здравствуйте!");  // edited: still that answer's id
    EXPECT_FALSE(answers->getPasteButton()->isInteractive());

    // The send reports seq 31, so the page waits for exactly that reply; the one with 30 must
    // leave it untouched.
    sendResult = 31;
    click(*answers, answers->getSendButton());
    const auto closes = sentOf("closeMentorsTicket");
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(closes[0].get("id").toInt(), 7);
    // The command carries the prepared answer's id with the text as the mentor edited it.
    EXPECT_EQ(closes[0].get("answerId").toInt(), 1);
    EXPECT_EQ(closes[0].get("msg").toString(), "Здравствуйте!");
    reply(30, true);  // another seq
    EXPECT_TRUE(alerts.empty());
    reply(31, true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Поддержка");
    EXPECT_EQ(alerts[0].text, "Ответ успешно отправлен");
    EXPECT_EQ(answers->getEdit()->getText(), "");
    // A successful reply returns the page to its state without a ticket: text and choice cleared,
    // the frame hidden and the hint back.
    EXPECT_EQ(answers->getAnswerId(), -1);
    EXPECT_TRUE(answers->getAnswerFrame()->isHidden());
    EXPECT_FALSE(answers->getHint()->isHidden());
}

TEST_F(MentorsTest, AnExpiredTicketIsDroppedOnTheClientAndNothingSent) {
    // 96400 + 3600 equals the server time. The questions list already leaves such a ticket out,
    // but the answers page still sends for it.
    addTicket(8, "late", 100000.0 - kTtl);  // equal: still answerable
    make()->open();
    Model::getInstance()->post(BusEvent::kMentorsTicketAnswer, {{"ticketId", 8}});
    flush();
    const auto answers = window->getAnswersPage();
    ASSERT_TRUE(answers->getAnswerFrame());
    answers->sendAnswer();
    EXPECT_EQ(sentOf("closeMentorsTicket").size(), 1u);  // an empty text is sent too
    EXPECT_EQ(sentOf("closeMentorsTicket")[0].get("msg").toString(), "");

    // Starts after the first send, so the single removal counted below comes from the expired
    // attempt.
    BusRecorder rec{BusEvent::kMentorTicketRemoved};
    // Half a second past the expiry at 100000. No reply to the first send has come, so the page
    // still holds ticket 8 and tries again.
    setServerTime(100000.5);
    answers->getEdit()->setText("ответ");
    answers->sendAnswer();
    flush();
    // Still the one command from before: the expiry is noticed on the client before anything goes
    // out.
    EXPECT_EQ(sentOf("closeMentorsTicket").size(), 1u);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back().text, "Срок годности текущего тикета истек");
    EXPECT_EQ(rec.count(BusEvent::kMentorTicketRemoved), 1u);
    // The ticket leaves the model too, not just the page, so a reopened list cannot offer it
    // again.
    EXPECT_EQ(user()->getMentorTickets().count(8), 0u);
    EXPECT_EQ(answers->getEdit()->getText(), "");
    EXPECT_FALSE(answers->getHint()->isHidden());
}

// ---- the list and invitation pages ------------------------------------------------------------

TEST_F(MentorsTest, MemberRowsAreLiveForTheLeaderOnly) {
    const std::string orange = "static/data/gui/tilesets/general/frames/panel_yellow_orange_noise_";
    const std::string odd = "static/data/gui/tilesets/general/frames/panel_yellow_";
    const std::string even = "static/data/gui/tilesets/general/frames/panel_dark_yellow_";
    setMembers({{"Me", true}, {"Bob", false}, {"Cid", false}});
    // The page is used without a window or a sheet, so the test itself has to call `onPageShown`
    // and `onPageHidden`.
    GUIMentorsListPage list;
    list.onPageShown();
    ASSERT_EQ(list.getRows().size(), 3u);
    // "Me" leads, so the buttons work in each row, the leader's own included, and the rows share
    // one background.
    for (const auto& row : list.getRows()) {
        EXPECT_TRUE(row->getLeaderButton()->isInteractive());
        EXPECT_TRUE(row->getRemoveButton()->isInteractive());
        EXPECT_EQ(row->getBackgroundTiles(), orange);
    }
    // Rows follow the order of the member list: index 1 is Bob and index 2 is Cid.
    press(list.getRows()[1]->getRemoveButton());
    press(list.getRows()[2]->getLeaderButton());
    ASSERT_EQ(sentOf("removeMentorsMember").size(), 1u);
    EXPECT_EQ(sentOf("removeMentorsMember")[0].get("nick").toString(), "Bob");
    EXPECT_EQ(sentOf("changeMentorsLeader")[0].get("nick").toString(), "Cid");

    // A full list while shown is shown at once; nobody leads here.
    std::map<int, PropertyBag> members;
    // The map sorts by key, so "Me" with key 1 becomes row 0 although it is added second. Field 15
    // is left unset for both, so neither is a leader.
    members[2][2] = std::string("Bob");
    members[1][2] = std::string("Me");
    // Goes through the user model and announces the change, which is what makes the shown page
    // rebuild its rows.
    user()->setMentors(members);
    flush();
    ASSERT_EQ(list.getRows().size(), 2u);
    const std::vector<std::string> tiles = {list.getRows()[0]->getBackgroundTiles(),
                                            list.getRows()[1]->getBackgroundTiles()};
    // Without a leader the backgrounds alternate, starting with the dark one for row 0.
    EXPECT_EQ(tiles, (std::vector<std::string>{even, odd}));
    EXPECT_FALSE(list.getRows()[0]->getLeaderButton()->isInteractive());
    EXPECT_FALSE(list.getRows()[1]->getRemoveButton()->isInteractive());

    // The name line opens the user menu as popup 17.
    const auto line = list.getRows()[0]->getNameLine();
    list.getRows()[0]->onWidgetEvent(line.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The popup manager may have other children, so the test looks for any open popup of the user
    // menu's kind.
    bool shown = false;
    for (const auto& child : gui->getPopupManager()->getChildren())
        if (auto popup = std::dynamic_pointer_cast<Gui::Popup>(child))
            shown = shown || (popup->isOpen() && popup->getKind() == Gui::kPopupUserMenu);
    EXPECT_TRUE(shown);
    list.onPageHidden();
    // Hiding empties the list; the next showing fills it again from the model.
    EXPECT_EQ(list.getList()->getItemCount(), 0);
}

TEST_F(MentorsTest, TheInvitationSendsTheNickAsTyped) {
    GUIMentorsAddPage add;
    add.onPageShown();
    ASSERT_TRUE(add.getEdit());
    click(add, add.getInviteButton());
    EXPECT_TRUE(sentOf("sendMentorsRequest").empty());  // empty: nothing

    sendResult = 41;
    // The blanks around the nick must reach the server unchanged, since the page does not trim
    // them.
    add.getEdit()->setText(" Ann ");
    click(add, add.getInviteButton());
    ASSERT_EQ(sentOf("sendMentorsRequest").size(), 1u);
    EXPECT_EQ(sentOf("sendMentorsRequest")[0].get("nick").toString(), " Ann ");
    reply(41, false);  // failure keeps the nick
    EXPECT_EQ(add.getEdit()->getText(), " Ann ");
    EXPECT_TRUE(alerts.empty());

    sendResult = 42;
    // The text is not typed again: the nick kept after the failure is what this second send uses.
    click(add, add.getInviteButton());
    reply(42, true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Приглашение успешно отправлено!");
    EXPECT_EQ(add.getEdit()->getText(), "");
}

// ---- the question form ------------------------------------------------------------------------

class MentorsSupportTest : public MentorsTest {
protected:
    // Creates the form once and then reopens the same object, so the tests can see which text
    // survives a close. The base fixture's `TearDown` releases it.
    std::shared_ptr<GUIMentorsSupport> openForm() {
        if (!support) {
            support = std::make_shared<GUIMentorsSupport>();
            support->init();
        }
        support->open();
        return support;
    }
};

TEST_F(MentorsSupportTest, AQuestionIsSentThenThanked) {
    openForm();
    ASSERT_TRUE(support->getEdit());
    EXPECT_TRUE(support->getEdit()->isAttached());
    EXPECT_TRUE(support->getSendingLabel()->isHidden());
    // An empty field raises an alert and sends nothing, unlike the blanks further down.
    click(*support, support->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Введите текст сообщения");
    EXPECT_TRUE(sent.empty());

    sendResult = 51;
    support->getEdit()->setText("  ");  // blanks are sent
    click(*support, support->getSendButton());
    const auto asks = sentOf("addMentorsTicket");
    ASSERT_EQ(asks.size(), 1u);
    EXPECT_EQ(asks[0].get("msg").toString(), "  ");
    EXPECT_EQ(asks[0].get("lang").toString(), World::getInstance()->getSessionLanguage());
    // While the reply is awaited the label takes the place of the form, so the question cannot be
    // sent twice.
    EXPECT_TRUE(support->getContent()->isHidden());
    EXPECT_FALSE(support->getSendingLabel()->isHidden());
    // 0 is the pending seq of a form that waits for nothing, so a reply with 0 must never count as
    // a match.
    reply(0, true);  // seq 0: nothing
    EXPECT_TRUE(support->isOpen());
    reply(51, true);
    EXPECT_EQ(alerts.back().title, "Поддержка");
    // `rfind` with position 0 can match only at the start, so this checks the beginning of the
    // text and leaves the rest free.
    EXPECT_EQ(alerts.back().text.rfind("Вы отправили вопрос Хранителям Мудрости.", 0), 0u);
    EXPECT_FALSE(support->isOpen());
    openForm();
    EXPECT_EQ(support->getEdit()->getText(), "");  // delivered: a fresh field
}

TEST_F(MentorsSupportTest, AnUndeliveredQuestionComesBack) {
    openForm();
    sendResult = 61;
    support->getEdit()->setText("вопрос");
    click(*support, support->getSendButton());
    // Counted after the send, so that the later comparisons show that neither the failed nor the
    // late reply raises an alert.
    const std::size_t before = alerts.size();
    reply(61, false);  // closes silently
    EXPECT_FALSE(support->isOpen());
    EXPECT_EQ(alerts.size(), before);
    openForm();
    EXPECT_EQ(support->getEdit()->getText(), "вопрос");

    // Refused at once: the form is back at once.
    sendResult = -1;
    // A negative result means that no reply will come, so the form must not stay in its sending
    // state.
    click(*support, support->getSendButton());
    EXPECT_FALSE(support->getContent()->isHidden());
    EXPECT_TRUE(support->getSendingLabel()->isHidden());
    EXPECT_EQ(support->getPendingSeq(), 0);

    // Closed while waiting: a late reply shows nothing, the text comes back.
    sendResult = 62;
    click(*support, support->getSendButton());
    // Closing gives up the wait for seq 62. Even a successful reply then raises no thanks, and the
    // question is kept because the form never saw it delivered.
    support->close();
    reply(62, true);
    EXPECT_EQ(alerts.size(), before);
    openForm();
    EXPECT_EQ(support->getEdit()->getText(), "вопрос");
    // Passes when the label is either invisible or hidden; what matters is that the reopened form
    // does not look as if it were still sending.
    EXPECT_FALSE(support->getSendingLabel()->isVisible() && !support->getSendingLabel()->isHidden());

    // "Отмена" clears it.
    click(*support, support->getCancelButton());
    EXPECT_FALSE(support->isOpen());
    openForm();
    EXPECT_EQ(support->getEdit()->getText(), "");
}

}  // namespace
}  // namespace qm::test
