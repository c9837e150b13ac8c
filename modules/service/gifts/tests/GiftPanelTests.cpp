// The sending panel: the form check, the money check with the bank button, the command's keys,
// the success alert matched by the command's own number, the clan form and the clearing.

#include "modules/service/gifts/tests/GiftsFixture.h"

#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/service/gifts/GUIGiftPanel.h"
#include "modules/service/gifts/GUIGiftsList.h"

namespace qm::test {
namespace {

using Gui::Units::S;

// Drives a GUIGiftPanel on its own, without the gifts window: choices and command replies arrive
// over the bus, and presses go straight to the panel's event handler. What the panel does is read
// from the fixture's captured commands and alerts. A send takes its number from sendResult, and a
// posted reply counts only when it carries that number. Each test starts with the recipient
// "Получатель" filled in and no gift chosen.
class GiftPanelTest : public GiftsFixture {
protected:
    void SetUp() override {
        GiftsFixture::SetUp();
        panel = std::make_shared<GUIGiftPanel>(S(500.f), S(900.f));
        panel->init();
        panel->setup("Получатель");
    }
    void TearDown() override {
        // The panel goes first, while the main screen and the gift records it works with still
        // exist; the base TearDown removes both.
        panel.reset();
        GiftsFixture::TearDown();
    }
    // Stands in for the list: the choice travels as the same bus event, and the flush lets it
    // reach the panel before the test goes on.
    void choose(int giftTplId) {
        Model::getInstance()->post(BusEvent::kGiftChosen, {{"giftId", giftTplId}});
        flush();
    }
    void typeRecipient(const std::string& text) { panel->getRecipientEdit()->setText(text); }
    void pressSend() { press(*panel, panel->getSendButton().get(), 0); }
    void reply(int seq, bool status) {
        Model::getInstance()->post(BusEvent::kCommandReply, {{"seq", seq}, {"status", status}});
        flush();
    }
    std::shared_ptr<GUIGiftPanel> panel;
};

TEST_F(GiftPanelTest, RecipientCheckIsExactAndKeepsTheForm) {
    struct Case {
        std::string typed;
        std::string alert;  // empty: sent as typed
    };
    // The player's nick is "Странник", and only that exact text is refused. A lower-case first
    // letter or a trailing space makes it another name, and three spaces are not an empty name, so
    // all of these are sent untrimmed.
    const std::vector<Case> cases = {
        {"", "Не указано имя получателя"},
        {"Странник", "Отправлять подарок себе нельзя"},
        {"странник", ""},
        {"Странник ", ""},
        {"   ", ""},
    };
    // One choice serves all five cases, because neither a refusal nor a send drops it. The rose
    // costs 5 of the fixture's 1000 game money, so the money check stays out of the way.
    choose(kRose);
    for (const Case& c : cases) {
        SCOPED_TRACE("typed '" + c.typed + "'");
        // Both captures grow over the whole test, so they are emptied for each case to keep the
        // counts and index 0 about this press.
        sent.clear();
        alerts.clear();
        typeRecipient(c.typed);
        pressSend();
        if (c.alert.empty()) {
            EXPECT_TRUE(alerts.empty());
            ASSERT_EQ(commands("gift").size(), 1u);
            EXPECT_EQ(commands("gift")[0].get("nick").toString(), c.typed);
            EXPECT_EQ(commands("gift")[0].get("giftTplId").toInt(), kRose);
        } else {
            EXPECT_TRUE(sent.empty());
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Покупка подарка");
            EXPECT_EQ(alerts[0].text, c.alert);
            EXPECT_TRUE(alerts[0].buttons.empty());
            EXPECT_EQ(panel->getRecipientEdit()->getText(), c.typed) << "the form keeps its content";
        }
    }
}

TEST_F(GiftPanelTest, MoneyOfTheGiftsOwnTypeDecides) {
    struct Case {
        int gift;
        int money;
        int real;
        bool sent;
    };
    // The cases sit on both sides of the price: 4 is short of 5, while exactly 5 is enough. The
    // other purse never helps: 500 real money does not pay for the rose, nor 1000 game money for
    // the honey. The charm costs 1,000,000 and still goes out with both purses empty.
    const std::vector<Case> cases = {
        {kRose, 4, 500, false},         // 5 game money
        {kRose, 5, 0, true},
        {kHoney, 1000, 6, false},       // 7 real money
        {kHoney, 0, 7, true},
        {kGingerbread, 0, 0, true},     // free
        {kCharm, 0, 0, true},           // an unknown money type is never short
    };
    typeRecipient("Получатель");
    for (const Case& c : cases) {
        SCOPED_TRACE("gift " + std::to_string(c.gift) + " money " + std::to_string(c.money));
        sent.clear();
        alerts.clear();
        data().m_money = c.money;
        data().m_real = c.real;
        choose(c.gift);
        typeRecipient("Получатель");
        pressSend();
        EXPECT_EQ(commands("gift").size(), c.sent ? 1u : 0u);
        if (c.sent) continue;
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0].title, "Покупка подарка");
        EXPECT_EQ(alerts[0].text,
                  "Недостаточно денег для покупки подарка. Воспользуйтесь банком для пополнения своего счета.");
        ASSERT_EQ(alerts[0].buttons.size(), 1u);
        EXPECT_EQ(alerts[0].buttons.front().text, "Банк");
        EXPECT_EQ(alerts[0].buttons.front().style, "Green");
        EXPECT_EQ(alerts[0].buttons.front().tag, -63);
    }
}

TEST_F(GiftPanelTest, CommandCarriesNoteAndAnonymOnlyWhenGiven) {
    choose(kRose);
    pressSend();
    ASSERT_EQ(sent.size(), 1u);
    // The keys must be missing altogether, not present with an empty text or false, so the test
    // asks hasKey and not the value.
    EXPECT_FALSE(sent[0].hasKey("note"));
    EXPECT_FALSE(sent[0].hasKey("anonym"));

    sent.clear();
    panel->getNoteEdit()->setText("С праздником!");
    panel->getAnonymous()->setChecked(true);
    pressSend();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("note").toString(), "С праздником!");
    EXPECT_TRUE(sent[0].get("anonym").toBool());
    EXPECT_EQ(panel->getNoteEdit()->getText(), "С праздником!") << "the form is not emptied";

    // A gift that cannot go anonymously hides the box and unticks it.
    sent.clear();
    // The box is still ticked from the step before, which gives the unticking something to undo.
    choose(kCharm);
    EXPECT_FALSE(panel->getAnonymous()->isVisible());
    EXPECT_FALSE(panel->getAnonymous()->isChecked());
    pressSend();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].hasKey("anonym"));
    choose(kRose);
    EXPECT_TRUE(panel->getAnonymous()->isVisible());
}

TEST_F(GiftPanelTest, NoGiftChosenSendsNothing) {
    EXPECT_FALSE(panel->getPreview()->isVisible());
    EXPECT_TRUE(panel->getChoosePrompt()->isVisible());
    // The press is handed straight to the panel, past the inactive button, so this shows that the
    // send handler itself stops without a gift. An id with no template counts as no choice.
    pressSend();
    choose(999);  // no such template
    pressSend();
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(panel->getSendButton()->isInteractive());
}

TEST_F(GiftPanelTest, SuccessAlertOnlyForTheRepliedCommand) {
    // The number the command sender will return; the panel keeps it as pending until a reply with
    // the same number comes.
    sendResult = 41;
    choose(kRose);
    pressSend();
    EXPECT_EQ(panel->getPendingSeq(), 41);
    // A reply with another number must leave the pending one in place, or the real answer below
    // would be missed.
    reply(40, true);  // another command's reply
    EXPECT_TRUE(alerts.empty());
    reply(41, true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Подарок");
    EXPECT_EQ(alerts[0].text, "Подарок Роза отправлен пользователю Получатель");
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Закрыть");
    EXPECT_EQ(alerts[0].buttons.front().tag, 0);
    // The matching reply ends the wait: the number returns to 0 and the listener goes, so the
    // repeated reply finds nobody.
    EXPECT_EQ(panel->getPendingSeq(), 0);
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kCommandReply, panel.get()));
    reply(41, true);
    EXPECT_EQ(alerts.size(), 1u) << "answered once";

    // A failed reply is forgotten silently.
    alerts.clear();
    sendResult = 42;
    // No new choice is needed, since a confirmed send leaves the gift and the recipient in the
    // form.
    pressSend();
    reply(42, false);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(panel->getPendingSeq(), 0);
}

TEST_F(GiftPanelTest, RefusedCommandWaitsForNoReply) {
    choose(kRose);
    sendResult = -1;  // the command sender refused it
    pressSend();
    // The refusal code must not be stored as a number to wait for: pending stays 0, not -1, and no
    // listener is added.
    EXPECT_EQ(panel->getPendingSeq(), 0);
    EXPECT_FALSE(Model::getInstance()->hasListener(BusEvent::kCommandReply, panel.get()));
    // The reply to the next command the player sends (it gets the number the refused one did not).
    reply(1, true);
    EXPECT_TRUE(alerts.empty());
}

TEST_F(GiftPanelTest, ClanGiftNamesTheClanAndClearingEmptiesTheForm) {
    BusRecorder cleared({BusEvent::kGiftChoiceCleared});
    sendResult = 7;
    choose(kBanner);
    // SetUp opened the panel for a player, so the clan caption comes from the chosen gift, whose
    // template has "forClan".
    EXPECT_EQ(panel->getRecipientCaption()->getStoredText(), "Название клана:");
    typeRecipient("Братство Туманной гавани");
    pressSend();
    ASSERT_EQ(commands("gift").size(), 1u);
    EXPECT_EQ(commands("gift")[0].get("nick").toString(), "Братство Туманной гавани");
    reply(7, true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Подарок Знамя отправлен клану Братство Туманной гавани");

    // The note and the box are filled before the clearing, so that the empty values checked below
    // are its work.
    panel->getNoteEdit()->setText("Слава!");
    panel->getAnonymous()->setChecked(true);
    press(*panel, panel->getClearButton().get(), 0);
    EXPECT_EQ(panel->getRecipientEdit()->getText(), "");
    EXPECT_EQ(panel->getNoteEdit()->getText(), "");
    EXPECT_EQ(panel->getGiftTplId(), 0);
    EXPECT_FALSE(panel->getAnonymous()->isChecked());
    EXPECT_FALSE(panel->getSendButton()->isInteractive());
    EXPECT_EQ(panel->getRecipientCaption()->getStoredText(), "Имя получателя:");
    EXPECT_FALSE(panel->getPreview()->isVisible());
    EXPECT_TRUE(panel->getChoosePrompt()->isVisible());
    // Exactly one notice: the recorder has listened since the start, so choosing, sending and the
    // reply posted none.
    EXPECT_EQ(cleared.events.size(), 1u);
}

TEST_F(GiftPanelTest, ResetDropsButtonsAndTheChoiceWithoutNotice) {
    BusRecorder cleared({BusEvent::kGiftChoiceCleared});
    sendResult = 9;
    choose(kRose);
    pressSend();
    // The reset comes while command 9 is still unanswered. It must end the listening for choices
    // but keep the listening for that reply.
    panel->reset();
    EXPECT_FALSE(panel->getSendButton());
    EXPECT_FALSE(panel->getClearButton());
    EXPECT_EQ(panel->getButtonBar()->getChildCount(), 0);
    EXPECT_TRUE(cleared.events.empty());
    choose(kHoney);
    EXPECT_EQ(panel->getGiftTplId(), 0) << "the choice is no longer heard";
    // A reply after the closing still confirms the gift.
    reply(9, true);
    ASSERT_EQ(alerts.size(), 1u);
    // The text names the gift and the recipient of the sent command, although the panel's own
    // choice is already dropped.
    EXPECT_EQ(alerts[0].text, "Подарок Роза отправлен пользователю Получатель");
    // The next opening makes the buttons anew with the recipient preset.
    panel->setup("Гром");
    EXPECT_TRUE(panel->getSendButton());
    // Two and not four: reset emptied the bar, so setup adds one send and one clear button.
    EXPECT_EQ(panel->getButtonBar()->getChildCount(), 2);
    EXPECT_EQ(panel->getRecipientEdit()->getText(), "Гром");
}

}  // namespace
}  // namespace qm::test
