// The NPC action window (filling, captions, the item grid, the timer, the purchase) and the
// online chest icon (its modes on the clock, the countdown, the clicks and the pressed tint).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/bank/GUIChestBonusIcon.h"
#include "modules/bank/GUINpcActionWindow.h"
#include "modules/bank/tests/BonusTestSupport.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Builds windows on the bonus fixture and drives them through their handlers. An action window
// goes through two stages, setup and then opening on the picture's load report, and the tests
// trigger each stage by itself.
class NpcActionWindow : public BonusTest {
protected:
    // The window comes back without an action and not open; setup or the running-action event has
    // to follow.
    std::shared_ptr<GUINpcActionWindow> makeWindow() {
        auto window = std::make_shared<GUINpcActionWindow>();
        window->init();
        gui->addChild(window);
        return window;
    }
    // The id is 0 for each click, so the window can tell its buttons apart only by the sender.
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, GUIWidget::kUiClicked, {});
    }
    /// The picture's load report (326), as a lazily loaded sprite sends it.
    static void pictureLoaded(GUINpcActionWindow& window) {
        window.onEvent(GUISprite::kImageChangedEvent, window.getPicture().get(), {});
    }
};

TEST_F(NpcActionWindow, SetupBuildsTheRunningActionOnly) {
    auto window = makeWindow();
    // The server clock stands at 1000, so an end at 1600 leaves the action 600 seconds to run.
    setActionEnd(1600.0);
    // An unknown action changes nothing.
    window->setup(kActionId + 1);
    EXPECT_TRUE(window->getFinishAttr().empty());
    EXPECT_FALSE(window->getTimerLabel());
    // A running one: text, timer, the grid of five over two, by trend then slot, descending.
    window->setup(kActionId);
    EXPECT_EQ(window->getFinishAttr(), kFinishAttr);
    ASSERT_TRUE(window->getTimerLabel());
    ASSERT_TRUE(window->getActionText());
    EXPECT_EQ(window->getActionText()->getText(), "Только сейчас!");
    // Seven items fill a first row of five and a second row of two; the expected order also fixes
    // the sorting within and across the rows.
    const std::vector<std::vector<int>> rows = window->getGridItems();
    const std::vector<std::vector<int>> expected = {{206, 204, 205, 202, 203}, {201, 207}};
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(window->getBuyItemId(), kBuyOffer);
    EXPECT_EQ(window->getPicture()->getPath(), "images/npcs/4.png");
    // A finished action clears the window and builds nothing.
    setActionEnd(900.0);
    window->setup(kActionId);
    EXPECT_EQ(window->getFinishAttr(), kFinishAttr);
    EXPECT_FALSE(window->getTimerLabel());
    EXPECT_FALSE(window->getBuyButton());
    EXPECT_TRUE(window->getGridItems().empty());
    EXPECT_EQ(window->getContent()->getChildCount(), 0);
}

TEST_F(NpcActionWindow, TheBuyCaptionFollowsTheBundleOrTheOffersMoney) {
    struct Case {
        const char* name;
        std::vector<PaymentRow> payments;
        int moneyType;
        std::string caption;
    };
    // A bundle sets the caption only if both its platform and its action match; otherwise the
    // offer's price of 300 is shown in its own money. Bundle prices are in hundredths: 1999
    // becomes 19,99, and 1905 has to keep its zero as 19,05.
    const Case cases[] = {
        {"reals", {}, kReal, "Купить {real 300}"},
        {"coins", {}, kGame, "Купить {money 300}"},
        {"a bundle of another platform", {{"ios.action", kIos, 1999, kActionId}}, kReal, "Купить {real 300}"},
        {"a desktop bundle", {{"desk.action", kDesktop, 1999, kActionId}}, kReal, "Купить за $19,99"},
        {"a price with a zero", {{"desk.action", kDesktop, 1905, kActionId}}, kReal, "Купить за $19,05"},
        {"a bundle of another action", {{"desk.other", kDesktop, 500, kActionId + 1}}, kGame, "Купить {money 300}"},
    };
    setActionEnd(1600.0);
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        // Payments and offers have to be in place before setup, which is where the caption is
        // worked out.
        setPayments(test.payments);
        setOffers({{A, 300, test.moneyType, 0}});
        auto window = makeWindow();
        window->setup(kActionId);
        EXPECT_EQ(window->getBuyCaption(), test.caption);
        ASSERT_TRUE(window->getBuyButton());
        // Each row uses a window of its own, so no caption or button is carried over from the row
        // before.
        gui->removeChild(window, true);
    }
}

TEST_F(NpcActionWindow, OpensOnThePictureTicksAndClosesWhenTheActionEnds) {
    auto window = makeWindow();
    setActionEnd(1002.0);
    // The event fills the window but does not open it; opening waits until the picture has loaded,
    // so the player does not see it without its picture.
    Model::getInstance()->post(BusEvent::kNpcActionRunning, {{"npcActionId", kActionId}});
    flush();
    EXPECT_EQ(window->getFinishAttr(), kFinishAttr);
    EXPECT_FALSE(window->isOpen());
    pictureLoaded(*window);
    EXPECT_TRUE(window->isOpen());
    window->update(0.1f);
    const std::string first = window->getTimerLabel()->getText();
    // The action ends at 1002 and the clock is at 1000, which leaves 2 seconds. The text is
    // searched and not compared whole, so the wording after the number is left open.
    EXPECT_NE(first.find("Время до конца акции: 2"), std::string::npos) << first;
    setServerTime(1001.0);
    // A frame of 0.1 is enough to change the text, since the remaining time comes from the server
    // clock and not from adding up frames.
    window->update(0.1f);
    EXPECT_NE(window->getTimerLabel()->getText(), first);
    EXPECT_TRUE(window->isOpen());
    setServerTime(1002.0);
    // With the clock exactly at the end time nothing remains, and the window closes itself on this
    // frame.
    window->update(0.1f);
    EXPECT_FALSE(window->isOpen());
    // Closing cleared the content.
    EXPECT_FALSE(window->getTimerLabel());
    EXPECT_TRUE(window->getFinishAttr().empty());
}

TEST_F(NpcActionWindow, ThePurchaseChecksTheMoneyOrRefusesABundle) {
    setActionEnd(1600.0);
    std::vector<std::list<GUIAlertButtonWithTag>> buttons;
    // This takes the place of the fixture's observer, so it has to record the alert texts itself
    // besides the buttons that the fixture does not keep.
    MainGUI::setAlertObserver([&](const std::string& title, const std::string& text, const auto& list, bool, bool) {
        alerts.emplace_back(title, text);
        buttons.push_back(list);
    });
    auto window = makeWindow();
    // Too few reals: the bank alert with one "Банк" button.
    user()->getData().m_real = 299;
    window->setup(kActionId);
    pictureLoaded(*window);
    click(*window, window->getBuyButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "VIP предложение");
    ASSERT_EQ(buttons[0].size(), 1u);
    EXPECT_EQ(buttons[0].front().text, "Банк");
    EXPECT_EQ(buttons[0].front().tag, -63);
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(window->isOpen());
    // Enough: handed to the purchase, the window closes.
    user()->getData().m_real = 300;
    alerts.clear();
    click(*window, window->getBuyButton().get());
    EXPECT_FALSE(window->isOpen());
    // A bundle on this platform cannot be bought.
    setPayments({{"desk.action", kDesktop, 1999, kActionId}});
    alerts.clear();
    // Closing after the purchase cleared the content, so the action has to be set up again before
    // there is a button to click.
    window->setup(kActionId);
    click(*window, window->getBuyButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].first, "Банк");
    EXPECT_EQ(alerts[0].second, "Невозможно осуществить покупку");
}

// Derives from the window's fixture for its click helper and adds the icon and its refresh.
class ChestBonusIcon : public NpcActionWindow {
protected:
    std::shared_ptr<GUIChestBonusIcon> makeIcon() {
        auto icon = std::make_shared<GUIChestBonusIcon>();
        icon->init();
        gui->addChild(icon);
        return icon;
    }
    // The setters only change the player's data; the icon works out its mode anew when this event
    // is delivered.
    static void refresh() {
        Model::getInstance()->post(BusEvent::kOnlineBonusChanged, {});
        Model::getInstance()->flush();
    }
};

TEST_F(ChestBonusIcon, TheModeFollowsTheChestAndTheAction) {
    struct Case {
        const char* name;
        double onlineIn;  // 0: no online bonus
        double actionIn;  // 0: no action
        int mode;
        bool opened;
        const char* label;
    };
    // A chest counts as ready with less than a second left, as 0.4 shows. A ready chest comes
    // before an action, an action before a chest that is still counting, and with neither the icon
    // is hidden.
    const Case cases[] = {
        {"ready within a second", 0.4, 0.0, GUIChestBonusIcon::kOnlineChest, true, "Можно собрать"},
        {"counting", 90.0, 0.0, GUIChestBonusIcon::kOnlineChest, false, ""},
        {"an action over a counting chest", 90.0, 600.0, GUIChestBonusIcon::kVipOffer, true, ""},
        {"a ready chest over an action", 0.4, 600.0, GUIChestBonusIcon::kOnlineChest, true, "Можно собрать"},
        {"the action alone", 0.0, 600.0, GUIChestBonusIcon::kVipOffer, true, ""},
        {"neither", 0.0, 0.0, GUIChestBonusIcon::kHidden, false, ""},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        auto icon = makeIcon();
        setOnlineBonus(test.onlineIn > 0 ? 1000.0 + test.onlineIn : 0.0);
        // Clearing the attributes removes the action end set by an earlier row; otherwise a row
        // without an action would still see one.
        user()->getData().m_attrs.clear();
        if (test.actionIn > 0) setActionEnd(1000.0 + test.actionIn);
        refresh();
        EXPECT_EQ(icon->getMode(), test.mode);
        EXPECT_EQ(icon->isOpen(), test.mode != GUIChestBonusIcon::kHidden);
        // A hidden icon is checked only for its mode and for being closed; chest image and caption
        // are left open in that state.
        if (test.mode != GUIChestBonusIcon::kHidden) {
            EXPECT_EQ(icon->isChestOpened(), test.opened);
            EXPECT_EQ(icon->getChestImage(), test.opened ? "static/data/gui/onlineBonus/chestOpened.png"
                                                         : "static/data/gui/onlineBonus/chestClosed.png");
            EXPECT_EQ(icon->getVipCaption()->isVisible(), test.mode == GUIChestBonusIcon::kVipOffer);
        }
        // An empty label in the table means that the text is not checked, not that it has to be
        // empty.
        if (*test.label) EXPECT_EQ(icon->getTimerLabel()->getText(), test.label);
        gui->removeChild(icon, true);
    }
}

TEST_F(ChestBonusIcon, TheCountdownRefreshesOnceASecondAndFallsDue) {
    auto icon = makeIcon();
    // 90 seconds remain. The label stays empty after 0.5 seconds of frames and is first written at
    // 1.1, once a full second has passed.
    setOnlineBonus(1090.0);
    refresh();
    icon->update(0.5f);
    EXPECT_EQ(icon->getTimerLabel()->getText(), "");
    icon->update(0.6f);
    EXPECT_EQ(icon->getTimerLabel()->getText(), "1 мин. 30 сек.");
    setServerTime(1030.0);
    // 60 seconds remain now, but half a second of frames is too early for a new text. The next
    // half completes the second. With no seconds left over, the text is only the minutes part,
    // including its trailing space.
    icon->update(0.5f);
    EXPECT_EQ(icon->getTimerLabel()->getText(), "1 мин. 30 сек.");
    icon->update(0.5f);
    EXPECT_EQ(icon->getTimerLabel()->getText(), "1 мин. ");
    // The VIP countdown turns to the ready chest when the online bonus falls due.
    setActionEnd(1600.0);
    refresh();
    EXPECT_EQ(icon->getMode(), GUIChestBonusIcon::kVipOffer);
    // The online bonus falls due at 1090 while the action still has 510 seconds. The icon has to
    // switch to the chest from its own update, without a refresh event.
    setServerTime(1090.0);
    icon->update(1.0f);
    EXPECT_EQ(icon->getMode(), GUIChestBonusIcon::kOnlineChest);
    EXPECT_FALSE(icon->isRunning());
    EXPECT_EQ(icon->getTimerLabel()->getText(), "Можно собрать");
}

TEST_F(ChestBonusIcon, ClicksCollectOpenTheActionOrExplain) {
    auto icon = makeIcon();
    // Counting: the info message, nothing sent.
    setOnlineBonus(1090.0);
    refresh();
    click(*icon, icon.get());
    EXPECT_TRUE(sent.empty());
    ASSERT_TRUE(gui->getInfoWindow());
    // Ready with an action running: cleared locally, sent, and on to the VIP offer.
    setOnlineBonus(1000.5);
    setActionEnd(1600.0);
    refresh();
    ASSERT_FALSE(icon->isRunning());
    click(*icon, icon.get());
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "getBonus");
    EXPECT_EQ(sent[0].get("type").toString(), "online");
    // The bonus is gone right after the click, with no reply delivered. This keeps a second click
    // from collecting it again and lets the icon move on to the action.
    EXPECT_FALSE(user()->hasOnlineBonus());
    EXPECT_EQ(icon->getMode(), GUIChestBonusIcon::kVipOffer);
    EXPECT_TRUE(icon->isRunning());
    // Ready without an action: the icon's module is closed.
    user()->getData().m_attrs.clear();
    // The earlier click used the bonus up, so a new one is set half a second ahead, which again
    // counts as ready.
    setOnlineBonus(1000.5);
    refresh();
    BusRecorder bus{BusEvent::kCloseModule};
    click(*icon, icon.get());
    // The close request is posted to the bus and not carried out directly, so the recorder sees it
    // only after a flush.
    flush();
    ASSERT_EQ(bus.count(BusEvent::kCloseModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kCloseModule)[0].at("module")), "chestBonusIcon");
}

TEST_F(ChestBonusIcon, ThePressedIconIsGreyedWithItsChest) {
    auto icon = makeIcon();
    setOnlineBonus(1090.0);
    refresh();
    // Pressing halves the white tint, 255 to 128, on the icon and on the chest sprite inside it.
    // Releasing has to restore both, or the chest would stay grey.
    icon->setPressed(true);
    EXPECT_EQ(icon->getColor().r, 128);
    EXPECT_EQ(icon->getChestSprite()->getColor().g, 128);
    icon->setPressed(false);
    EXPECT_EQ(icon->getColor().b, 255);
    EXPECT_EQ(icon->getChestSprite()->getColor().r, 255);
}

}  // namespace
}  // namespace qm::test
