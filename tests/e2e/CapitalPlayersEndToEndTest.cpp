// The other players on the location, against the double: a second player "Соперник" stands in the
// ancient capital; the player walks there by its button, sees him in a figure slot of the other
// team, clicks the figure and gets the attack panel for him, whose "Напасть" the double takes;
// when he flees the fight is over and won for the player; the figure goes when he walks away and
// comes back with him.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devserver/content/CapitalFacts.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/location/SwfObject2.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "user/UserVO.h"

namespace qm::test {
namespace capital_players_e2e {
namespace {

namespace dc = qm::devcontent;
constexpr int kNickField = 2;  // BaseUser "nick"

class CapitalPlayersEndToEnd : public EndToEndOnLocation {
protected:
    CapitalPlayersEndToEnd() : EndToEndOnLocation("capital", "capital_") { stepsLimit = std::chrono::seconds(30); }
    // Both can attack (from level 4).
    std::vector<std::string> extraServerArguments() const override { return {"--start_level=5"}; }

    static int figuresLink() { return dc::capitalFiguresLinkId(dc::kAreaCount); }
    /// The nicks the location's figure slots show, in the slots' order ("" for a hidden slot).
    std::vector<std::string> slotNicks() const {
        std::vector<std::string> out;
        if (!area() || !map()) return out;
        for (const auto& object : map()->getSwfObjects()) {
            auto slot = std::dynamic_pointer_cast<SwfObject2>(object);
            if (!slot || slot->getLinkId() != figuresLink()) continue;
            const PropertyBag& record = slot->getPlayerRecord();
            out.push_back(slot->isHidden() || !record.count(kNickField) ? "" : record.getString(kNickField));
        }
        return out;
    }
    std::shared_ptr<GUIAttackPanel> attackPanel() const { return window<GUIAttackPanel>("GUIAttackPanel"); }

    PeerPlayer peer{server};
};

TEST_F(CapitalPlayersEndToEnd, TheOtherPlayerStandsInAFigureAndItsClickOpensTheAttackPanel) {
    peer.useServer(server);
    ASSERT_TRUE(peer.signUp("rival@example.org", "Соперник")) << peer.lastError().dump();
    ASSERT_TRUE(peer.enter());
    ASSERT_TRUE(peer.walk(dc::capitalLinkId(dc::kAreaCount)));
    enterAsNewPlayer("capital-walker@example.org", "secret-pass-41", "Странница");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kStartAreaId); }));

    // The capital by its button: the player is in its battleground, the peer in the first slot.
    clickLinkButton(dc::capitalLinkId(dc::kAreaCount));
    ASSERT_TRUE(stepsUntil([this] { return shows(dc::kCapitalAreaId); }))
        << gui()->getCurrentAreaId() << " " << testing::PrintToString(commands());
    const std::vector<std::string> one = {"Соперник", "", "", ""};
    ASSERT_TRUE(stepsUntil([this, &one] { return slotNicks() == one; })) << testing::PrintToString(slotNicks());
    EXPECT_TRUE(World::getInstance()->getUserVO()->isInAncientCapitalBattleground());
    for (int i = 0; i < 15; ++i) step();  // the figure's clip drawn
    shoot("rival");

    // A click on the figure: the attack panel for him, and no walk of the figures' link.
    const dc::Placement slot = dc::kCapitalFigurePlaces[0];
    clickMapLink(figuresLink(), static_cast<float>(slot.x), static_cast<float>(slot.y - dc::kPlayerFigureHeight / 2),
                 dc::kPlayerFigureWidth / 2);
    if (HasFatalFailure()) return;
    auto panel = attackPanel();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen() && panel->getX() == panel->getEndPoint().x; }));
    EXPECT_EQ(panel->getUser().m_fields.getString(kNickField), "Соперник");
    EXPECT_EQ(panel->getUser().m_fields.getInt(0), peer.uid());
    for (int i = 0; i < 15; ++i) step();  // past the pop
    shoot("panel");
    EXPECT_TRUE(commandsWith("link " + std::to_string(figuresLink())).empty())
        << testing::PrintToString(commands());

    // "Напасть" reaches the double with his nick.
    press(panel->getAttackButton());
    ASSERT_TRUE(stepsUntil([this] { return !commandsWith("cmd attackUser").empty(); }));
    ASSERT_TRUE(peer.waitFor("fightState"));
    ASSERT_TRUE(stepsUntil([this] { return gui()->getState() == MainGUI::kStateFight; }));
    // He leaves the fight and walks away; his figure goes, and comes back when he does. For the
    // player who stayed the fight is over and won (the results of a finished fight, not of one
    // left), for him it was left; the results' "Закрыть" ends the fight screen.
    ASSERT_TRUE(stepsUntil([this] { return !commandsWith("cmd fightReady").empty(); }));
    const auto left = peer.call("fightUnbind");
    ASSERT_TRUE(left && left->get("status").toBool());
    ASSERT_TRUE(stepsUntil([this] { return !serverLines("finish winner").empty(); }));
    ASSERT_TRUE(stepsUntil([] { return !FightModel::getInstance()->isInProgress(); }));
    const auto theirs = peer.waitFor("fightResults");
    ASSERT_TRUE(theirs);
    EXPECT_FALSE(theirs->get("finish").toBool());
    ASSERT_TRUE(stepsUntil([this] { return gui()->getFightResults() && gui()->getFightResults()->isOpen(); }))
        << testing::PrintToString(server.lines());
    const FightResultVO& result = gui()->getFightResults()->getResult();
    EXPECT_TRUE(result.getFinish());
    EXPECT_EQ(result.getWinnerTeam(), result.getTeam());
    const std::shared_ptr<GUIWidget>& close = gui()->getFightResults()->getCloseButton();
    ASSERT_TRUE(close && close->isVisible());
    gui()->getFightResults()->onWidgetEvent(close.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([this] { return gui()->getState() != MainGUI::kStateFight; }));
    ASSERT_TRUE(peer.walk(dc::capitalBackLinkId(dc::kAreaCount)));
    const std::vector<std::string> none = {"", "", "", ""};
    ASSERT_TRUE(stepsUntil([this, &none] { return slotNicks() == none; })) << testing::PrintToString(slotNicks());
    ASSERT_TRUE(peer.walk(dc::capitalLinkId(dc::kAreaCount)));
    ASSERT_TRUE(stepsUntil([this, &one] { return slotNicks() == one; })) << testing::PrintToString(slotNicks());
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace capital_players_e2e
}  // namespace qm::test
