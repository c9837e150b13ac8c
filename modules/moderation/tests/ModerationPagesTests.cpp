// The staff's pages: the complaints rows (order, clock times, the three formats, peer text kept
// out of the markup, the copy text), the gag form and the punishment form (choices, refusals,
// what each send carries, the wait for the reply and a refused send).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUIMoney.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/moderation/GUIComplainPage.h"
#include "modules/moderation/GUIGagPage.h"
#include "modules/moderation/GUIAdmin.h"
#include "modules/moderation/GUIPrisonPage.h"
#include "gui/richtext/GUIRichTextView.h"
#include "protocol/events/PayloadRecords.h"
#include "protocol/events/WorldEvents.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using core::Amf;

// Each test starts from the same small dictionaries in the World and Model singletons. The ids are
// chosen so that a wrong sort or a mixed-up id and code shows in a result. Pages are driven by
// hand through shown, click, press and reply. What they send or raise is then read from the
// inherited sent and alerts lists.
class ModerationPagesTest : public UserModelFixture {
protected:
    // The base fixture is set up first, since the code below writes into the world and the user
    // data.
    void SetUp() override {
        UserModelFixture::SetUp();
        World* w = World::getInstance();
        // With no offset a time reads as plain seconds of the day, so 3661 is 01:01:01.
        w->setTimezoneOffset(0);
        AmfLongMap<GagPeriod> periods;
        // Id 1 is the longer period and id 2 the shorter, so sorting by id and sorting by length
        // give opposite orders.
        periods[1] = GagPeriod(object({{"id", 1}, {"title", "1 час"}, {"period", 3600.0}}));
        periods[2] = GagPeriod(object({{"id", 2}, {"title", "5 минут"}, {"period", 300.0}}));
        w->setGagPeriods(std::move(periods));
        AmfLongMap<GagReason> reasons;
        reasons[1] = GagReason(object({{"id", 1}, {"title", "Флуд"}, {"period", 1}}));
        // Period 9 is not in the dictionary above, which makes this the reason without a length.
        reasons[2] = GagReason(object({{"id", 2}, {"title", "Без срока"}, {"period", 9}}));
        w->setGagReasons(std::move(reasons));
        AmfLongMap<PunishmentType> types;
        // The map key and the code differ on purpose. Templates name a type by key (1 or 2), while
        // the form reports and sends the code (11 or 12).
        types[1] = PunishmentType(object({{"code", 11}, {"title", "Темница"}}));
        types[2] = PunishmentType(object({{"code", 12}, {"title", "Оковы должника"}}));
        w->setPunishmentTypes(std::move(types));
        AmfLongMap<MoneyType> money;
        money[1] = MoneyType(object({{"id", 1}, {"title", "Серебро"}, {"code", 1}}));
        money[2] = MoneyType(object({{"id", 2}, {"title", "Кристаллы"}, {"code", 2}}));
        w->setMoneyTypes(std::move(money));
        AmfLongMap<PunishmentTpl> tpls;
        // Buy-out 0 is the case that asks for a confirmation before sending.
        tpls[3] = PunishmentTpl(object({{"id", 3}, {"type", 1}, {"reason", "Грубость"}, {"buyout", 0}, {"moneyType", 1}}));
        // Money type 2 is the "real" one in the enum below. This template is therefore missing
        // from an ordinary guard's list and present in a super guard's.
        tpls[4] = PunishmentTpl(object({{"id", 4}, {"type", 2}, {"reason", "Долг"}, {"buyout", 5}, {"moneyType", 2}}));
        tpls[5] = PunishmentTpl(object({{"id", 5}, {"type", 2}, {"reason", "Штраф"}, {"buyout", 500}, {"moneyType", 1}}));
        w->setPunishmentTpls(std::move(tpls));
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        enums["chatChannel"]["area"] = 1;
        // Channel 6 is the private one, which adds the recipients and the "приватное" mark to a
        // complaint's message line.
        enums["chatChannel"]["user"] = 6;
        w->setEnum(std::move(enums));
        AmfLongMap<ChatChannel> channels;
        // Only channels 1 and 6 exist, so a complaint naming channel 4 exercises the
        // missing-channel text.
        channels[1] = ChatChannel(object({{"title", "Локация"}, {"channel", 1}, {"textColor", "#003300"}}));
        channels[6] = ChatChannel(object({{"title", "Приват"}, {"channel", 6}, {"textColor", "#660066"}}));
        w->setChatChannels(std::move(channels));
        data().m_complaints.clear();
        data().m_access = PropertyBag();
        data().m_invis = false;
    }
    // The dictionaries live in a singleton that outlasts the test, so they are emptied here,
    // before the base fixture is taken down.
    void TearDown() override {
        World* w = World::getInstance();
        w->setGagPeriods({});
        w->setGagReasons({});
        w->setPunishmentTypes({});
        w->setMoneyTypes({});
        w->setPunishmentTpls({});
        w->setChatChannels({});
        w->setTimezoneOffset(0);
        data().m_complaints.clear();
        data().m_access = PropertyBag();
        UserModelFixture::TearDown();
    }

    // Takes a page through the steps a window would: init, size, then onPageShown, which fills its
    // lists. The page stands alone, so a test that hides it must call onPageHidden itself.
    template <class Page>
    std::shared_ptr<Page> shown() {
        auto page = std::make_shared<Page>();
        page->init();
        page->setSize(1000, 700);
        page->onPageShown();
        return page;
    }
    // Delivers the click to the button itself, for list buttons and boxes that carry their own
    // handler. The flush then delivers whatever the click queued on the bus. A null button fails
    // the test but, as with any ASSERT in a helper, returns only from the helper.
    static void click(const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    // Delivers the click to the page with the button as sender, because the send button is handled
    // by the form's onWidgetEvent and not by the button.
    static void press(GUIModerationForm& page, const std::shared_ptr<GUIWidget>& button) {
        ASSERT_TRUE(button);
        page.onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        flush();
    }
    // Plays the server's answer. The form compares seq with the number its own send returned, so a
    // test must pass the value it put in sendResult to end the wait.
    static void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
    }
    // Picks the sent commands of one name, in sending order and counted from the start of the
    // test. A second send is therefore found at index 1.
    std::vector<Amf> commands(const std::string& name) const {
        std::vector<Amf> out;
        for (const Amf& c : sent)
            if (c.get("cmd").toString() == name) out.push_back(c);
        return out;
    }
    // The bag is replaced and not added to, so a call with false also takes away right 3 left by
    // an earlier call. Right 2 is present either way.
    static void setSuperGuard(bool on) {
        data().m_access = PropertyBag();
        data().m_access[2] = true;
        if (on) data().m_access[3] = true;
    }
    // Builds a complaint from the given members and passes it through Complaint, so the page gets
    // the same kind of bag as from real data. Type, author and sender are filled in only when
    // missing: complaint({{"msg", "x"}}) is a chat complaint sent by Ann about Bob.
    static PropertyBag complaint(const std::vector<std::pair<std::string, Amf>>& members) {
        Amf record(core::AmfKind::Array);
        for (const auto& [key, value] : members) record[key] = value;
        if (!record.hasKey("type")) record["type"] = "chat";
        if (!record.hasKey("author")) record["author"] = "Bob";
        if (!record.hasKey("from")) record["from"] = object({{"nick", "Ann"}});
        return Complaint(record).getComplaint();
    }
    // Writes to the model without posting an event, so a shown page does not notice until one is
    // posted.
    static void storeComplaint(const std::string& key, PropertyBag bag) { data().m_complaints[key] = std::move(bag); }
    static std::vector<std::string> lines(const std::string& text) {
        // Starting with one empty string makes empty text count as one line, and "a\nb" as two.
        std::vector<std::string> out(1);
        for (char c : text) {
            if (c == '\n')
                out.emplace_back();
            else
                out.back() += c;
        }
        return out;
    }
};

// ---- complaints ----

TEST_F(ModerationPagesTest, ComplaintsNewestFirstDarkRowFirstEqualTimesByKey) {
    // Keys b and c share the time 1000 and a has 2000, so the expected order a, b, c needs both
    // the time rule and the tie rule.
    storeComplaint("b", complaint({{"key", "b"}, {"msg", "old"}, {"complaintTime", 1000.0}}));
    storeComplaint("a", complaint({{"key", "a"}, {"msg", "new"}, {"complaintTime", 2000.0}}));
    storeComplaint("c", complaint({{"key", "c"}, {"msg", "old2"}, {"complaintTime", 1000.0}}));
    auto page = shown<GUIComplainPage>();
    const auto& rows = page->getRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(page->getList()->getItemCount(), 3);
    std::vector<std::string> order;
    for (const auto& row : rows) {
        // A row also holds its copy button; the cast keeps only the text views, one for each row.
        for (const auto& child : row->getChildren())
            if (auto view = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) order.push_back(view->getText());
    }
    ASSERT_EQ(order.size(), 3u);
    EXPECT_NE(order[0].find(": new"), std::string::npos);
    EXPECT_NE(order[1].find(": old"), std::string::npos);  // key "b" before "c"
    // The text ": old" is found in ": old2" as well, so this check is the one that settles the
    // tie: with c in the last row, the middle one must be b.
    EXPECT_NE(order[2].find(": old2"), std::string::npos);
}

TEST_F(ModerationPagesTest, ClockTimesFollowTheServerTimeZone) {
    struct Case {
        int offset;
        double time;
        const char* shown;
    };
    // 3661 is 1 h 1 min 1 s. An offset of 10800 adds three hours, 86405 wraps past a full day of
    // 86400 to five seconds, and the fraction in 3661.9 is dropped, not rounded up.
    for (const Case& c : {Case{0, 3661, "01:01:01"}, Case{10800, 3661, "04:01:01"}, Case{0, 86405, "00:00:05"},
                          Case{0, 3661.9, "01:01:01"}}) {
        World::getInstance()->setTimezoneOffset(c.offset);
        EXPECT_EQ(GUIComplainPage::clockTime(c.time), c.shown) << c.offset << " " << c.time;
    }
}

TEST_F(ModerationPagesTest, PrivateChatComplaintThirdLineAndCopyText) {
    // The recipients are written with Eve first but must come out as "Bob, Eve". The two times
    // differ, 3661 for the message and 7322 for the complaint, so a swap would show as 01:01:01 in
    // place of 02:02:02.
    const PropertyBag bag = complaint({{"msg", "hi"},
                                       {"channel", 6},
                                       {"to", object({{"2", "Eve"}, {"1", "Bob"}})},
                                       {"msgTime", 3661.0},
                                       {"complaintTime", 7322.0}});
    const std::vector<std::string> shown = lines(GUIComplainPage::complaintMarkup(bag));
    ASSERT_EQ(shown.size(), 3u);
    EXPECT_EQ(shown[1], "Время получения жалобы: <b>02:02:02</b>");
    EXPECT_EQ(shown[2],
              "01:01:01<b><font color=#660066>(Приват)</font></b> {usermenu Ann,0,0} >> Bob, Eve: "
              "<b><font color=#b10000>приватное</font></b> hi");
    // The copy text takes the message's time, not the complaint's, and joins it to the nick
    // without a space.
    EXPECT_EQ(GUIComplainPage::complaintCopyText(bag), "01:01:01Ann: hi");

    // The copy button puts it on the clipboard.
    auto row = GUIComplainPage::createComplaintRow(bag, 900, false);
    // The child that is not a text view is the copy button.
    std::shared_ptr<GUIWidget> copy;
    for (const auto& child : row->getChildren())
        if (!std::dynamic_pointer_cast<GUICustomRichTextView>(child)) copy = child;
    // The clipboard is shared by the whole process, so it is emptied first; otherwise old content
    // could satisfy the check after the click.
    Platform::setClipboardText("");
    click(copy);
    EXPECT_EQ(Platform::getClipboardText(), "01:01:01Ann: hi");

    // No channel template; a "from" without "nick".
    const PropertyBag bare = complaint({{"msg", "x"}, {"channel", 4}, {"from", "Zed"}});
    // No msgTime was given either, and a missing time is shown as 00:00:00.
    EXPECT_NE(GUIComplainPage::complaintMarkup(bare).find("00:00:00(no channel){usermenu Zed,0,0}: x"),
              std::string::npos);
}

TEST_F(ModerationPagesTest, PeerTextInAComplaintCannotPlantMarkup) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, Amf>> members;
        std::string present;
        std::string absent;
    };
    // Braces and angle brackets in peer text become square brackets, and a comma in a nick becomes
    // a full stop because commas separate the arguments of usermenu: "Ann,{link x}" turns into
    // "Ann.[link x]". An address becomes a link only if it is a web address without markup
    // characters; the others are shown as text.
    const std::vector<Case> cases = {
        {"sender nick", {{"from", object({{"nick", "Ann,{link x}"}})}}, "{usermenu Ann.[link x],0,0}", "{link x}"},
        {"author nick", {{"author", "Bob<b>"}}, "{usermenu Bob[b],0,0}", "Bob<b>"},
        {"recipient", {{"to", object({{"1", "Eve{link y}"}})}}, " >> Eve[link y]", "{link y}"},
        {"message", {{"msg", "<font color=#FF0000>x"}}, "[font color=#FF0000]x", "<font color=#FF0000>"},
        {"script url", {{"type", "forum"}, {"url", "javascript:alert(1)"}}, "javascript:alert(1)", "{link"},
        {"url with markup", {{"type", "forum"}, {"url", "https://a.b/{font}"}}, "https://a.b/[font]", "{link"},
        {"web url", {{"type", "forum"}, {"url", "https://forum.example/t?id=7"}},
         "{link https://forum.example/t?id=7, https://forum.example/t?id=7}", "{link x}"},
    };
    for (const Case& c : cases) {
        const std::string markup = GUIComplainPage::complaintMarkup(complaint(c.members));
        // The first check shows that the text is still readable and was not simply dropped, the
        // second that its raw form is gone.
        EXPECT_NE(markup.find(c.present), std::string::npos) << c.what << ": " << markup;
        EXPECT_EQ(markup.find(c.absent), std::string::npos) << c.what << ": " << markup;
    }
    // The copy text stays as the player wrote it: it goes to the clipboard, not into markup.
    EXPECT_EQ(GUIComplainPage::complaintCopyText(complaint({{"msg", "<b>x</b>"}})), "00:00:00Ann: <b>x</b>");
}

TEST_F(ModerationPagesTest, ComplaintsFollowTheModelOnlyWhileShown) {
    auto page = shown<GUIComplainPage>();
    EXPECT_TRUE((page->getList()->getItemCount() == 0));
    storeComplaint("a", complaint({{"key", "a"}, {"msg", "one"}}));
    // Storing the complaint posted nothing; this event is what makes a shown page rebuild its
    // rows.
    Model::getInstance()->post(BusEvent::kAdminWindowSeen, {});
    flush();
    EXPECT_EQ(page->getList()->getItemCount(), 1);
    page->onPageHidden();
    // Hiding empties the list, so the zero after the next event means that the hidden page did not
    // rebuild.
    EXPECT_TRUE((page->getList()->getItemCount() == 0));
    storeComplaint("b", complaint({{"key", "b"}, {"msg", "two"}}));
    Model::getInstance()->post(BusEvent::kAdminWindowSeen, {});
    flush();
    EXPECT_TRUE((page->getList()->getItemCount() == 0));
    page->onPageShown();
    // Showing the page reads the model anew, so complaint b, which arrived while it was hidden,
    // appears beside a.
    EXPECT_EQ(page->getList()->getItemCount(), 2);
}

// ---- the gag form ----

TEST_F(ModerationPagesTest, GagNeedsAChosenReasonAndSendsItsPeriod) {
    auto page = shown<GUIGagPage>();
    // Periods in ascending length, reasons without a period first.
    ASSERT_EQ(page->getPeriodButtons().size(), 2u);
    // Id 2 lasts 300 seconds and id 1 lasts 3600, so the shorter comes first although its id is
    // higher.
    EXPECT_EQ(page->getPeriodButtons()[0].first, 2);
    ASSERT_EQ(page->getReasonButtons().size(), 2u);
    // Reason 2 points at the unknown period 9 and so sorts ahead of reason 1.
    EXPECT_EQ(page->getReasonButtons()[0].first, 2);

    page->getNameEdit()->setText("Ann");
    // Typed text does not count as a choice. The gag is refused until a reason button has been
    // clicked, even with both fields filled.
    page->getReasonEdit()->setText("typed by hand");
    press(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Поддержка");
    EXPECT_EQ(alerts[0].text, "Введите данные");
    EXPECT_TRUE(commands("setGag").empty());

    // One click sets three things: the reason text, the period (reason 1 names period 1, so 3600
    // seconds) and the duration label.
    click(page->getReasonButtons()[1].second);  // "Флуд", 1 час
    EXPECT_EQ(page->getReasonEdit()->getText(), "Флуд");
    EXPECT_EQ(page->getDurationLabel()->getText(), "Длительность:1 час");
    EXPECT_EQ(page->getPeriod(), 3600);
    click(page->getPeriodButtons()[0].second);  // another period: only period and label change
    EXPECT_EQ(page->getDurationLabel()->getText(), "Длительность:5 минут");
    EXPECT_EQ(page->getReasonEdit()->getText(), "Флуд");
    // Choosing the reason again brings back its own period. Without this click the send below
    // would carry 300 and not 3600.
    click(page->getReasonButtons()[1].second);

    // The fixture's send returns this number, and the form then waits for the reply that carries
    // it.
    sendResult = 7;
    press(*page, page->getSendButton());
    const auto gags = commands("setGag");
    ASSERT_EQ(gags.size(), 1u);
    EXPECT_EQ(gags[0].get("nick").toString(), "Ann");
    EXPECT_EQ(gags[0].get("period").toInt(), 3600);
    EXPECT_EQ(gags[0].get("reason").toString(), "Флуд");
    EXPECT_FALSE(page->getSendButton()->isInteractive());

    // Neither 0 nor 8 is the awaited 7, so both leave the button locked and the nick in place.
    reply(0, true);
    reply(8, true);  // another command's reply
    EXPECT_FALSE(page->getSendButton()->isInteractive());
    EXPECT_EQ(page->getNameEdit()->getText(), "Ann");
    // The matching success ends the wait and clears the nick, while the chosen reason stays for
    // the next player.
    reply(7, true);
    EXPECT_TRUE(page->getSendButton()->isInteractive());
    EXPECT_EQ(page->getNameEdit()->getText(), "");
    EXPECT_EQ(page->getReasonEdit()->getText(), "Флуд");
    EXPECT_FALSE(page->isWaiting());
}

TEST_F(ModerationPagesTest, RefusedSendFreesTheButtonAtOnce) {
    auto page = shown<GUIGagPage>();
    page->setNick("Ann");
    page->onPageShown();
    click(page->getReasonButtons()[1].second);
    // A result of -1 means that the command did not go out and no reply will follow. The press
    // itself must release the button, or the form would stay locked.
    sendResult = -1;
    press(*page, page->getSendButton());
    // The fixture records the attempt even when it answers with -1, so one command is listed.
    EXPECT_EQ(commands("setGag").size(), 1u);
    EXPECT_TRUE(page->getSendButton()->isInteractive());
    EXPECT_FALSE(page->isWaiting());
    // A failed reply keeps the nick.
    sendResult = 3;
    press(*page, page->getSendButton());
    // The number matches, so the wait ends, but status false means that the gag was not applied
    // and the nick is kept for another try.
    reply(3, false);
    EXPECT_TRUE(page->getSendButton()->isInteractive());
    EXPECT_EQ(page->getNameEdit()->getText(), "Ann");
}

TEST_F(ModerationPagesTest, InvisibleStaffSendNothingOnBothPages) {
    data().m_invis = true;
    // The prison page is opened with full rights and both forms are filled in completely, so
    // invisibility is the one reason left for a refusal.
    setSuperGuard(true);
    auto gag = shown<GUIGagPage>();
    gag->getNameEdit()->setText("Ann");
    click(gag->getReasonButtons()[1].second);
    press(*gag, gag->getSendButton());
    auto prison = shown<GUIPrisonPage>();
    prison->getNameEdit()->setText("Ann");
    // Template 5 has a buy-out of 500 and would raise no confirmation, so the second alert can
    // only be the refusal.
    prison->selectTemplate(5);
    press(*prison, prison->getSendButton());
    ASSERT_EQ(alerts.size(), 2u);
    // Both pages give the same text, although it speaks only of the gag.
    for (const Alert& alert : alerts) EXPECT_EQ(alert.text, "Нельзя накладывать кляп находясь под действием заклятия морока");
    EXPECT_TRUE(sent.empty());
    data().m_invis = false;
}

TEST_F(ModerationPagesTest, HidingResetsTheChoicesAndKeepsTheNick) {
    auto page = shown<GUIGagPage>();
    page->setNick("Ann");
    click(page->getReasonButtons()[1].second);
    page->onPageHidden();
    page->onPageShown();
    // Period and reason go back to 0, the value for "nothing chosen", while the nick given through
    // setNick outlives the hiding.
    EXPECT_EQ(page->getPeriod(), 0);
    EXPECT_EQ(page->getReasonId(), 0);
    EXPECT_EQ(page->getNameEdit()->getText(), "Ann");
    auto prison = shown<GUIPrisonPage>();
    prison->setNick("Ann");
    // Template 3 names both a type and a money type, so the choice has several parts to reset.
    prison->selectTemplate(3);
    prison->onPageHidden();
    prison->onPageShown();
    EXPECT_EQ(prison->getType(), 0);
    EXPECT_EQ(prison->getTemplateId(), 0);
    EXPECT_EQ(prison->getMoneyType(), 0);
    EXPECT_EQ(prison->getNameEdit()->getText(), "Ann");
}

// ---- the punishment form ----

TEST_F(ModerationPagesTest, GuardPicksATemplateAndSendsTheShortForm) {
    setSuperGuard(false);
    auto page = shown<GUIPrisonPage>();
    // Without right 3 the form offers ready templates only; the rows for composing a punishment
    // are not built.
    EXPECT_TRUE(page->getTypeBoxes().empty());
    EXPECT_TRUE(page->getMoneyTypeBoxes().empty());
    std::vector<int> listed;
    for (const auto& [id, button] : page->getListButtons()) listed.push_back(id);
    EXPECT_EQ(listed, (std::vector<int>{3, 5}));  // no own reason, no real-money template

    page->getNameEdit()->setText("Ann");
    // The nick is given but no template is chosen, so the form stops at the next check.
    press(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Выберите тип наказания");

    click(page->getListButtons()[0].second);  // template 3, no buy-out
    EXPECT_EQ(page->getReasonEdit()->getText(), "Грубость");
    // With a buy-out of 0 the press only raises the question; the command waits for the answer.
    press(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Внимание");
    EXPECT_EQ(alerts[1].text, "Вы уверены, что хотите наложить наказание без права выкупа?");
    ASSERT_EQ(alerts[1].buttons.size(), 2u);
    EXPECT_EQ(alerts[1].buttons.front().text, "Да");
    EXPECT_EQ(alerts[1].buttons.back().text, "Отмена");
    // "Отмена" carries no callback: closing the box is all it has to do.
    EXPECT_FALSE(alerts[1].buttons.back().callback);
    EXPECT_TRUE(commands("setPunishment").empty());
    // The alert is only recorded here, so the test runs the callback of "Да" itself.
    alerts[1].buttons.front().callback();
    flush();
    const auto sentNow = commands("setPunishment");
    ASSERT_EQ(sentNow.size(), 1u);
    EXPECT_EQ(sentNow[0].get("nick").toString(), "Ann");
    EXPECT_EQ(sentNow[0].get("tplId").toInt(), 3);
    // The short form names the punishment by template id alone. The other members must be missing
    // altogether, which hasKey shows and reading a zero would not.
    for (const char* absent : {"type", "moneyType", "buyout", "reason"}) EXPECT_FALSE(sentNow[0].hasKey(absent)) << absent;
}

TEST_F(ModerationPagesTest, TheConfirmationOfAFormTheWindowRebuiltSendsNothing) {
    setSuperGuard(false);
    // The whole window is used here because it is the window that replaces its pages.
    auto window = std::make_shared<GUIAdmin>();
    window->init();
    window->openWithParams("Ann", "prison");
    auto page = window->getPrisonPage();
    ASSERT_TRUE(page);
    click(page->getListButtons()[0].second);  // template 3, no buy-out
    // The press gets as far as the confirmation, which shows that the nick passed to
    // openWithParams reached the form.
    press(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_EQ(alerts[0].buttons.front().text, "Да");
    // Collapsing makes the pages anew; the old form is gone when "Да" is pressed.
    window->setCollapsed(true);
    window->update(0.f);
    // The test still holds the old form, so its address cannot be reused and unequal pointers do
    // mean a new page.
    ASSERT_NE(window->getPrisonPage(), page);
    std::weak_ptr<GUIPrisonPage> old = page;
    page.reset();
    // Once the test lets go of the form nothing else keeps it alive, so the callback stored in the
    // alert holds no owning reference to it.
    EXPECT_TRUE(old.expired());
    // The callback outlives its form and must notice that; it sends nothing, for the old page or
    // for the new one.
    alerts[0].buttons.front().callback();
    flush();
    EXPECT_TRUE(commands("setPunishment").empty());
    window->close();
}

TEST_F(ModerationPagesTest, SuperGuardComposesAPunishment) {
    setSuperGuard(true);
    auto page = shown<GUIPrisonPage>();
    ASSERT_EQ(page->getTypeBoxes().size(), 2u);
    ASSERT_EQ(page->getMoneyTypeBoxes().size(), 2u);
    // The own-reason entry, listed as -1, comes first, followed by all three templates, the
    // real-money one included.
    ASSERT_EQ(page->getListButtons().size(), 4u);
    EXPECT_EQ(page->getListButtons()[0].first, -1);

    page->getNameEdit()->setText("Ann");
    click(page->getListButtons()[0].second);  // own reason
    // Only the own reason may be typed; under a template the field is locked, as checked further
    // down.
    EXPECT_TRUE(page->getReasonEdit()->isInteractive());
    page->getReasonEdit()->setText("Своё");
    click(page->getTypeBoxes().front().second);
    click(page->getMoneyTypeBoxes().front().second);
    EXPECT_EQ(page->getType(), 11);
    EXPECT_EQ(page->getMoneyType(), 1);
    // Radio rows: the checked box is the chosen one and cannot be unchecked by a click.
    EXPECT_TRUE(page->getTypeBoxes().front().second->isChecked());
    EXPECT_FALSE(page->getTypeBoxes().front().second->isInteractive());
    // Choosing the second box clears the first and moves the type from code 11 to 12.
    click(page->getTypeBoxes().back().second);
    EXPECT_FALSE(page->getTypeBoxes().front().second->isChecked());
    EXPECT_EQ(page->getType(), 12);

    // No buy-out was entered, so it counts as 0 and the confirmation is asked for as with a
    // template.
    press(*page, page->getSendButton());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Внимание");
    // The callback of "Отмена" may be empty, and calling an empty std::function throws, so it runs
    // only if set; void() gives the other branch the same type.
    alerts[0].buttons.back().callback ? alerts[0].buttons.back().callback() : void();  // "Отмена"
    EXPECT_TRUE(commands("setPunishment").empty());
    alerts[0].buttons.front().callback();
    flush();
    auto full = commands("setPunishment");
    ASSERT_EQ(full.size(), 1u);
    EXPECT_EQ(full[0].get("type").toInt(), 12);
    EXPECT_EQ(full[0].get("moneyType").toInt(), 1);
    EXPECT_EQ(full[0].get("buyout").toInt(), 0);
    EXPECT_EQ(full[0].get("reason").toString(), "Своё");
    // The id -1 tells the receiver that no template was used and that the members above describe
    // the punishment.
    EXPECT_EQ(full[0].get("tplId").toInt(), -1);

    // A 500 game-money template checks its boxes and sends its own values.
    reply(1, true);
    // A different nick tells this send from the first one in the list of commands.
    page->getNameEdit()->setText("Eve");
    page->selectTemplate(5);
    // Template 5 names type key 2 and money type 1: the last type box and the first money box,
    // with the sum in game money.
    EXPECT_TRUE(page->getTypeBoxes().back().second->isChecked());
    EXPECT_TRUE(page->getMoneyTypeBoxes().front().second->isChecked());
    EXPECT_FALSE(page->getBuyoutMoney()->isRealMode());
    EXPECT_EQ(page->getBuyoutMoney()->getMoney(), 500);
    EXPECT_FALSE(page->getReasonEdit()->isInteractive());
    press(*page, page->getSendButton());
    full = commands("setPunishment");
    // The list still holds the first punishment, so the new one is at index 1.
    ASSERT_EQ(full.size(), 2u);
    EXPECT_EQ(alerts.size(), 1u) << "a buy-out needs no confirmation";
    EXPECT_EQ(full[1].get("nick").toString(), "Eve");
    EXPECT_EQ(full[1].get("type").toInt(), 12);
    EXPECT_EQ(full[1].get("moneyType").toInt(), 1);
    EXPECT_EQ(full[1].get("buyout").toInt(), 500);
    EXPECT_EQ(full[1].get("reason").toString(), "Штраф");
    EXPECT_EQ(full[1].get("tplId").toInt(), 5);

    // The refusals in order.
    reply(1, true);
    auto fresh = shown<GUIPrisonPage>();
    // Everything is empty on a new page, and the nick is the first thing asked for.
    press(*fresh, fresh->getSendButton());
    EXPECT_EQ(alerts.back().text, "Введите имя пользователя");
    fresh->getNameEdit()->setText("Ann");
    // With a nick and a type in place, the missing reason is what stops the send.
    fresh->selectType(11);
    press(*fresh, fresh->getSendButton());
    EXPECT_EQ(alerts.back().text, "Введите причину наказания");
}

}  // namespace
}  // namespace qm::test
