// The daily gift window and the purchase-doubling offer: the day sequence, the rewards, taking
// the gift, holding back the offer while the gift waits (posted once), and the offer's reactions
// to bus 228 and its buttons.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUIMoney.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/bank/BonusDailyBonusWindow.h"
#include "modules/bank/BonusOfferWindow.h"
#include "modules/bank/tests/BonusTestSupport.h"
#include "protocol/events/EventFactory.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

using Modules::Bonus::DailyBonusWindow;
using Modules::Bonus::OfferWindow;

// Builds the windows and feeds them clicks and events by hand. The windows ask for opening and
// closing through bus posts, which the tests record, so each test calls open() and close() itself.
class BonusWindows : public BonusTest {
protected:
    // Returns the window initialised and attached but not yet open, so the caller can still set up
    // records or a bus recorder before open().
    std::shared_ptr<DailyBonusWindow> makeDaily() {
        auto window = std::make_shared<DailyBonusWindow>();
        window->init();
        gui->addChild(window);
        return window;
    }
    std::shared_ptr<OfferWindow> makeOffer() {
        auto window = std::make_shared<OfferWindow>();
        window->init();
        gui->addChild(window);
        return window;
    }
    // Hands the click straight to the target's handler, with the sender as the widget that was
    // hit; no pointer input or hit test takes part.
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, {});
    }
};

TEST_F(BonusWindows, TheDaySequenceFollowsTheDueOrder) {
    // Each row gives the orders in id order, from id 1, and the blocks expected after sorting by
    // order. A block's kind joins its state (prev, current or next) with "Last" for the rightmost
    // one.
    struct Case {
        const char* name;
        int due;
        std::vector<int> orders;          // the table's days, in record id order
        std::vector<std::string> kinds;   // the drawn blocks, from the left
        int scrolled;                     // the order scrolled to; 0: none
    };
    const Case cases[] = {
        {"id 0 takes the smallest order", 0, {3, 1, 2}, {"current", "next", "nextLast"}, 1},
        {"the third day", 3, {1, 2, 3, 4}, {"prev", "prev", "current", "nextLast"}, 3},
        {"the last day", 2, {1, 2}, {"prev", "currentLast"}, 2},
        {"a table of one day", 1, {1}, {"currentLast"}, 1},
        {"no matching day", 9, {1, 2, 3}, {"prev", "prev", "prevLast"}, 0},
        {"two days of the due order", 2, {1, 2, 2, 3}, {"prev", "current", "next", "nextLast"}, 2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        std::vector<Day> days;
        int id = 1;
        for (int order : test.orders) {
            // The money is 100 times the id, so the amount shown later tells which record supplied
            // the reward.
            days.push_back({id, order, kGame, 100 * id, 0, 0});
            ++id;
        }
        setDays(days);
        setDailyBonus(test.due, 999.0);
        auto window = makeDaily();
        window->open();
        const auto& blocks = window->getDayBlocks();
        ASSERT_EQ(blocks.size(), test.kinds.size());
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            // The kind is cut at its "L" and "Block" put between: "currentLast" becomes
            // "currentBlockLast.png". A kind without "L" makes find() return npos, and substr()
            // then keeps the whole word, so "next" becomes "nextBlock.png".
            EXPECT_EQ(blocks[i].picture, "static/data/gui/dailybonus/" + test.kinds[i].substr(0, test.kinds[i].find('L')) +
                                             "Block" + (test.kinds[i].find("Last") != std::string::npos ? "Last" : "") +
                                             ".png");
            // rfind() with position 0 matches at the start only, so this is a prefix test: "prev"
            // and "prevLast" count as taken.
            EXPECT_EQ(blocks[i].taken, test.kinds[i].rfind("prev", 0) == 0);
        }
        EXPECT_EQ(window->getScrolledOrder(), test.scrolled);
        // The today row: a reward only with a current day; of two, the later one wins.
        auto money = std::dynamic_pointer_cast<GUIMoney>(window->getTodayReward());
        // Casting an empty reward gives an empty pointer, so the cast above is harmless when no
        // day matches, as with due order 9 in a table of three days.
        if (test.scrolled == 0) {
            EXPECT_FALSE(window->getTodayReward());
        } else {
            ASSERT_TRUE(money);
            int expectedId = 0;
            // The loop runs to the end, so the last match stays. With orders {1, 2, 2, 3} and
            // order 2 due, ids 2 and 3 both match and 300 is expected, though the block drawn as
            // current is the first of the two.
            for (std::size_t i = 0; i < test.orders.size(); ++i)
                if (test.orders[i] == test.scrolled) expectedId = static_cast<int>(i) + 1;
            EXPECT_EQ(money->getMoney(), 100 * expectedId);
        }
        window->close();
        // The window leaves the tree after each case, so the next case doesn't run beside an old
        // one.
        gui->removeChild(window, true);
    }
}

TEST_F(BonusWindows, RewardsShowMoneyRealsOrTheItemWithItsCount) {
    struct Case {
        const char* name;
        Day day;
        bool money;
        bool real;
        int cellCount;  // -1: no cell
    };
    // The kind of reward follows from the filled half of the day. A count of 1 is expected as 0 on
    // the cell, which is how a single item goes without a number, and a day with neither money nor
    // item has no reward widget.
    const Case cases[] = {
        {"coins", {1, 1, kGame, 500, 0, 0}, true, false, -1},
        {"reals", {1, 1, kReal, 150, 0, 0}, true, true, -1},
        {"one item shows no count", {1, 1, 0, 0, A, 1}, false, false, 0},
        {"five items", {1, 1, 0, 0, A, 5}, false, false, 5},
        {"nothing", {1, 1, 0, 0, 0, 0}, false, false, -1},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        setDays({test.day});
        // Id 0 selects the smallest order, so the table's one day becomes the current day.
        setDailyBonus(0, 999.0);
        auto window = makeDaily();
        window->open();
        auto reward = window->getTodayReward();
        if (test.money) {
            auto money = std::dynamic_pointer_cast<GUIMoney>(reward);
            ASSERT_TRUE(money);
            EXPECT_EQ(money->isRealMode(), test.real);
            // Money and reals are read through different getters, and the mode checked above
            // decides which one holds the day's amount.
            EXPECT_EQ(test.real ? money->getReal() : money->getMoney(), test.day.money);
            // On the window's light face the light figures stand on their own dark plate.
            EXPECT_FALSE(money->getDecorations().empty());
        } else if (test.cellCount >= 0) {
            auto cell = std::dynamic_pointer_cast<GUICell>(reward);
            ASSERT_TRUE(cell);
            EXPECT_EQ(cell->getItemId(), A);
            EXPECT_EQ(cell->getCount(), test.cellCount);
            // The cell reports its clicks to the window, which is why the click below goes to the
            // window with the cell as sender.
            EXPECT_EQ(cell->getCellTarget(), window.get());
            // A click on the cell opens the item card.
            const int before = gui->getItemInfoCount();
            click(*window, cell.get());
            EXPECT_EQ(gui->getItemInfoCount(), before + 1);
        } else {
            EXPECT_FALSE(reward);
        }
        window->close();
        gui->removeChild(window, true);
    }
}

TEST_F(BonusWindows, TheTakeButtonSendsTheCommandTurnsInertAndClosesTheWindow) {
    setDailyBonus(0, 999.0);
    auto window = makeDaily();
    window->open();
    flush();
    // The recorder starts after the flush, so that only what the click causes is counted, not what
    // opening the window posted.
    BusRecorder bus{BusEvent::kCloseModule, BusEvent::kOpenModule};
    auto button = window->getTakeButton();
    ASSERT_TRUE(button);
    click(*window, button.get());
    flush();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "getDailyBonus");
    // The button goes inert with the first click, so the player can't ask for the same gift again
    // while the window is still closing.
    EXPECT_FALSE(button->isInteractive());
    const auto closes = bus.of(BusEvent::kCloseModule);
    ASSERT_EQ(closes.size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(closes[0].at("module")), "dailyBonusWindow");
}

TEST_F(BonusWindows, ADelayedOfferIsHeldAndPostedOnceWhenTheWindowCloses) {
    setDailyBonus(0, 999.0);
    auto window = makeDaily();
    // The window hasn't been opened yet; it has to hold an offer in that state too.
    BusRecorder bus{BusEvent::kCloseModule, BusEvent::kMoneyBonusChanged};
    // Not delayed: passes untouched.
    window->onEvent(BusEvent::kMoneyBonusChanged, nullptr, offerEvent(100, 2000.0, 500, false));
    flush();
    EXPECT_FALSE(window->getHeldOffer());
    EXPECT_EQ(bus.count(BusEvent::kCloseModule), 0u);
    // Delayed: held with "delay" false, the offer window closed; a second one replaces it.
    window->onEvent(BusEvent::kMoneyBonusChanged, nullptr, offerEvent(100, 2000.0, 500, true));
    window->onEvent(BusEvent::kMoneyBonusChanged, nullptr, offerEvent(100, 3000.0, 700, true));
    flush();
    ASSERT_TRUE(window->getHeldOffer());
    // The flag has to be turned to false in the held copy, because the offer window ignores a
    // delayed event and the offer would never appear.
    EXPECT_FALSE(boost::any_cast<bool>(window->getHeldOffer()->at("delay")));
    // Slot 2 of the bonus record is the limit. The value 700 comes from the second event, which
    // shows that the newer offer replaced the one with 500.
    EXPECT_EQ(*boost::any_cast<MoneyBonus>(window->getHeldOffer()->at("moneyBonus")).m_fields.get<boost::optional<int>>(2),
              700);
    const auto closes = bus.of(BusEvent::kCloseModule);
    // Each of the two delayed offers asks for the offer window to be closed, hence two posts.
    ASSERT_EQ(closes.size(), 2u);
    EXPECT_EQ(boost::any_cast<std::string>(closes[0].at("module")), "bonusOfferWindow");

    window->open();
    flush();
    // Clearing here drops the two close requests, so what follows counts from the moment the
    // window closes.
    bus.events.clear();
    window->close();
    flush();
    const auto posted = bus.of(BusEvent::kMoneyBonusChanged);
    ASSERT_EQ(posted.size(), 1u);
    EXPECT_FALSE(boost::any_cast<bool>(posted[0].at("delay")));
    EXPECT_EQ(*boost::any_cast<MoneyBonus>(posted[0].at("moneyBonus")).m_fields.get<boost::optional<int>>(2), 700);
    // A later open and close brings back no offer.
    window->open();
    window->close();
    flush();
    // The recorder wasn't cleared after the first close, so a total of 1 means the second close
    // posted nothing. The held offer has to be emptied when it is posted.
    EXPECT_EQ(bus.count(BusEvent::kMoneyBonusChanged), 1u);
    EXPECT_FALSE(window->getHeldOffer());
}

TEST_F(BonusWindows, TheOfferOpensOrClosesByTheEvent) {
    struct Case {
        const char* name;
        int bonus;
        double expireIn;
        boost::optional<int> limit;
        bool delay;
        const char* result;  // "opened", "closed", "unchanged"
        const char* text;    // a part of the offer text when opened
    };
    // Only an undelayed bonus of 100 percent changes anything. Expiry is counted from 1000.0: at
    // 1001.0 the offer still runs, while at exactly 1000.0 it is already over. A limit of 0 leaves
    // nothing to double, so it closes the window like an expired offer.
    const Case cases[] = {
        {"no limit", 100, 1.0, boost::none, false, "opened", "На время действия спецпредложения"},
        {"a limit", 100, 1.0, 500, false, "opened", "Покупая до {real 500} включительно"},
        {"a limit of 0", 100, 1.0, 0, false, "closed", ""},
        {"expired", 100, 0.0, boost::none, false, "closed", ""},
        {"another percentage", 50, 1.0, boost::none, false, "unchanged", ""},
        {"delayed", 100, 1.0, boost::none, true, "unchanged", ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto window = makeOffer();
        BusRecorder bus{BusEvent::kCloseModule, BusEvent::kOpenModule};
        window->onEvent(BusEvent::kMoneyBonusChanged, nullptr,
                        offerEvent(test.bonus, 1000.0 + test.expireIn, test.limit, test.delay));
        flush();
        const std::string result = std::string(test.result);
        // "unchanged" expects neither request, so an event that isn't for this window must not
        // close an offer already on screen.
        EXPECT_EQ(bus.count(BusEvent::kOpenModule), result == "opened" ? 1u : 0u);
        EXPECT_EQ(bus.count(BusEvent::kCloseModule), result == "closed" ? 1u : 0u);
        for (const auto& p : bus.events)
            EXPECT_EQ(boost::any_cast<std::string>(p.second.at("module")), "bonusOfferWindow");
        if (result == "opened") {
            // The event only asks for the window to be opened. The text is read after open(), and
            // it has to reflect the offer received before that.
            window->open();
            ASSERT_TRUE(window->getOfferText());
            const std::string text = window->getOfferText()->getText();
            EXPECT_NE(text.find(test.text), std::string::npos) << text;
            // This checks that a limit is present, not that it is above 0; the row with limit 0
            // expects "closed" and never gets here. At 100 percent the extra amount equals the
            // limit, so 500 brings another 500.
            if (test.limit) EXPECT_NE(text.find("+ {real 500}"), std::string::npos) << text;
            // The two buttons share one width.
            EXPECT_EQ(window->getBankButton()->getWidth(), window->getContinueButton()->getWidth());
            window->close();
        }
        gui->removeChild(window, true);
    }
}

TEST_F(BonusWindows, TheOfferButtonsGoToTheBankOrBackToTheGame) {
    for (bool toBank : {true, false}) {
        SCOPED_TRACE(toBank ? "В банк" : "Продолжить");
        auto window = makeOffer();
        window->open();
        BusRecorder bus{BusEvent::kCloseModule, BusEvent::kOpenModule};
        auto button = toBank ? window->getBankButton() : window->getContinueButton();
        click(*window, button.get());
        flush();
        EXPECT_FALSE(button->isInteractive());
        // The order matters as well as the count: the offer window is asked to close first, and
        // only then is the bank asked to open.
        ASSERT_EQ(bus.events.size(), toBank ? 2u : 1u);
        EXPECT_EQ(bus.events[0].first, BusEvent::kCloseModule);
        EXPECT_EQ(boost::any_cast<std::string>(bus.events[0].second.at("module")), "bonusOfferWindow");
        if (toBank) {
            EXPECT_EQ(bus.events[1].first, BusEvent::kOpenModule);
            EXPECT_EQ(boost::any_cast<std::string>(bus.events[1].second.at("module")), "bank");
        }
        window->close();
        gui->removeChild(window, true);
    }
}

// Ties the hand-built offerEvent() to the real sender: the other tests rely on its keys and value
// types, and this one sends a server event through the user model to see the same ones.
TEST_F(BonusWindows, TheUserModelSetsBothMembersOfTheOfferEvent) {
    BusRecorder bus{BusEvent::kMoneyBonusChanged};
    core::Amf info = object({{"evt", "userInfo"}});
    // Neither "limit" nor "delay" is in the server's record, so "delay" has to be added by the
    // model.
    info["moneyBonus"] = object({{"bonus", 100}, {"expireTime", 2000.0}});
    CommandSender::postServerEvent(createServerEvent(info),
                                   std::make_shared<std::vector<std::shared_ptr<BaseEvent>>>());
    flush();
    const auto posted = bus.of(BusEvent::kMoneyBonusChanged);
    ASSERT_EQ(posted.size(), 1u);
    // any_cast() needs the exact type and throws on an int in place of a bool, just as at() throws
    // on a missing key. The windows read both members this way.
    EXPECT_NO_THROW(boost::any_cast<bool>(posted[0].at("delay")));
    EXPECT_NO_THROW(boost::any_cast<MoneyBonus>(posted[0].at("moneyBonus")));
}

}  // namespace
}  // namespace qm::test
