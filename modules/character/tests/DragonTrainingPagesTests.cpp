// The dragon's talents page (branches of the element, learning, forgetting, hints) and its
// training page (mastery, its purchase, the upgrade's conditions and the stats after it).

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/character/GUIDragonTrainingPages.h"
#include "modules/character/StatsViewImmutable.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/tests/ItemCardFixture.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/EventFactory.h"
#include "records/BotTpl.h"
#include "records/Settings.h"
#include "tests/support/world/RecordedAlerts.h"

namespace qm::test {
namespace {

// Fixture for both dragon pages: two dragon templates, four talent branches and three talents go
// into the world, and the player gets a dragon with nothing learned. Tests build a page, read its
// lines or getters, hand clicks straight to its handler, and look at the messages in `sent` and
// the boxes in `alerts`.
class DragonTrainingTest : public ItemCardTest {
protected:
    static constexpr int kDragonTpl = 900, kNextTpl = 901;
    static constexpr int kTalentItem = 950, kSubstance = 951, kRankItem = 952, kMastery = 953;
    static constexpr int kFreeGroup = 30, kFireGroup = 31, kFireGroupTwin = 32, kWaterGroup = 33;
    void SetUp() override {
        ItemCardTest::SetUp();
        AmfLongMap<BotTpl> bots;
        // The two templates share gender and dmgType and stand one level apart, so 901 is what a
        // dragon of 900 upgrades to. Their "Сила" values of 4 and 7 feed the sums of the stats
        // test.
        bots[kDragonTpl] = BotTpl(object({{"id", kDragonTpl}, {"title", "Дракончик"}, {"level", 1}, {"gender", 2},
                                          {"dmgType", 1}, {"skills", object({{"Сила", 4.0}, {"Защита", 2.0}})}}));
        bots[kNextTpl] = BotTpl(object({{"id", kNextTpl}, {"title", "Дракон"}, {"level", 2}, {"gender", 2},
                                        {"dmgType", 1}, {"skills", object({{"Сила", 7.0}})}}));
        store(&World::setBotTpls, std::move(bots));
        AmfLongMap<DragonTalentGroup> groups;
        // 65537 is 0x10001, so its low 16 bits are 1 and this branch sorts before the ones of
        // order 3. dmgType 0 marks a branch shown whatever the dragon's element is.
        groups[kFreeGroup] = DragonTalentGroup(object({{"title", "Стойкость"}, {"order", 65537}, {"dmgType", 0}}));
        groups[kFireGroup] = DragonTalentGroup(object({{"title", "Искры"}, {"order", 3}, {"dmgType", 1}}));
        // Same element and same order as group 31, so the two compete for one place in the list.
        // Changing either order would give the page a third line.
        groups[kFireGroupTwin] = DragonTalentGroup(object({{"title", "Пламя"}, {"order", 3}, {"dmgType", 1}}));
        // The dragon's dmgType is 1, so this branch must stay out of the list although its order 2
        // would fit between the others.
        groups[kWaterGroup] = DragonTalentGroup(object({{"title", "Волна"}, {"order", 2}, {"dmgType", 2}}));
        store(&World::setDragonTalentGroups, std::move(groups));
        AmfLongMap<DragonTalent> talents;
        // The free branch: ranks 1 and 2; its rank-1 cost lists the substance's lower id second.
        talents[60] = talent(kFreeGroup, 1, 970, {{kTalentItem, 1}, {kSubstance, 2}});
        talents[61] = talent(kFreeGroup, 2, 971, {{kTalentItem, 2}, {kSubstance, 3}});
        // The fire twin: no rank 1.
        talents[62] = talent(kFireGroupTwin, 2, 972, {{kTalentItem, 1}, {kSubstance, 1}});
        store(&World::setDragonTalents, std::move(talents));
        store(&World::setDragonSettings, DragonSettings(object({{"dragonTalentItemTplId", kTalentItem},
                                                                {"upSkillItemId", kMastery}})));
        for (int id : {kTalentItem, kSubstance, kRankItem, kMastery, 970, 971, 972})
            putTemplate(id, {{"title", "Предмет " + std::to_string(id)}, {"picture", "test_white.png"}});
        recordAlerts(alerts);
        user()->getData().m_level = 2;
        giveDragon({});
    }
    void TearDown() override {
        // The recorder was handed a member vector of this fixture, so the observer is taken off
        // before that vector dies. The player, the bag and the fight flag outlive the test and are
        // reset by hand.
        MainGUI::setAlertObserver(nullptr);
        user()->getDragon().clear();
        user()->getBag().clear();
        FightModel::getInstance()->setActive(false);
        flush();
        ItemCardTest::TearDown();
    }
    // The cost becomes a map from the item's template id, written as a string, to the count:
    // {{950, 1}, {951, 2}} turns into "950" → 1 and "951" → 2.
    static DragonTalent talent(int group, int rank, int itemTplId, std::vector<std::pair<int, int>> cost) {
        core::Amf c(core::AmfKind::Array);
        for (const auto& [id, count] : cost) c[std::to_string(id)] = count;
        return DragonTalent(object({{"groupId", group}, {"rank", rank}, {"itemTplId", itemTplId}, {"cost", c}}));
    }
    // The dragon takes the server's route: a dragonInfo event is parsed and its fields are applied
    // to the player's dragon. `learned` pairs a branch with the talent reached in it. The stats
    // are 10 and 5 whichever template is given, so they differ from the template's own values on
    // purpose.
    static void giveDragon(std::vector<std::pair<int, int>> learned, int botTplId = kDragonTpl) {
        core::Amf talents(core::AmfKind::Array);
        for (const auto& [group, id] : learned) talents[std::to_string(group)] = id;
        core::Amf event = object({{"evt", "dragonInfo"}, {"botTplId", botTplId}, {"nick", ""}, {"talents", talents},
                                  {"skills", object({{"Сила", 10.0}, {"Защита", 5.0}})}});
        auto parsed = std::dynamic_pointer_cast<DragonInfo>(createServerEvent(event));
        // A failed ASSERT leaves only this helper. The calling test runs on with the dragon it had
        // before.
        ASSERT_TRUE(parsed);
        user()->getDragon().update(parsed->getDragon().m_fields, false);
    }
    // Without an explicit id the item is named after its template, so two stacks of one template
    // need ids of their own.
    static void bag(int tplId, int count, const std::string& id = "") {
        addToBag(item(id.empty() ? "i" + std::to_string(tplId) : id, tplId, {{"bag", count}}, 0));
    }
    // Callers read getLines() right after this returns, with no flush between, so showing the page
    // has to build its lines at once.
    static std::shared_ptr<GUIDragonTalentsPage> talentsPage() {
        auto page = GUIDragonTalentsPage::create();
        page->setSize(900, 600);
        page->onPageShown();
        return page;
    }
    // The whole text must match, not a part of it. The label is taken by value because its line
    // breaks are replaced before the comparison.
    static bool has(const std::vector<std::string>& texts, const std::string& text) {
        // A wrapped label breaks its lines where the text had spaces.
        return std::any_of(texts.begin(), texts.end(), [&text](std::string shown) {
            std::replace(shown.begin(), shown.end(), '\n', ' ');
            return shown == text;
        });
    }
    // The event goes directly to the target's handler, past the button's own interactive state. A
    // click on a disabled button therefore still arrives, and the handler itself has to refuse it.
    static void click(GUIWidget* target, GUIWidget* sender, int id = 0) {
        target->onWidgetEvent(sender, id, GUIWidget::kUiClicked, UiEventPoint{});
    }
    std::vector<RecordedAlert> alerts;
};

// Four branches give two lines: 33 belongs to another element, and of 31 and 32, which share order
// 3, only the higher id stays.
TEST_F(DragonTrainingTest, BranchesOfTheElementSortByTheLow16BitsOfTheirOrderTheHigherIdWinning) {
    auto page = talentsPage();
    const auto lines = page->getLines();
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]->getGroupId(), kFreeGroup) << "65537 sorts as 1";
    EXPECT_EQ(lines[1]->getGroupId(), kFireGroupTwin);
    // Nothing learned: the empty branch's text, no reset, rank 1 next.
    EXPECT_TRUE(has(lines[0]->getTexts(), "Отсутствуют таланты данной ветви"));
    EXPECT_FALSE(lines[0]->getResetButton());
    EXPECT_EQ(lines[0]->getNextTalentId(), 60);
    // A branch without rank 1 is complete at once.
    EXPECT_EQ(lines[1]->getNextTalentId(), 0);
    EXPECT_TRUE(has(lines[1]->getTexts(), "Ветвь талантов развита до максимума!"));
    EXPECT_FALSE(lines[1]->getLearnButton());

    // An element without branches and none for every element: an empty list.
    store(&World::setDragonTalentGroups, AmfLongMap<DragonTalentGroup>());
    page->rebuild();
    EXPECT_TRUE(page->getLines().empty());
}

// Rank 1 costs one item 950 and two of 951. The first is held in the exact amount in both cases,
// so the count of 951 alone decides: 2 is enough, 1 is not.
TEST_F(DragonTrainingTest, TheCostInTheBagDecidesWhetherIzuchitSends) {
    struct Case {
        const char* what;
        int substances;
        bool enough;
    } cases[] = {{"exactly the cost", 2, true}, {"one short", 1, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The bag outlives a pass of the loop, so stacks of the previous case would otherwise
        // count towards this one. `sent` is emptied for the same reason.
        user()->getBag().clear();
        bag(kTalentItem, 1);
        bag(kSubstance, c.substances);
        sent.clear();
        auto page = talentsPage();
        const auto line = page->getLines().at(0);
        ASSERT_TRUE(line->getLearnButton());
        EXPECT_EQ(line->canLearn(), c.enough);
        EXPECT_EQ(line->getLearnButton()->isInteractive(), c.enough);
        EXPECT_TRUE(has(line->getTexts(), c.enough ? "Достаточно ресурсов" : "Недостаточно ресурсов"));
        // In the second case the button is not interactive, yet the click is delivered all the
        // same. The zero messages expected below show that the line checks the cost again when
        // clicked.
        click(line.get(), line->getLearnButton().get(), -179);
        flush();
        const auto learns = sentWith("dragonLearnTalent");
        ASSERT_EQ(learns.size(), c.enough ? 1u : 0u);
        if (c.enough) EXPECT_EQ(learns[0].get("talentId").toInt(), 60);
    }
}

// The reset is confirmed through an alert, and its callback may run after the line that opened it
// has been replaced. It must therefore carry the group id itself and not read it from the line.
TEST_F(DragonTrainingTest, ForgettingAsksAndSendsTheGroupEvenAfterTheLinesWereRebuilt) {
    giveDragon({{kFreeGroup, 60}});
    auto page = talentsPage();
    auto line = page->getLines().at(0);
    EXPECT_EQ(line->getNextTalentId(), 61);
    ASSERT_TRUE(line->getResetButton());
    // In a fight nothing happens.
    FightModel::getInstance()->setActive(true);
    // The fight check comes before the question: no alert may open at all, so there is no "Да"
    // left to press once the fight is over.
    click(line.get(), line->getResetButton().get());
    EXPECT_TRUE(alerts.empty());
    FightModel::getInstance()->setActive(false);

    click(line.get(), line->getResetButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Внимание");
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    // The button is copied with its callback, so it can be pressed later whatever happens to the
    // recorded alert.
    const GUIAlertButtonWithTag yes = alerts[0].buttons.front();
    EXPECT_EQ(yes.text, "Да");
    EXPECT_EQ(yes.tag, -178);
    // A bag event rebuilds every line while the question is open.
    line.reset();
    // The test has just dropped its own reference to the line, so after this rebuild it no longer
    // keeps the old line alive. A callback that needed that line would fail below.
    Model::getInstance()->post(BusEvent::kBagItemChanged, {});
    flush();
    ASSERT_TRUE(yes.callback);
    yes.callback();
    flush();
    const auto resets = sentWith("dragonResetTalentGroup");
    ASSERT_EQ(resets.size(), 1u);
    EXPECT_EQ(resets[0].get("groupId").toInt(), kFreeGroup);
}

TEST_F(DragonTrainingTest, AFailingConditionShowsItsMessageAndOffersNoLearning) {
    // Rank 2 of the free branch needs level 3, failing with its reason.
    core::Amf cond = object({{"func", "cond.err"}});
    // The first argument is the test, level >= 3, and the second is the text shown when it fails.
    // Level 2 gives the message and level 3 passes, which puts the two cases right at the border.
    cond["arg.0"] = object({{"func", "cond.ge"},
                            {"a.0", object({{"func", "value.level"}})},
                            {"a.1", object({{"func", "value.const"}, {"a.0", 3}})}});
    cond["arg.1"] = "Нужен 3 уровень персонажа";
    core::Amf source = object({{"groupId", kFreeGroup}, {"rank", 2}, {"itemTplId", 971}, {"cond", cond}});
    source["cost"] = core::Amf(core::AmfKind::Array);
    source["cost"][std::to_string(kTalentItem)] = 2;
    source["cost"][std::to_string(kSubstance)] = 3;
    // The stored map is a new one, so talent 60 has to be put in again: it is the learned rank
    // from which the page steps to 61.
    AmfLongMap<DragonTalent> talents;
    talents[60] = talent(kFreeGroup, 1, 970, {{kTalentItem, 1}, {kSubstance, 2}});
    talents[61] = DragonTalent(source);
    store(&World::setDragonTalents, std::move(talents));
    giveDragon({{kFreeGroup, 60}});
    // The bag holds exactly the cost of rank 2, so only the condition can keep the talent from
    // being learned.
    bag(kTalentItem, 2);
    bag(kSubstance, 3);

    struct Case {
        int level;
        bool learnable;
    } cases[] = {{2, false}, {3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        // The level is set before the page is built, and a fresh page is made for each case, so no
        // change event is needed.
        user()->getData().m_level = c.level;
        auto page = talentsPage();
        const auto line = page->getLines().at(0);
        EXPECT_EQ(line->getNextTalentId(), 61);
        EXPECT_EQ(has(line->getTexts(), "Нужен 3 уровень персонажа"), !c.learnable);
        EXPECT_EQ(static_cast<bool>(line->getLearnButton()), c.learnable) << "no learn row while the condition fails";
        EXPECT_EQ(line->canLearn(), c.learnable);
        // The next talent's cell is greyed while the condition fails.
        std::shared_ptr<GUICell> next;
        // The loop keeps the last cell of the row. With talent 60 learned, the cell of the next
        // talent comes last, so this one is 61.
        for (const auto& child : line->getRowFrame()->getChildren())
            if (auto cell = std::dynamic_pointer_cast<GUICell>(child)) next = cell;
        ASSERT_TRUE(next);
        EXPECT_EQ(next->isActive(), c.learnable);
        // A blocked next rank must not be taken for a finished branch: the next talent is still
        // 61, and only its learning is withheld.
        EXPECT_FALSE(has(line->getTexts(), "Ветвь талантов развита до максимума!"));
    }
}

// The target is set once on the page, while the pointers sit on the lines. The page has to
// remember the target to place the pointers again on the lines of a rebuild.
TEST_F(DragonTrainingTest, TheTalentsHintPointsAtEveryLearnButtonAndSurvivesRebuilds) {
    bag(kTalentItem, 1);
    bag(kSubstance, 2);
    auto page = talentsPage();
    TargetObjectVO target;
    target.setSubType("dragonTalents");
    page->setTaskTarget(target);
    EXPECT_TRUE(page->getLines().at(0)->getFollowPointer());
    EXPECT_FALSE(page->getLines().at(1)->getFollowPointer()) << "a complete branch has no learn button";
    page->rebuild();
    EXPECT_TRUE(page->getLines().at(0)->getFollowPointer());
    TargetObjectVO shop;
    shop.setSubType("shop");
    // A target of another subtype is not merely ignored: it also takes away the pointer placed for
    // the earlier one.
    page->setTaskTarget(shop);
    EXPECT_FALSE(page->getLines().at(0)->getFollowPointer());
}

// Adds what the training page needs on top of the talents' world: two ranks, the substance of the
// element, the level record and a shop offer for mastery. With these, going from level 1 to 2
// takes 100 mastery, two substances and one rank item.
class DragonUpgradeTest : public DragonTrainingTest {
protected:
    void SetUp() override {
        DragonTrainingTest::SetUp();
        AmfLongMap<DragonRank> ranks;
        ranks[1] = DragonRank(object({{"id", 1}, {"level", 1}, {"exp", 0}}));
        ranks[2] = DragonRank(object({{"id", 2}, {"level", 2}, {"exp", 100}, {"essences", 2}, {"itemTplId", kRankItem}}));
        store(&World::setDragonRanks, std::move(ranks));
        AmfLongMap<DmgType> dmg;
        // The ranks give only a number of essences. Which item is counted comes from the dragon's
        // element, here item 951 for dmgType 1.
        dmg[1] = DmgType(object({{"code", 1}, {"substanceItemTplId", kSubstance}}));
        store(&World::setDmgTypes, std::move(dmg));
        AmfLongMap<Level> levels;
        levels[2] = Level(object({{"id", 2}, {"level", 2}}));
        store(&World::setLevels, std::move(levels));
        AmfLongMap<NpcItem> offers;
        // The price is 2 per unit of mastery, so the 100 units missing at zero mastery cost 200.
        offers[16] = offer(16, kGlobalStore, kMastery, 2, kGame);
        World::getInstance()->setNpcItems(std::move(offers));
        // The index is made from the offers just set, so it has to come second. TearDown keeps the
        // same order with an empty map, so that this offer does not reach later tests.
        World::getInstance()->indexNpcItems();
        giveDragon({});
    }
    void TearDown() override {
        World::getInstance()->setNpcItems(AmfLongMap<NpcItem>());
        World::getInstance()->indexNpcItems();
        DragonTrainingTest::TearDown();
    }
    // Mastery is kept among the player's attributes, not in the dragon's own data. Writing it
    // sends no event, so a page already shown learns of it only when one is posted.
    static void setExp(int exp) { user()->getData().m_attrs["dragonExp"] = exp; }
    static std::shared_ptr<GUIDragonUpgradePage> upgradePage() {
        auto page = GUIDragonUpgradePage::create();
        page->setSize(900, 600);
        page->onPageShown();
        return page;
    }
};

// Ranks whose mastery runs from the least int to the top of int: the need and the progress stay
// within int, the bar full at the top.
TEST_F(DragonUpgradeTest, MasteryFromTheLeastToTheTopOfInt) {
    AmfLongMap<DragonRank> ranks;
    ranks[1] = DragonRank(object({{"id", 1}, {"level", 1}, {"exp", INT_MIN}}));
    ranks[2] = DragonRank(
        object({{"id", 2}, {"level", 2}, {"exp", INT_MAX}, {"essences", 2}, {"itemTplId", kRankItem}}));
    store(&World::setDragonRanks, std::move(ranks));
    setExp(0);
    auto page = upgradePage();
    // The true need is INT_MAX - INT_MIN = 4294967295, which an int cannot hold, so it is cut to
    // 2147483647.
    EXPECT_EQ(page->getMasteryNeeded(), INT_MAX);
    // With 0 mastery the progress is 0 - INT_MIN = 2147483648, one more than an int holds. It is
    // cut to the same top value as the need, which is why the bar reads 100 percent.
    EXPECT_EQ(page->getMasteryProgress(), INT_MAX);
    EXPECT_EQ(page->getProgressPercent(), 100);
    EXPECT_FALSE(page->canUpgrade()) << "no rank item in the bag";
}

// The first case sits exactly on the limits, and the others each break one condition while the
// rest still hold, so a failure points at a single check.
TEST_F(DragonUpgradeTest, CanUpgradeNeedsAllFiveConditions) {
    struct Case {
        const char* what;
        int level, exp, essences;
        bool rankInBag;
        bool expected;
    } cases[] = {
        {"all met, the level equal", 2, 100, 2, true, true},
        {"level below", 1, 100, 2, true, false},
        {"mastery one short", 2, 99, 2, true, false},
        {"essences one short", 2, 100, 1, true, false},
        {"the rank item first on a belt", 2, 100, 2, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        user()->getBag().clear();
        user()->getData().m_level = c.level;
        setExp(c.exp);
        bag(kSubstance, c.essences);
        if (c.rankInBag)
            bag(kRankItem, 1);
        else {
            // The rank item does lie in the bag as the second stack, but the first one found is on
            // the belt and that one decides, so the upgrade stays barred.
            addToBag(item("a-belt", kRankItem, {{"belt", 1}}, 0));
            addToBag(item("b-bag", kRankItem, {{"bag", 1}}, 0));
        }
        auto page = upgradePage();
        // The state tells only whether a next level exists, not whether it can be reached: it is 2
        // even in the cases that fail. A dragon of the last level gives 1.
        EXPECT_EQ(page->getState(), 2);
        EXPECT_EQ(page->canUpgrade(), c.expected);
        ASSERT_TRUE(page->getUpgradeButton());
        EXPECT_EQ(page->getUpgradeButton()->isInteractive(), c.expected);
        sent.clear();
        // The click is delivered to a disabled button too, so the page must test the conditions
        // again before it sends.
        click(page.get(), page->getUpgradeButton().get());
        flush();
        const auto ups = sentWith("dragonLevelUp");
        ASSERT_EQ(ups.size(), c.expected ? 1u : 0u);
        // The message names the template the dragon turns into, 901, and not its present one, 900.
        if (c.expected) EXPECT_EQ(ups[0].get("botTplId").toInt(), kNextTpl);
    }
}

// Need is the difference of the two ranks, 100 - 0. Progress keeps its real value beyond it, so
// 130 stays 130 while the percentage stops at 100, and the plus goes as soon as nothing is
// missing.
TEST_F(DragonUpgradeTest, TheMasteryBarAndThePlusFollowProgressAgainstNeed) {
    struct Case {
        int exp;
        int percent;
        bool plus;
    } cases[] = {{0, 0, true}, {40, 40, true}, {100, 100, false}, {130, 100, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exp);
        setExp(c.exp);
        auto page = upgradePage();
        EXPECT_EQ(page->getMasteryProgress(), c.exp);
        EXPECT_EQ(page->getMasteryNeeded(), 100);
        EXPECT_EQ(page->getProgressPercent(), c.percent);
        EXPECT_EQ(static_cast<bool>(page->getBuyButton()), c.plus);
    }
}

// The count is fixed when the question opens: 100 missing units at 2 each make the 200 in its
// text. The money is exactly that sum, so the border of "enough" is covered too.
TEST_F(DragonUpgradeTest, BuyingMasteryChargesTheCountThePriceStated) {
    setExp(0);
    user()->getData().m_money = 200;
    auto page = upgradePage();
    ASSERT_TRUE(page->getBuyButton());
    click(page.get(), page->getBuyButton().get());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Мастерство");
    EXPECT_EQ(alerts[0].text, "Повысить мастерство дракона за {money 200}?");
    const GUIAlertButtonWithTag yes = alerts[0].buttons.front();
    // The mastery rises to 60 while the question is open: "Да" still buys the 100 it stated.
    setExp(60);
    Model::getInstance()->post(BusEvent::kAttrsChanged, {});
    flush();
    // The page itself has moved on to 40 missing, worth 80, while the open question still stands
    // for 100 units. The purchase must follow the question.
    EXPECT_EQ(page->getMissingMastery(), 40);
    sent.clear();
    yes.callback();
    flush();
    const auto stores = sentWith("processStore");
    ASSERT_EQ(stores.size(), 1u);
    EXPECT_EQ(stores[0].get("npcItems").get(0).get("cnt").toInt(), 100);

    // One short of the price: the bank's alert, nothing sent.
    user()->getData().m_money = 199;
    alerts.clear();
    sent.clear();
    // The same callback runs a second time and checks the money anew. 199 would pay for the 40
    // units now missing, but the price of the stated 100 is 200, so it is refused.
    yes.callback();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Недостаточно денег");
    EXPECT_EQ(alerts[0].buttons.front().tag, -63);
    EXPECT_TRUE(sentWith("processStore").empty());

    // The page gone before "Да": nothing.
    user()->getData().m_money = 200;
    // The money is back at 200, so lack of money cannot be what stops the purchase. The callback
    // must notice by itself that the page no longer exists.
    page.reset();
    sent.clear();
    alerts.clear();
    yes.callback();
    flush();
    EXPECT_TRUE(sentWith("processStore").empty());
    EXPECT_TRUE(alerts.empty());
}

TEST_F(DragonUpgradeTest, TheStatsAfterTheUpgradeReplaceTheTemplatesValues) {
    // The dragon's stats are 10 "Сила" and 5 "Защита"; its template gives 4 and 2, the next one 7
    // and no "Защита".
    setSettings({{"dragonCharGroup", object({{"0", 1}})}});
    auto page = upgradePage();
    ASSERT_EQ(page->getState(), 2);
    std::vector<const GUIStatsTableView*> tables;
    std::vector<const cocos2d::CCNode*> pending = {page.get()};
    // Walks the node tree with an explicit stack to find the table among the page's descendants.
    // Exactly one is expected, so a second table added to the page would fail here.
    while (!pending.empty()) {
        const cocos2d::CCNode* node = pending.back();
        pending.pop_back();
        if (const auto* table = dynamic_cast<const GUIStatsTableView*>(node)) tables.push_back(table);
        for (const auto& child : node->getChildren()) pending.push_back(child.get());
    }
    ASSERT_EQ(tables.size(), 1u);
    std::map<std::string, std::vector<double>> rows;
    for (const auto& stat : tables[0]->getStats()) rows[stat.getSkill().getCode()] = stat.getValues();
    // Now and after the upgrade: 10 - 4 + 7 = 13. The 6 points the dragon has above its template
    // are kept.
    EXPECT_EQ(rows["Сила"], (std::vector<double>{10.0, 13.0}));
    // Nothing is subtracted for a missing stat either: the result is 5, not 5 - 2 = 3.
    EXPECT_EQ(rows["Защита"], (std::vector<double>{5.0, 5.0})) << "a stat the next template lacks keeps its value";
    // The gain is written beside the value.
    std::vector<std::string> texts;
    std::vector<const cocos2d::CCNode*> nodes = {tables[0]};
    while (!nodes.empty()) {
        const cocos2d::CCNode* node = nodes.back();
        nodes.pop_back();
        if (const auto* label = dynamic_cast<const GUILabel*>(node)) texts.push_back(label->getText());
        for (const auto& child : node->getChildren()) nodes.push_back(child.get());
    }
    // The gain is 13 - 10 = 3. It is looked for inside the label's text, so the label may hold
    // more than the gain.
    EXPECT_TRUE(std::any_of(texts.begin(), texts.end(), [](const std::string& t) { return t.find("+3") != std::string::npos; }))
        << testing::PrintToString(texts);
}

TEST_F(DragonUpgradeTest, TheLastLevelHasNoStatsAndTheHintPointsAtUlushit) {
    // No template of level 3 exists, so a dragon of template 901 has nothing to turn into. The
    // button is still built, and the hint needs it as its target.
    giveDragon({}, kNextTpl);
    auto last = upgradePage();
    EXPECT_EQ(last->getState(), 1);
    EXPECT_FALSE(last->canUpgrade());
    ASSERT_TRUE(last->getUpgradeButton());
    TargetObjectVO target;
    target.setSubType("dragonTraining");
    last->setTaskTarget(target);
    EXPECT_TRUE(last->getFollowPointer());
    last->rebuild();
    EXPECT_TRUE(last->getFollowPointer()) << "a rebuild puts it back";
    last->clearTaskTarget();
    EXPECT_FALSE(last->getFollowPointer());
}

}  // namespace
}  // namespace qm::test
