// The class selection window: cards in "order" with the width rule and the even spread, the
// school cells around the main school, the body's worn items, the spinner following the body's
// load state, and "Выбрать" buying the class offer and closing the window.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/fighters/BattleSprite.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/book/GUISelectClass.h"
#include "modules/spellbook/book/tests/BookTestSupport.h"
#include "records/ItemClassRecords.h"
#include "records/NpcShopRecords.h"
#include "tests/support/BusRecorder.h"

namespace qm::test {
namespace {

// Fixture that stocks the world with one buyable class offer and records the alerts raised, so a
// test only has to set its class table and open the window. SetUp leaves the class table to
// setTrends, which must run before openWindow.
class SelectClassTest : public BookTest {
protected:
    void SetUp() override {
        BookTest::SetUp();
        // The lambda captures this fixture, so TearDown clears the observer before the fixture is
        // destroyed; otherwise a later alert would call into a dead object.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + "|" + text);
            lastButtons = buttons;
        });
        AmfMap<AmfMap<int>> enums;
        enums["moneyType"]["game"] = 1;
        enums["moneyType"]["real"] = 2;
        store(&World::setEnum, std::move(enums));
        AmfLongMap<NpcItem> offers;
        // Offer 70 is the default itemId of trend(), and its npcId 9 matches globalStoreNpc in the
        // settings below. The price of 50 in "game" money is the limit that the purchase test
        // approaches from both sides, with 49 and 50.
        offers[70] = NpcItem(object({{"id", 70}, {"npcId", 9}, {"itemTplId", 1170}, {"price", 50}, {"moneyType", 1}}));
        store(&World::setNpcItems, std::move(offers));
        // Takes no arguments and works on what the world holds, so it has to follow setNpcItems.
        world->indexNpcItems();
        store(&World::setSettings, Settings(object({{"globalStoreNpc", 9}})));
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        // The purchase test writes money into the user's data; zeroing it keeps that sum from
        // leaking into the next test.
        user()->getData().m_money = 0;
        BookTest::TearDown();
    }
    // Builds the raw record of a class whose main school is fire. Pass itemId 0 for a class that
    // has no offer.
    static core::Amf trend(int id, int order, std::vector<int> secondary = {}, int itemId = 70) {
        core::Amf row = object({{"id", id},
                                {"title", "Класс " + std::to_string(id)},
                                {"code", id},
                                {"order", order},
                                {"spellDmgType", kFire},
                                {"shortClassDescription", "Кратко"},
                                {"classDescription", "Подробно"},
                                {"itemId", itemId}});
        // Secondary schools are keyed "0", "1" and so on in the order given. With none, the record
        // still carries an empty array rather than lacking the field.
        core::Amf schools(core::AmfKind::Array);
        for (std::size_t i = 0; i < secondary.size(); ++i) schools[std::to_string(i)] = secondary[i];
        row["secondarySpellDmgTypes"] = schools;
        return row;
    }
    // Replaces the whole table, keyed by each row's id, so of two rows with the same id the later
    // one wins. A window that is already open shows the change after rebuild().
    void setTrends(const std::vector<core::Amf>& rows) {
        AmfLongMap<::Trend> table;
        for (const core::Amf& row : rows) table[row.get("id").toInt()] = ::Trend(row);
        store(&World::setTrends, std::move(table));
    }
    std::shared_ptr<GUISelectClass> openWindow() {
        auto window = make<GUISelectClass>();
        gui->addChild(window);
        window->open();
        flush();
        return window;
    }
    // Ids from left to right, as the children stand in the row; children that are not cards are
    // skipped.
    static std::vector<int> cardIds(const GUISelectClass& window) {
        std::vector<int> ids;
        for (const auto& child : window.getClassRow()->getChildren())
            if (auto card = std::dynamic_pointer_cast<GUISelectClassItem>(child)) ids.push_back(card->getTrend().m_fields.getInt(0));
        return ids;
    }
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

TEST_F(SelectClassTest, CardsStandInOrderAndSpreadEvenlyWhenTheRowIsWide) {
    // The orders are 2, 1, 2, 0 for ids 1 to 4: id 4 comes first, then 2, and the tie at order 2
    // puts 1 before 3.
    setTrends({trend(1, 2), trend(2, 1), trend(3, 2), trend(4, 0)});
    auto window = openWindow();
    EXPECT_EQ(cardIds(*window), (std::vector<int>{4, 2, 1, 3}));  // equal orders in id order
    // A row of inner size 1000 x 600: the cards are limited to half its height and spread.
    auto row = window->getClassRow();
    const int padding = Gui::Units::S(10.f);  // the row's own, which every rebuild starts from
    // The padding is added on both sides so that the inner size comes to exactly 1000 x 600,
    // whatever the unit scale makes of S(10).
    row->setSize(1000 + 2 * padding, 600 + 2 * padding);
    setTrends({trend(1, 1), trend(2, 2), trend(3, 3)});
    // Half of the height 600 gives cards 300 wide. Three take 900 of 1000, and the remaining 100
    // is shared by four gaps, the two outer paddings and the two spacings, which makes 25 each.
    window->rebuild();
    ASSERT_EQ(row->getChildCount(), 3);
    for (const auto& card : row->getChildren()) EXPECT_EQ(card->getWidth(), 300);
    EXPECT_EQ(row->getSpacing(), 25);
    EXPECT_EQ(row->getPaddingLeft(), 25);
    EXPECT_EQ(row->getPaddingRight(), 25);
    EXPECT_EQ(row->getInnerHeight(), 600);  // above and below stay
    // Every rebuild sizes alike; a fourth class gets a card of the same width on the right.
    setTrends({trend(1, 1), trend(2, 2), trend(3, 3), trend(4, 4)});
    // Four cards of 300 need 1200, more than the inner 1000, so there is no spare width left to
    // spread; the cards must not shrink to fit and the spacing stays at 25.
    window->rebuild();
    ASSERT_EQ(row->getChildCount(), 4);
    for (const auto& card : row->getChildren()) EXPECT_EQ(card->getWidth(), 300);
    EXPECT_EQ(row->getSpacing(), 25);
    EXPECT_EQ(cardIds(*window), (std::vector<int>{1, 2, 3, 4}));
    // Closing removes every card.
    window->close();
    flush();
    EXPECT_EQ(row->getChildCount(), 0);
}

TEST_F(SelectClassTest, TheMainSchoolStandsSecondFromTheLeft) {
    struct Case {
        std::vector<int> secondary;
        std::vector<std::pair<int, bool>> cells;  // school, main
    };
    // Fire is the main school in each case, as trend() sets it. It takes the second place after
    // the first secondary school, and further secondary schools follow it. Without secondary
    // schools the row has no cells at all, not even the main one.
    const Case cases[] = {
        {{kLife}, {{kLife, false}, {kFire, true}}},
        {{kLife, kWater}, {{kLife, false}, {kFire, true}, {kWater, false}}},
        {{}, {}},
    };
    for (const Case& c : cases) {
        setTrends({trend(1, 1, c.secondary)});
        auto window = openWindow();
        auto card = std::dynamic_pointer_cast<GUISelectClassItem>(window->getClassRow()->getChildAt(0));
        ASSERT_TRUE(card);
        std::vector<std::pair<int, bool>> cells;
        for (const auto& child : card->getSchoolRow()->getChildren()) {
            auto cell = std::dynamic_pointer_cast<GUITrendMagic>(child);
            ASSERT_TRUE(cell);
            cells.emplace_back(cell->getDmgType(), cell->isMain());
        }
        EXPECT_EQ(cells, c.cells) << c.secondary.size();
        // Closed at the end of each pass so that the next case starts with a window built from its
        // own table.
        window->close();
        flush();
    }
    // A school without a record leaves its cell empty.
    auto empty = make<GUITrendMagic>(99, 100, false);
    EXPECT_EQ(empty->getChildCount(), 0);
    auto fire = make<GUITrendMagic>(kFire, 100, true);
    EXPECT_EQ(fire->getChildCount(), 3);  // icon, name, "основная"
}

TEST_F(SelectClassTest, TheBodyWearsOnlyTemplatesWithTheirSlots) {
    AmfLongMap<ItemTpl> tpls;
    tpls[501] = ItemTpl(object({{"id", 501}, {"title", "Меч"}, {"slotId", 2}}));
    tpls[502] = ItemTpl(object({{"id", 502}, {"title", "Без слота"}, {"slotId", 7}}));
    store(&World::setItemTpls, std::move(tpls));
    AmfLongMap<Slot> slots;
    slots[2] = Slot(object({{"id", 2}, {"mask", 64}, {"title", "Рука"}}));
    store(&World::setSlots, std::move(slots));
    core::Amf row = trend(1, 1);
    core::Amf equipment(core::AmfKind::Array);
    equipment["0"] = 501;
    equipment["1"] = 502;
    equipment["2"] = 503;  // no template
    row["equipment"] = equipment;
    // The result maps template id to slot mask, not slot id: 501 has slot 2, whose mask is 64.
    // Template 502 names slot 7, which is not in the table, and 503 has no template, so both drop
    // out.
    EXPECT_EQ(GUISelectClassItem::equipmentItems(::Trend(row)), (std::map<int, int>{{501, 64}}));
}

/// A card whose body's load state the test sets; the animations it plays are recorded.
class StagedCard : public GUISelectClassItem {
public:
    using GUISelectClassItem::GUISelectClassItem;
    int state = BattleSprite::kLoading;
    bool finished = false;
    std::vector<std::string> played;

protected:
    int bodyState() const override { return state; }
    bool bodyFinished() const override { return finished; }
    // Starting an animation clears the finished flag, as a running one would. Without this the
    // card would start the idle again on the next update, and the recorded count would not tell
    // looping from restarting.
    void playBody(const std::string& action) override {
        played.push_back(action);
        finished = false;
    }
};

TEST_F(SelectClassTest, TheSpinnerFollowsTheBodysLoadAndTheIdleLoops) {
    auto card = make<StagedCard>(::Trend(trend(1, 1)), 300, 600);
    ASSERT_TRUE(card->getBody());
    card->update(0.f);
    EXPECT_TRUE(card->getSpinner()->isVisible());
    card->state = BattleSprite::kReady;
    // Ready and finished together make the next update hide the spinner and start the first idle.
    card->finished = true;
    card->update(0.f);
    EXPECT_FALSE(card->getSpinner()->isVisible());
    card->update(0.f);  // still running: nothing more
    card->finished = true;
    card->update(0.f);
    // One entry comes from the first update after loading and one from the update after the
    // animation finished again; the update between them, while it ran, added none.
    EXPECT_EQ(card->played, (std::vector<std::string>{"userinfo", "userinfo"}));
    // A failed load also ends the waiting: the spinner goes and no animation is started, so the
    // count stays at two.
    card->state = BattleSprite::kFailed;
    card->update(0.f);
    EXPECT_FALSE(card->getSpinner()->isVisible());
    EXPECT_EQ(card->played.size(), 2u);
}

TEST_F(SelectClassTest, ChoosingBuysTheClassOfferAndClosesTheWindow) {
    // Created before the first click and kept for the whole test, so the counts below add up: 0,
    // then 1, then 2.
    BusRecorder closes{BusEvent::kCloseModule};
    // The second class has itemId 0 and therefore no offer; its order 2 puts it at child index 1.
    setTrends({trend(1, 1), trend(2, 2, {}, 0)});
    auto window = openWindow();
    auto first = std::dynamic_pointer_cast<GUISelectClassItem>(window->getClassRow()->getChildAt(0));
    auto second = std::dynamic_pointer_cast<GUISelectClassItem>(window->getClassRow()->getChildAt(1));
    ASSERT_TRUE(first && second);
    // A class without an offer: nothing is sent, the window stays.
    second->onChoose();
    flush();
    EXPECT_TRUE(sent.empty());
    EXPECT_EQ(closes.count(BusEvent::kCloseModule), 0u);
    EXPECT_TRUE(window->isOpen());
    // Too little money: the purchase flow refuses, the window closes all the same.
    user()->getData().m_money = 49;
    first->onChoose();
    flush();
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(alerts.empty());
    ASSERT_EQ(closes.count(BusEvent::kCloseModule), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(closes.of(BusEvent::kCloseModule)[0].at("module")), "selectclass");
    // Enough: one "processStore" of one unit of the class offer.
    window = openWindow();
    first = std::dynamic_pointer_cast<GUISelectClassItem>(window->getClassRow()->getChildAt(0));
    // Exactly the price: a sum equal to the cost suffices.
    user()->getData().m_money = 50;
    alerts.clear();
    // The click only queues its action on the main thread queue, so the drain below is what runs
    // the choice.
    first->getChooseButton()->onWidgetEvent(first->getChooseButton().get(), 0, GUIWidget::kUiClicked, {});
    MainThreadQueue::getInstance()->drain();
    flush();
    // If the purchase flow asks for confirmation first, this presses the first button of the
    // alert; if the command has already gone out, nothing is pressed.
    if (sent.empty() && !lastButtons.empty() && lastButtons.front().callback) lastButtons.front().callback();
    ASSERT_EQ(sent.size(), 1u) << testing::PrintToString(alerts);
    EXPECT_EQ(sent[0].get("cmd").toString(), "processStore");
    EXPECT_EQ(sent[0].get("npcItems").get(0).get("npcItemId").toInt(), 70);
    EXPECT_EQ(sent[0].get("npcItems").get(0).get("cnt").toInt(), 1);
    EXPECT_EQ(closes.count(BusEvent::kCloseModule), 2u);
    // A click whose action runs after its card is gone does nothing.
    window = openWindow();
    first = std::dynamic_pointer_cast<GUISelectClassItem>(window->getClassRow()->getChildAt(0));
    // Held separately so that the button survives the card while the click's action is still
    // queued.
    auto button = first->getChooseButton();
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, {});
    window->close();
    flush();
    // Drops the test's own reference to the card. This has to come before the drain, or the card
    // would still be alive when the action runs.
    first.reset();
    MainThreadQueue::getInstance()->drain();
    flush();
    EXPECT_EQ(sent.size(), 1u);
    // The count is still 2, which also shows that calling close() on the window directly posts no
    // kCloseModule.
    EXPECT_EQ(closes.count(BusEvent::kCloseModule), 2u);
}

TEST_F(SelectClassTest, AnEmptyTableOpensAnEmptyWindow) {
    setTrends({});
    auto window = openWindow();
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getClassRow()->getChildCount(), 0);
}

}  // namespace
}  // namespace qm::test
