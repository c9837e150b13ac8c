// The capture-the-flag status, its flag panels and the map markers: the stolen-flag notices by the
// player's team, the bobbing within its unscaled height, the timer's once-a-second rule and the
// self-hiding, the following of the battle (only the player's own departure ends it), and the
// markers showing a flag only in its area and a figure where team mates stand.
#include <gtest/gtest.h>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "gui/GuiUnits.h"

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/events/Model.h"
#include "game/sender/CommandSender.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "modules/map/GUICaptureTheFlag.h"
#include "modules/map/GUICaptureTheFlagStatus.h"
#include "modules/map/tests/MapTestSupport.h"
#include "user/BgVO.h"

namespace qm::test {
namespace {

/// The label's text with its line breaks as spaces.
std::string flat(const std::shared_ptr<GUILabel>& label) {
    // The labels may break their text over lines; without the breaks a test can compare the
    // wording alone.
    std::string text = label->getText();
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// Gives the tests a battle written straight into the user's data and a server clock they can move.
// Both outlive a single test, so TearDown() puts them back.
class MapCaptureTheFlagTest : public MapTest {
protected:
    void SetUp() override {
        MapTest::SetUp();
        AmfLongMap<BgPhase> phases;
        phases[1] = BgPhase(object({{"id", 1}, {"title", "Захват"}, {"panelType", "ancientCapitalPanel"}}));
        store(&World::setBgPhases, std::move(phases));
        // The tests list a participant with this very nick; that entry stands for the player, the
        // others for team mates.
        user().name = "Игрок";
    }
    void TearDown() override {
        // Takes back the seconds that advance() added to the shared CommandSender. The timer test,
        // for example, moves it by 30 x 0.1 + 3 = 6 seconds, which would otherwise carry over into
        // the next test.
        CommandSender::getInstance()->update(static_cast<float>(-m_advanced));
        user().m_battleground = BgVO();
        MapTest::TearDown();
    }
    void advance(double seconds) {
        CommandSender::getInstance()->update(static_cast<float>(seconds));
        // The sum is kept for TearDown(), so tests should move the clock through this method and
        // not directly.
        m_advanced += seconds;
    }
    /// The battle: team, the attributes, the phase's end and the participants (nick, area, left).
    void battle(int team, core::Amf attrs, double phaseLeft = 100,
                std::vector<std::tuple<std::string, int, bool>> users = {}) {
        core::Amf list = object({});
        int id = 1;
        // In C++17 the right side of an assignment is evaluated before the left, so a record's id
        // equals its key: the first participant is id 1 under "1".
        for (const auto& [nick, area, left] : users)
            list[std::to_string(id++)] = object({{"id", id}, {"nick", nick}, {"areaId", area}, {"unbound", left}});
        // Replaces the whole battle, so nothing of an earlier call remains. The phase's end is
        // counted from the server time at the moment of the call.
        user().m_battleground = BgVO(object({{"phaseId", 1},
                                            {"tplId", 1},
                                            {"team", team},
                                            {"phaseFinishTime", getServerTime() + phaseLeft},
                                            {"users", list},
                                            {"attrs", attrs}}));
    }
    // The panel is initialised but not yet filled: a test has to call refresh() to read the battle
    // into it.
    std::shared_ptr<GUICaptureTheFlagStatus> status() {
        auto panel = std::make_shared<GUICaptureTheFlagStatus>();
        panel->init();
        return panel;
    }
    double m_advanced = 0;
};

TEST_F(MapCaptureTheFlagTest, StolenFlagsBobAndPulseWithTheTeamsNotice) {
    struct Case {
        int team;
        double blueSteal;
        const char* blueText;
    };
    // The blue flag belongs to team 2, so the same theft reads as a loss for team 2 and as a
    // success for team 1. The values 0 and 1 mark the limit: from 1 on the flag counts as stolen.
    const Case cases[] = {{2, 0, ""},
                          {2, 3, "Ваш флаг похищен"},
                          {1, 3, "Вражеский флаг захвачен"},
                          {1, 1, "Вражеский флаг захвачен"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.team) + " " + std::to_string(c.blueSteal));
        battle(c.team, object({{"BlueFlagSteal", c.blueSteal}, {"RedFlagCaptured", 2.0}, {"ScoreBlueWsg", 40.0}}));
        auto panel = status();
        panel->refresh();
        EXPECT_EQ(flat(panel->getLeftStolenLabel()), c.blueText);
        EXPECT_EQ(panel->getBlueFlagPanel()->isBouncing(), c.blueSteal >= 1);
        EXPECT_EQ(panel->getBlueFlagPanel()->getFlag()->isPulse(), c.blueSteal >= 1);
        EXPECT_FALSE(panel->getRedFlagPanel()->isBouncing());
        EXPECT_EQ(flat(panel->getRightStolenLabel()), "");
        // The left side counts the captures of the red flag, here 2. The right counter has no
        // attribute in this battle and shows 0.
        EXPECT_EQ(panel->getLeftCountLabel()->getText(), "2");
        EXPECT_EQ(panel->getRightCountLabel()->getText(), "0");
        EXPECT_EQ(panel->getLeftScoreLabel()->getText(), "40");
        EXPECT_FALSE(panel->getPreparationLabel()->isVisible());
    }
    // The mirrored case, asked of the text function directly: the red flag is team 1's own.
    EXPECT_EQ(GUICaptureTheFlagStatus::stolenFlagText("red", 1), "Ваш флаг похищен");
    EXPECT_EQ(GUICaptureTheFlagStatus::stolenFlagText("red", 2), "Вражеский флаг захвачен");
}

TEST_F(MapCaptureTheFlagTest, TheFlagRisesWithinTwentyUnscaledUnitsAndRestsWhenStill) {
    GUIFlagPanel flag("red");
    flag.init();
    // The rest height is the base that the offsets below are measured from.
    const int rest = flag.getRestY();
    EXPECT_EQ(flag.getFlag()->getY(), rest);
    flag.setBouncing(true);
    std::set<int> offsets;
    // Sixty steps of 1/60 make one second of movement.
    for (int frame = 0; frame < 60; ++frame) {
        flag.update(1.f / 60.f);
        const int offset = flag.getFlag()->getY() - rest;
        EXPECT_GE(offset, 0);
        EXPECT_LE(offset, 20);
        offsets.insert(offset);
    }
    // A flag that merely jumped between a few positions would pass the range checks above, but not
    // this one.
    EXPECT_GT(offsets.size(), 10u) << "it moves over the second";
    // The positions are whole numbers sampled frame by frame, so the top may be missed by one.
    EXPECT_TRUE(offsets.count(20) || offsets.count(19));
    flag.setBouncing(false);
    // Read without another update(): stopping puts the flag back at once.
    EXPECT_EQ(flag.getFlag()->getY(), rest);
    EXPECT_FALSE(flag.getFlag()->isPulse());
}

TEST_F(MapCaptureTheFlagTest, TheTimerChangesOnceASecondAndThePanelHidesBelowZero) {
    // 5.5 seconds are left, so after the 3 seconds of the loop 2.5 remain and the panel must still
    // be visible.
    battle(1, object({}), 5.5);
    auto panel = status();
    panel->refresh();
    panel->open();
    std::vector<std::string> seen{panel->getTimerLabel()->getText()};
    for (int frame = 0; frame < 30; ++frame) {  // 3 s
        // The server clock moves before the panel is updated, so the panel sees the new time in
        // the same step.
        advance(0.1);
        panel->update(0.1f);
        if (panel->getTimerLabel()->getText() != seen.back()) seen.push_back(panel->getTimerLabel()->getText());
    }
    // The list starts with the first text, and 3 seconds add two or three changes. A text that
    // changed more often than once a second would exceed four.
    EXPECT_GE(seen.size(), 3u);
    EXPECT_LE(seen.size(), 4u);
    EXPECT_TRUE(panel->isVisible());
    // 2.5 - 3 leaves -0.5 seconds. The update that follows passes no frame time, so the hiding
    // depends on the server clock and not on the time handed in.
    advance(3.0);
    panel->update(0.f);
    EXPECT_FALSE(panel->isVisible()) << "below 0 the panel hides";
}

TEST_F(MapCaptureTheFlagTest, OnlyThePlayersOwnDepartureStopsTheFollowing) {
    Model* model = Model::getInstance();
    // The player and a mate, both still in the battle (the last value is false).
    battle(2, object({}), 100, {{"Игрок", 5, false}, {"Друг", 5, false}});
    auto panel = status();
    panel->refresh();
    ASSERT_TRUE(panel->isListening());
    // Another member leaves: the attributes still reach the panel.
    user().m_battleground.setUserUnbound("Друг", true);
    model->post(BusEvent::kBattlegroundMemberLeft, {});
    model->flush();
    EXPECT_TRUE(panel->isListening());
    // The changed attribute is the proof that the panel still listens: for team 2 the stolen blue
    // flag is its own.
    user().m_battleground.addAttr("BlueFlagSteal", 4);
    model->post(BusEvent::kBattlegroundAttrsChanged, {{"key", std::string("BlueFlagSteal")}});
    model->flush();
    EXPECT_EQ(flat(panel->getLeftStolenLabel()), "Ваш флаг похищен");
    // The player leaves: nothing more is followed until the next refresh.
    user().m_battleground.setUserUnbound("Игрок", true);
    model->post(BusEvent::kBattlegroundMemberLeft, {});
    model->flush();
    EXPECT_FALSE(panel->isListening());
    // The data changes just as before, but the label must stay empty: a panel that still listened
    // would now report the enemy's flag as taken.
    user().m_battleground.addAttr("RedFlagSteal", 4);
    model->post(BusEvent::kBattlegroundAttrsChanged, {{"key", std::string("RedFlagSteal")}});
    model->flush();
    EXPECT_EQ(flat(panel->getRightStolenLabel()), "");
    // refresh() starts the following again although the player is still marked as gone; the
    // departure counts when its event arrives.
    panel->refresh();
    EXPECT_TRUE(panel->isListening());
    // The battle's end and the main screen's reset stop it too.
    model->post(BusEvent::kLocationStatusChanged, {});
    model->flush();
    EXPECT_FALSE(panel->isListening());
    // Starts the following once more, so that reset() has something to stop.
    panel->refresh();
    panel->reset();
    EXPECT_FALSE(panel->isListening());
}

TEST_F(MapCaptureTheFlagTest, MarkersShowTheFlagInItsAreaAndTheFigureWhereMatesStand) {
    // The blue flag is in area 2 with the mate, the red one in area 3 with the player, so each
    // marker has something to show and something to hide.
    battle(1, object({{"BlueFlagSteal", 2.0}, {"RedFlagSteal", 3.0}}), 100,
           {{"Игрок", 3, false}, {"Друг", 2, false}});
    GUICaptureTheFlagIcon two(2), three(3);
    two.init();
    three.init();
    EXPECT_TRUE(two.getBlueFlag()->isVisible());
    EXPECT_FALSE(two.getRedFlag()->isVisible());
    EXPECT_TRUE(two.getTeamMarker()->isVisible()) << "a mate stands there";
    EXPECT_FALSE(three.getBlueFlag()->isVisible());
    EXPECT_TRUE(three.getRedFlag()->isVisible());
    EXPECT_FALSE(three.getTeamMarker()->isVisible()) << "the player alone does not count";
    // The flag moves: the markers follow 81.
    user().m_battleground.addAttr("BlueFlagSteal", 1);
    Model::getInstance()->post(BusEvent::kBattlegroundAttrsChanged, {{"key", std::string("BlueFlagSteal")}});
    Model::getInstance()->flush();
    EXPECT_FALSE(two.getBlueFlag()->isVisible());
    EXPECT_TRUE(three.getBlueFlag()->isVisible());

    // The figure opens the team list of its area as an allies popup.
    two.onWidgetEvent(two.getTeamMarker().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // Other popups may be open too, so the whole list is searched for one of the right kind.
    bool teamList = false;
    for (auto* popup : openPopups()) teamList = teamList || popup->getKind() == Gui::kPopupMapB;
    EXPECT_TRUE(teamList);

    // The pad: one marker per placed area of the map; the same map again changes nothing.
    storeMaps({mapRecord(1, 1, true)});
    // The values are id, map, x and y. Area 4 at 0, 0 counts as not placed and area 5 lies on map
    // 2, which leaves areas 2 and 3 for map 1.
    storeAreas({{2, 1, 100, 80}, {3, 1, 300, 80}, {4, 1, 0, 0}, {5, 2, 50, 50}});
    GUICaptureTheFlagIconsPad pad;
    pad.init();
    pad.showMap(1, 1.f);
    EXPECT_EQ(pad.getChildren().size(), 2u);
    EXPECT_TRUE(pad.isVisible());
    // Another scale alone does not build the markers a second time.
    pad.showMap(1, 2.f);
    EXPECT_EQ(pad.getChildren().size(), 2u);
    pad.clear();
    EXPECT_TRUE(pad.getChildren().empty());
    // Map id 0 stands for an empty pad.
    EXPECT_EQ(pad.getMapId(), 0);
}

}  // namespace
}  // namespace qm::test
