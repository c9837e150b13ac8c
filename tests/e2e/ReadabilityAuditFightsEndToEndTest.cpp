// The readability audit's fights of two players and the lost monster fight
// (tests/support/world/ReadabilityAudit.h: every visible text measured on the drawn frame),
// against the development server from the first location. The client's player calls a peer to a
// fight with the attack panel's "Напасть" and kills it: the fight screen on its own turn with the
// tooltip of each stance square and spell cell under the pointer, then on the other's turn with
// the dark square's reason, and the winner's results; a second peer calls the player and kills it:
// the loser's results. A new player passes its turns against a lone monster until it dies: the
// "Поражение" results. A case fails with one row per text a player cannot read whole.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "gui/tooltips/GUIAltManager.h"
#include "gui/tooltips/GUIBaseAlt.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightBaseControl.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightSpellCell.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/PeerPlayer.h"
#include "tests/e2e/ReadabilityAuditFixture.h"
#include "tests/support/world/ReadabilityAudit.h"
#include "records/FightResultRecords.h"
#include "records/UserRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace readability_audit_fights_e2e {
namespace {

namespace facts = devcontent;

/// A lone monster of the first location: its fight ends with the player's death.
constexpr int kLoneMonster = facts::kServerBotIdBase + 4;
/// Where the pointer rests between hovers: the chat's empty log, no widget with a tooltip.
const cocos2d::CCPoint kRest(400.f, 100.f);

class ReadabilityAuditFights : public ReadabilityAudited<EndToEndOnLocation> {
protected:
    ReadabilityAuditFights() : ReadabilityAudited<EndToEndOnLocation>("readability audit of fights", "audit_fights_") {
        stepsLimit = std::chrono::seconds(30);
    }
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=1"}; }

    static FightModel* fight() { return FightModel::getInstance(); }
    /// The double's lines of fights and commands, for a failure's message.
    std::vector<std::string> fightLines() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("fight ", 0) == 0 || (line.rfind("cmd ", 0) == 0 && line.rfind("cmd ping", 0) != 0))
                out.push_back(line);
        return out;
    }
    std::shared_ptr<GUIFightBaseControl> control() const {
        auto screen = gui()->getFightWidgets();
        return screen && screen->getControls() ? screen->getControls()->getControl() : nullptr;
    }
    bool inFight() const { return gui() && gui()->getState() == MainGUI::kStateFight; }
    /// The three stance squares are shown; `usable`: and take a click.
    bool squaresShown(bool usable) const {
        auto c = control();
        if (!c) return false;
        for (int slot = 1; slot <= 3; ++slot) {
            auto square = c->getButton(slot);
            if (!square || !square->isVisible() || square->isInteractive() != usable) return false;
        }
        return true;
    }
    static cocos2d::CCPoint centre(GUIWidget& w) {
        return w.nodeToWorld(cocos2d::CCPoint(static_cast<float>(w.getWidth()) / 2.f,
                                              static_cast<float>(w.getHeight()) / 2.f));
    }

    /// The pointer rests on the widget until its tooltip shows, the tooltip is measured, and the
    /// pointer moves away until it is gone.
    void auditTooltipOf(GUIWidget& widget, const std::string& name) {
        auto alts = gui()->getAltManager();
        const int before = GUIAltManager::getAltCounter();
        const cocos2d::CCPoint at = centre(widget);
        hover(at);
        hover(cocos2d::CCPoint(at.x + 1.f, at.y));
        ASSERT_TRUE(stepsUntil([&] { return alts->getAltNumber() > before && alts->getAlt(); }))
            << name << ": no tooltip under the pointer";
        for (int i = 0; i < 6; ++i) step();
        audit(name, *alts->getAlt());
        hover(kRest);
        ASSERT_TRUE(stepsUntil([&] { return !alts->getAlt(); })) << name << ": the tooltip stays";
    }

    /// The fight screen as it stands, then the tooltip of each stance square and each spell cell
    /// under the pointer.
    void auditFightScreen(const std::string& name) {
        for (int i = 0; i < 10; ++i) step();
        audit(name, *gui());
        for (int slot = 1; slot <= 3; ++slot) {
            auto square = control()->getButton(slot);
            ASSERT_TRUE(square);
            auditTooltipOf(*square, name + ": подсказка приёма " + std::to_string(slot));
            if (HasFatalFailure()) return;
        }
        std::vector<std::shared_ptr<GUIFightSpellCell>> cells;
        findAll(*gui()->getFightWidgets()->getControls(), cells);
        int shown = 0;
        for (const auto& cell : cells) {
            if (!cell->isVisible() || cell->getAltParams().empty()) continue;
            auditTooltipOf(*cell, name + ": подсказка заклинания " + std::to_string(++shown));
            if (HasFatalFailure()) return;
        }
        EXPECT_GT(shown, 0) << name << ": no spell cell with a tooltip";
    }

    /// A hit number floating over a fighter at its full opacity (frames 5 to 7 of its climb);
    /// null while none is.
    FlightSymbols* hitNumberAtFull() const {
        FlightSymbols* found = nullptr;
        const std::function<void(cocos2d::CCNode&)> walk = [&](cocos2d::CCNode& node) {
            if (auto* symbols = dynamic_cast<FlightSymbols*>(&node))
                if (symbols->getFrame() >= 5 && symbols->getFrame() <= 7 &&
                    !qm::test::audit::detail::digitsOf(symbols->getImagePaths()).empty())
                    found = symbols;
            for (const auto& child : node.getChildren()) walk(*child);
        };
        // The whole tree the screen is drawn in.
        cocos2d::CCNode* top = gui().get();
        while (top && top->getParent()) top = top->getParent();
        if (top) walk(*top);
        return found;
    }

    /// The results window once it is open, measured (a won or a lost fight's, as `won` says); then
    /// its "Закрыть" clicked, back to the location.
    void auditResultsAndClose(const std::string& name, bool won) {
        ASSERT_TRUE(stepsUntil([&] { return gui()->getFightResults() && gui()->getFightResults()->isOpen(); }))
            << testing::PrintToString(server.lines());
        auto results = gui()->getFightResults();
        const FightResultVO& result = results->getResult();
        EXPECT_EQ(result.getWinnerTeam() == result.getTeam(), won) << name;
        EXPECT_TRUE(result.getFinish()) << name;
        for (int i = 0; i < 20; ++i) step();
        audit(name, *results);
        auto close = results->getCloseButton();
        ASSERT_TRUE(close && close->isVisible());
        click(centre(*close));
        hover(kRest);
        ASSERT_TRUE(stepsUntil([&] { return !results->isOpen() && !inFight(); }))
            << name << ": the results window stays";
        for (int i = 0; i < 10; ++i) step();
    }

};

/// Players of level 5, who may attack each other.
class ReadabilityAuditPlayerFights : public ReadabilityAuditFights {
protected:
    std::vector<std::string> extraServerArguments() const override {
        return {"--results_delay=1", "--start_level=5"};
    }
    static BaseUser player(const std::string& nick) {
        core::Amf record(core::AmfKind::Array);
        record["nick"] = nick;
        record["level"] = 5;
        record["kind"] = 1;
        return BaseUser(record);
    }
    /// The peer's stance strike at the client's player.
    void strikeAsPeer(PeerPlayer& peer) {
        const auto reply = peer.call("castSpell", args({{"srcType", facts::kSpellSrcPersonal},
                                                        {"srcId", facts::kStanceAttacks[0].attackId},
                                                        {"targetId", user()->getId()}}));
        ASSERT_TRUE(reply && reply->get("status").toBool()) << (reply ? reply->dump() : "no reply");
    }
    /// The uid whose turn it is in the fight by the double's log: the attacker's first, then
    /// the other one's after each step.
    int onTurn(const std::string& id) const {
        int uid = 0;
        std::pair<int, int> pair{0, 0};
        const std::string start = "fight " + id + " start ", round = "fight " + id + " round ";
        for (const std::string& line : server.lines()) {
            if (line.rfind(start, 0) == 0) {
                const int attacker = std::atoi(line.c_str() + start.size());
                const int defender = std::atoi(line.c_str() + line.find(" vs ") + 4);
                pair = {attacker, defender};
                uid = attacker;
            } else if (line.rfind(round, 0) == 0) {
                const int actor = std::atoi(line.c_str() + line.find(": ") + 2);
                uid = actor == pair.first ? pair.second : pair.first;
            }
        }
        return uid;
    }
    /// Turn by turn to the fight's end: the client's player clicks the attack square on its
    /// turn, the peer strikes back on its own. On the peer's first turn the case's `onOthersTurn`
    /// runs once the player's squares are dark.
    void fightToTheEnd(PeerPlayer& peer, const std::function<void()>& onOthersTurn) {
        const std::string id = fight()->getId();
        const std::string finish = "fight " + id + " finish winner";
        const auto over = [&] { return !serverLines(finish).empty(); };
        const auto steps = [&] { return serverLines("fight " + id + " round ").size(); };
        bool othersTurnSeen = false;
        for (int turn = 0; turn < 40 && !over(); ++turn) {
            const std::size_t before = steps();
            if (onTurn(id) == peer.uid()) {
                if (!othersTurnSeen && onOthersTurn) {
                    ASSERT_TRUE(stepsUntil([&] { return squaresShown(false); }));
                    onOthersTurn();
                    if (HasFatalFailure()) return;
                }
                othersTurnSeen = true;
                strikeAsPeer(peer);
                if (HasFatalFailure()) return;
            } else {
                ASSERT_TRUE(stepsUntil([&] { return squaresShown(true); })) << testing::PrintToString(fightLines());
                click(centre(*control()->getButton(1)));
                hover(kRest);
            }
            ASSERT_TRUE(stepsUntil([&] { return steps() > before || over(); })) << testing::PrintToString(fightLines());
        }
        ASSERT_TRUE(over()) << testing::PrintToString(fightLines());
    }

    PeerPlayer rival{server};
    PeerPlayer bully{server};
};

TEST_F(ReadabilityAuditPlayerFights, AFightOfTwoPlayersWonThenOneLostToTheirResults) {
    rival.useServer(server);
    bully.useServer(server);
    ASSERT_TRUE(rival.signUp("audit-rival@example.org", "Соперник")) << rival.lastError().dump();
    ASSERT_TRUE(rival.enter());
    ASSERT_TRUE(bully.signUp("audit-bully@example.org", "Забияка")) << bully.lastError().dump();
    ASSERT_TRUE(bully.enter());
    enterAsNewPlayer("audit-duel@example.org", "secret-pass-46", "Дуэлянт");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));

    // The player calls the rival with the attack panel's "Напасть".
    gui()->showAttackPanel(player("Соперник"), cocos2d::CCPoint(300.f, 400.f));
    auto panel = window<GUIAttackPanel>("GUIAttackPanel");
    ASSERT_TRUE(panel);
    ASSERT_TRUE(stepsUntil([&] { return panel->isOpen() && panel->getX() == panel->getEndPoint().x; }));
    for (int i = 0; i < 15; ++i) step();
    click(centre(*panel->getAttackButton()));
    hover(kRest);
    ASSERT_TRUE(stepsUntil([&] { return inFight(); })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return squaresShown(true); })) << testing::PrintToString(server.lines());
    auditFightScreen("бой с игроком: ваш ход");
    if (HasFatalFailure()) return;
    fightToTheEnd(rival, [&] {
        for (int i = 0; i < 10; ++i) step();
        // While it waits, the player keeps the health the rival has not struck yet.
        EXPECT_EQ(fight()->getMyUser()->getHp(), facts::kFightPlayerHp);
        audit("бой с игроком: ход соперника", *gui());
        auditTooltipOf(*control()->getButton(1), "бой с игроком: ход соперника: подсказка приёма");
    });
    if (HasFatalFailure()) return;
    auditResultsAndClose("бой с игроком: победа", true);
    if (HasFatalFailure()) return;

    // The bully calls the player, who is left with little health, and kills it.
    const std::size_t fights = serverLines(" start ").size();
    const auto called = bully.call("attackUser", args({{"nick", "Дуэлянт"}}));
    ASSERT_TRUE(called && called->get("status").toBool()) << (called ? called->dump() : "no reply");
    // The bully strikes once the player's fight screen is up (its "fightReady" reached the double).
    ASSERT_TRUE(stepsUntil([&] {
        return inFight() && serverLines(" start ").size() > fights && commandsWith("cmd fightReady").size() == 2;
    })) << testing::PrintToString(fightLines());
    fightToTheEnd(bully, nullptr);
    if (HasFatalFailure()) return;
    auditResultsAndClose("бой с игроком: поражение", false);
    expectNoAlertAndNoErrorReply();
}

TEST_F(ReadabilityAuditFights, ALoneMonsterFightLostToItsDefeat) {
    enterAsNewPlayer("audit-defeat@example.org", "secret-pass-47", "Неудачник");
    if (HasFatalFailure()) return;
    attackBot(facts::kStartAreaId, kLoneMonster, [&] { return fight()->isInProgress(); });
    if (HasFatalFailure()) return;
    // The player passes every turn; the monster's bites take its health. The first bite's hit
    // number over the player is measured at its full opacity.
    const auto over = [&] { return !serverLines(" finish winner").empty(); };
    bool hitMeasured = false;
    for (int turn = 0; turn < 30 && !over(); ++turn) {
        ASSERT_TRUE(stepsUntil([&] { return squaresShown(true) || over(); })) << testing::PrintToString(server.lines());
        if (over()) break;
        const std::size_t passes = serverLines(" passes").size();
        control()->completeTurn();
        ASSERT_TRUE(stepsUntil([&] { return serverLines(" passes").size() > passes; }))
            << testing::PrintToString(server.lines());
        if (!hitMeasured &&
            stepsUntil([&] { return hitNumberAtFull() != nullptr || over(); }, std::chrono::seconds(5)) && !over()) {
            FlightSymbols* symbols = hitNumberAtFull();
            const std::string figure = qm::test::audit::detail::digitsOf(symbols->getImagePaths());
            audit("бой с монстром: число урона", *gui());
            EXPECT_TRUE(qm::test::audit::measuredText(figure)) << "the hit number " << figure << " was not measured";
            hitMeasured = true;
        }
    }
    EXPECT_TRUE(hitMeasured) << "no hit number rose over a fighter";
    auditResultsAndClose("бой с монстром: поражение", false);
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace readability_audit_fights_e2e
}  // namespace qm::test
