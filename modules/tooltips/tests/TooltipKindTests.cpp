// The game's tooltip kinds as the main screen's tooltip manager makes them: the factory by type and
// the kind maker the screen's manager is made with, experience and ranks, health, task.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "core/utils/Hooks.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "engine/cache/GetParam.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/richtext/tests/RichTextDump.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "gui/tooltips/GUITextAlt.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "modules/tooltips/GUIExpAlt.h"
#include "modules/tooltips/GUIHealAlt.h"
#include "modules/tooltips/GUITaskAlt.h"
#include "modules/tooltips/GameTooltips.h"
#include "modules/tooltips/tests/TooltipFixture.h"
#include "tests/support/world/FightSeam.h"
#include "tests/support/world/MainScreenToolkitTest.h"
#include "user/TaskVO.h"
#include "user/UserVO.h"
#include "world/World.h"

using qm::test::bag;
using qm::test::rgb;
using qm::test::TooltipTest;

namespace {

// The first tooltip is shown so that there is something to lose: a request for an unknown type
// must clear it as well as return 0. The counter is read after that first show, so the failed
// requests alone are measured.
TEST_F(TooltipTest, UnknownTypesBuildNothingAndConsumeNoNumber) {
    gui->showAlt(nullptr, EventParams{{"type", std::string("text")}});
    const int before = GUIAltManager::getAltCounter();
    // Type names are compared exactly: another case or a trailing space makes them unknown. A bag
    // without a type and one whose type is an int fail in the same way.
    for (const EventParams& params : {bag("Text"), bag("TEXT"), bag("text "), bag("tooltip"), bag(""),
                                      EventParams{}, EventParams{{"type", 5}}}) {
        // 0 stands for "nothing shown", which is why a successful show is tested elsewhere as
        // being other than 0.
        EXPECT_EQ(gui->showAlt(nullptr, params), 0);
        EXPECT_FALSE(manager->getAlt());  // the tooltip shown before is gone as well
    }
    EXPECT_EQ(GUIAltManager::getAltCounter(), before);

    struct Kind {
        const char* type;
        // A plain function pointer is enough, because lambdas without captures convert to it.
        bool (*is)(GUIBaseAlt*);
    };
    const Kind kinds[] = {
        {"text", [](GUIBaseAlt* a) { return dynamic_cast<GUITextAlt*>(a) != nullptr; }},
        {"timer", [](GUIBaseAlt* a) { return dynamic_cast<GUITimerAlt*>(a) != nullptr; }},
        {"exp", [](GUIBaseAlt* a) { return dynamic_cast<GUIExpAlt*>(a) != nullptr; }},
        {"rank", [](GUIBaseAlt* a) { return dynamic_cast<GUIExpAlt*>(a) != nullptr; }},
        {"rank2", [](GUIBaseAlt* a) { return dynamic_cast<GUIExpAlt*>(a) != nullptr; }},
        {"userIcon", [](GUIBaseAlt* a) { return dynamic_cast<GUIHealAlt*>(a) != nullptr; }},
        {"dragonIcon", [](GUIBaseAlt* a) { return dynamic_cast<GUIHealAlt*>(a) != nullptr; }},
        {"mountIcon", [](GUIBaseAlt* a) { return dynamic_cast<GUIHealAlt*>(a) != nullptr; }},
        {"fightUser", [](GUIBaseAlt* a) { return dynamic_cast<GUIHealAlt*>(a) != nullptr; }},
        {"task", [](GUIBaseAlt* a) { return dynamic_cast<GUITaskAlt*>(a) != nullptr; }},
    };
    for (const Kind& kind : kinds) {
        // The bag holds nothing but its type, so each of these kinds also has to cope with all its
        // other parameters missing.
        auto alt = Tooltips::createAlt(bag(kind.type));
        ASSERT_TRUE(alt) << kind.type;
        EXPECT_TRUE(kind.is(alt.get())) << kind.type;
        // The tooltip keeps the bag it was made from, so its type can be read back from it.
        EXPECT_EQ(getParam<std::string>(alt->getParams(), "type", std::string()), kind.type);
    }
}

// The id 5 is first shown to work as an int, so the empty panels that follow can be blamed on the
// parameter's type and not on a missing task.
TEST_F(TooltipTest, TaskIdOfAnotherTypeReadsAsZero) {
    // Static, because the user's data keeps a pointer to it until TearDown clears the tasks, which
    // is after the locals of this body are gone.
    static Task task;
    task.m_fields[1] = std::string("Задание");
    TaskVO vo;
    vo.setTaskId(5);
    vo.setTemplate(&task);
    user()->getData().m_tasks[5] = vo;

    auto real = std::dynamic_pointer_cast<GUITaskAlt>(
        Tooltips::createAlt(EventParams{{"type", std::string("task")}, {"taskId", 5}}));
    ASSERT_TRUE(real);
    // This task has no goals, yet the frame exists: it is made for any task that is found and has
    // its record.
    EXPECT_TRUE(real->getGoals());
    // Neither a 64-bit 5 nor the text "5" is converted to int. Both read as the default 0, and no
    // task is stored under that id.
    for (const boost::any& id : {boost::any(std::int64_t{5}), boost::any(std::string("5"))}) {
        auto alt = std::dynamic_pointer_cast<GUITaskAlt>(
            Tooltips::createAlt(EventParams{{"type", std::string("task")}, {"taskId", id}}));
        ASSERT_TRUE(alt);
        EXPECT_FALSE(alt->getGoals());  // an empty framed panel
        EXPECT_FALSE(alt->getTitle());
        // Width and background are set before the task is looked up, so they are there even when
        // it is not found.
        EXPECT_EQ(alt->getWidth(), S(520));
        EXPECT_TRUE(alt->getDecoration(0));
    }
}

TEST_F(TooltipTest, OnlyTheKindsTheManagerDoesNotMakeGoToItsKindMaker) {
    std::vector<std::string> asked;
    // One instance made in advance lets the test compare pointers, which proves that the maker's
    // own object is handed through and not a copy.
    auto made = std::make_shared<GUIBaseAlt>(EventParams{});
    // Logs each request as "type/text" and knows only "mine". It captures by reference, so the log
    // and the instance must outlive each manager that holds this maker.
    const GUIAltManager::KindMaker maker = [&](const std::string& type, const EventParams& params) {
        asked.push_back(type + "/" + getParam<std::string>(params, "text", std::string()));
        return type == "mine" ? made : nullptr;
    };
    // "text" and "timer" are made without asking the maker: neither appears in the log checked
    // below.
    EXPECT_TRUE(std::dynamic_pointer_cast<GUITextAlt>(GUIAltManager::createAlt(bag("text"), maker)));
    EXPECT_TRUE(std::dynamic_pointer_cast<GUITimerAlt>(GUIAltManager::createAlt(bag("timer"), maker)));
    EXPECT_EQ(GUIAltManager::createAlt(EventParams{{"type", std::string("mine")}, {"text", std::string("A")}},
                                       maker),
              made);
    // The maker returns null for "exp", and that null is the result; there is no other fallback
    // behind it.
    EXPECT_FALSE(GUIAltManager::createAlt(bag("exp"), maker));  // the game's kinds are the maker's
    // The text after the slash shows that the whole bag reaches the maker and not just the type.
    EXPECT_EQ(asked, (std::vector<std::string>{"mine/A", "exp/"}));

    // A manager shows its own maker's kinds: one made with it, the recording one; one made without
    // a maker, the toolkit's kinds only; the main screen's, the game's.
    auto recording = GUIAltManager::create(maker);
    EXPECT_NE(
        recording->showAlt(nullptr, EventParams{{"type", std::string("mine")}, {"text", std::string("B")}}),
        0);
    EXPECT_EQ(recording->getAlt(), made);
    EXPECT_EQ(asked.back(), "mine/B");
    // -1 hides whatever is on display, so the number returned by the show call need not be kept.
    recording->hideAlt(-1);
    // Without a maker the same "exp" that the main screen can show gives 0, while "text" still
    // works.
    auto bare = GUIAltManager::create();
    EXPECT_EQ(bare->showAlt(nullptr, bag("exp")), 0);
    EXPECT_NE(bare->showAlt(nullptr, bag("text")), 0);
    bare->hideAlt(-1);
    EXPECT_NE(gui->showAlt(nullptr, bag("exp")), 0);
    EXPECT_TRUE(shown<GUIExpAlt>());
    // Two requests went through the static call and one through the recording manager, which makes
    // three.
    EXPECT_EQ(asked.size(), 3u);  // neither the bare manager nor the screen's asked the recording maker
}

TEST_F(TooltipTest, AToolkitTextTooltipShowsTheGamesElementsAndSmilesFromTheWorld) {
    // The tooltip's view is the toolkit's; the achievement and the smile are the world's words.
    World* world = World::getInstance();
    AmfLongMap<Achievement> achievements;
    // The record holds its id in field 0 and its title in field 1. Only id 7 is stored, so 8
    // serves as the unknown one.
    achievements[7].m_fields[0] = 7;
    achievements[7].m_fields[1] = std::string("Первопроходец");
    achievements[7].m_fields[3] = std::string("Открыть карту");
    world->setAchievements(std::move(achievements));
    AmfMap<Smile> smiles;
    // Smiles are keyed by the very text that stands for them, brackets included.
    smiles["(sm)"].m_fields[1] = std::string("Улыбка");
    smiles["(sm)"].m_fields[5] = std::string("static/data/gui/icons/info.png");
    world->setSmiles(std::move(smiles));
    // A failed ASSERT returns from the test early. The destructor still runs then, so the world's
    // tables are emptied on each way out.
    struct Restore {
        ~Restore() {
            World::getInstance()->setAchievements({});
            World::getInstance()->setSmiles({});
        }
    } restore;

    auto alt = std::dynamic_pointer_cast<GUITextAlt>(Tooltips::createAlt(EventParams{
        {"type", std::string("text")}, {"text", std::string("{achiev 7} (sm) {achiev 8} (no)")}}));
    ASSERT_TRUE(alt);
    const auto view = alt->getTextView();
    ASSERT_TRUE(view);
    // The known achievement is replaced by its title, and the dump writes the smile as "#".
    // Achievement 8 and "(no)" are not known, so they stay as typed, split into words and
    // brackets.
    EXPECT_EQ(qm::test::richTextWordsText(*view), "Первопроходец # { achiev 8 } ( no )");
    // One link, for achievement 7 alone; the unresolved 8 gets none.
    ASSERT_EQ(view->getLinks().size(), 1u);
    EXPECT_EQ(getParam<std::string>(view->getLinks()[0].m_params, "tag", std::string()), "achievement");
    EXPECT_EQ(view->getSmileCount(), 1);
}

// ---- experience and ranks ---------------------------------------------------------------------

class ExpTooltipTest : public TooltipTest {
protected:
    // A ladder step for the tests: field 2 is the level's number, field 3 the total experience at
    // which it starts.
    static Level level(int number, int exp) {
        Level l;
        l.m_fields[2] = number;
        l.m_fields[3] = exp;
        return l;
    }
    // One template serves both rank tables, whose records use the same field numbers for honor,
    // title and picture.
    template <class Record>
    static Record rank(int honor, const std::string& title, const std::string& icon) {
        Record r;
        r.m_fields[2] = honor;
        r.m_fields[3] = title;
        // With no icon given the field stays unset, as opposed to holding an empty string.
        if (!icon.empty()) r.m_fields[4] = icon;
        return r;
    }
};

// The bar covers only the step between two levels. Level 10 starts at 1000 and level 11 at 3500,
// so 1500 points are 500 of 2500, which is 20 percent, with 2000 still to earn.
TEST_F(ExpTooltipTest, ExperienceBarCaptionAndTextFollowTheBus) {
    AmfLongMap<Level> levels;
    levels[10] = level(10, 1000);
    levels[11] = level(11, 3500);
    World::getInstance()->setLevels(std::move(levels));
    // Written straight into the data, so no event is posted; the tooltip picks the values up when
    // it is made.
    user()->getData().m_level = 10;
    user()->getData().m_exp = 1500;

    gui->showAlt(nullptr, bag("exp"));
    auto alt = shown<GUIExpAlt>();
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getWidth(), S(480));
    EXPECT_EQ(alt->getBar()->getPercent(), 20);
    ASSERT_TRUE(alt->getBar()->getLabel());
    // 2500 is shortened to "2.50k", while 500 here and 1750 further down are written out in full.
    EXPECT_EQ(alt->getBar()->getLabel()->getText(), "500/2.50k");
    EXPECT_EQ(rgb(alt->getBar()->getFill()->getColor()), rgb(89, 124, 30));
    EXPECT_EQ(alt->getTitle()->getText(), "10 уровень");
    EXPECT_EQ(
        alt->getText()->getStoredText(),
        formatString(
            localize(std::string("До получения следующего %s уровня необходимо заработать %s очков опыта")),
            std::string("11"), std::string("2000")));
    // The same text again as a literal, because the check above would also pass if the format and
    // the tooltip were wrong in the same way.
    EXPECT_EQ(alt->getText()->getStoredText(),
              "До получения следующего 11 уровня необходимо заработать 2000 очков опыта");
    // From the top: the title, the bar's row, the text.
    EXPECT_GT(alt->getTitle()->getBottom(), alt->getBar()->getParentFrame()->getTop());
    EXPECT_LT(alt->getText()->getTop(), alt->getBar()->getParentFrame()->getBottom());

    // The setter, unlike a write to the data, posts an event. The bar moves when the queue is
    // flushed: 2750 - 1000 = 1750 of 2500, or 70 percent.
    user()->setExp(2750);
    EXPECT_EQ(alt->getBar()->getPercent(), 20);  // posted, not yet delivered
    Model::getInstance()->flush();
    EXPECT_EQ(alt->getBar()->getPercent(), 70);
    EXPECT_EQ(alt->getBar()->getLabel()->getText(), "1750/2.50k");

    // The top of the ladder: title kept, bar and text unchanged.
    user()->setLevel(11);
    // Level 11 is the last record, so there is no next step to measure. Only the title changes,
    // and the bar stays at 70.
    Model::getInstance()->flush();
    EXPECT_EQ(alt->getTitle()->getText(), "11 уровень");
    EXPECT_EQ(alt->getBar()->getPercent(), 70);

    // Once hidden, the tooltip stops listening.
    std::weak_ptr<GUIExpAlt> gone = alt;
    // The test's own pointer must go first; otherwise it would keep the tooltip alive after the
    // manager lets go and the weak pointer would not expire.
    alt.reset();
    gui->hideAlt(-1);
    EXPECT_TRUE(gone.expired());
    user()->setExp(3000);
    // Delivers the change with the tooltip gone; a subscription left behind would be called here.
    Model::getInstance()->flush();
}

// Both ladders start at 0, so the percentages are simple: honor 125 of 500 is 25 percent with 375
// to go, and 30 of 300 on the second ladder is 10 percent.
TEST_F(ExpTooltipTest, MissingPicturesShowTheQuestionMarkOfTheLadder) {
    AmfLongMap<Rank> ranks;
    ranks[1] = rank<Rank>(0, "Новобранец", "");
    ranks[2] = rank<Rank>(500, "Воин", "");
    World::getInstance()->setRanks(std::move(ranks));
    AmfLongMap<Rank2> titles;
    titles[1] = rank<Rank2>(0, "Смельчак", "");
    titles[2] = rank<Rank2>(300, "Герой", "");
    World::getInstance()->setRanks2(std::move(titles));
    user()->getData().m_rank = 1;
    user()->getData().m_honor = 125;
    user()->getData().m_rank2 = 1;
    user()->getData().m_honor2 = 30;

    gui->showAlt(nullptr, bag("rank"));
    auto rankAlt = shown<GUIExpAlt>();
    ASSERT_TRUE(rankAlt);
    // Each ladder has its own question mark, and it stands on both sides because neither the
    // current nor the next record has a picture.
    EXPECT_EQ(rankAlt->getLeftIcon()->getPath(), GUIExpAlt::kRankQuestionMark);
    EXPECT_EQ(rankAlt->getRightIcon()->getPath(), GUIExpAlt::kRankQuestionMark);
    EXPECT_EQ(rankAlt->getTitle()->getText(), "Новобранец");
    EXPECT_EQ(rankAlt->getBar()->getPercent(), 25);
    EXPECT_EQ(rankAlt->getBar()->getLabel()->getText(), "125/500");
    // The bar's colour tells the ladders apart: experience, rank and second rank each have their
    // own.
    EXPECT_EQ(rgb(rankAlt->getBar()->getFill()->getColor()), rgb(95, 63, 209));
    EXPECT_EQ(rankAlt->getText()->getStoredText(),
              formatString(localize(std::string("До получения следующего звания \"%s\" необходимо "
                                                "заработать %s очков доблести")),
                           std::string("Воин"), std::string("375")));

    gui->showAlt(nullptr, bag("rank2"));
    auto titleAlt = shown<GUIExpAlt>();
    ASSERT_TRUE(titleAlt);
    EXPECT_EQ(titleAlt->getLeftIcon()->getPath(), GUIExpAlt::kTitleQuestionMark);
    EXPECT_EQ(titleAlt->getRightIcon()->getPath(), GUIExpAlt::kTitleQuestionMark);
    EXPECT_EQ(titleAlt->getBar()->getPercent(), 10);
    EXPECT_EQ(rgb(titleAlt->getBar()->getFill()->getColor()), rgb(255, 43, 0));

    // Pictures of the table are used; at the top of the ladder the next one is the question mark.
    AmfLongMap<Rank> top;
    // The same two steps as before, now with pictures, replace the whole table.
    top[1] = rank<Rank>(0, "Новобранец", "files/rank_1.png");
    top[2] = rank<Rank>(500, "Воин", "files/rank_2.png");
    World::getInstance()->setRanks(std::move(top));
    user()->setHonor(200);
    Model::getInstance()->flush();
    gui->showAlt(nullptr, bag("rank"));
    EXPECT_EQ(shown<GUIExpAlt>()->getLeftIcon()->getPath(), "files/rank_1.png");
    EXPECT_EQ(shown<GUIExpAlt>()->getRightIcon()->getPath(), "files/rank_2.png");
    // No event follows a direct write, so the tooltip is shown again to read rank 2.
    user()->getData().m_rank = 2;
    gui->showAlt(nullptr, bag("rank"));
    EXPECT_EQ(shown<GUIExpAlt>()->getLeftIcon()->getPath(), "files/rank_2.png");
    EXPECT_EQ(shown<GUIExpAlt>()->getRightIcon()->getPath(), GUIExpAlt::kRankQuestionMark);
    // Rank 2 is the last record: without a next step no progress is set, and the new bar's label
    // stays empty.
    EXPECT_EQ(shown<GUIExpAlt>()->getBar()->getLabel()->getText(), "");
}

TEST_F(ExpTooltipTest, PlayerWithoutALadderStepGetsAnEmptyFramedTooltip) {
    // This test stores no level table, so level 3 has no record to start from.
    user()->getData().m_level = 3;
    gui->showAlt(nullptr, bag("exp"));
    auto alt = shown<GUIExpAlt>();
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getTitle()->getText(), "");
    EXPECT_EQ(alt->getText()->getStoredText(), "");
    EXPECT_EQ(alt->getBar()->getPercent(), 0);
    EXPECT_TRUE(alt->getDecoration(0));
    // A negative distance or an empty step is never put on the bar.
    alt->setProgress(0, 10);
    // The earlier 0 percent and empty label must survive both calls, so each is ignored as a whole
    // and not clamped into some value.
    alt->setProgress(100, -1);
    EXPECT_EQ(alt->getBar()->getPercent(), 0);
    EXPECT_EQ(alt->getBar()->getLabel()->getText(), "");
}

// ---- health -----------------------------------------------------------------------------------

TEST_F(TooltipTest, HealthOfThePortraitsIsWhatThePanelsShow) {
    gui->showAlt(nullptr, bag("userIcon"));
    // Without a character panel there is nothing to read from, and the tooltip shows zeros instead
    // of failing.
    EXPECT_EQ(shown<GUIHealAlt>()->getHealthLabel()->getText(), "Здоровье: 0/0");  // no panel yet

    // The panel is the source of the numbers: the values put on it, not the user's data, are what
    // the tooltip must repeat.
    auto panel = GUIPersPanel::create();
    panel->setShownHp(850, 1000);
    panel->getMountPanel()->setShownHp(40, 60);
    gui->setPersPanel(panel);
    struct Case {
        const char* type;
        const char* health;
        const char* caption;
    };
    // The dragon comes last on purpose, because its tooltip has to be still on display when the
    // dragon's bar is added below.
    const Case cases[] = {
        {"userIcon", "Здоровье: 850/1000", "Открыть окно Персонажа"},
        {"mountIcon", "Здоровье: 40/60", "Открыть окно Маунта"},
        {"dragonIcon", "Здоровье: 0/0", "Открыть окно Дракона"},  // no dragon bar
    };
    for (const Case& c : cases) {
        gui->showAlt(nullptr, bag(c.type));
        auto alt = shown<GUIHealAlt>();
        ASSERT_TRUE(alt) << c.type;
        EXPECT_EQ(alt->getHealthLabel()->getText(), c.health);
        EXPECT_EQ(alt->getCaption()->getText(), c.caption);
        EXPECT_FALSE(alt->getManaLabel()->isVisible());
    }
    auto dragon = GUIMountPanel::create(true);
    dragon->setShownHp(5, 9);
    panel->setDragonPanel(dragon);
    // One frame is enough for the open tooltip to find the new bar; it is not shown again in
    // between.
    gui->updateTree(0.016f);
    EXPECT_EQ(shown<GUIHealAlt>()->getHealthLabel()->getText(), "Здоровье: 5/9");
    gui->setPersPanel(nullptr);
}

// Covers one open tooltip across changes of its fighter, then a second one for an id that is not
// in the fight.
TEST_F(TooltipTest, FighterHealthAndManaAreReadEveryFrame) {
    qm::test::FightSeam fight;
    // Fighter 7 starts with 40 of 100 health and no mana at all.
    auto fighter = fight.addFighter(7, 40, 100, 0, 0);
    gui->showAlt(
        nullptr,
        EventParams{{"type", std::string("fightUser")}, {"persId", 7}, {"nick", std::string("Ярослав")}});
    auto alt = shown<GUIHealAlt>();
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getCaption()->getText(), "Ярослав");
    EXPECT_EQ(alt->getHealthLabel()->getText(), "Здоровье: 40/100");
    EXPECT_FALSE(alt->getManaLabel()->isVisible());
    // Kept to show that the hidden mana line takes up no height: the tooltip has to grow once the
    // line appears.
    const int withoutMana = alt->getHeight();

    fighter->setHp(25);
    fighter->setMp(20);
    fighter->setMaxMp(50);
    gui->updateTree(0.016f);
    EXPECT_EQ(alt->getHealthLabel()->getText(), "Здоровье: 25/100");
    EXPECT_TRUE(alt->getManaLabel()->isVisible());
    EXPECT_EQ(alt->getManaLabel()->getText(), "Мана: 20/50");
    EXPECT_GT(alt->getHeight(), withoutMana);
    // Current mana is still 20 here, so it is the maximum alone that decides whether the line is
    // visible.
    fighter->setMaxMp(0);
    gui->updateTree(0.016f);
    EXPECT_FALSE(alt->getManaLabel()->isVisible());

    // Not in the fight: 0/0.
    gui->showAlt(nullptr, EventParams{{"type", std::string("fightUser")}, {"persId", 8}});
    EXPECT_EQ(shown<GUIHealAlt>()->getHealthLabel()->getText(), "Здоровье: 0/0");
    EXPECT_FALSE(shown<GUIHealAlt>()->getManaLabel()->isVisible());
}

// ---- task -------------------------------------------------------------------------------------

class TaskTooltipTest : public TooltipTest {
protected:
    // Fills both halves of a goal, the record and the player's progress. The goal points at its
    // record inside a std::map, whose elements do not move when others are added, so earlier goals
    // stay valid.
    void addGoal(int id, int order, bool optional, bool reached, const std::string& description,
                 int counterHint = 0, const std::string& hint = "", int count = 0) {
        TaskGoal& tpl = goalTpls[id];
        tpl.m_fields[0] = id;
        tpl.m_fields[1] = order;
        tpl.m_fields[5] = description;
        // Zero and empty defaults leave their fields unset, which gives a goal without a counter.
        if (counterHint) tpl.m_fields[6] = counterHint;
        if (!hint.empty()) tpl.m_fields[7] = hint;
        tpl.m_fields[10] = optional;
        GoalVO goal;
        goal.setTaskGoalId(id);
        goal.setTemplate(&tpl);
        goal.setReached(reached);
        goal.setCount(count);
        goals[id] = goal;
    }
    // Stores the collected goals as task 3 and shows its tooltip. Goals have to be added before
    // this call, since the tooltip is built from what is stored at that moment.
    std::shared_ptr<GUITaskAlt> show(cocos2d::CCNode* anchor) {
        task.m_fields[1] = std::string("Поход на север");
        TaskVO vo;
        vo.setTaskId(3);
        vo.setTemplate(&task);
        vo.setGoals(goals);
        user()->getData().m_tasks[3] = vo;
        gui->showAlt(anchor, EventParams{{"type", std::string("task")}, {"taskId", 3}});
        return shown<GUITaskAlt>();
    }
    /// The goal lines from the top down.
    static std::vector<GUILabel*> lines(const GUITaskAlt& alt) {
        // Sorted by position on the screen and not by child index, so the tests check what the
        // player sees. The y axis points up, so the larger bottom comes first. Relies on the goals
        // frame holding labels only.
        std::vector<GUILabel*> out;
        for (const auto& child : alt.getGoals()->getChildren())
            out.push_back(dynamic_cast<GUILabel*>(child.get()));
        std::sort(out.begin(), out.end(),
                  [](GUILabel* a, GUILabel* b) { return a->getBottom() > b->getBottom(); });
        return out;
    }

    // The user's data points at this record and at those in goalTpls. As fixture members they live
    // until after TearDown has cleared the tasks.
    Task task;
    std::map<int, TaskGoal> goalTpls;
    TaskVO::Goals goals;
};

// The goals are added in an order unlike the expected one. Required goals come first by their
// order field, 1, 2, 5 and 5, then the optional one, although its order 0 is the lowest.
TEST_F(TaskTooltipTest, GoalsAreListedRequiredFirstThenByOrderThenById) {
    addGoal(1, 2, false, false, "второй");
    addGoal(2, 1, false, false, "первый");
    addGoal(3, 0, true, true, "необязательный");
    addGoal(9, 5, false, false, "равный, старший id");
    // Ties with goal 9 on order 5 and is added after it, yet it is listed first because its id is
    // lower. It also carries the only counter, 3 of 10.
    addGoal(8, 5, false, false, "D", 10, "H", 3);
    goals[20] = GoalVO();  // no goal record: not shown
    auto alt = show(nullptr);
    ASSERT_TRUE(alt);
    EXPECT_EQ(alt->getTitle()->getText(), "Поход на север");
    const auto list = lines(*alt);
    std::vector<std::string> texts;
    for (GUILabel* l : list) texts.push_back(l->getText());
    EXPECT_EQ(texts, (std::vector<std::string>{"первый", "второй", "D (H: 3/10)", "равный, старший id",
                                               "необязательный"}));
    EXPECT_EQ(rgb(list[0]->getColor()), rgb(Gui::getNamedColor("brown")));
    EXPECT_EQ(rgb(list[4]->getColor()), rgb(Gui::getNamedColor("green")));  // done, though optional
    // From the top: the title, then the goals.
    EXPECT_GT(alt->getTitle()->getBottom(), alt->getGoals()->getTop());
}

// The anchor's right edge lies at 1050 + 100 = 1150, beyond the 1120 wide screen, so a correction
// for the edge would show up in the tooltip's left.
TEST_F(TaskTooltipTest, OpenOptionalGoalIsGreyAndTheTooltipStandsRightOfItsAnchor) {
    addGoal(1, 1, true, false, "по желанию");
    auto anchor = GUIWidget::create();
    anchor->setSize(100, 40);
    anchor->setPosition(1050, 300, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    gui->addChild(anchor);
    auto alt = show(anchor.get());
    ASSERT_TRUE(alt);
    EXPECT_EQ(rgb(lines(*alt)[0]->getColor()), rgb(51, 51, 51));
    // No correction for the screen's edge; the pointer is not followed.
    EXPECT_EQ(alt->getLeft(), 1050 + 100 + S(8));
    // The anchor's middle is 300 + 40 / 2 = 320. The tolerance of 1 allows for halving an odd
    // height in whole numbers.
    EXPECT_NEAR(alt->getBottom() + alt->getHeight() / 2, 320, 1);
    // Moves the pointer far from the anchor and lets a frame pass, which would shift a tooltip
    // that follows it.
    pointAt(10, 10);
    gui->updateTree(0.016f);
    EXPECT_EQ(alt->getLeft(), 1150 + S(8));
}

}  // namespace
