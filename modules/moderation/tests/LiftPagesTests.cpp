// The staff's lifting pages: the punishment list (request, reply matching, rows and their text,
// the lift with its alert and refresh, a row gone before the alert closes, a refused send) and the
// ungag form (refusals, what it sends, success and a late success after hiding).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/moderation/GUIPunishmentPage.h"
#include "modules/moderation/GUIUngagPage.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/WorldEvents.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// Drives both lifting pages without a server: commands land in the fixture's sent list, a test
// answers them by posting a reply with the matching sequence, and alerts are recorded together
// with the callbacks they run on closing. Events are queued, so the helpers flush after posting.
class LiftPagesTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        World* w = World::getInstance();
        w->setTimezoneOffset(0);
        AmfLongMap<PunishmentType> types;
        // The map key and the code differ on purpose: a record's type is looked up by the key, so
        // type 1 gives "Темница" although its code is 11.
        types[1] = PunishmentType(object({{"code", 11}, {"title", "Темница"}}));
        types[2] = PunishmentType(object({{"code", 12}, {"title", "Оковы должника"}}));
        w->setPunishmentTypes(std::move(types));
        AmfMap<AmfMap<int>> enums;
        // A record's moneyType is matched against these numbers: 1 makes the buyout a {money} tag
        // and 2 a {real} one.
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        w->setEnum(std::move(enums));
        data().m_invis = false;
        // Keeps each alert's closing callback instead of running it, so a test decides when the
        // alert closes and what changes before that.
        MainGUI::setAlertCloseObserver(
            [this](std::function<void()> onClose) { closers.push_back(std::move(onClose)); });
    }
    void TearDown() override {
        // The observer captures this fixture, so it must be removed before the fixture is
        // destroyed. The stored callbacks are dropped next, before the base tears down the model.
        MainGUI::setAlertCloseObserver(nullptr);
        closers.clear();
        World* w = World::getInstance();
        w->setPunishmentTypes({});
        w->setTimezoneOffset(0);
        data().m_invis = false;
        UserModelFixture::TearDown();
    }

    // Brings a page to the state a player sees. The ungag test does these steps by hand, because
    // it has to set the nick before the page is shown.
    template <class Page>
    std::shared_ptr<Page> shown() {
        auto page = std::make_shared<Page>();
        page->init();
        page->setSize(1000, 700);
        page->onPageShown();
        return page;
    }
    // Hands the click straight to the page's handler with the button as its sender, as for the
    // form's own buttons. A missing button fails the test but returns just from this helper.
    static void click(GUIWidget& page, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        page.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        Model::getInstance()->flush();
    }
    // Here the click enters at the button itself. It is used for the lift buttons, which belong to
    // a row and not to the page.
    static void pressButton(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        Model::getInstance()->flush();
    }
    // Answers a lift or an ungag. The sequence ties it to one send, so tests read it from the row
    // or page after pressing.
    static void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        Model::getInstance()->flush();
    }
    // The answer to a list request has an event of its own, which carries the records next to the
    // sequence and status.
    static void listReply(int seq, bool status, const AmfLongMap<PunishmentData>& list) {
        Model::getInstance()->post(BusEvent::kPunishmentsReply,
                                   {{"seq", seq}, {"status", status}, {"punishments", list}});
        Model::getInstance()->flush();
    }
    // The type is a key of the punishment type table, and a buyout of 0 means that the punishment
    // can't be bought off.
    static PunishmentData record(int id, const std::string& reason, int type, int buyout, int moneyType,
                                 double time = 1700000000.0, const std::string& author = "Мод") {
        return PunishmentData(object({{"id", id},
                                      {"author", author},
                                      {"time", time},
                                      {"type", type},
                                      {"reason", reason},
                                      {"buyout", buyout},
                                      {"moneyType", moneyType}}));
    }
    // Picks the sent commands of one name in sending order, so counts aren't upset by other
    // commands.
    std::vector<Amf> commands(const std::string& name) const {
        std::vector<Amf> out;
        for (const Amf& c : sent)
            if (c.get("cmd").toString() == name) out.push_back(c);
        return out;
    }
    /// The rows in adding order (the list's content keeps its children last-added first).
    static std::shared_ptr<GUIUserPunishment> row(const GUIPunishmentPage& page, int index) {
        // Turns the adding order into the list's own: with three rows, index 0 is item 2 and index
        // 2 is item 0.
        const auto& list = page.getList();
        return std::dynamic_pointer_cast<GUIUserPunishment>(
            list->getItemAt(list->getItemCount() - 1 - index));
    }
    /// A page that asked for Ann's punishments and got the records.
    std::shared_ptr<GUIPunishmentPage> listed(const AmfLongMap<PunishmentData>& list) {
        auto page = shown<GUIPunishmentPage>();
        page->getNameEdit()->setText("Ann");
        // The request comes before the reply because it sets the sequence that getSeq returns and
        // that the reply has to carry.
        page->requestPunishments();
        listReply(page->getSeq(), true, list);
        return page;
    }

    // The newest alert's callback is at the back. An entry can be empty, so it is checked before
    // being called.
    std::vector<std::function<void()>> closers;
};

TEST_F(LiftPagesTest, RequestNeedsANameAndMatchesItsOwnReply) {
    auto page = shown<GUIPunishmentPage>();
    // The name field is still empty, so the request ends in an alert and no command goes out.
    page->requestPunishments();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Поддержка");
    EXPECT_EQ(alerts[0].text, "Введите имя пользователя");
    EXPECT_TRUE(commands("getPunishments").empty());

    // Return in the name field sends the request.
    page->getNameEdit()->setText("Ann");
    page->onWidgetEvent(page->getNameEdit().get(), 0, GUIRichTextEdit::kUiSubmitted, UiEventPoint{});
    Model::getInstance()->flush();
    const auto sentList = commands("getPunishments");
    ASSERT_EQ(sentList.size(), 1u);
    EXPECT_EQ(sentList[0].get("nick").toString(), "Ann");
    // The button stays off while the request waits, which keeps a second request from overtaking
    // the first.
    EXPECT_FALSE(page->getRequestButton()->isInteractive());

    AmfLongMap<PunishmentData> one;
    one[1] = record(1, "Грубость", 1, 0, 1);
    // Neither the next sequence nor 0 matches the pending request, so both replies are ignored and
    // the page goes on waiting.
    listReply(page->getSeq() + 1, true, one);  // someone else's
    listReply(0, true, one);
    EXPECT_EQ(page->getList()->getItemCount(), 0);
    EXPECT_TRUE(page->isWaiting());
    listReply(page->getSeq(), true, one);
    EXPECT_EQ(page->getList()->getItemCount(), 1);
    EXPECT_TRUE(page->getRequestButton()->isInteractive());
    EXPECT_FALSE(page->isWaiting());
}

TEST_F(LiftPagesTest, RowsInIdOrderAlternateAndShowTheirText) {
    AmfLongMap<PunishmentData> list;
    // The records go in as 7, 2, 5 and the rows must come out as 2, 5, 7, so the order follows the
    // id and not the insertion.
    list[7] = record(7, "Третья", 9, 500, 2);
    list[2] = record(2, "{link x, y}", 1, 0, 1, 1700000000.0, "<b>Мод</b>");
    list[5] = record(5, "Вторая", 2, 30, 1);
    // Three hours in seconds. The record's time is 14.11.2023 22:13 in UTC, so the row shows
    // 15.11.2023 01:13: the shift has to carry over into the date too.
    World::getInstance()->setTimezoneOffset(10800);
    auto page = listed(list);
    ASSERT_EQ(page->getList()->getItemCount(), 3);
    for (int i = 0; i < 3; ++i) {
        auto r = row(*page, i);
        ASSERT_TRUE(r);
        // Oddness counts from zero, so of the three rows just the middle one is odd.
        EXPECT_EQ(r->isOdd(), i == 1) << i;
        EXPECT_EQ(r->getNick(), "Ann");
        EXPECT_NE(r->getText().find(i == 0   ? "[link x, y]"
                                    : i == 1 ? "Вторая"
                                             : "Третья"),
                  std::string::npos)
            << i;
    }
    const std::string first = row(*page, 0)->getText();
    EXPECT_NE(first.find("<b>Тип наказания:</b>Темница"), std::string::npos) << first;
    EXPECT_NE(first.find("<b>Без права на выкуп.</b>"), std::string::npos) << first;
    EXPECT_NE(first.find("<b>Время наложения:</b> 15.11.2023 01:13"), std::string::npos) << first;
    // Typed text stays plain words: no link, no bold from the author.
    EXPECT_EQ(first.find("{link"), std::string::npos) << first;
    // The author's name holds the same bold tags the row uses for its captions, so the check looks
    // for the tagged name and not for any bold at all.
    EXPECT_EQ(first.find("<b>Мод</b>"), std::string::npos) << first;
    EXPECT_NE(row(*page, 1)->getText().find("<b>Сумма выкупа:</b> {money 30}"), std::string::npos);
    const std::string third = row(*page, 2)->getText();
    EXPECT_NE(third.find("<b>Сумма выкупа:</b> {real 500}"), std::string::npos) << third;
    // Type 9 isn't in the table, so the caption is followed directly by the line break.
    EXPECT_NE(third.find("<b>Тип наказания:</b>\n"), std::string::npos) << third;  // unknown type

    // An empty reply empties the list and says so.
    page->requestPunishments();
    // The status is true with no records: an empty list is a successful answer, told by an alert,
    // and it removes the rows of the previous one.
    listReply(page->getSeq(), true, {});
    EXPECT_EQ(page->getList()->getItemCount(), 0);
    EXPECT_EQ(alerts.back().text, "Наказания отсутствуют");
}

TEST_F(LiftPagesTest, LiftSendsAndItsAlertRefreshesWithTheCurrentField) {
    AmfLongMap<PunishmentData> list;
    list[4] = record(4, "Грубость", 1, 0, 1);
    auto page = listed(list);
    // Makes the field differ from the nick the rows were requested for: the lift must use the
    // row's "Ann", the later refresh the field's "Bob".
    page->getNameEdit()->setText("Bob");  // the rows keep the requested nick
    auto r = row(*page, 0);
    pressButton(r->getLiftButton());
    const auto lifts = commands("unsetPunishment");
    ASSERT_EQ(lifts.size(), 1u);
    EXPECT_EQ(lifts[0].get("nick").toString(), "Ann");
    EXPECT_EQ(lifts[0].get("id").toInt(), 4);
    EXPECT_FALSE(r->getLiftButton()->isInteractive());

    // Failure: the button comes back, no alert.
    const std::size_t alertsBefore = alerts.size();
    // A failed lift leaves the row in place and usable, so the same button is pressed again below.
    reply(r->getUnsetSeq(), false);
    EXPECT_TRUE(r->getLiftButton()->isInteractive());
    EXPECT_EQ(alerts.size(), alertsBefore);

    // Success: the alert; closing it asks again with the field's current text.
    pressButton(r->getLiftButton());
    // The sequence is read again after the second press, because that press is a new send with its
    // own reply.
    reply(r->getUnsetSeq(), true);
    ASSERT_EQ(alerts.size(), alertsBefore + 1);
    EXPECT_EQ(alerts.back().text, "С пользователя \"Ann\" снято наказание");
    ASSERT_FALSE(closers.empty());
    ASSERT_TRUE(closers.back());
    closers.back()();
    Model::getInstance()->flush();
    auto requests = commands("getPunishments");
    // The first request came from listed and the second from closing the alert; the lift itself
    // asks for nothing until then.
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests.back().get("nick").toString(), "Bob");

    // With the field emptied the refresh asks for a name instead.
    listReply(page->getSeq(), true, list);
    // The refresh rebuilt the list, so the row held so far is no longer the one on the page and
    // has to be fetched again.
    r = row(*page, 0);
    pressButton(r->getLiftButton());
    reply(r->getUnsetSeq(), true);
    // The field is emptied after the lift succeeded but before its alert closes, which shows that
    // the callback reads the field when it runs.
    page->getNameEdit()->setText("");
    closers.back()();
    EXPECT_EQ(alerts.back().text, "Введите имя пользователя");
    EXPECT_EQ(commands("getPunishments").size(), 2u);
}

TEST_F(LiftPagesTest, GoneRowsAndRefusedSendsLeaveNothingBehind) {
    AmfLongMap<PunishmentData> list;
    list[4] = record(4, "Грубость", 1, 0, 1);
    auto page = listed(list);
    auto r = row(*page, 0);
    pressButton(r->getLiftButton());
    reply(r->getUnsetSeq(), true);
    ASSERT_FALSE(closers.empty());
    auto close = closers.back();
    // Lets go of the test's own reference; otherwise the row would outlive the page's list and the
    // callback would never meet a row that is gone.
    r.reset();
    page->onPageHidden();  // the rows go
    close();
    Model::getInstance()->flush();
    // The one request is the one from listed: closing the alert of a vanished row sends nothing
    // and must not touch freed memory.
    EXPECT_EQ(commands("getPunishments").size(), 1u);

    // A late list reply to a hidden page changes nothing.
    page->onPageShown();
    page->getNameEdit()->setText("Ann");
    page->requestPunishments();
    // The sequence is saved before hiding, so the late reply carries the right number and is
    // ignored because the page is hidden.
    const int seq = page->getSeq();
    page->onPageHidden();
    listReply(seq, true, list);
    // Hiding drops the list widget itself, so a late reply must not build it anew.
    EXPECT_FALSE(page->getList());

    // Refused sends free the buttons at once and leave no subscription.
    sendResult = -1;
    page->onPageShown();
    page->getNameEdit()->setText("Ann");
    page->requestPunishments();
    // A refused send returns −1. No reply will ever come for it, so waiting would leave the button
    // off for good.
    EXPECT_EQ(page->getSeq(), -1);
    EXPECT_FALSE(page->isWaiting());
    EXPECT_TRUE(page->getRequestButton()->isInteractive());
    sendResult = 1;
    // The page recovers from the refusal without being shown again: the next request gets a real
    // sequence and its reply fills the list.
    page->requestPunishments();
    listReply(page->getSeq(), true, list);
    r = row(*page, 0);
    sendResult = -1;
    pressButton(r->getLiftButton());
    EXPECT_FALSE(r->isWaiting());
    EXPECT_TRUE(r->getLiftButton()->isInteractive());
    sendResult = 1;

    // Under the illusion spell nothing is lifted.
    data().m_invis = true;
    // The count is taken first because earlier lifts are still in the sent list; the refusal must
    // add none to it.
    const std::size_t lifts = commands("unsetPunishment").size();
    pressButton(r->getLiftButton());
    EXPECT_EQ(alerts.back().text, "Нельзя снять наказание находясь под действием заклятия морока");
    EXPECT_EQ(commands("unsetPunishment").size(), lifts);
}

TEST_F(LiftPagesTest, UngagNeedsBothFieldsAndClearsTheNameOnSuccess) {
    auto page = std::make_shared<GUIUngagPage>();
    page->init();
    page->setSize(1000, 700);
    // The nick is set before the page is shown, since showing the page is what puts it into the
    // field.
    page->setNick("Ann");
    page->onPageShown();
    EXPECT_EQ(page->getNameEdit()->getText(), "Ann");

    // Return in the name field sends nothing; an empty reason is refused.
    page->onWidgetEvent(page->getNameEdit().get(), 0, GUIRichTextEdit::kUiSubmitted, UiEventPoint{});
    // Return does nothing here, unlike in the punishment list. A send attempt would have raised
    // the alert about the empty reason.
    EXPECT_TRUE(alerts.empty());
    click(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Введите данные");
    // The other half of the check: now the reason is filled and the name is empty, and the refusal
    // is the same.
    page->getNameEdit()->setText("");
    page->getReasonEdit()->setText("Ошибка");
    click(*page, page->getSendButton());
    EXPECT_EQ(alerts.back().text, "Введите данные");
    EXPECT_TRUE(commands("unsetGag").empty());

    page->getNameEdit()->setText("Ann");
    click(*page, page->getSendButton());
    const auto ungags = commands("unsetGag");
    ASSERT_EQ(ungags.size(), 1u);
    EXPECT_EQ(ungags[0].get("nick").toString(), "Ann");
    EXPECT_EQ(ungags[0].get("reason").toString(), "Ошибка");
    EXPECT_FALSE(page->getSendButton()->isInteractive());
    // After a failure the name stays in the field and the button works again, so the same form can
    // be sent once more.
    reply(page->getSeq(), false);
    EXPECT_TRUE(page->getSendButton()->isInteractive());
    EXPECT_EQ(page->getNameEdit()->getText(), "Ann");

    click(*page, page->getSendButton());
    reply(page->getSeq(), true);
    // The Latin "C" is kept byte for byte.
    EXPECT_EQ(alerts.back().text, "C пользователя \"Ann\" снят кляп");
    EXPECT_EQ(page->getNameEdit()->getText(), "");
    // Success clears the name but keeps the reason, so the next player can be ungagged with the
    // same words.
    EXPECT_EQ(page->getReasonEdit()->getText(), "Ошибка");
    EXPECT_EQ(page->getNick(), "");

    // A late success after hiding still shows its alert, with the preset nick.
    page->setNick("Bob");
    page->getNameEdit()->setText("Bob");
    // The reason left from the previous send is still in its field, so this click passes the check
    // for both fields.
    click(*page, page->getSendButton());
    const int seq = page->getSeq();
    page->onPageHidden();
    reply(seq, true);
    EXPECT_EQ(alerts.back().text, "C пользователя \"Bob\" снят кляп");
    // The reply ends the wait even though the page is hidden, so the form doesn't come back with
    // its send still pending.
    EXPECT_FALSE(page->isWaiting());
}

}  // namespace
}  // namespace qm::test
