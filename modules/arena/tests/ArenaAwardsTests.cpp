// The battle-master awards of a queue: stars, the next-task countdown, the arrows offer, the
// 5-star award panel and the next-star requirement.

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/arena/GUIArenaBattleRatingAwardsWidget.h"
#include "modules/arena/GUIArenaWidget.h"
#include "modules/arena/tests/ArenaTestSupport.h"
#include "modules/item_cells/GUIItemCell.h"

namespace qm::test {
namespace {

constexpr int kQueue = 11;
constexpr int kTask = 9301;
constexpr int kArrowsKind = 40;
constexpr int kStoreNpc = 7;

class ArenaAwardsTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        setTemplates({object({{"id", kQueue}, {"title", "Дуэль"}, {"userAttribute", "duelStars"}})});
        AmfLongMap<ItemSubType> subtypes;
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        world->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[kArrowsKind] = ItemKind(object({{"id", kArrowsKind}, {"title", "Стрелы"}, {"subtypeId", 1}}));
        world->setItemKinds(std::move(kinds));
        world->setSettings(Settings(object({{"kindSetOfArrows", kArrowsKind}, {"globalStoreNpc", kStoreNpc}})));
        AmfLongMap<Reputation> reps;
        reps[1] = Reputation(object({{"id", 1}, {"title", "Гильдия"}}));
        world->setReputations(std::move(reps));
    }
    void TearDown() override {
        widget.reset();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setItemKinds(AmfLongMap<ItemKind>());
        world->setItemSubtypes(AmfLongMap<ItemSubType>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        world->indexNpcItems();
        world->setTaskGoals(AmfLongMap<TaskGoal>());
        world->setBattleRatingAwards(AmfLongMap<BattleRatingAward>());
        world->setReputations(AmfLongMap<Reputation>());
        world->setSettings(Settings());
        world->setTimezoneOffset(0);
        ArenaTest::TearDown();
    }
    /// Item templates (id, kind, level); sold by the global store when `sold`.
    void setItems(std::initializer_list<std::tuple<int, int, int, bool>> items) {
        AmfLongMap<ItemTpl> tpls;
        AmfLongMap<NpcItem> offers;
        int offerId = 500;
        for (const auto& [id, kind, level, sold] : items) {
            tpls[id] = ItemTpl(object({{"id", id}, {"kindId", kind}, {"level", level}, {"title", "Стрелы"}}));
            if (!sold) continue;
            NpcItem& offer = offers[offerId];
            offer.m_fields.setInt(0, offerId++);
            offer.m_fields.setInt(1, kStoreNpc);
            offer.m_fields.setInt(2, id);
            offer.m_fields.setInt(3, 10);
            offer.m_fields.setInt(4, 1);
        }
        world->setItemTpls(std::move(tpls));
        world->setNpcItems(std::move(offers));
        world->indexNpcItems();
    }
    /// Awards (id, minLevel, maxLevel, item, count, exp, reputation amount of reputation 1).
    void setAwards(std::initializer_list<std::tuple<int, int, int, int, int, double, int>> awards) {
        AmfLongMap<BattleRatingAward> table;
        for (const auto& [id, lo, hi, item, count, exp, rep] : awards) {
            core::Amf r = object({{"id", id}, {"minLevel", lo}, {"maxLevel", hi}, {"exp", exp}});
            if (item) r["items"] = object({{std::to_string(item), count}});
            if (rep) r["reputations"] = object({{"1", rep}});
            table[id] = BattleRatingAward(r);
        }
        world->setBattleRatingAwards(std::move(table));
    }
    /// The task's goals: (goal id, order, reached, count, award ids).
    void setGoals(bool finished, double assignTime,
                  std::initializer_list<std::tuple<int, int, bool, int, std::vector<int>>> goals) {
        addTask(kTask, kQueue, 0, 0, finished);
        AmfLongMap<TaskGoal> table;
        TaskVO::Goals list;
        for (const auto& [id, order, reached, count, awards] : goals) {
            core::Amf r = object({{"id", id}, {"order", order}, {"taskId", kTask}, {"goalHint", "Победы"},
                                  {"goalCounterHint", 3}, {"description", "Побед: " + std::to_string(id)}});
            core::Amf map = object({});
            for (int a : awards) map[std::to_string(a)] = 0;
            r["battleRatingAwards"] = map;
            table[id] = TaskGoal(r);
            GoalVO goal;
            goal.setTaskGoalId(id);
            goal.setReached(reached);
            goal.setCount(count);
            list[id] = goal;
        }
        world->setTaskGoals(std::move(table));
        TaskVO& task = user()->getData().m_tasks[kTask];
        task.setGoals(list);
        task.setAssignTime(assignTime);
    }
    GUIArenaBattleRatingAwardsWidget& make() {
        widget = std::make_shared<GUIArenaBattleRatingAwardsWidget>(kQueue, 500);
        widget->init();
        return *widget;
    }
    std::string info() const { return widget->getInfoLabel()->isVisible() ? widget->getInfoLabel()->getText() : ""; }
    /// The arrow cells offered (template ids, in row order).
    std::vector<int> arrowCells() const {
        std::vector<int> ids;
        for (const auto& column : widget->getRow()->getChildren())
            for (const auto& frame : column->getChildren())
                for (const auto& cell : frame->getChildren())
                    if (auto c = std::dynamic_pointer_cast<GUIItemCell>(cell)) ids.push_back(c->getItemId());
        return ids;
    }
    std::shared_ptr<GUIArenaBattleRatingAwardsWidget> widget;
};

TEST_F(ArenaAwardsTest, StarsFollowTheTaskOrTheFinishedAttribute) {
    make();
    EXPECT_FALSE(widget->isVisible());  // no battle-master task
    setGoals(false, 0, {{1, 1, true, 3, {}}, {2, 2, false, 0, {}}});
    widget->refresh();
    EXPECT_TRUE(widget->isVisible());
    EXPECT_EQ(widget->getStars()->getFilled(), 1);
    EXPECT_EQ(widget->getStars()->getTotal(), 2);

    setGoals(true, kNow + 100, {{1, 1, true, 3, {}}, {2, 2, false, 0, {}}});
    for (auto [attr, filled, total] : {std::tuple{3, 3, 5}, {0, 1, 2}, {6, 1, 2}, {-1, 1, 2}}) {
        user()->getData().m_attrs["duelStars"] = attr;
        widget->refresh();
        EXPECT_EQ(widget->getStars()->getFilled(), filled) << attr;
        EXPECT_EQ(widget->getStars()->getTotal(), total) << attr;
    }
}

TEST_F(ArenaAwardsTest, NextTaskTimeIsFiveOClockOnTheServerDayLessTheOffset) {
    constexpr double kDay = 86400.0 * 100;
    world->setTimezoneOffset(3600);
    for (auto [now, expected] : {std::pair{kDay + 4 * 3600 + 59 * 60, kDay + 18000 - 3600},
                                 {kDay + 5 * 3600, kDay + 86400 + 18000 - 3600}}) {
        setServerTime(now);
        setGoals(true, 0, {{1, 1, true, 3, {}}});
        make();
        EXPECT_DOUBLE_EQ(widget->getNextTaskTime(), expected) << now;
    }
}

TEST_F(ArenaAwardsTest, CountdownShownAtZeroAndHiddenAfter) {
    setGoals(true, kNow + 5, {{1, 1, true, 3, {}}});
    make();
    setServerTime(kNow + 5);
    widget->update(0.f);
    EXPECT_NE(info().find("До следующего задания Мастера Сражений:"), std::string::npos);
    setServerTime(kNow + 6);
    widget->update(0.f);
    EXPECT_EQ(info(), "");
    EXPECT_FALSE(widget->isTimerOn());
}

TEST_F(ArenaAwardsTest, ArrowsOfferTheBestSoldLevelUpToThePlayer) {
    struct Case {
        const char* name;
        std::initializer_list<std::tuple<int, int, int, bool>> items;
        std::vector<int> cells;
    };
    const Case cases[] = {
        {"none at or below the level", {{31, kArrowsKind, 6, true}}, {}},
        {"none sold", {{31, kArrowsKind, 5, false}}, {}},
        {"two of the best level", {{33, kArrowsKind, 5, true}, {31, kArrowsKind, 5, true}, {30, kArrowsKind, 3, true},
                                   {34, kArrowsKind, 9, true}, {35, 99, 5, true}}, {31, 33}},
    };
    for (const Case& c : cases) {
        setItems(c.items);
        setGoals(true, kNow + 100, {{1, 1, true, 3, {}}});
        make();
        EXPECT_EQ(arrowCells(), c.cells) << c.name;
        bool caption = false;
        for (const auto& column : widget->getRow()->getChildren())
            for (const auto& child : column->getChildren())
                if (auto l = std::dynamic_pointer_cast<GUILabel>(child)) caption |= l->getText() == "Купить стрелы";
        EXPECT_EQ(caption, !c.cells.empty()) << c.name;
    }
}

TEST_F(ArenaAwardsTest, AwardChoiceByLevel) {
    setAwards({{1, 10, 20, 70, 1, 0, 0}, {2, 1, 4, 71, 1, 0, 0}, {3, 5, 9, 72, 1, 0, 0}});
    auto goal = [](std::vector<int> awards) {
        core::Amf map = object({});
        for (int a : awards) map[std::to_string(a)] = 0;
        return TaskGoal(object({{"id", 1}, {"battleRatingAwards", map}}));
    };
    auto idOf = [](const BattleRatingAward* a) { return a ? a->m_fields.getInt(0) : 0; };
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1}))), 1);  // one: no level test
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1, 2}))), 0);
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1, 2, 3}))), 3);
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({9}))), 0);
}

TEST_F(ArenaAwardsTest, RunningTaskShowsTheNextStarAndTheFiveStarAward) {
    setItems({{70, 1, 1, false}});
    setAwards({{1, 1, 99, 70, 2, 100, 5}, {2, 1, 99, 70, 1, 0, 0}, {3, 1, 99, 0, 0, 50, 0}});
    setGoals(false, 0, {{12, 2, false, 0, {2}}, {11, 1, false, 1, {2}}, {13, 3, false, 0, {1}}});
    make();
    EXPECT_EQ(info(), "Для получения следующей звезды необходимо:\nПобед: 11\n(Победы: 1/3)");
    ASSERT_EQ(widget->getRow()->getChildren().size(), 1u);
    auto panel = widget->getRow()->getChildren().front();
    std::string text;
    int cellCount = 0;
    for (const auto& child : panel->getChildren()) {
        if (auto v = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) text = v->getText();
        if (auto c = std::dynamic_pointer_cast<GUIItemCell>(child)) cellCount = c->getCount();
    }
    EXPECT_EQ(text, "Опыт {expnorm  100}\nРепутация <b>Гильдия</b> 5\n");
    EXPECT_EQ(cellCount, 2);

    // One reached: the next goal with an award after it is described.
    setGoals(false, 0, {{11, 1, true, 3, {2}}, {12, 2, false, 2, {2}}, {13, 3, false, 0, {1}}});
    widget->refresh();
    EXPECT_EQ(info(), "Для получения следующей звезды необходимо:\nПобед: 12\n(Победы: 2/3)");

    // All reached: the maximum.
    setGoals(false, 0, {{11, 1, true, 3, {2}}, {12, 2, true, 3, {2}}, {13, 3, true, 3, {1}}});
    widget->refresh();
    EXPECT_EQ(info(), "Вы достигли максимальной награды");

    // The last award with items only: cell and caption, no text; without items: no panel.
    setGoals(false, 0, {{11, 1, false, 0, {2}}});
    widget->refresh();
    ASSERT_EQ(widget->getRow()->getChildren().size(), 1u);
    bool hasText = false;
    for (const auto& child : widget->getRow()->getChildren().front()->getChildren())
        hasText |= static_cast<bool>(std::dynamic_pointer_cast<GUICustomRichTextView>(child));
    EXPECT_FALSE(hasText);
    setGoals(false, 0, {{11, 1, false, 0, {3}}});
    widget->refresh();
    EXPECT_TRUE(widget->getRow()->getChildren().empty());
}

}  // namespace
}  // namespace qm::test
