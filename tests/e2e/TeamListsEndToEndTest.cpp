// The fight's team columns against the development server, in its pack fight started on
// "Серый волк" (the other members wait): the columns list both sides, the search filters the
// opponents, a click on a line asks for a target and the target panel follows the answer, the
// observe button observes a waiting member, the show-dead box is stored on the server (and read
// back after a new sign-in) and a dead member leaves the list; the public record of a character
// by nick.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUISimpleGear.h"
#include "modules/buffs/GUIBuffFrame.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUIFightTeam.h"
#include "modules/fight_screen/GUIFightTeamUsers.h"
#include "modules/fight_screen/GUIFightTopControls.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUITeamUser.h"
#include "modules/fight_screen/TeamUsersProvider.h"
#include "modules/location/BotObject2.h"
#include "records/ItemTpl.h"
#include "records/UserRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "world/World.h"

namespace qm::test {
namespace team_lists_e2e {
namespace {

namespace facts = devcontent;

int packId(int botTplId) {
    return facts::kServerBotIdBase + facts::packRoamingBot(botTplId)->id;
}

class TeamListsEndToEnd : public EndToEndOnLocation {
protected:
    TeamListsEndToEnd() : EndToEndOnLocation("team lists", "team_lists_") { stepsLimit = std::chrono::seconds(20); }

    std::shared_ptr<BotObject2> bot(int serverId) const {
        auto m = area() ? map() : nullptr;
        if (!m) return nullptr;
        for (const auto& object : m->getBots())
            if (auto b = std::dynamic_pointer_cast<BotObject2>(object);
                b && !b->isRemoved() && b->getBotId() == serverId)
                return b;
        return nullptr;
    }
    static FightModel* fight() { return FightModel::getInstance(); }
    static std::vector<int> rows(const GUIFightTeam& team) {
        const auto& ids = team.getUsers()->getProvider()->getIds();
        return std::vector<int>(ids.begin(), ids.end());
    }
    static std::string counts(const GUIFightTeam& team) {
        return team.getUsers()->getCountsLabel()->getStoredText();
    }
    /// The client's commands of the name, as logged when sent (the command's dump).
    std::vector<std::string> sentCommands(const std::string& name) const {
        std::vector<std::string> out;
        for (const auto& record : log.records("<< CMD: " + name + " "))
            out.push_back(record->getMessage());
        return out;
    }
    static void click(GUITeamUser& line) {
        line.onWidgetEvent(line.getOverlay().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    /// A line of the column for the fighter (made as the list makes its rows).
    static std::shared_ptr<GUITeamUser> lineOf(GUIFightTeam& team, int persId) {
        const auto& ids = team.getUsers()->getProvider()->getIds();
        for (std::size_t i = 0; i < ids.size(); ++i)
            if (static_cast<int>(ids[i]) == persId)
                return std::dynamic_pointer_cast<GUITeamUser>(
                    team.getUsers()->getProvider()->getItem(static_cast<int>(i)));
        return nullptr;
    }
    static int shown(const GUIFightTopControls& panel) {
        return panel.getTargetLine() ? panel.getTargetLine()->getFighterId() : 0;
    }

    BusRecorder log{BusEvent::kLogRecord};
    BusRecorder pubData{BusEvent::kUserPubData};
};

TEST_F(TeamListsEndToEnd, ThePackFightsColumnsListSearchTargetObserveAndCountTheDead) {
    enterAsNewPlayer("teams@example.org", "secret-pass-12", "Следопыт");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(facts::kStartAreaId); }));
    // The two columns of the main screen's fight screen.
    ASSERT_TRUE(gui()->getFightWidgets());
    const auto my = gui()->getFightWidgets()->getMyTeam();
    const auto opp = gui()->getFightWidgets()->getOppTeam();
    ASSERT_TRUE(my && opp);

    const int wolf = packId(facts::kPackBotTplWolf);
    const int sheWolf = packId(facts::kPackBotTplSheWolf);
    const int bear = packId(facts::kPackBotTplBear);
    ASSERT_TRUE(stepsUntil([&] { return bot(wolf) != nullptr; }));
    area()->onMapObjectClick(bot(wolf), true);

    // 1. After the fight state: the player on "my", the three monsters on "opp" by persId.
    ASSERT_TRUE(stepsUntil([&] { return fight()->isInProgress() && rows(*opp).size() == 3; }))
        << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return rows(*my).size() == 1; }));
    EXPECT_EQ(rows(*my), std::vector<int>{user()->getId()});
    std::vector<int> pack = {wolf, sheWolf, bear};
    std::sort(pack.begin(), pack.end());
    EXPECT_EQ(rows(*opp), pack);
    EXPECT_EQ(counts(*opp), "Живых:3/Мертвых:0");
    EXPECT_EQ(counts(*my), "Живых:1/Мертвых:0");
    // The fight screen loads the scene and tells the double the player is ready, as before any
    // move a player makes.
    ASSERT_TRUE(stepsUntil([&] {
        return commandsWith("cmd fightReady").size() == 1 && fight()->getMyUser()->isReady();
    })) << testing::PrintToString(commands());

    // 2. The search is case-sensitive: "Вол" keeps "Волчица" only.
    opp->getSearchField()->setText("Вол");
    ASSERT_TRUE(stepsUntil([&] { return rows(*opp) == std::vector<int>{sheWolf}; }))
        << testing::PrintToString(rows(*opp));
    opp->getSearchField()->setText("");
    ASSERT_TRUE(stepsUntil([&] { return rows(*opp).size() == 3; }));

    // 3. A click on "Медведь": the request, the gear, then the line and its effect cells after
    // "trgNew" (of the bear's two starting effects only the one with a template has a cell); a
    // second click drops the target and the panel shows the hint again.
    const auto panel = opp->getTargetPanel();
    auto bearLine = lineOf(*opp, bear);
    ASSERT_TRUE(bearLine);
    click(*bearLine);
    EXPECT_TRUE(panel->getGear()->isOpen());
    ASSERT_TRUE(stepsUntil([&] { return shown(*panel) == bear; })) << testing::PrintToString(server.lines());
    EXPECT_FALSE(panel->getGear()->isOpen());
    EXPECT_TRUE(panel->getTargetFrame()->isVisible());
    ASSERT_TRUE(panel->getBuffStrip());
    const auto& cells = panel->getBuffStrip()->getBuffs();
    ASSERT_EQ(cells.size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(cells.begin()->second.getItemTplId(), facts::kStoneSkinItemTpl);
    EXPECT_EQ(cells.begin()->second.getTargetId(), bear);
    const ItemTpl* skin = World::getInstance()->getItemTpl(cells.begin()->second.getItemTplId());
    ASSERT_TRUE(skin);
    EXPECT_EQ(skin->m_fields.getString(ItemTplBase::kTitle), "Каменная кожа");
    auto bearFighter = fight()->getUsers().findUser(bear);
    ASSERT_TRUE(bearFighter);
    EXPECT_EQ(bearFighter->getFightEffects().getEffects().size(), 2u);
    auto targets = sentCommands("fightSetTarget");
    ASSERT_EQ(targets.size(), 1u);
    EXPECT_NE(targets[0].find("\"persId\":" + std::to_string(bear)), std::string::npos) << targets[0];
    EXPECT_NE(targets[0].find("\"team\":2"), std::string::npos) << targets[0];
    click(*bearLine);
    ASSERT_TRUE(stepsUntil([&] { return sentCommands("fightSetTarget").size() == 2; }));
    targets = sentCommands("fightSetTarget");
    EXPECT_NE(targets[1].find("\"persId\":0"), std::string::npos) << targets[1];
    EXPECT_NE(targets[1].find("\"team\":2"), std::string::npos) << targets[1];
    ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd fightSetTarget").size() == 2; }));

    // 4. "Волчица" as target: the observe button observes her; after the answer it hides.
    auto sheWolfLine = lineOf(*opp, sheWolf);
    ASSERT_TRUE(sheWolfLine);
    click(*sheWolfLine);
    ASSERT_TRUE(stepsUntil([&] { return shown(*panel) == sheWolf; })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(panel->getObserveButton()->isVisible());
    panel->onWidgetEvent(panel->getObserveButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(stepsUntil([&] { return fight()->getObservedUser() && fight()->getObservedUser()->getId() == sheWolf; }))
        << testing::PrintToString(server.lines());
    const auto observe = sentCommands("fightSetObserve");
    ASSERT_EQ(observe.size(), 1u);
    EXPECT_NE(observe[0].find("\"persId\":" + std::to_string(sheWolf)), std::string::npos) << observe[0];
    ASSERT_TRUE(stepsUntil([&] { return !panel->getObserveButton()->isVisible(); }));

    // 5. Show-dead: ticked, then unticked on "opp" (stored on the server); ticked on "my". Two
    // strikes kill "Серый волк": its row goes and the counts follow.
    opp->getUsers()->getShowDeadBox()->setChecked(true);
    opp->getUsers()->getShowDeadBox()->setChecked(false);
    my->getUsers()->getShowDeadBox()->setChecked(true);
    ASSERT_TRUE(stepsUntil([&] {
        return commandsWith("key oppshowDeadCheck").size() == 2 && commandsWith("key myshowDeadCheck").size() == 1;
    })) << testing::PrintToString(commands());
    for (int strike = 0; strike < 2; ++strike) {
        SCOPED_TRACE(strike);
        ASSERT_TRUE(stepsUntil([&] { return fight()->getMyUser() && fight()->getMyUser()->getActive() != 0; }))
            << testing::PrintToString(server.lines());
        const std::size_t casts = commandsWith("cmd castSpell").size();
        ASSERT_TRUE(fight()->selectSpellTarget("9001", World::getInstance()->getItemTpl(facts::kStrikeSpell.itemTplId),
                                               "book", false));
        ASSERT_TRUE(stepsUntil([&] { return commandsWith("cmd castSpell").size() > casts; }))
            << testing::PrintToString(server.lines());
    }
    ASSERT_TRUE(stepsUntil([&] {
        auto dead = fight()->getUsers().findUser(wolf);
        return dead && dead->isDead();
    })) << testing::PrintToString(server.lines());
    ASSERT_TRUE(stepsUntil([&] { return counts(*opp) == "Живых:2/Мертвых:1"; })) << counts(*opp);
    ASSERT_TRUE(stepsUntil([&] { return rows(*opp).size() == 2; }));
    const std::vector<int> living = rows(*opp);
    EXPECT_EQ(std::count(living.begin(), living.end(), wolf), 0);
    EXPECT_TRUE(user()->isDeadShown("my"));
    EXPECT_FALSE(user()->isDeadShown("opp"));

    // 6. The public record of a character by nick, from the double's own store.
    const int own = ScriptClient::getUserPubData(user()->getNick());
    const int unknown = ScriptClient::getUserPubData("Нет_такого");
    ASSERT_TRUE(stepsUntil([&] { return pubData.count(BusEvent::kUserPubData) >= 2; }));
    for (const auto& params : pubData.of(BusEvent::kUserPubData)) {
        const int seq = boost::any_cast<int>(params.at("seq"));
        const bool status = boost::any_cast<bool>(params.at("status"));
        if (seq == own) {
            EXPECT_TRUE(status);
            const BaseUser record = boost::any_cast<BaseUser>(params.at("user"));
            EXPECT_EQ(record.m_fields.getString(2), user()->getNick());
            EXPECT_EQ(record.m_fields.getInt(4), user()->getLevel());
        } else if (seq == unknown) {
            EXPECT_FALSE(status);
        }
    }
    // The refusal of the unknown nick is the only error reply; only "getUserFullPubData" is
    // sent silently, so the command sender shows this refusal's text as every refused command's.
    std::size_t refusals = 0;
    for (const std::string& line : commands())
        if (line.find(" error") != std::string::npos) {
            ++refusals;
            EXPECT_NE(line.find("cmd getUserPubData seq " + std::to_string(unknown)), std::string::npos) << line;
        }
    EXPECT_EQ(refusals, 1u) << testing::PrintToString(commands());
    for (int frame = 0; frame < 5; ++frame) step();
    for (const std::string& alert : alerts) EXPECT_NE(alert.find("Игрок не найден"), std::string::npos) << alert;

    // After a new sign-in the boxes start as stored: "opp" unticked, "my" ticked.
    const int uid = user()->getId();
    const std::vector<int> before = states();
    const auto lobbies = static_cast<std::size_t>(std::count(before.begin(), before.end(), 2));
    const auto worlds = static_cast<std::size_t>(std::count(before.begin(), before.end(), 4));
    World::getInstance()->restart();
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<int> all = states();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), 2)) > lobbies && loginFrame();
    }));
    loginFrame()->sendLoginRequest("teams@example.org", "secret-pass-12");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
    loginFrame()->sendEnterUserRequest(uid, "local");
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<int> all = states();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), 4)) > worlds;
    })) << testing::PrintToString(alerts);
    ASSERT_TRUE(gui()->getFightWidgets());
    const auto myAgain = gui()->getFightWidgets()->getMyTeam();
    const auto oppAgain = gui()->getFightWidgets()->getOppTeam();
    ASSERT_TRUE(myAgain && oppAgain);
    ASSERT_TRUE(framesUntil([&] { return user()->isDeadShown("my"); })) << "read from the stored settings";
    EXPECT_FALSE(user()->isDeadShown("opp"));
    myAgain->getUsers()->loadShowDead();
    oppAgain->getUsers()->loadShowDead();
    EXPECT_TRUE(myAgain->getUsers()->getShowDeadBox()->isChecked());
    EXPECT_FALSE(oppAgain->getUsers()->getShowDeadBox()->isChecked());
}

}  // namespace
}  // namespace team_lists_e2e
}  // namespace qm::test
