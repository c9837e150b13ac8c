// Whole fights against the development server on the main screen's fight screen (its duels on
// the model, the arena and the fighters loaded by the steps it files at each fight's start) and
// the player fighting through spell targeting: the lone monster to its death, its finish and
// results handed to the results window; then the pack, attacked on its first member, fought
// member by member through the pair changes, the regained mana and the waiting members' state
// words, one of them observed, to the pack's rewards. Each new attack goes through the fight gate
// that the finish opened, once the player has closed the results window.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "devserver/content/AreaFightFacts.h"
#include "devserver/content/WorldFacts.h"
#include "effects/fighters/BinaryBattleManager.h"
#include "effects/fighters/SkeletonAnimationManager.h"
#include "effects/fighters/SkeletonDecorationManager.h"
#include "engine/platform/Platform.h"
#include "gui/CheckBox.h"
#include "gui/GUIAlert.h"
#include "gui/cells/GUICell.h"
#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/commands/FightRequests.h"
#include "modules/fight/commands/FightStateCmds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/scene/Arena.h"
#include "modules/fight/scene/CharPair.h"
#include "modules/fight/scene/FlightSymbols.h"
#include "modules/fight/scene/ModelMc.h"
#include "modules/fight_screen/GUIFightAwards.h"
#include "modules/fight_screen/GUIFightResults.h"
#include "modules/fight_screen/GUIFightWidgets.h"
#include "modules/fight_screen/GUINegativeAwards.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/hud/GUIOppPanel.h"
#include "modules/notifications/NotificationKinds.h"
#include "records/FightResultRecords.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "tests/support/BusRecorder.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace fight_pack_e2e {
namespace {

namespace facts = devcontent;

constexpr int kMonster = facts::kServerBotIdBase + 4;
constexpr int kWolf = facts::kServerBotIdBase + 10;
constexpr int kSheWolf = facts::kServerBotIdBase + 11;
constexpr int kBear = facts::kServerBotIdBase + 12;

/// The ids a dispatcher sent, in order.
class EventTrail : public EventListener {
public:
    EventTrail(EventDispatcher& source, std::initializer_list<int> ids) {
        for (int id : ids) source.addListener(id, this);
    }
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        ids.push_back(id);
        if (onEach) onEach(id, params);
    }
    std::size_t count(int id) const {
        return static_cast<std::size_t>(std::count(ids.begin(), ids.end(), id));
    }
    std::vector<int> only(std::initializer_list<int> wanted) const {
        std::vector<int> out;
        for (int id : ids)
            if (std::find(wanted.begin(), wanted.end(), id) != wanted.end()) out.push_back(id);
        return out;
    }
    std::vector<int> ids;
    std::function<void(int, const EventParams&)> onEach;
};

class FightPackEndToEnd : public EndToEndOnLocation {
protected:
    /// The results the main screen hands to its results window.
    MainGUI::FightResultsRecorder shownResults;
    FightPackEndToEnd() : EndToEndOnLocation("fight pack", "fight_pack_") {
        stepsLimit = std::chrono::seconds(40);
    }
    // The results follow a finish after a second rather than the facts' 3 s: the cases check what
    // they hold and the order they are handled in (behind the finish's playback), not when they
    // come.
    std::vector<std::string> extraServerArguments() const override { return {"--results_delay=1"}; }

    void TearDown() override {
        stateRead.reset();
        screen.reset();
        FightModel::getInstance()->setPairs(nullptr, nullptr);
        clearFightCaches();
        EndToEndOnLocation::TearDown();
    }

    /// One client frame (the fight screen's scene updates with the main screen, 1/30 s).
    void sceneStep() {
        step();
        if (onFrame) onFrame();
    }
    bool sceneUntil(const std::function<bool()>& done) {
        return pumpUntil([this] { sceneStep(); }, done, stepsLimit, std::chrono::milliseconds(2));
    }
    std::vector<std::string> clientLines(const std::string& prefix) const {
        std::vector<std::string> out;
        for (const auto& record : log.records(prefix)) out.push_back(*record->getSource());
        return out;
    }
    static FightModel* fight() { return FightModel::getInstance(); }
    static const ItemTpl* tpl(int id) { return World::getInstance()->getItemTpl(id); }
    static bool idle(const std::string& queue) {
        const CommandsQueue* q = CommandsManager::getInstance()->findQueue(queue);
        return !q || (!q->getCurrent() && q->getWaiting().empty());
    }
    const std::shared_ptr<Char>& left() const { return screen->getPairs()->getFirstPair()->getLeft(); }
    const std::shared_ptr<Char>& right() const { return screen->getPairs()->getFirstPair()->getRight(); }

    /// Attacks the roaming bot by a double click and waits for the fight's state.
    void attack(int serverId) {
        std::size_t states = 0;
        attackBot(
            facts::kStartAreaId, serverId,
            [&] {
                return clientLines(">> RESULT: fightState").size() == states + 1 && fight()->isInProgress() &&
                       fight()->getMyOpponent();
            },
            [&] { states = clientLines(">> RESULT: fightState").size(); });
    }
    /// The main screen's fight screen; from now on the steps it files at each fight's start (the
    /// arena and both fighters' loads) are caught when the fight's state is read: heard after the
    /// screen, which subscribed first, so that they are filed by then.
    void followScreen() {
        screen = gui()->getFightWidgets();
        ASSERT_TRUE(screen);
        stateRead = std::make_unique<EventTrail>(*fight(), std::initializer_list<int>{BusEvent::kFightStateRead});
        stateRead->onEach = [this](int, const EventParams&) {
            loadArena = loadOwn = loadOpponent = nullptr;
            const std::string own = "loadChar (id=" + std::to_string(user()->getId()) + " ";
            const std::string opponent = "loadChar (id=" + std::to_string(fight()->getMyOpponentId()) + " ";
            for (const auto& cmd : CommandsManager::getInstance()->getLive()) {
                if (!loadArena && std::dynamic_pointer_cast<LoadArenaCmd>(cmd)) loadArena = cmd;
                if (!std::dynamic_pointer_cast<LoadCharacterCmd>(cmd)) continue;
                if (!loadOwn && cmd->getName().rfind(own, 0) == 0) loadOwn = cmd;
                if (!loadOpponent && cmd->getName().rfind(opponent, 0) == 0) loadOpponent = cmd;
            }
        };
    }
    /// The fight screen's duels on the model, its arena and both fighters loaded by its steps, and
    /// the player ready.
    void awaitScene() {
        EXPECT_EQ(fight()->getPair1(), screen->getPairs()->getFirstPair());
        ASSERT_TRUE(loadArena && loadOwn && loadOpponent) << testing::PrintToString(clientLines(">> EVENT: "));
        ASSERT_TRUE(sceneUntil([&] {
            return loadArena->isFinished() && loadOwn->isFinished() && loadOpponent->isFinished() &&
                   left()->getModel()->getMode() == ModelMc::kModeMain &&
                   right()->getModel()->getMode() == ModelMc::kModeMain && fight()->getMyUser()->isReady();
        })) << left()->getModel()->getMode()
            << " " << right()->getModel()->getMode();
    }
    /// Whether the main screen handed the fight's result to its results window (at once: the
    /// fight screen shows the fight), and the window shows it.
    bool resultsShown(const std::string& fightId) const {
        const auto& results = gui()->getFightResults();
        for (const auto& shown : shownResults.shown())
            if (shown.fightId == fightId && shown.delay == 0.0)
                return results && results->isOpen() && results->getResult().getFightId() == fightId;
        return false;
    }
    /// The player closes the results window by its button, which ends the main screen's fight
    /// state and shows the location again. With carcasses among the awards the window warns
    /// first; the player closes all the same ("Закрыть"), and the warning is taken off the alerts.
    void closeResults() {
        const auto& results = gui()->getFightResults();
        const bool carcasses = results->getAwards() && results->getAwards()->hasUnbutcheredCorpses();
        const std::size_t before = alerts.size();
        results->onWidgetEvent(results->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
        if (carcasses) {
            ASSERT_EQ(alerts.size(), before + 1);
            EXPECT_NE(alerts.back().find("неразделанные тушки"), std::string::npos) << alerts.back();
            EXPECT_TRUE(results->isOpen()) << "the warning comes instead";
            ASSERT_TRUE(gui()->getAlert());
            ASSERT_TRUE(gui()->getAlert()->pressButton(1));
            alerts.pop_back();
        }
        ASSERT_TRUE(sceneUntil([&] { return !results->isOpen() && !gui()->isInFight(); }))
            << testing::PrintToString(alerts);
    }
    /// The strike at the opponent once the player's duel is idle and its turn allows it.
    void strike() {
        const std::string key = std::to_string(facts::kStrikeSpell.itemTplId);
        const ItemTpl* spell = tpl(facts::kStrikeSpell.itemTplId);
        ASSERT_TRUE(sceneUntil([&] {
            return idle("fpair1") && fight()->getMyUser()->getActive() != 0 &&
                   fight()->selectSpellTarget(key, spell, "book", true);
        })) << testing::PrintToString(server.lines());
        const std::size_t rounds = serverLines(" strikes ").size();
        ASSERT_TRUE(fight()->selectSpellTarget(key, spell, "book", false));
        ASSERT_TRUE(sceneUntil([&] { return serverLines(" strikes ").size() == rounds + 1; }));
    }
    /// The hit points of the player the double logged last.
    int loggedPlayerHp() const {
        int hp = facts::kFightPlayerHp;
        const std::string mark = " for ";
        for (const std::string& line : serverLines(" bites " + std::to_string(user()->getId()) + mark)) {
            const std::size_t at = line.rfind("(hp ");
            if (at != std::string::npos) hp = std::stoi(line.substr(at + 4));
        }
        return hp;
    }

    BusRecorder log{BusEvent::kLogRecord};
    std::shared_ptr<GUIFightWidgets> screen;
    std::unique_ptr<EventTrail> stateRead;
    std::shared_ptr<BaseCmd> loadArena, loadOwn, loadOpponent;
    std::function<void()> onFrame;
};

TEST_F(FightPackEndToEnd, TheLoneMonsterAndThePackAreFoughtToTheirFinishAndResults) {
    enterAsNewPlayer("pack@example.org", "secret-pass-14", "Зверолов");
    if (HasFatalFailure()) return;
    const int exp = user()->getExp();
    const int money = user()->getMoney();
    gui()->getNotifications();
    followScreen();
    if (HasFatalFailure()) return;

    // 1. The lone monster to its death.
    attack(kMonster);
    if (HasFatalFailure()) return;
    const std::string firstId = fight()->getId();
    awaitScene();
    if (HasFatalFailure()) return;
    const auto own = fight()->getMyUser();
    EventTrail model(*fight(),
                     {BusEvent::kFightFinishReceived, BusEvent::kFightWinnerStored, BusEvent::kFightFinished,
                      BusEvent::kFightResultsHanded});
    bool finishedOnArrival = true;
    float carryAtResults = -1.f;
    std::unique_ptr<EventTrail> resultsDone;
    FightResultVO held;
    model.onEach = [&](int id, const EventParams& /*params*/) {
        if (id == BusEvent::kFightFinishReceived) finishedOnArrival = fight()->isFinished();
        if (id == BusEvent::kFightResultsHanded) {
            // The results command zeroes the carry and completes; frames carry again later.
            for (const auto& cmd : CommandsManager::getInstance()->getLive()) {
                if (!std::dynamic_pointer_cast<FightResultsCmd>(cmd) || cmd->isFinished()) continue;
                resultsDone =
                    std::make_unique<EventTrail>(*cmd, std::initializer_list<int>{BaseCmd::kResultEvent});
                resultsDone->onEach = [&](int, const EventParams&) {
                    carryAtResults = fight()->getAnimTimeCarry();
                };
            }
            const auto& results = user()->getFightResults().getResults();
            if (results.count(firstId)) held = results.at(firstId);
        }
    };
    std::vector<std::string> ownLabels;
    onFrame = [&] {
        const std::string label = left()->getModel()->getPlayingLabel();
        if (ownLabels.empty() || ownLabels.back() != label) ownLabels.push_back(label);
    };
    for (int i = 0; i < 3 && serverLines("fight " + firstId + " finish").empty(); ++i) {
        strike();
        if (HasFatalFailure()) return;
    }
    ASSERT_TRUE(sceneUntil([&] { return resultsShown(firstId); })) << testing::PrintToString(server.lines());
    EXPECT_TRUE(fight()->isFinishAnnounced());
    EXPECT_FALSE(finishedOnArrival) << "stored once the pairs drained";
    EXPECT_TRUE(fight()->isFinished());
    EXPECT_FALSE(fight()->isInProgress()) << "the fight gate opens";
    EXPECT_EQ(fight()->getFinishInfo().getWinnerTeam(), facts::kPlayerTeam);
    EXPECT_EQ(
        model.only({BusEvent::kFightWinnerStored, BusEvent::kFightFinished, BusEvent::kFightResultsHanded}),
        (std::vector<int>{BusEvent::kFightWinnerStored, BusEvent::kFightFinished,
                          BusEvent::kFightResultsHanded}));
    EXPECT_FALSE(gui()->getOppPanel()->isOpen());
    EXPECT_EQ(carryAtResults, 0.f);
    ASSERT_TRUE(sceneUntil([&] { return left()->getModel()->getPlayingLabel() == "reserve_loop"; }))
        << testing::PrintToString(ownLabels);
    EXPECT_NE(std::find(ownLabels.begin(), ownLabels.end(), "reserve"), ownLabels.end())
        << testing::PrintToString(ownLabels);
    // The result waited half a second in the player's list, then reached the main screen: its
    // results window shows it (the fight screen shows the fight), so no notice is made of it.
    EXPECT_EQ(held.getFightId(), firstId);
    EXPECT_EQ(held.getExp(), facts::kLoneMonster.exp);
    EXPECT_EQ(held.getMoney(), facts::kLoneMonster.money);
    const FightResultVO& handed = gui()->getFightResults()->getResult();
    EXPECT_EQ(handed.getFightId(), firstId);
    EXPECT_EQ(handed.getExp(), facts::kLoneMonster.exp);
    EXPECT_TRUE(user()->getFightResults().getResults().empty());
    using Notice = Modules::Notifications::FightResults::ItemFrame;
    EXPECT_FALSE(gui()->getNotifications()->findItemIf<Notice>([](const Notice&) { return true; }));
    EXPECT_EQ(user()->getExp(), exp + facts::kLoneMonster.exp);
    EXPECT_EQ(user()->getMoney(), money + facts::kLoneMonster.money);
    onFrame = nullptr;

    // 2. The pack, attacked on its wolf, through the gate the finish opened: a clean model.
    closeResults();
    if (HasFatalFailure()) return;
    EventTrail fresh(*fight(), {BusEvent::kFightStateReplacing, BusEvent::kFightStateRead});
    attack(kWolf);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fresh.ids, (std::vector<int>{BusEvent::kFightStateReplacing, BusEvent::kFightStateRead}));
    EXPECT_NE(fight()->getId(), firstId);
    EXPECT_FALSE(fight()->isFinishAnnounced());
    EXPECT_EQ(fight()->getUsers().getTeamSize(1), 1);
    EXPECT_EQ(fight()->getUsers().getTeamSize(2), 3);
    EXPECT_EQ(fight()->getMyOpponentId(), kWolf);
    awaitScene();
    if (HasFatalFailure()) return;
    const auto me = fight()->getMyUser();
    const auto sheWolf = fight()->getUsers().findUser(kSheWolf);
    const auto bear = fight()->getUsers().findUser(kBear);
    ASSERT_TRUE(sheWolf && bear);
    EventTrail sheWolfChanges(*sheWolf, {BusEvent::kFighterChanged});
    EventTrail bearChanges(*bear, {BusEvent::kFighterChanged});
    std::vector<int> mana = {me->getMp()};
    onFrame = [&] {
        if (me->getMp() != mana.back()) mana.push_back(me->getMp());
    };

    // 2a. The first round: the waiting members' state words, the player's mana back to full.
    strike();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sceneUntil([&] { return idle("fpair1") && idle("fight") && me->getActive() != 0; }));
    EXPECT_GE(sheWolfChanges.count(BusEvent::kFighterChanged), 1u) << "40 from each waiting record";
    EXPECT_GE(bearChanges.count(BusEvent::kFighterChanged), 1u) << "40 from each waiting record";
    EXPECT_EQ(sheWolf->getHpPercent(), 100);
    EXPECT_EQ(bear->getHpPercent(), 100);
    EXPECT_EQ(fight()->getMyOpponent()->getHp(), 50 - facts::kStrikeSpell.damage)
        << "the opponent's exact value";
    EXPECT_EQ(mana, (std::vector<int>{50, 45, 50}));
    onFrame = nullptr;

    // 2b. The wolf falls: the pair change sends it off and brings the she-wolf in.
    EventTrail change(*fight(), {BusEvent::kFightOpponentSet, BusEvent::kFightOwnDuelChanged,
                                 BusEvent::kFightObserveReset, BusEvent::kFightOpponentBound,
                                 BusEvent::kFightTurnAfterPairChange, BusEvent::kFightOwnModeSet});
    core::Amf opponentSet;
    change.onEach = [&](int id, const EventParams& params) {
        if (id == BusEvent::kFightOpponentSet) opponentSet = boost::any_cast<core::Amf>(params.at("amf"));
    };
    std::vector<std::string> rightLabels;
    onFrame = [&] {
        const std::string label = right()->getModel()->getPlayingLabel();
        if (right()->getPersId() == kSheWolf && (rightLabels.empty() || rightLabels.back() != label))
            rightLabels.push_back(label);
    };
    log.events.clear();
    strike();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(sceneUntil([&] {
        return change.count(BusEvent::kFightTurnAfterPairChange) == 1 && !clientLines(">>> result").empty();
    })) << testing::PrintToString(clientLines(">> "));
    EXPECT_EQ(clientLines(">>> escape m_needToCompleteCnt=1"),
              std::vector<std::string>{">>> escape m_needToCompleteCnt=1\n"});
    EXPECT_EQ(clientLines(">>> enter m_needToCompleteCnt=1"),
              std::vector<std::string>{">>> enter m_needToCompleteCnt=1\n"});
    EXPECT_EQ(clientLines(">>> call result 3").size(), 1u);
    EXPECT_EQ(clientLines(">>> result").size(), 1u);
    EXPECT_EQ(fight()->getMyOpponentId(), kSheWolf);
    EXPECT_EQ(right()->getPersId(), kSheWolf);
    // From the new opponent's announcement on (the strike's reactions sent 46 before).
    const auto from = std::find(change.ids.begin(), change.ids.end(), BusEvent::kFightOpponentSet);
    EXPECT_EQ(std::vector<int>(from, change.ids.end()),
              (std::vector<int>{BusEvent::kFightOpponentSet, BusEvent::kFightOwnDuelChanged,
                                BusEvent::kFightObserveReset, BusEvent::kFightOpponentBound,
                                BusEvent::kFightTurnAfterPairChange}));
    EXPECT_EQ(opponentSet.get("id").toInt(), kSheWolf);
    EXPECT_EQ(opponentSet.get("nick").toString(), "Волчица");
    EXPECT_EQ(change.count(BusEvent::kFightOwnModeSet), 0u) << "the turn is announced by the pair change";
    ASSERT_TRUE(sceneUntil([&] {
        return std::find(rightLabels.begin(), rightLabels.end(), "enter") != rightLabels.end();
    })) << testing::PrintToString(rightLabels);
    onFrame = nullptr;

    // 2c. The bear waits: observed on request.
    EventTrail observed(*fight(), {BusEvent::kFightObservedSet, BusEvent::kFightObserveReset});
    CommandsManager::getInstance()->addCommand(FightSetObserveCmd::create(kBear), {});
    ASSERT_TRUE(sceneUntil([&] { return observed.count(BusEvent::kFightObservedSet) == 1; }))
        << testing::PrintToString(server.lines());
    EXPECT_EQ(fight()->getObservedUser(), bear);
    EXPECT_EQ(observed.only({BusEvent::kFightObservedSet, BusEvent::kFightObserveReset}),
              (std::vector<int>{BusEvent::kFightObservedSet, BusEvent::kFightObserveReset}));

    // 2d. Strikes until the last member falls: the pack's rewards.
    const int packExp = user()->getExp();
    const int packMoney = user()->getMoney();
    for (int i = 0; i < 8 && serverLines("fight " + fight()->getId() + " finish").empty(); ++i) {
        strike();
        if (HasFatalFailure()) return;
    }
    const std::string packId = fight()->getId();
    ASSERT_TRUE(sceneUntil([&] { return resultsShown(packId); })) << testing::PrintToString(server.lines());
    EXPECT_EQ(shownResults.shown().size(), 2u);
    EXPECT_EQ(fight()->getFinishInfo().getWinnerTeam(), facts::kPlayerTeam);
    EXPECT_EQ(fight()->getUsers().getDeadCount(2), 3);
    EXPECT_EQ(me->getHp(), loggedPlayerHp());
    EXPECT_EQ(user()->getExp(), packExp + facts::kPackExp);
    EXPECT_EQ(user()->getMoney(), packMoney + facts::kPackMoney);

    // 3. And again through the gate: a clean model, the lone monster once more.
    closeResults();
    if (HasFatalFailure()) return;
    fresh.ids.clear();
    attack(kMonster);
    if (HasFatalFailure()) return;
    EXPECT_EQ(fresh.ids, (std::vector<int>{BusEvent::kFightStateReplacing, BusEvent::kFightStateRead}));
    EXPECT_EQ(fight()->getUsers().getTeamSize(2), 1);
    expectNoAlertAndNoErrorReply();
}

// The won pack fight's results through the window: the spoils the double sent, the carcass warning,
// butchering, the statistics page, and the ticked sale paid by the double when the window closes.
TEST_F(FightPackEndToEnd, TheWonPacksResultsAreButcheredSoldOnCloseAndPaidByTheDouble) {
    std::vector<std::string> opened;
    Platform::setUrlOpener([&opened](const std::string& url) { opened.push_back(url); });
    struct Reset {
        ~Reset() { Platform::setUrlOpener(nullptr); }
    } reset;
    enterAsNewPlayer("spoils@example.org", "secret-pass-15", "Свежеватель");
    if (HasFatalFailure()) return;
    followScreen();
    if (HasFatalFailure()) return;
    const int exp = user()->getExp();
    attack(kWolf);
    if (HasFatalFailure()) return;
    awaitScene();
    if (HasFatalFailure()) return;
    for (int i = 0; i < 12 && serverLines("fight " + fight()->getId() + " finish").empty(); ++i) {
        strike();
        if (HasFatalFailure()) return;
    }
    const std::string packId = fight()->getId();
    ASSERT_TRUE(sceneUntil([&] { return resultsShown(packId); })) << testing::PrintToString(server.lines());
    const auto& results = gui()->getFightResults();
    EXPECT_EQ(fight()->getFinishInfo().getWinnerTeam(), facts::kPlayerTeam);
    EXPECT_EQ(user()->getExp(), exp + facts::kPackExp);

    // 1. The drop and its sale price (the fang is shown, not sold), one carcass, the losses.
    const auto& awards = results->getAwards();
    ASSERT_TRUE(awards && awards->getDrop() && awards->getCorpses());
    const auto& drop = awards->getDrop();
    std::map<int, int> dropped;
    for (int i = 0; i < drop->getCells()->getChildCount(); ++i)
        if (const auto cell = drop->getCells()->getCellAt(i); cell && cell->getItemId() != 0)
            dropped[cell->getItemId()] += cell->getCount();
    EXPECT_EQ(dropped, (std::map<int, int>{{facts::kPackDrop[0].item.itemTplId, facts::kPackDrop[0].count},
                                           {facts::kPackDrop[1].item.itemTplId, facts::kPackDrop[1].count}}));
    EXPECT_EQ(drop->getSellPrice(), 20);
    ASSERT_TRUE(drop->getSellBox());
    EXPECT_TRUE(awards->hasUnbutcheredCorpses());
    ASSERT_EQ(awards->getCorpses()->getCells()->getChildCount(), 1);
    ASSERT_TRUE(results->getNegative() && results->getNegative()->getDamaged());

    // 2. Escape warns about the carcass; "Вернуться" keeps the window.
    const std::size_t alertsBefore = alerts.size();
    results->onEscapeKey();
    ASSERT_EQ(alerts.size(), alertsBefore + 1);
    EXPECT_NE(alerts.back().find("неразделанные тушки"), std::string::npos) << alerts.back();
    ASSERT_TRUE(gui()->getAlert());
    ASSERT_TRUE(gui()->getAlert()->pressButton(0));
    alerts.pop_back();
    ASSERT_TRUE(sceneUntil([&] { return !gui()->getAlert() || !gui()->getAlert()->isOpen(); }));
    EXPECT_TRUE(results->isOpen());

    // 3. The carcass butchered: the double's two bear skins join the drop, the sale price with them.
    const auto carcass = awards->getCorpses()->getCells()->getChildAt(0);
    ASSERT_TRUE(carcass);
    awards->getCorpses()->onWidgetEvent(carcass.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(sceneUntil([&] { return drop->getSellPrice() == 50; }))
        << drop->getSellPrice() << testing::PrintToString(server.lines());
    EXPECT_EQ(commandsWith("cmd skin").size(), 1u);
    EXPECT_FALSE(awards->hasUnbutcheredCorpses());

    // 4. The statistics page: the site's fight page with the fight's id.
    results->onWidgetEvent(results->getStatsButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(sceneUntil([&] { return !opened.empty(); }));
    EXPECT_NE(opened.back().find("/fight.php?id=" + packId), std::string::npos) << opened.back();

    // 5. Ticked and closed: one sale of both skins, paid by the double.
    auto* box = dynamic_cast<Gui::Default::CheckBox*>(drop->getSellBox().get());
    ASSERT_TRUE(box);
    box->setChecked(true);
    const int money = user()->getMoney();
    results->onWidgetEvent(results->getCloseButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_TRUE(sceneUntil([&] { return !results->isOpen() && !gui()->isInFight(); }))
        << testing::PrintToString(alerts);
    ASSERT_TRUE(sceneUntil([&] { return user()->getMoney() == money + 50; }))
        << user()->getMoney() << testing::PrintToString(server.lines());
    const std::vector<std::string> sales = commandsWith("cmd dropItem");
    ASSERT_EQ(sales.size(), 1u);
    EXPECT_NE(sales[0].find(" ok"), std::string::npos) << sales[0];

    // 6. Nothing of the sold skins is left in the bag.
    for (const auto& entry : user()->getBag().getItems()) {
        EXPECT_NE(entry.second.getItemTplId(), facts::kPackDrop[0].item.itemTplId);
        EXPECT_NE(entry.second.getItemTplId(), facts::kBearSkin.itemTplId);
    }
    expectNoAlertAndNoErrorReply();
}

}  // namespace
}  // namespace fight_pack_e2e
}  // namespace qm::test
