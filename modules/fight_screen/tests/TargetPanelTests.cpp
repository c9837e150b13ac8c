// The target panel of a side: the hint, the waiting gear and the target named by the server
// with its effects strip; the observe button and its request.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight_screen/GUIEffectsList.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIFightTopControls.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/fight_screen/tests/FightTeamFixture.h"

namespace qm::test {
namespace {

// Fixture for the target panels of both sides. The player and an ally are on team 1, two enemies
// on team 2, so "my" panels should react to the first pair and "opp" panels to the second. The
// tests change the model first and then post the event, since the panels look at both.
class TargetPanelTest : public FightTeamTest {
protected:
    // Builds the fighters and gives the bear two effects. Only the first names an item template,
    // 9120, which is registered here with a picture; the second has none, so the strip must show
    // one cell for two effects.
    void SetUp() override {
        FightTeamTest::SetUp();
        AmfLongMap<ItemTpl> tpls;
        tpls[9120].m_fields.setInt(0, 9120);
        tpls[9120].m_fields[21] = std::string("test_red.png");  // "picture"
        World::getInstance()->setItemTpls(std::move(tpls));
        me = addMe(1, 1, "Я");
        ally = add(2, 1, "Друг");
        wolf = add(5, 2, "Серый волк");
        bear = add(6, 2, "Медведь");
        FightEffectVO skin;
        skin.setId(31);
        skin.setItemTplId(9120);
        skin.setTargetId(6);
        FightEffectVO plain;
        plain.setId(32);
        plain.setTargetId(6);
        bear->setEffects({skin, plain});
    }
    /// The server names the fighter as its side's target: 87 (then 42 for the previous one).
    void name(const std::shared_ptr<FightUserVO>& fighter) {
        const bool mySide = fighter->getTeam() == me->getTeam();
        // Read before the setters below overwrite it, because its id is needed for the second
        // event.
        const auto previous = mySide ? fight()->getAllyTarget() : fight()->getEnemyTarget();
        if (mySide)
            fight()->setAllyTarget(fighter);
        else
            fight()->setEnemyTarget(fighter);
        core::Amf amf(core::AmfKind::Array);
        amf["id"] = fighter->getId();
        post(BusEvent::kFightTargetRead, {{"amf", amf}});
        // The first target of a side replaces nobody, so that call posts one event. A later one
        // posts two, and the second carries the old fighter's id, not the new one's.
        if (previous) post(BusEvent::kFightTargetReplaced, {{"persId", previous->getId()}});
    }
    // The panel has three states: hint, gear and target line. Checking all three catches a panel
    // that opens one without closing another.
    static bool hinting(const GUIFightTopControls& panel) {
        return panel.getHintFrame()->isOpen() && !panel.getTargetLine() && !panel.getGear()->isOpen();
    }
    // Gives 0 when there is no line; no fighter of this fixture has that id.
    static int shown(const GUIFightTopControls& panel) {
        return panel.getTargetLine() ? panel.getTargetLine()->getFighterId() : 0;
    }

    std::shared_ptr<FightUserVO> me, ally, wolf, bear;
};

TEST_F(TargetPanelTest, EachSideShowsOnlyItsOwnTargets) {
    auto my = GUIFightTopControls::create("my");
    auto opp = GUIFightTopControls::create("opp");
    EXPECT_EQ(my->getHint()->getStoredText(), "Выберите цель из списка союзников");
    EXPECT_EQ(opp->getHint()->getStoredText(), "Выберите цель из списка противников");
    EXPECT_EQ(my->getTitle()->getStoredText(), "Цель");
    EXPECT_EQ(my->getObserveButton()->getName(), "observe_my");
    name(bear);
    EXPECT_TRUE(hinting(*my)) << "an enemy target is not the my side's";
    EXPECT_EQ(shown(*opp), 6);
    EXPECT_FALSE(opp->getHintFrame()->isOpen());
    EXPECT_EQ(opp->getBuffStrip()->getBuffCount(), 1) << "the effect without item template has no cell";
    // A fighter keeps a pointer to the effects list that shows it, and it must be the list of this
    // panel.
    EXPECT_EQ(bear->getTopEffectsView(), opp->getEffects());
    // Naming an ally switches the "my" panel to 2 and must leave the "opp" panel on 6.
    name(ally);
    EXPECT_EQ(shown(*my), 2);
    EXPECT_EQ(shown(*opp), 6);
    // The hint survives a resize.
    opp->setSize(S(320.f), S(240.f));
    EXPECT_EQ(opp->getHint()->getStoredText(), "Выберите цель из списка противников");
}

TEST_F(TargetPanelTest, ANamedFighterAlreadyShownRebuildsNothingAndASwitchReplacesTheLine) {
    auto opp = GUIFightTopControls::create("opp");
    name(wolf);
    const auto line = opp->getTargetLine();
    // Posted by hand because name(wolf) would find the wolf as the previous target too and add a
    // replaced event for the same id.
    core::Amf again(core::AmfKind::Array);
    again["id"] = 5;
    post(BusEvent::kFightTargetRead, {{"amf", again}});
    // Compares the line objects, not the ids: a rebuilt line for the same fighter would fail here.
    EXPECT_EQ(opp->getTargetLine(), line);
    // X -> Y: Y's line; the 42 for X that follows changes nothing.
    name(bear);
    EXPECT_EQ(shown(*opp), 6);
    // Without this release the wolf would go on pointing at a list that now shows the bear.
    EXPECT_EQ(wolf->getTopEffectsView(), nullptr) << "the previous target let the list go";
}

TEST_F(TargetPanelTest, ADroppedTargetShowsTheGearThenTheHint) {
    auto opp = GUIFightTopControls::create("opp");
    name(wolf);
    // The wolf is still the model's enemy target at this moment; the request alone switches the
    // panel to the gear while the answer is awaited.
    post(BusEvent::kFightTargetRequested, {{"persId", 5}});
    EXPECT_TRUE(opp->getGear()->isOpen());
    EXPECT_FALSE(opp->getHintFrame()->isOpen());
    // A request of the other side leaves this panel alone.
    auto my = GUIFightTopControls::create("my");
    EXPECT_FALSE(my->getGear()->isOpen());
    // Cleared before the event, so that the panel finds no target when it handles the replacement
    // and falls back to the hint.
    fight()->setEnemyTarget(nullptr);
    post(BusEvent::kFightTargetReplaced, {{"persId", 5}});
    EXPECT_TRUE(hinting(*opp));
    EXPECT_FALSE(opp->getObserveButton()->isVisible());
    EXPECT_EQ(opp->getBuffStrip()->getBuffCount(), 0);
}

// No event is posted here. The panels have to read the model's targets while they are created, as
// happens when the screen opens in the middle of a fight.
TEST_F(TargetPanelTest, APanelBuiltWhileItsSideHasATargetShowsIt) {
    fight()->setEnemyTarget(bear);
    fight()->setAllyTarget(ally);
    EXPECT_EQ(shown(*GUIFightTopControls::create("opp")), 6);
    EXPECT_EQ(shown(*GUIFightTopControls::create("my")), 2);
}

TEST_F(TargetPanelTest, TheObserveButtonAndItsRequest) {
    auto opp = GUIFightTopControls::create("opp");
    auto my = GUIFightTopControls::create("my");
    name(wolf);
    EXPECT_TRUE(opp->getObserveButton()->isVisible()) << "nobody observed, another fighter";
    name(me);
    EXPECT_FALSE(my->getObserveButton()->isVisible()) << "the player's own fighter";
    // Setting the observed fighter is followed by its event, after which the button is checked
    // again. It shows for a target that is neither the player nor the one observed.
    fight()->setObservedUser(wolf);
    post(BusEvent::kFightObservedSet);
    EXPECT_FALSE(opp->getObserveButton()->isVisible()) << "already observed";
    fight()->setObservedUser(nullptr);
    post(BusEvent::kFightObservedCleared);
    EXPECT_TRUE(opp->getObserveButton()->isVisible());

    const auto button = opp->getObserveButton();
    // Calls the handler directly with the button as the sender, which stands in for a tap.
    opp->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    const auto observe = sentOf("fightSetObserve");
    ASSERT_EQ(observe.size(), 1u);
    EXPECT_EQ(observe[0].get("persId").toInt(), 5);
    EXPECT_TRUE(observe[0].get("urgent").toBool());
    // Not once the fight is over.
    fight()->setFinished(true);
    // sentOf gathers what has been sent since the start of the test, so a count still at 1 means
    // that this second click sent nothing.
    opp->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_EQ(sentOf("fightSetObserve").size(), 1u);
}

TEST_F(TargetPanelTest, TheArrowsHideInPlaceWhenTheStripFits) {
    auto opp = GUIFightTopControls::create("opp");
    name(bear);
    const auto panel = opp->getEffectsPanel();
    // The last value of the point decides: 0 hides both arrows, and the 3 sent below brings them
    // back.
    opp->onWidgetEvent(panel.get(), 0, GUIListPanel::kUiScrollState, UiEventPoint{0, 0, 0.f});
    EXPECT_TRUE(opp->getLeftArrow()->isHidden());
    EXPECT_TRUE(opp->getRightArrow()->isHidden());
    // Hidden and visible are separate flags. Turning visibility off instead would let the row
    // close up and shift the strip.
    EXPECT_TRUE(opp->getLeftArrow()->isVisible()) << "hidden in place: the row keeps its room";
    opp->onWidgetEvent(panel.get(), 0, GUIListPanel::kUiScrollState, UiEventPoint{0, 0, 3.f});
    EXPECT_FALSE(opp->getLeftArrow()->isHidden());
    EXPECT_FALSE(opp->getRightArrow()->isHidden());
}

TEST_F(TargetPanelTest, TheFightsEndReturnsTheColumnsPanelToTheHint) {
    auto column = GUIFightTeam::create("opp", S(20.f), 0, S(700.f));
    post(BusEvent::kFightUsersListRead);
    name(bear);
    const auto panel = column->getTargetPanel();
    EXPECT_EQ(shown(*panel), 6);
    // The test leaves the bear set as enemy target and posts no replacement, so the end of the
    // fight must by itself clear the line, the button and the strip.
    post(BusEvent::kFightFinished);
    EXPECT_TRUE(hinting(*panel));
    EXPECT_FALSE(panel->getObserveButton()->isVisible());
    EXPECT_EQ(panel->getBuffStrip()->getBuffCount(), 0);
    // The bear must let go of the list as it does on a switch, or it would keep a pointer to a
    // view that no longer shows it.
    EXPECT_EQ(bear->getTopEffectsView(), nullptr);
}

}  // namespace
}  // namespace qm::test
