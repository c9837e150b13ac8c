// The fashion strip: the listed records and their order, the purchase panel's state table, its
// prices, the confirmation, the money check and the unique-fashion warning, the preselection and
// the selection event, the reply of "setFashion", the icons' looks and the strip's pixels.

#include <gtest/gtest.h>

#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUIMoney.h"
#include "gui/GUISprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/spellbook/dressroom/GUIFashionPanels.h"
#include "modules/spellbook/dressroom/tests/DressRoomTestSupport.h"
#include "protocol/events/EventFactory.h"
#include "tests/support/BusRecorder.h"

namespace {

using qm::test::DressRoomTest;

// Tests the fashion icons, the purchase panel and the strip that joins them. An icon's click or
// the strip's refresh posts a fashion, a background or both on the bus; the strip answers by
// selecting the icons and passing the pair to the purchase panel, which chooses its button and
// prices from what the user owns. A purchase goes through alerts, then the command, then the
// matching reply, and the fixture records the alerts, their buttons and the sent commands. Bus
// events take effect at a flush, so a test flushes between a post and its checks.
class FashionPanelsTest : public DressRoomTest {
protected:
    void SetUp() override {
        DressRoomTest::SetUp();
        // The cases below depend on these records. Fashion 2 costs 30 game money and 5 costs 5
        // real money; 3 is for the other gender and 4 is unique. Background 2 costs 100 game
        // money, 3 is unique and 4 is free.
        setFashions(defaultFashions(), defaultFashionBgs());
        wearFashion(1, 1, {1}, {1});
    }

    // Works for fashions and backgrounds alike, because both record types keep their id in field
    // 0.
    template <class Record>
    static std::vector<int> ids(const std::vector<Record>& records) {
        std::vector<int> out;
        for (const Record& r : records) out.push_back(r.m_fields.getInt(0));
        return out;
    }
    static std::vector<int> tags(const GUIListPanel& list) {
        std::vector<int> out;
        for (int i = 0; i < list.getItemCount(); ++i) out.push_back(list.getItemAt(i)->getTag());
        return out;
    }
    // Collects every selected item, so a list that kept an old selection beside the new one would
    // show two tags.
    static std::vector<int> selected(const GUIListPanel& list) {
        std::vector<int> out;
        for (int i = 0; i < list.getItemCount(); ++i)
            if (list.getItemAt(i)->isSelected()) out.push_back(list.getItemAt(i)->getTag());
        return out;
    }
    // Null when no item has the tag or the item is not a fashion icon.
    static GUIFashionIcon* icon(const GUIListPanel& list, int id) {
        for (int i = 0; i < list.getItemCount(); ++i)
            if (list.getItemAt(i)->getTag() == id) return dynamic_cast<GUIFashionIcon*>(list.getItemAt(i).get());
        return nullptr;
    }
    /// "current", "apply", "fashion", "background", "set" or "" (none of them shows).
    static std::string shown(const GUIFashionBuyPanel& p) {
        std::string out;
        if (p.getCurrentLabel()->isVisible()) out += "current";
        if (p.getApplyButton()->isVisible()) out += "apply";
        if (p.getBuyFashionButton()->isVisible()) out += "fashion";
        if (p.getBuyBackgroundButton()->isVisible()) out += "background";
        if (p.getBuySetButton()->isVisible()) out += "set";
        return out;
    }
    // A purchase panel on its own, without the strip that would feed it from the bus. What the
    // user owns and wears has to be set before this call, since the refresh picks the button and
    // the prices from it.
    std::shared_ptr<GUIFashionBuyPanel> buyPanel(int fashionId, int bgId) {
        auto p = make<GUIFashionBuyPanel>(220);
        p->setSelection(fashionId, bgId);
        p->refresh();
        return p;
    }
    // Reports a click of the set button whichever button shows. The tests use it for single parts
    // and owned pairs too, as the command carries both ids in each case.
    static void click(GUIFashionBuyPanel& p) {
        p.onWidgetEvent(p.getBuySetButton().get(), 0, GUIWidget::kUiClicked, {});
    }
    // A negative id leaves its key out of the event, as an icon's click does for the other list; 0
    // would still be posted as a key. The flush delivers the event before the caller checks
    // anything.
    static void post376(int fashionId, int bgId) {
        EventParams params;
        if (fashionId >= 0) params["fashionId"] = fashionId;
        if (bgId >= 0) params["fashionBgId"] = bgId;
        Model::getInstance()->post(BusEvent::kFashionChosen, params);
        flush();
    }
    // Runs the first button that has both the tag and a callback. A button that merely closes its
    // alert has no callback, so pressing it here fails the test.
    void pressAlertButton(int tag) {
        for (const auto& b : alertButtons)
            if (b.tag == tag && b.callback) return b.callback();
        ADD_FAILURE() << "no alert button with an action and the tag " << tag;
    }
    void expectSetFashion(const core::Amf& cmd, int fashionId, int bgId) {
        EXPECT_EQ(cmd.get("cmd").toString(), "setFashion");
        EXPECT_EQ(cmd.get("fashionId").toInt(), fashionId);
        EXPECT_EQ(cmd.get("fashionBgId").toInt(), bgId);
    }
};

// The first argument is the player's gender, and true as the last one leaves unique records out.
// Fashion 4 thus appears in the list with false, while 3 stays away from gender 1 and 5 from
// gender 2.
TEST_F(FashionPanelsTest, ListsLeaveOutUniqueRecordsAndTheOtherGenderInOrderThenIdOrder) {
    EXPECT_EQ(ids(listFashions(1, true)), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(ids(listFashions(2, true)), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ids(listFashions(0, true)), (std::vector<int>{1, 2, 3, 5})) << "gender 0 fits every record";
    EXPECT_EQ(ids(listFashions(1, false)), (std::vector<int>{1, 2, 4, 5}));
    EXPECT_EQ(ids(listFashionBgs(true)), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(ids(listFashionBgs(false)), (std::vector<int>{1, 2, 3, 4}));
    // Equal orders stand in id order; a lower order goes first whatever its id.
    setFashions({{7, 2, false, 0, 0, kGame}, {6, 2, false, 0, 0, kGame}, {9, 1, false, 0, 0, kGame}},
                {{5, 3, false, 0, 0, kGame}, {4, 3, false, 0, 0, kGame}, {8, 0, false, 0, 0, kGame}});
    // Fashion 9 has order 1 and leads; 6 and 7 share order 2 and were stored the other way round,
    // so their order here comes from sorting.
    EXPECT_EQ(ids(listFashions(1, true)), (std::vector<int>{9, 6, 7}));
    EXPECT_EQ(ids(listFashionBgs(true)), (std::vector<int>{8, 4, 5}));
}

TEST_F(FashionPanelsTest, TheBuyPanelShowsTheOneButtonThatFitsThePair) {
    // Ownership of the two parts decides between the four purchase states, and "current" needs the
    // pair to be worn as well. An id without a record hides everything, even when the other part
    // is valid and owned.
    const struct {
        const char* title;
        int fashion, bg;
        std::vector<int> owned, ownedBgs;
        const char* expected;
    } cases[] = {
        {"both owned and worn", 1, 1, {1}, {1}, "current"},
        {"both owned, not worn", 2, 2, {1, 2}, {1, 2}, "apply"},
        {"only the background owned", 2, 1, {1}, {1}, "fashion"},
        {"only the fashion owned", 1, 2, {1}, {1}, "background"},
        {"neither owned", 2, 2, {1}, {1}, "set"},
        {"a fashion without record", 77, 1, {1}, {1}, ""},
        {"a background without record", 1, 77, {1}, {1}, ""},
    };
    for (const auto& c : cases) {
        // Set anew for each case and before the panel is built, because the panel reads the
        // ownership when it refreshes.
        wearFashion(1, 1, c.owned, c.ownedBgs);
        auto p = buyPanel(c.fashion, c.bg);
        EXPECT_EQ(shown(*p), c.expected) << c.title;
    }
    // Without a record the clicks do nothing.
    auto p = buyPanel(77, 2);
    // The events go to the panel directly, so hidden buttons are covered as well: the handler
    // itself has to refuse a pair without a record.
    for (const auto& b : {p->getBuyFashionButton(), p->getBuyBackgroundButton(), p->getBuySetButton(),
                          p->getApplyButton()})
        p->onWidgetEvent(b.get(), 0, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(FashionPanelsTest, PricesCountOnlyTheUnownedPartsByMoneyKind) {
    // The user owns fashion 1 and background 1 here. For 5 with 2 the prices differ in kind and
    // stay apart, 5 real and 100 game; for 2 with 2 both are game money and add up to 30 + 100 =
    // 130. The text names just the kinds that are not 0.
    const struct {
        int fashion, bg;
        int real, game;
        bool priceShown;
        const char* confirmation;
    } cases[] = {
        {5, 2, 5, 100, true, "{REAL 5} и {MONEY 100}"},
        {2, 1, 0, 30, true, "{MONEY 30}"},
        {5, 1, 5, 0, true, "{REAL 5}"},
        {2, 2, 0, 130, true, "{MONEY 130}"},
    };
    for (const auto& c : cases) {
        auto p = buyPanel(c.fashion, c.bg);
        EXPECT_EQ(p->getRealPrice(), c.real) << c.fashion << "/" << c.bg;
        EXPECT_EQ(p->getGamePrice(), c.game) << c.fashion << "/" << c.bg;
        EXPECT_EQ(p->getPriceLabel()->isVisible(), c.priceShown);
        EXPECT_EQ(p->getRealMoney()->isVisible(), c.real != 0);
        EXPECT_EQ(p->getGameMoney()->isVisible(), c.game != 0);
        if (c.real != 0) EXPECT_EQ(p->getRealMoney()->getReal(), c.real);
        if (c.game != 0) EXPECT_EQ(p->getGameMoney()->getMoney(), c.game);
        // Cleared for each case so that the alert counted below comes from this click.
        alerts.clear();
        click(*p);
        // The question appears instead of the bank's offer, so the fixture's user must have enough
        // money for every case in the table.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(alerts[0], std::string("Покупка миниобраза|Вы уверены, что хотите потратить со своего счета ") +
                                 c.confirmation + "?");
        EXPECT_TRUE(sent.empty()) << "nothing is sent before the confirmation";
    }
    // Owned parts cost nothing.
    wearFashion(1, 1, {1, 5}, {1});
    auto p = buyPanel(5, 2);
    EXPECT_EQ(p->getRealPrice(), 0);
    EXPECT_EQ(p->getGamePrice(), 100);
}

TEST_F(FashionPanelsTest, YesSendsThePairTakenAtTheClickAndNoSendsNothing) {
    auto p = buyPanel(5, 2);
    // The click opens the question; the command waits for the callback of its first button.
    click(*p);
    ASSERT_EQ(alertButtons.size(), 2u);
    EXPECT_EQ(alertButtons.front().text, "Да");
    EXPECT_EQ(alertButtons.front().style, "Green");
    EXPECT_EQ(alertButtons.front().tag, 0);
    EXPECT_EQ(alertButtons.back().text, "Нет");
    EXPECT_EQ(alertButtons.back().style, "Red");
    EXPECT_EQ(alertButtons.back().tag, -255);
    // Refusing needs no action: the button closes the alert and carries no callback.
    EXPECT_FALSE(alertButtons.back().callback);
    p->setSelection(2, 1);  // the player picks another pair while the question shows
    pressAlertButton(0);
    ASSERT_EQ(sent.size(), 1u);
    // The callback keeps the pair that the question was about, 5 and 2, so the later selection
    // does not change what is bought.
    expectSetFashion(sent[0], 5, 2);
    // The pair is noted as pending when the command goes out. The reply carries a number and a
    // status but no ids, so this is where the pair to wear comes from.
    EXPECT_EQ(user()->getData().m_pendingFashionId, 5);
}

TEST_F(FashionPanelsTest, AFreeOrOwnedPairIsSentAtTheClickWithoutAQuestion) {
    // Two ways to a price of 0: background 4 is not owned but free, and in the second case both
    // parts are owned. Neither needs money, so the question is skipped.
    const struct {
        int fashion, bg;
        std::vector<int> owned, ownedBgs;
    } cases[] = {{1, 4, {1}, {1}}, {2, 2, {1, 2}, {1, 2}}};
    for (const auto& c : cases) {
        sent.clear();
        wearFashion(1, 1, c.owned, c.ownedBgs);
        auto p = buyPanel(c.fashion, c.bg);
        click(*p);
        // Never cleared in the loop, so it covers the earlier case too.
        EXPECT_TRUE(alerts.empty());
        ASSERT_EQ(sent.size(), 1u);
        expectSetFashion(sent[0], c.fashion, c.bg);
    }
}

TEST_F(FashionPanelsTest, TooLittleMoneyOfEitherKindOffersTheBankAndSendsNothing) {
    // Both kinds are checked separately and an exact balance is enough. For a price of 30 game
    // money, 30 passes and 29 fails even with 1000 real money beside it. For 5 real and 100 game,
    // 99 game money fails although the real part is covered.
    const struct {
        int fashion, bg, money, real;
        bool refused;
    } cases[] = {{2, 1, 29, 1000, true}, {2, 1, 30, 0, false}, {5, 1, 0, 4, true}, {5, 2, 100, 5, false},
                 {5, 2, 99, 5, true}};
    for (const auto& c : cases) {
        alerts.clear();
        sent.clear();
        user()->getData().m_money = c.money;
        user()->getData().m_real = c.real;
        auto p = buyPanel(c.fashion, c.bg);
        click(*p);
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(sent.empty());
        // An affordable pair ends at the question, which is still no command.
        if (!c.refused) {
            EXPECT_NE(alerts[0].find("Вы уверены"), std::string::npos) << alerts[0];
            continue;
        }
        EXPECT_EQ(alerts[0],
                  "Покупка миниобраза|К сожалению, на вашем счету недостаточно средств для совершения покупки. "
                  "Воспользуйтесь банком для пополнения своего счета.");
        // alertButtons describes the latest alert: it is not cleared in the loop, yet two buttons
        // are expected each time.
        ASSERT_EQ(alertButtons.size(), 2u);
        EXPECT_EQ(alertButtons.front().text, "Закрыть");
        EXPECT_EQ(alertButtons.front().tag, -255);
        EXPECT_EQ(alertButtons.back().text, "Банк");
        EXPECT_EQ(alertButtons.back().style, "Green");
        EXPECT_EQ(alertButtons.back().tag, -63);
    }
}

TEST_F(FashionPanelsTest, AWornUniqueFashionWarnsFirstAndGoesOnOnlyFromItsButton) {
    // Fashion 4 is unique, and wearing it is what brings the warning; the pair being bought is an
    // ordinary one.
    wearFashion(4, 1, {1, 4}, {1});
    auto p = buyPanel(2, 1);
    click(*p);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0], "Покупка миниобраза|Разумно ли менять уникальный образ на сменный? Великие Драконы "
                         "полагают, что нет.");
    ASSERT_EQ(alertButtons.size(), 1u);
    EXPECT_EQ(alertButtons.front().text, "Закрыть");
    EXPECT_EQ(alertButtons.front().style, "Red");
    // Despite its text, this button has the action tag 0 and a callback, and pressing it continues
    // the purchase.
    EXPECT_EQ(alertButtons.front().tag, 0);
    EXPECT_TRUE(sent.empty()) << "nothing is sent while the warning shows";
    pressAlertButton(0);
    // The warning leads to the usual question about 30 game money, not to the command; that still
    // needs its own confirmation.
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_NE(alerts[1].find("{MONEY 30}"), std::string::npos) << alerts[1];
    EXPECT_TRUE(sent.empty());

    // The dress room closed while the warning showed: its button finds no panel and does nothing.
    alerts.clear();
    alertButtons.clear();
    p.reset();
    auto gone = buyPanel(2, 1);
    click(*gone);
    ASSERT_EQ(alerts.size(), 1u);
    std::weak_ptr<GUIFashionBuyPanel> closed = gone;
    gone.reset();
    // The warning's callback is still stored in alertButtons at this point, so this also proves
    // that it does not keep the panel alive.
    ASSERT_TRUE(closed.expired());
    pressAlertButton(0);
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(sent.empty());

    // An owned pair goes straight to the command from the warning's button.
    alerts.clear();
    wearFashion(4, 1, {1, 4}, {1});
    // Nothing is left to pay for an owned pair, so the question is skipped after the warning and
    // the command follows at once.
    auto owned = buyPanel(1, 1);
    click(*owned);
    EXPECT_TRUE(sent.empty());
    pressAlertButton(0);
    ASSERT_EQ(sent.size(), 1u);
    expectSetFashion(sent[0], 1, 1);
}

TEST_F(FashionPanelsTest, RefreshListsTheIconsAndPostsTheWornPair) {
    // Recording starts before the panel exists, so the count includes the first post of its
    // refresh.
    qm::test::BusRecorder bus{BusEvent::kFashionChosen};
    auto panel = make<GUIFashionBottomPanel>(1000);
    EXPECT_EQ(panel->getHeight(), S(220.f));
    panel->refresh();
    // The strip shows the lists without unique records, so fashion 4 and background 3 have no
    // icons.
    EXPECT_EQ(tags(*panel->getFashionList()), (std::vector<int>{1, 2, 5}));
    EXPECT_EQ(tags(*panel->getBackgroundList()), (std::vector<int>{1, 2, 4}));
    EXPECT_TRUE(icon(*panel->getFashionList(), 1)->isOwned());
    EXPECT_FALSE(icon(*panel->getFashionList(), 2)->isOwned());
    EXPECT_TRUE(icon(*panel->getBackgroundList(), 4)->isBackground());
    // refresh() posts the worn pair and the selection follows from the event, so it is checked
    // after the flush.
    flush();
    ASSERT_EQ(bus.count(BusEvent::kFashionChosen), 1u);
    const EventParams posted = bus.of(BusEvent::kFashionChosen)[0];
    EXPECT_EQ(boost::any_cast<int>(posted.at("fashionId")), 1);
    EXPECT_EQ(boost::any_cast<int>(posted.at("fashionBgId")), 1);
    EXPECT_EQ(selected(*panel->getFashionList()), (std::vector<int>{1}));
    EXPECT_EQ(selected(*panel->getBackgroundList()), (std::vector<int>{1}));
    EXPECT_EQ(shown(*panel->getBuyPanel()), "current");

    // A second refresh subscribes once: one 376 brings one refresh of the buy panel's selection.
    panel->refresh();
    flush();
    // Each refresh posts once, giving two in total.
    EXPECT_EQ(bus.count(BusEvent::kFashionChosen), 2u);
    // Still three items: refreshing rebuilds the list instead of adding to it.
    EXPECT_EQ(panel->getFashionList()->getItemCount(), 3);

    // Hiding empties both lists and ends the subscription, so the pair 2 and 2 posted next does
    // not reach the purchase panel.
    panel->onHide();
    EXPECT_EQ(panel->getFashionList()->getItemCount(), 0);
    EXPECT_EQ(panel->getBackgroundList()->getItemCount(), 0);
    post376(2, 2);
    EXPECT_EQ(panel->getBuyPanel()->getFashionId(), 1) << "a hidden panel does not follow the selection";
    EXPECT_EQ(panel->getBuyPanel()->getFashionBgId(), 1);
}

TEST_F(FashionPanelsTest, PreselectionFollowsTheWornPairUnlessItIsUniqueOrNotListed) {
    // Each part is decided on its own. A listed one is kept; a unique one, one without a record
    // and none at all give way to the first listed. An ordinary record that the list leaves out
    // for its gender gives 0, which selects nothing, as fashion 3 shows beside the kept background
    // 2.
    const struct {
        const char* title;
        int wornFashion, wornBg;
        int postedFashion, postedBg;
    } cases[] = {
        {"worn and listed", 2, 2, 2, 2},
        {"unique: the first listed", 4, 3, 1, 1},
        {"the other gender's: none", 3, 2, 0, 2},
        {"nothing worn: the first listed", 0, 0, 1, 1},
        {"without record: the first listed", 42, 42, 1, 1},
    };
    for (const auto& c : cases) {
        wearFashion(c.wornFashion, c.wornBg, {1}, {1});
        qm::test::BusRecorder bus{BusEvent::kFashionChosen};
        auto panel = make<GUIFashionBottomPanel>(1000);
        // A selection that differs from every expected result, so a posted 0 can be told apart. In
        // the third case fashion 5 stays while background 4 becomes 2.
        panel->getBuyPanel()->setSelection(5, 4);
        panel->refresh();
        flush();
        ASSERT_EQ(bus.count(BusEvent::kFashionChosen), 1u) << c.title;
        const EventParams posted = bus.of(BusEvent::kFashionChosen)[0];
        EXPECT_EQ(boost::any_cast<int>(posted.at("fashionId")), c.postedFashion) << c.title;
        EXPECT_EQ(boost::any_cast<int>(posted.at("fashionBgId")), c.postedBg) << c.title;
        EXPECT_EQ(panel->getBuyPanel()->getFashionId(), c.postedFashion ? c.postedFashion : 5)
            << c.title << ": a posted 0 keeps the previous selection";
        EXPECT_EQ(panel->getBuyPanel()->getFashionBgId(), c.postedBg ? c.postedBg : 4) << c.title;
        // Ends this panel's subscription before the next case posts its own pair.
        panel->onHide();
    }
}

TEST_F(FashionPanelsTest, AnEmptyFashionTablePostsZeroAndTheButtonsStayHidden) {
    setFashions({}, defaultFashionBgs());
    qm::test::BusRecorder bus{BusEvent::kFashionChosen};
    auto panel = make<GUIFashionBottomPanel>(1000);
    panel->refresh();
    flush();
    ASSERT_EQ(bus.count(BusEvent::kFashionChosen), 1u);
    // With no first record to fall back on, the id is 0. No fashion record matches it, so the
    // purchase panel shows no button although the backgrounds are there.
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kFashionChosen)[0].at("fashionId")), 0);
    EXPECT_EQ(panel->getFashionList()->getItemCount(), 0);
    EXPECT_EQ(shown(*panel->getBuyPanel()), "");
    panel->onHide();
}

TEST_F(FashionPanelsTest, TheSelectionEventSelectsByTagAndAnUnknownIdDeselectsTheList) {
    auto panel = make<GUIFashionBottomPanel>(1000);
    panel->refresh();
    flush();
    post376(2, -1);  // an icon's click: its own key only
    EXPECT_EQ(selected(*panel->getFashionList()), (std::vector<int>{2}));
    // The key missing from the event leaves the background where the preselection put it.
    EXPECT_EQ(selected(*panel->getBackgroundList()), (std::vector<int>{1}));
    EXPECT_EQ(panel->getBuyPanel()->getFashionId(), 2);
    EXPECT_EQ(panel->getBuyPanel()->getFashionBgId(), 1);
    EXPECT_EQ(shown(*panel->getBuyPanel()), "fashion");
    post376(-1, 4);
    EXPECT_EQ(selected(*panel->getBackgroundList()), (std::vector<int>{4}));
    // Neither fashion 2 nor background 4 is owned. That the background is free does not matter
    // here: the button follows ownership, not price.
    EXPECT_EQ(shown(*panel->getBuyPanel()), "set");
    post376(99, -1);
    EXPECT_TRUE(selected(*panel->getFashionList()).empty()) << "an id in neither list deselects every icon";
    // The fashion list loses its selection, and the background list is untouched because its key
    // was absent.
    EXPECT_EQ(selected(*panel->getBackgroundList()), (std::vector<int>{4}));
    EXPECT_EQ(shown(*panel->getBuyPanel()), "") << "an id without record hides the buttons";
    panel->onHide();
}

TEST_F(FashionPanelsTest, OnlyTheMatchingSuccessfulReplyWearsThePairAndShowsTheCurrentSet) {
    // Replaces the fixture's sink to fix the command number at 21, which the reply has to repeat.
    // Commands are still recorded in sent.
    CommandSender::setSendSink([this](const core::Amf& command, bool) {
        sent.push_back(command);
        return 21;
    });
    auto panel = make<GUIFashionBottomPanel>(1000);
    panel->refresh();
    flush();
    // Picks fashion 2 with the worn background 1, a purchase of 30 game money that goes through
    // the question before it is sent.
    post376(2, -1);
    click(*panel->getBuyPanel());
    pressAlertButton(0);
    ASSERT_EQ(sent.size(), 1u);
    // Feeds a reply in as if it came from the server. The second flush is for events posted while
    // the first one handles the reply.
    const auto reply = [](int seq, bool status) {
        CommandSender::postServerEvent(
            createReply("setFashion", qm::test::object({{"seq", seq}, {"status", status}})),
            std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
        flush();
        flush();
    };
    // Successful but numbered 20, so it belongs to another command and the pending pair must stay
    // unworn.
    reply(20, true);
    EXPECT_EQ(user()->getFashionId(), 1) << "another number changes nothing";
    EXPECT_EQ(shown(*panel->getBuyPanel()), "fashion");
    reply(21, true);
    EXPECT_EQ(user()->getFashionId(), 2);
    // The bought fashion is now owned as well as worn, and the open strip follows: the panel turns
    // to "current" and the icon gains its owned mark without a refresh from the test.
    EXPECT_TRUE(user()->hasFashion(2));
    EXPECT_EQ(shown(*panel->getBuyPanel()), "current");
    EXPECT_TRUE(icon(*panel->getFashionList(), 2)->isOwned());
    EXPECT_EQ(selected(*panel->getFashionList()), (std::vector<int>{2}));
    panel->onHide();
}

TEST_F(FashionPanelsTest, AnIconShowsItsStatesAndItsClickPostsOnlyItsOwnKey) {
    qm::test::BusRecorder bus{BusEvent::kFashionChosen};
    // The arguments are whether it is a background, the id, the picture and whether it is owned.
    auto fashion = make<GUIFashionIcon>(false, 2, "test_white.png", true);
    auto background = make<GUIFashionIcon>(true, 4, "test_white.png", false);
    EXPECT_GT(fashion->getWidth(), 0);
    EXPECT_EQ(fashion->getWidth(), fashion->getFrame()->getWidth());
    EXPECT_EQ(fashion->getTag(), 2);
    EXPECT_TRUE(fashion->getFrame()->isVisible());
    EXPECT_FALSE(fashion->getSelectedFrame()->isVisible());
    EXPECT_TRUE(fashion->getOwnedMark()->isVisible());
    EXPECT_FALSE(background->getOwnedMark()->isVisible());
    // The owned mark must be drawn over the picture, or the picture would cover it.
    EXPECT_GT(fashion->getOwnedMark()->getZOrder(), fashion->getIcon()->getZOrder());
    fashion->setSelected(true);
    EXPECT_FALSE(fashion->getFrame()->isVisible());
    EXPECT_TRUE(fashion->getSelectedFrame()->isVisible());
    // One channel is enough to tell the states apart: 255 is the full picture, 192 the darkened
    // one under the pointer or while pressed.
    const auto tint = [](const GUIFashionIcon& i) { return static_cast<int>(i.getIcon()->getColor().r); };
    EXPECT_EQ(tint(*fashion), 255);
    fashion->setHovered(true);
    EXPECT_EQ(tint(*fashion), 192);
    // Hover is taken back first, so the darkening checked next comes from the press alone.
    fashion->setHovered(false);
    fashion->setPressed(true);
    EXPECT_EQ(tint(*fashion), 192);
    fashion->setPressed(false);
    EXPECT_EQ(tint(*fashion), 255);

    fashion->onWidgetEvent(fashion.get(), 0, GUIWidget::kUiClicked, {});
    background->onWidgetEvent(background.get(), 0, GUIWidget::kUiClicked, {});
    // The icon ignores a click whose sender is another widget, so three reports give two posts.
    background->onWidgetEvent(fashion.get(), 0, GUIWidget::kUiClicked, {});  // not its own
    flush();
    const auto posted = bus.of(BusEvent::kFashionChosen);
    ASSERT_EQ(posted.size(), 2u);
    EXPECT_EQ(boost::any_cast<int>(posted[0].at("fashionId")), 2);
    // The key of the other kind must be absent, not 0, so that a click in one list leaves the
    // choice in the other alone.
    EXPECT_EQ(posted[0].count("fashionBgId"), 0u);
    EXPECT_EQ(boost::any_cast<int>(posted[1].at("fashionBgId")), 4);
    EXPECT_EQ(posted[1].count("fashionId"), 0u);
}

TEST_F(FashionPanelsTest, TheStripDarkensWhatLiesBehindAndTheSelectedIconShowsItsFrame) {
    auto panel = make<GUIFashionBottomPanel>(kWidth * 4);
    panel->refresh();
    flush();
    // The strip over a white picture: white at three quarters where nothing of its own is drawn.
    auto host = make<GUIFrame>(kWidth * 4, S(220.f));
    auto picture = GUISprite::create("test_white.png");
    // The division by 8 takes the picture as 8 pixels wide and high, so the scaling makes it fill
    // the host exactly.
    picture->setScaleX(static_cast<float>(kWidth * 4) / 8.f);
    picture->setScaleY(static_cast<float>(S(220.f)) / 8.f);
    host->addChild(picture, 0.f, 0);
    picture->setPosition(0, 0, GUIWidget::kAlignDefault);
    // Above the picture, which has order 0, so the strip darkens it.
    host->addChild(panel, 1.f, 0);
    panel->setPosition(0, 0, GUIWidget::kAlignDefault);
    const int y = 2;  // under the lists and the buy panel
    render(*host, kWidth * 4, S(220.f));
    const auto dark = at(kWidth * 2, y);
    // Three quarters of white is 255 * 0.75 = 191.25; the tolerance of 3 leaves room for rounding
    // in blending.
    EXPECT_NEAR(dark[0], 191, 3);
    EXPECT_NEAR(dark[1], 191, 3);
    EXPECT_NEAR(dark[2], 191, 3);

    // The selected icon draws its selected frame where the unselected one draws the plain frame.
    const auto colourOf = [&](const std::string& frame) {
        for (const auto& f : qm::test::testAtlasFrames())
            if (f.name == frame) return qm::test::rgb(f.left);
        return qm::test::rgb(0, 0, 0);
    };
    auto chosen = icon(*panel->getFashionList(), 1);
    ASSERT_NE(chosen, nullptr);
    ASSERT_TRUE(chosen->isSelected());
    // A separate icon rendered alone, so no neighbour or strip background reaches the sampled
    // pixel.
    auto single = make<GUIFashionIcon>(false, 1, "", false);
    single->setSelected(true);
    render(*single, single->getWidth(), single->getHeight());
    // The pixel is near the left edge at half height, where the frame is drawn.
    EXPECT_EQ(at(1, single->getHeight() / 2), colourOf(DressRoom::kFashionFrameSelected));
    // Switching back on the same icon shows that the selected frame does not stay drawn.
    single->setSelected(false);
    render(*single, single->getWidth(), single->getHeight());
    EXPECT_EQ(at(1, single->getHeight() / 2), colourOf(DressRoom::kFashionFrame));
}

}  // namespace
