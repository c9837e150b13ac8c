// The battle-master awards of a queue: stars, the next-task countdown, the arrows offer, the
// 5-star award panel and the next-star requirement.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "world/widgets/GUIExp.h"
#include "world/widgets/GUIHonor.h"
#include "gui/GUISprite.h"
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

// Fixture for the awards widget. The helpers fill the world's tables and the player's task, and
// make() then builds the widget from them. A test that changes the tables afterwards has to call
// refresh() before it looks at the widget again. The world outlives a test, so TearDown puts back
// empty tables.
class ArenaAwardsTest : public ArenaTest {
protected:
    void SetUp() override {
        ArenaTest::SetUp();
        // "duelStars" is the key the star test writes in the player's m_attrs; the template's
        // userAttribute is what links the two.
        setTemplates({object({{"id", kQueue}, {"title", "Дуэль"}, {"userAttribute", "duelStars"}})});
        AmfLongMap<ItemSubType> subtypes;
        // The arrows kind is reached through a chain: kind 40 belongs to subtype 1, which belongs
        // to type 1.
        subtypes[1] = ItemSubType(object({{"id", 1}, {"typeId", 1}}));
        world->setItemSubtypes(std::move(subtypes));
        AmfLongMap<ItemKind> kinds;
        kinds[kArrowsKind] = ItemKind(object({{"id", kArrowsKind}, {"title", "Стрелы"}, {"subtypeId", 1}}));
        world->setItemKinds(std::move(kinds));
        // These two settings decide what the arrows offer looks for: items of kind 40 that NPC 7
        // sells. setItems() writes its offers under the same NPC.
        world->setSettings(Settings(object({{"kindSetOfArrows", kArrowsKind}, {"globalStoreNpc", kStoreNpc}})));
        AmfLongMap<Reputation> reps;
        reps[1] = Reputation(object({{"id", 1}, {"title", "Гильдия"}}));
        world->setReputations(std::move(reps));
    }
    void TearDown() override {
        // The widget is released before the tables it was built from are emptied.
        widget.reset();
        world->setItemTpls(AmfLongMap<ItemTpl>());
        world->setItemKinds(AmfLongMap<ItemKind>());
        world->setItemSubtypes(AmfLongMap<ItemSubType>());
        world->setNpcItems(AmfLongMap<NpcItem>());
        // The index is made from the NPC items table, so it is rebuilt whenever the table is
        // replaced, here and in setItems(). Otherwise it would still describe the old offers.
        world->indexNpcItems();
        world->setTaskGoals(AmfLongMap<TaskGoal>());
        world->setBattleRatingAwards(AmfLongMap<BattleRatingAward>());
        world->setReputations(AmfLongMap<Reputation>());
        world->setSettings(Settings());
        // The five o'clock test sets an offset of 3600, which would shift the times of later
        // tests.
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
            // An unsold item still gets its template, so a test can tell "does not exist" from
            // "exists but is not on sale".
            if (!sold) continue;
            NpcItem& offer = offers[offerId];
            // The increment comes one statement after offerId served as the key, so the key and
            // slot 0 agree: 500 for the first sold item, 501 for the second.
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
            // Zero leaves the member out instead of storing a 0. An award given as {3, 1, 99, 0,
            // 0, 50, 0} thus has experience but neither an "items" nor a "reputations" entry.
            if (item) r["items"] = object({{std::to_string(item), count}});
            if (rep) r["reputations"] = object({{"1", rep}});
            table[id] = BattleRatingAward(r);
        }
        world->setBattleRatingAwards(std::move(table));
    }
    /// The task's goals: (goal id, order, reached, count, award ids).
    void setGoals(bool finished, double assignTime,
                  std::initializer_list<std::tuple<int, int, bool, int, std::vector<int>>> goals) {
        // The task has to exist before its goals can be attached; it is fetched again by kTask
        // below.
        addTask(kTask, kQueue, 0, 0, finished);
        AmfLongMap<TaskGoal> table;
        TaskVO::Goals list;
        for (const auto& [id, order, reached, count, awards] : goals) {
            // goalHint and goalCounterHint supply the word and the total in the progress line: a
            // count of 1 reads "(Победы: 1/3)". The description carries the goal's id, so an
            // expected text shows which goal was picked.
            core::Amf r = object({{"id", id}, {"order", order}, {"taskId", kTask}, {"goalHint", "Победы"},
                                  {"goalCounterHint", 3}, {"description", "Побед: " + std::to_string(id)}});
            core::Amf map = object({});
            // The award ids are the keys of the map; the values are 0 throughout.
            for (int a : awards) map[std::to_string(a)] = 0;
            r["battleRatingAwards"] = map;
            table[id] = TaskGoal(r);
            GoalVO goal;
            goal.setTaskGoalId(id);
            goal.setReached(reached);
            goal.setCount(count);
            // Goals are stored by id while "order" travels in the template, so a test can list
            // them out of sequence and check that the order decides.
            list[id] = goal;
        }
        world->setTaskGoals(std::move(table));
        TaskVO& task = user()->getData().m_tasks[kTask];
        task.setGoals(list);
        // The countdown test passes kNow + 5 here for a finished task, and the five o'clock test
        // passes 0 to have the widget work the time out itself.
        task.setAssignTime(assignTime);
    }
    // Replaces any earlier widget with a new one. init() already reads the task, so goals set
    // beforehand show without a refresh().
    GUIArenaBattleRatingAwardsWidget& make() {
        widget = std::make_shared<GUIArenaBattleRatingAwardsWidget>(kQueue, 500);
        widget->init();
        return *widget;
    }
    // A hidden label reads as an empty string, so comparing with "" covers both a hidden and an
    // empty label.
    std::string info() const { return widget->getInfoLabel()->isVisible() ? widget->getInfoLabel()->getText() : ""; }
    /// The arrow cells offered (template ids, in row order).
    std::vector<int> arrowCells() const {
        std::vector<int> ids;
        // Looks for cells exactly three levels down: a column of the row, a frame in the column, a
        // cell in the frame. A change to that nesting makes the result empty.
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
    // An attribute of 3 gives 3 stars of 5. With 0, 6 and -1 the widget goes by the goals instead,
    // one reached out of two.
    for (auto [attr, filled, total] : {std::tuple{3, 3, 5}, {0, 1, 2}, {6, 1, 2}, {-1, 1, 2}}) {
        user()->getData().m_attrs["duelStars"] = attr;
        widget->refresh();
        EXPECT_EQ(widget->getStars()->getFilled(), filled) << attr;
        EXPECT_EQ(widget->getStars()->getTotal(), total) << attr;
    }
}

TEST_F(ArenaAwardsTest, NextTaskTimeIsFiveOClockOnTheServerDayLessTheOffset) {
    // A whole number of days, so kDay is midnight and the sums below read as times of day.
    constexpr double kDay = 86400.0 * 100;
    world->setTimezoneOffset(3600);
    // At 4:59 the next task comes the same day: 18000 - 3600 = 14400 seconds after midnight. At
    // exactly 5:00 that moment counts as past, and the answer is one day, 86400 seconds, later.
    for (auto [now, expected] : {std::pair{kDay + 4 * 3600 + 59 * 60, kDay + 18000 - 3600},
                                 {kDay + 5 * 3600, kDay + 86400 + 18000 - 3600}}) {
        // The clock is set before make(), since the next task's time is worked out from it.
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
    // The step is zero, so what changes between the two updates is the server clock. With 0
    // seconds left the text is still there; one second later it is gone and the timer is off.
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
    // The cases are built around a player of level 5. In the last one, items 31 and 33 share the
    // best level; 30 is lower, 34 is above the player and 35 is of another kind. The cells come
    // out as 31, 33 although 33 is listed first.
    const Case cases[] = {
        {"none at or below the level", {{31, kArrowsKind, 6, true}}, {}},
        {"none sold", {{31, kArrowsKind, 5, false}}, {}},
        {"two of the best level", {{33, kArrowsKind, 5, true}, {31, kArrowsKind, 5, true}, {30, kArrowsKind, 3, true},
                                   {34, kArrowsKind, 9, true}, {35, 99, 5, true}}, {31, 33}},
    };
    for (const Case& c : cases) {
        setItems(c.items);
        // The task is finished, the state in which the arrows are offered; a running task fills
        // the same row with the award panel.
        setGoals(true, kNow + 100, {{1, 1, true, 3, {}}});
        make();
        EXPECT_EQ(arrowCells(), c.cells) << c.name;
        bool caption = false;
        for (const auto& column : widget->getRow()->getChildren())
            for (const auto& child : column->getChildren())
                if (auto l = std::dynamic_pointer_cast<GUILabel>(child)) caption |= l->getText() == "Купить стрелы";
        // The caption must come and go with the cells, so an empty offer leaves no heading behind.
        EXPECT_EQ(caption, !c.cells.empty()) << c.name;
    }
}

TEST_F(ArenaAwardsTest, AwardChoiceByLevel) {
    // Only the range 5 to 9 of award 3 fits the level 5 player; award 1 starts at 10 and award 2
    // ends at 4.
    setAwards({{1, 10, 20, 70, 1, 0, 0}, {2, 1, 4, 71, 1, 0, 0}, {3, 5, 9, 72, 1, 0, 0}});
    auto goal = [](std::vector<int> awards) {
        core::Amf map = object({});
        for (int a : awards) map[std::to_string(a)] = 0;
        return TaskGoal(object({{"id", 1}, {"battleRatingAwards", map}}));
    };
    // Turns "no award" into 0, an id the table doesn't use.
    auto idOf = [](const BattleRatingAward* a) { return a ? a->m_fields.getInt(0) : 0; };
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1}))), 1);  // one: no level test
    // With more than one candidate the level decides, and neither 10-20 nor 1-4 holds level 5, so
    // nothing is chosen, not even the nearest.
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1, 2}))), 0);
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({1, 2, 3}))), 3);
    // Award 9 is not in the table, so a goal's lone id still has to be found there.
    EXPECT_EQ(idOf(GUIArenaBattleRatingAwardsWidget::findBattleRatingAward(goal({9}))), 0);
}

TEST_F(ArenaAwardsTest, RunningTaskShowsTheNextStarAndTheFiveStarAward) {
    setItems({{70, 1, 1, false}});
    setAwards({{1, 1, 99, 70, 2, 100, 5}, {2, 1, 99, 70, 1, 0, 0}, {3, 1, 99, 0, 0, 50, 0}});
    // Listed as 12, 11, 13 but ordered 11, 12, 13. The text therefore describes goal 11 with its
    // count of 1, and the panel takes the award of goal 13: two of item 70, 100 experience and 5
    // reputation.
    setGoals(false, 0, {{12, 2, false, 0, {2}}, {11, 1, false, 1, {2}}, {13, 3, false, 0, {1}}});
    make();
    EXPECT_EQ(info(), "Для получения следующей звезды необходимо:\nПобед: 11\n(Победы: 1/3)");
    ASSERT_EQ(widget->getRow()->getChildren().size(), 1u);
    auto panel = widget->getRow()->getChildren().front();
    std::string text;
    int cellCount = 0;
    for (const auto& child : panel->getChildren()) {
        if (auto v = std::dynamic_pointer_cast<GUICustomRichTextView>(child)) text = v->getText();
        // The cell's count comes from the award's "items" value, 2 here.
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
    // Award 3 has 50 experience but no items, and that alone is enough for the row to stay empty.
    setGoals(false, 0, {{11, 1, false, 0, {3}}});
    widget->refresh();
    EXPECT_TRUE(widget->getRow()->getChildren().empty());
}

/// A widget's box in the screen's coordinates: left, bottom, right, top.
struct Box {
    float left, bottom, right, top;
    float middle() const { return (bottom + top) / 2.f; }
};
// Converts two opposite corners and sorts them, so left <= right and bottom <= top hold even if a
// parent mirrors the widget.
Box boxOf(GUIWidget& widget) {
    const cocos2d::CCPoint a = widget.nodeToWorld(cocos2d::CCPoint(0.f, 0.f));
    const cocos2d::CCPoint b = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()), static_cast<float>(widget.getHeight())));
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

/// The visible widgets of a kind under the widget, in no particular order.
template <class Kind>
void collect(const GUIWidget& widget, std::vector<std::shared_ptr<Kind>>& out) {
    for (const auto& child : widget.getChildren()) {
        auto w = std::dynamic_pointer_cast<GUIWidget>(child);
        // A hidden widget is skipped together with everything under it. The starting widget's own
        // visibility is not tested.
        if (!w || !w->isVisible()) continue;
        if (auto k = std::dynamic_pointer_cast<Kind>(w)) out.push_back(k);
        // The search goes on below a match too, so nested widgets of the same kind are found as
        // well.
        collect(*w, out);
    }
}

// The 5-star award's experience and valour: each counter shows the amount its norm gives (the
// factor times the level's norm), its figure beside its icon on the caption's line: right of the
// icon, never over it, centred on it, and right of the caption word.
TEST_F(ArenaAwardsTest, TheFiveStarAwardsCountersStandBesideTheirIconsOnTheirCaptionsLines) {
    AmfLongMap<Level> levels;
    // With these norms the award gives 100 * 1.0 = 100 experience and 20 * 2.0 = 40 valour, the
    // figures expected below. Two different norms show a mix-up that equal ones would hide.
    levels[5] = Level(object({{"id", 5}, {"level", 5}, {"expNorm", 1.0}, {"honorNorm", 2.0}}));
    world->setLevels(std::move(levels));
    setItems({{70, 1, 1, false}});
    AmfLongMap<BattleRatingAward> table;
    table[1] = BattleRatingAward(object({{"id", 1}, {"minLevel", 1}, {"maxLevel", 99}, {"exp", 100.0},
                                        {"honor", 20.0}, {"items", object({{"70", 1}})}}));
    world->setBattleRatingAwards(std::move(table));
    setGoals(false, 0, {{11, 1, false, 0, {1}}});
    make();
    ASSERT_EQ(widget->getRow()->getChildren().size(), 1u);
    std::vector<std::shared_ptr<GUICustomRichTextView>> views;
    collect(*widget->getRow(), views);
    ASSERT_EQ(views.size(), 1u);
    std::vector<std::shared_ptr<GUIExp>> exps;
    std::vector<std::shared_ptr<GUIHonor>> honors;
    std::vector<std::shared_ptr<GUILabel>> labels;
    collect(*views[0], exps);
    collect(*views[0], honors);
    // This also gathers the counters' own figure labels, which is why the caption search further
    // down leaves out c.figure.
    collect(*views[0], labels);
    ASSERT_EQ(exps.size(), 1u);
    ASSERT_EQ(honors.size(), 1u);
    struct Counter {
        std::string caption;
        std::shared_ptr<GUIFrame> frame;
        std::shared_ptr<GUILabel> figure;
        std::string amount;
    };
    const Counter counters[] = {{"Опыт", exps[0], exps[0]->getLabel(), "100"},
                                {"Доблесть", honors[0], honors[0]->getLabel(), "40"}};
    for (const Counter& c : counters) {
        SCOPED_TRACE(c.caption);
        ASSERT_TRUE(c.figure);
        EXPECT_EQ(c.figure->getText(), c.amount);
        std::vector<std::shared_ptr<GUISprite>> icons;
        collect(*c.frame, icons);
        ASSERT_EQ(icons.size(), 1u);
        const Box icon = boxOf(*icons[0]);
        const Box figure = boxOf(*c.figure);
        // An icon or figure without width could pass the position checks without being drawn, so
        // both must have some.
        ASSERT_GT(icon.right - icon.left, 0.f);
        ASSERT_GT(figure.right - figure.left, 0.f);
        EXPECT_GE(figure.left, icon.right) << "the figure starts over its icon";
        EXPECT_NEAR(figure.middle(), icon.middle(), 1.f) << "the figure is not centred on its icon";
        std::shared_ptr<GUILabel> caption;
        for (const auto& label : labels)
            if (label != c.figure && label->getText().find(c.caption) != std::string::npos) caption = label;
        ASSERT_TRUE(caption) << "no caption";
        const Box word = boxOf(*caption);
        EXPECT_GE(icon.left, word.right) << "the icon stands over its caption";
        // The caption and the icon must overlap in height: the word starts below the icon's top
        // and ends above its bottom. That puts them on one line without asking for equal heights.
        EXPECT_LT(word.bottom, icon.top);
        EXPECT_GT(word.top, icon.bottom);
    }
    // The two lines keep apart: the experience above the valour.
    EXPECT_GE(boxOf(*exps[0]).bottom, boxOf(*honors[0]).middle());
}

}  // namespace
}  // namespace qm::test
