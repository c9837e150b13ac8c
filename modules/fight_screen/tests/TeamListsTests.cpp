// The team columns: filled by the fighters list, counting the living and the dead, filtering by
// the search and the show-dead box (kept per side as a user setting), rebuilding at most once a
// frame, and the lines: names, bars, target requests and their width.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIProgressBar.h"
#include "gui/widgets/GUIVirtualizedListPanel.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIFightTeamUsers.h"
#include "modules/fight_screen/GUIFightTopControls.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "modules/fight_screen/tests/FightTeamFixture.h"
#include "user/ItemTplFields.h"

namespace qm::test {
namespace {

// Fixture for the team columns and their lines. A column works in two steps: events change the
// counts at once and mark the list dirty, and the next update rebuilds the rows. Tests therefore
// call frame() between a change and a look at the rows, but can read the counts straight away.
class TeamListsTest : public FightTeamTest {
protected:
    // Makes a column and runs one update, so that each test starts with the first build behind it
    // and later rebuilds are its own.
    std::shared_ptr<GUIFightTeam> column(const std::string& team) {
        auto made = GUIFightTeam::create(team, S(20.f), 0, S(700.f));
        made->update(0.f);  // the deferred first rows
        return made;
    }
    static std::string counts(const GUIFightTeam& team) {
        return team.getUsers()->getCountsLabel()->getStoredText();
    }
    // Copies the ids out of the provider, in the order of the rows, so a later rebuild cannot
    // change what a test is comparing.
    static std::vector<int> rows(const GUIFightTeam& team) {
        return std::vector<int>(team.getUsers()->getProvider()->getIds().begin(),
                                team.getUsers()->getProvider()->getIds().end());
    }
    /// One frame of the column's list.
    static void frame(GUIFightTeam& team) { team.getUsers()->update(0.f); }
};

TEST_F(TeamListsTest, AFighterAddedBeforeTheFirstListIsCountedByTheNextOne) {
    addMe(1, 1, "Я");
    auto opp = column("opp");
    add(5, 2, "Серый волк");
    // The column does not know its team before the first list, so this event leaves the team id at
    // 0 and the counts empty. The wolf is in the model already and is picked up when the list
    // arrives.
    post(BusEvent::kFighterAdded, {{"persId", 5}});
    EXPECT_EQ(opp->getTeamId(), 0);
    EXPECT_EQ(counts(*opp), "");
    post(BusEvent::kFightUsersListRead);
    EXPECT_EQ(opp->getTeamId(), 2);
    EXPECT_EQ(counts(*opp), "Живых:1/Мертвых:0");
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{5}));
    // Added while the fight runs, after the list: counted and listed in the next frame.
    add(6, 2, "Волчица");
    post(BusEvent::kFighterAdded, {{"persId", 6}});
    // The counts are right before the frame; the rows still lack fighter 6 until the dirty list is
    // rebuilt.
    EXPECT_EQ(counts(*opp), "Живых:2/Мертвых:0");
    EXPECT_TRUE(opp->getUsers()->isDirty());
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{5, 6}));
}

TEST_F(TeamListsTest, TheDeadStayInTheCountsAndLeaveTheRowsWithShowDeadOff) {
    addMe(1, 1, "Я");
    // Even ids are dead: 4, 6 and 8. That leaves 5 and 7 alive, hence 2 and 3 in the counts.
    for (int id : {4, 5, 6, 7, 8}) add(id, 2, "m" + std::to_string(id), {{"dead", id % 2 == 0 ? 1 : 0}});
    auto opp = column("opp");
    post(BusEvent::kFightStateRead);  // reads the stored flag: off for "opp"
    EXPECT_FALSE(opp->getUsers()->isShowDead());
    EXPECT_FALSE(opp->getUsers()->getShowDeadBox()->isChecked());
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{5, 7}));
    EXPECT_EQ(counts(*opp), "Живых:2/Мертвых:3");
    // One more dies: the rows follow in the next frame, the counts at once (59).
    fight()->getUsers().findUser(5)->setDead(1);
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{7}));
    EXPECT_EQ(counts(*opp), "Живых:1/Мертвых:4");
    // Ticking the box shows them and stores the side's flag; the other side keeps its own.
    opp->getUsers()->getShowDeadBox()->setChecked(true);
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{4, 5, 6, 7, 8}));
    EXPECT_TRUE(stored("oppshowDeadCheck").toBool());
    // Undefined is stricter than false: the other side's setting was never written, not merely
    // written as off.
    EXPECT_TRUE(stored("myshowDeadCheck").isUndefined());
    EXPECT_TRUE(user()->isDeadShown("opp"));
}

TEST_F(TeamListsTest, FiveFightersTwoDeadThreeRows) {
    // The player is on team 2 this time, so "my" has to mean the player's team and not team 1.
    addMe(1, 2, "Я");
    // Fighters 3 and 4 are dead. With the player, 1, 5 and 6 are alive: three rows, but five
    // fighters in the counts.
    for (int id : {3, 4, 5, 6}) add(id, 2, "a" + std::to_string(id), {{"dead", id <= 4 ? 1 : 0}});
    // Set before the fight state is posted, because that event is when the column reads the flag.
    user()->getData().m_myshowDeadCheck = false;
    auto my = column("my");
    post(BusEvent::kFightStateRead);
    frame(*my);
    EXPECT_EQ(rows(*my), (std::vector<int>{1, 5, 6}));
    EXPECT_EQ(counts(*my), "Живых:3/Мертвых:2");
}

TEST_F(TeamListsTest, TheSearchIsCaseSensitiveAndTheClearButtonEmptiesItAtOnce) {
    addMe(1, 1, "Я");
    add(4, 2, "xaby");
    add(5, 2, "Abc");
    auto opp = column("opp");
    post(BusEvent::kFightUsersListRead);
    frame(*opp);
    // "ab" is found inside "xaby", so the match need not be at the start, and it misses "Abc"
    // because of the capital letter.
    opp->getSearchField()->setText("ab");
    updateAll({opp->getSearchField().get(), opp.get()});  // the field's notice reaches the column
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{4}));
    opp->getClearButton()->onWidgetEvent(opp->getClearButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The click may leave work on the main thread's queue. Draining it by hand runs that work now,
    // before the field is checked.
    MainThreadQueue::getInstance()->drain();
    EXPECT_EQ(opp->getSearchField()->getText(), "");
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{4, 5}));
}

TEST_F(TeamListsTest, ManyFighterEventsInOneFrameRebuildTheRowsOnce) {
    addMe(1, 1, "Я");
    for (int id = 2; id < 12; ++id) add(id, 2, "m" + std::to_string(id));
    auto opp = column("opp");
    post(BusEvent::kFightUsersListRead);
    frame(*opp);
    // Taken after the first list has been built, so the difference below counts just the rebuilds
    // caused by the loop.
    const int before = opp->getUsers()->getRebuildCount();
    // The ten fighters, ids 2 to 11, are toggled 50 times each. An even number leaves them all
    // alive, so the rebuild is owed to the events and not to a different final state.
    for (int i = 0; i < 500; ++i) {
        auto fighter = fight()->getUsers().findUser(2 + i % 10);
        fighter->setDead(fighter->isDead() ? 0 : 1);
    }
    EXPECT_EQ(opp->getUsers()->getRebuildCount(), before);
    // The first frame does the one rebuild; the second must find the list no longer dirty and do
    // nothing.
    frame(*opp);
    frame(*opp);
    EXPECT_EQ(opp->getUsers()->getRebuildCount(), before + 1);
}

TEST_F(TeamListsTest, AClickOnALineAsksForItsFighterAsTargetOrDropsTheTarget) {
    auto me = addMe(1, 1, "Я");
    auto wolf = add(5, 2, "Серый волк");
    auto bear = add(6, 2, "Медведь");
    auto line = GUITeamUser::create(5, true, true, true, S(120.f));
    std::vector<int> requested;
    // Records the fighter id of each target request. The parameter must hold exactly an int, since
    // any_cast throws on another type.
    struct Hear : EventListener {
        std::vector<int>* out;
        void onEvent(int, EventDispatcher*, const EventParams& params) override {
            out->push_back(boost::any_cast<int>(params.at("persId")));
        }
    } hear;
    hear.out = &requested;
    fight()->addListener(BusEvent::kFightTargetRequested, &hear);
    // The overlay is the sender the line expects for a click, so the call names it rather than the
    // line.
    auto click = [](GUITeamUser& target) {
        target.onWidgetEvent(target.getOverlay().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    };
    click(*line);
    // With the wolf already the target, the same click now means "drop it": the command carries 0
    // as the fighter but still names team 2, whose target is to be cleared.
    fight()->setEnemyTarget(wolf);
    click(*line);
    const auto targets = sentOf("fightSetTarget");
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_EQ(targets[0].get("persId").toInt(), 5);
    EXPECT_EQ(targets[0].get("team").toInt(), 2);
    EXPECT_EQ(targets[1].get("persId").toInt(), 0) << "the current target is dropped";
    EXPECT_EQ(targets[1].get("team").toInt(), 2);
    // The local event names the clicked fighter both times, even where the server is sent 0. The
    // panel can then tell which side is waiting.
    EXPECT_EQ(requested, (std::vector<int>{5, 5}));

    // Nothing on an unbound fighter or outside a running fight.
    bear->setUnbound(1);
    auto bearLine = GUITeamUser::create(6, true, true, true, 0);
    click(*bearLine);
    fight()->setActive(false);
    // This line sent a command twice above, so the count staying at 2 is due to the inactive fight
    // and not to the line.
    click(*line);
    EXPECT_EQ(sentOf("fightSetTarget").size(), 2u);
    // The listener lives on this function's stack while the model outlives it, so it must be taken
    // off before the function returns.
    fight()->removeListener(BusEvent::kFightTargetRequested, &hear);
    (void)me;
}

TEST_F(TeamListsTest, AnEnemyWithoutExactValuesShowsTheServersPercentages) {
    addMe(1, 1, "Я");
    auto wolf = add(5, 2, "Серый волк");
    // 30 of 60 would be 50 percent, deliberately different from the 70 set below, so the bar shows
    // which source was used.
    wolf->setHp(30);
    wolf->setMaxHp(60);
    wolf->setHpPercent(70);
    wolf->setMpPercent(40);
    auto line = GUITeamUser::create(5, true, true, true, 0);
    EXPECT_EQ(line->getHealthBar()->getPercent(), 70);
    EXPECT_EQ(line->getManaBar()->getPercent(), 40);
    EXPECT_TRUE(line->getHpText()->isHidden());
    // The target is tracked: its exact values and its health text.
    fight()->setEnemyTarget(wolf);
    line->updateBars();
    EXPECT_EQ(line->getHealthBar()->getPercent(), 50);
    EXPECT_FALSE(line->getHpText()->isHidden());
    EXPECT_EQ(line->getHpText()->getStoredText(), "30/60");
    // The health is still 30 of 60, so an empty bar can come only from the dead flag.
    wolf->setDead(1);
    line->updateBars();
    EXPECT_EQ(line->getHealthBar()->getPercent(), 0);
}

TEST_F(TeamListsTest, HostileHealthOfAFighterEntryGivesBarsInRangeAndTheLineDraws) {
    struct Case {
        const char* what;
        core::Amf hp, maxHp, mp, maxMp;
        int hpPercent, mpPercent;
    };
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A health of 2147483647 over 1 must stop at 100, and values below zero at 0. A NaN maximum
    // cannot be divided by, so mana falls back to the server's 40. The lowest int is written as a
    // subtraction because 2147483648 does not fit an int literal.
    const Case cases[] = {
        {"over its maximum", core::Amf(2147483647), core::Amf(1), core::Amf(2147483647), core::Amf(1), 100, 100},
        {"huge doubles", core::Amf(1e300), core::Amf(-1), core::Amf(-1e300), core::Amf(3), 0, 0},
        {"lowest over one", core::Amf(-2147483647 - 1), core::Amf(1), core::Amf(nan), core::Amf(nan), 0, 40},
        {"infinite maximum", core::Amf(50), core::Amf(std::numeric_limits<double>::infinity()), core::Amf(1),
         core::Amf(2), 0, 50},
    };
    addMe(1, 1, "Я");
    // The server's percentages (70 and 40) stand where the exact values cannot be divided.
    for (const Case& c : cases) {
        // "state" packs both percentages: health in the low seven bits and mana above them, so 70
        // | 40 << 7 is 70 + 5120 = 5190. The shift binds tighter than the bitwise or.
        auto wolf = add(5, 2, "Серый волк",
                        {{"hp", c.hp}, {"maxHp", c.maxHp}, {"mp", c.mp}, {"maxMp", c.maxMp}, {"state", 70 | 40 << 7}});
        // Makes the exact values apply; for an enemy that is not the target the bars would show
        // the percentages and the hostile numbers would go untested.
        fight()->setEnemyTarget(wolf);
        auto line = GUITeamUser::create(5, true, true, true, 0);
        line->updateBars();
        EXPECT_EQ(line->getHealthBar()->getPercent(), c.hpPercent) << c.what;
        EXPECT_EQ(line->getManaBar()->getPercent(), c.mpPercent) << c.what;
        // Draws the line as well, since a bar with a percentage out of range could pass unnoticed
        // until it is painted.
        render(*line, line->getWidth(), line->getHeight());
        // The target is cleared before its fighter is removed, and the removal lets the next case
        // add id 5 again with its own values.
        fight()->setEnemyTarget(nullptr);
        fight()->getUsers().removeUser(5);
    }
}

TEST_F(TeamListsTest, TheRowWidthRefreshesOnlyWhenItChanges) {
    addMe(1, 1, "Я");
    add(5, 2, "Серый волк");
    auto line = GUITeamUser::create(5, true, true, true, 0);
    // Creation may refresh the line by itself, so the checks compare with this count rather than
    // with zero.
    const int made = line->getRefreshCount();
    EXPECT_EQ(line->getRowWidth(), 0);
    line->setRowWidth(S(300.f));
    EXPECT_EQ(line->getRefreshCount(), made + 1);
    // The name line gets the row's width less a margin of S(8) on both sides.
    EXPECT_EQ(line->getNameLine()->getWidth(), S(300.f) - 2 * S(8.f));
    // Setting the same width again must cost nothing, which matters when a list hands its width to
    // its rows repeatedly.
    line->setRowWidth(S(300.f));
    EXPECT_EQ(line->getRefreshCount(), made + 1);
    EXPECT_EQ(line->getNameLine()->getNickLabel()->getStoredText(), "Серый волк");
    EXPECT_EQ(line->getNameLine()->getMode(), 3);
    EXPECT_TRUE(line->getNameLine()->isFixedWidth());
}

TEST_F(TeamListsTest, BotNamesComeFromTheirTemplates) {
    AmfLongMap<BotTpl> bots;
    bots[40].m_fields.setInt(0, 40);
    bots[40].m_fields[1] = std::string("Медведь");  // "title"
    bots[40].m_fields[3] = true;                    // "hideFightLevel"
    bots[41].m_fields.setInt(0, 41);
    bots[41].m_fields[1] = std::string("Волчица");
    World::getInstance()->setBotTpls(std::move(bots));
    addMe(1, 1, "Я");
    add(5, 2, "", {{"bot", 1}, {"botTplId", 40}, {"level", 9}});
    add(6, 2, "Старая волчица", {{"bot", 1}, {"botTplId", 41}, {"level", 7}});
    // Starts at -1, a level no fighter here has, so the 0 below is known to be written by
    // displayName.
    int level = -1;
    // The fighter's own name is empty, so the template's title is used, and its hide flag turns
    // level 9 into 0.
    EXPECT_EQ(GUITeamUser::displayName(*fight()->getUsers().findUser(5), &level), "Медведь");
    EXPECT_EQ(level, 0) << "the template hides the level";
    // A name sent for the fighter wins over the template's title, and without the hide flag its
    // level 7 comes through.
    EXPECT_EQ(GUITeamUser::displayName(*fight()->getUsers().findUser(6), &level), "Старая волчица");
    EXPECT_EQ(level, 7);
    auto line = GUITeamUser::create(5, true, true, true, 0);
    line->setRowWidth(S(300.f));
    EXPECT_EQ(line->getNameLine()->getMode(), 2) << "bots in mode 2";
    EXPECT_FALSE(line->getNameLine()->isShowInfoIcon());
}

TEST_F(TeamListsTest, TheMyColumnMakesRoomForAMountOrADragonOnAFightState) {
    addMe(1, 1, "Я");
    auto my = column("my");
    auto opp = column("opp");
    post(BusEvent::kFightStateRead);
    EXPECT_EQ(my->getPaddingTop(), S(20.f));
    EXPECT_EQ(opp->getPaddingTop(), S(20.f));
    // A buff whose template names a mount.
    AmfLongMap<ItemTpl> tpls;
    tpls[70].m_fields.setInt(0, 70);
    tpls[70].m_fields.setInt(ItemTplField::kMountId, 7);
    World::getInstance()->setItemTpls(std::move(tpls));
    BuffData buff;
    buff.m_fields.setInt(0, 3);
    // The buff points to template 70, and that template names mount 7; the mount is found through
    // both steps, so either one missing would give 0.
    buff.m_fields.setInt(1, 70);
    user()->getData().m_buffs[3] = buff;
    EXPECT_EQ(user()->getMountIdFromBuffs(), 7);
    post(BusEvent::kFightStateRead);
    // The cast covers the whole sum, so the fraction is dropped after adding. Casting the parts
    // one by one could differ by a pixel.
    EXPECT_EQ(my->getPaddingTop(), static_cast<int>(scaleToScreen(60.f) + S(20.f)));
    // The player's mount moves the "my" column alone, though both columns heard the same event.
    EXPECT_EQ(opp->getPaddingTop(), S(20.f));
    user()->getData().m_buffs.clear();
    EXPECT_EQ(user()->getMountIdFromBuffs(), 0);
}

TEST_F(TeamListsTest, TheFightsEndClearsTheListAndKeepsTheCounts) {
    addMe(1, 1, "Я");
    add(5, 2, "Серый волк");
    auto opp = column("opp");
    post(BusEvent::kFightUsersListRead);
    frame(*opp);
    EXPECT_EQ(rows(*opp), (std::vector<int>{5}));
    post(BusEvent::kFightFinished);
    // No frame is run before this check: the rows go with the event itself and do not wait for a
    // rebuild.
    EXPECT_TRUE(rows(*opp).empty());
    EXPECT_EQ(counts(*opp), "Живых:1/Мертвых:0");
    // The fighter is still in the model after the fight, so the column must have stopped listening
    // to it, or a later change of its state would stir a list that is finished.
    EXPECT_FALSE(fight()->getUsers().findUser(5)->hasListener(BusEvent::kFighterDeadChanged, opp.get()));
}

}  // namespace
}  // namespace qm::test
