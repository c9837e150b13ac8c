// The fight controls: the control base's turn cycle, stun, attacks and bars, the stance, dragon
// and dragonform buttons; the state buttons pad's choices and clicks; the controls' layout, the
// choice of control and the fight model's events. Requests are read where the fight's command
// manager files them.

#include <gtest/gtest.h>

#include <boost/any.hpp>
#include <set>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "engine/director/CCDirector.h"
#include "engine/nodes/CCTouch.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/GUIDragonAvatar.h"
#include "modules/fight/commands/BaseCmd.h"
#include "modules/fight/commands/CommandsQueue.h"
#include "modules/fight/commands/ServCmd.h"
#include "modules/fight/model/DragonformVO.h"
#include "modules/fight_screen/GUIActionPointsBar.h"
#include "modules/fight_screen/GUIDragonButton.h"
#include "modules/fight_screen/GUIDragonformControl.h"
#include "modules/fight_screen/GUIFightAttackButtons.h"
#include "modules/fight_screen/GUIFightControls.h"
#include "modules/fight_screen/GUIFightDragonControl.h"
#include "modules/fight_screen/GUIFightPersControl.h"
#include "modules/fight_screen/GUIFightSpellsBar.h"
#include "modules/fight_screen/GUIFightStands.h"
#include "modules/fight_screen/GUIRoundTime.h"
#include "modules/fight_screen/GUIStateButtonsPad.h"
#include "modules/fight_screen/tests/FightScreenFixture.h"
#include "records/Settings.h"

namespace qm::test {
namespace {

/// A request as the command manager holds it.
struct Filed {
    // The request's "cmd" field, by which find() looks a request up.
    std::string name;
    core::Amf request;
    std::list<std::string> queues;
    bool urgent = false;
    bool foremost = false;
    // The opposite of the command's isSync().
    bool async = false;
};

/// Fight-model events with their integer parameter.
class GainTrace : public EventListener {
public:
    // The model is a singleton and gets a plain pointer to this object, so the destructor has to
    // take back both registrations before the trace goes out of scope.
    GainTrace() {
        FightModel::getInstance()->addListener(BusEvent::kFightManaGained, this);
        FightModel::getInstance()->addListener(BusEvent::kFightRageGained, this);
    }
    ~GainTrace() override {
        FightModel::getInstance()->removeListener(BusEvent::kFightManaGained, this);
        FightModel::getInstance()->removeListener(BusEvent::kFightRageGained, this);
    }
    // The parameter's key depends on the event. at() throws on a missing key and any_cast on a
    // value that is not an int, so a badly formed event fails the test instead of being recorded
    // wrongly.
    void onEvent(int id, EventDispatcher*, const EventParams& params) override {
        const char* key = id == BusEvent::kFightManaGained ? "mp" : "rage";
        gains.push_back(std::string(key) + " " + std::to_string(boost::any_cast<int>(params.at(key))));
    }
    std::vector<std::string> gains;
};

// kDragon is a fighter id, while kRise and kFormSpell are item template ids. The numbers only have
// to differ from the other ids in use.
constexpr int kDragon = 30;
constexpr int kRise = 9110;
constexpr int kFormSpell = 9120;
constexpr int kClick = GUIWidget::kUiClicked;

// Fills World with the constants, levels, attacks and templates the controls look up, and gives
// the tests their steps: turnDuel() sets the turn, makeControls() builds the parts,
// createControl() picks the control for the fighter's current state, and filed() reads what the
// clicks requested. Much of this state sits in singletons, so it has to be put back by hand in
// TearDown().
class FightControlTest : public FightScreenTest {
protected:
    void SetUp() override {
        FightScreenTest::SetUp();
        World* world = World::getInstance();
        AmfMap<AmfMap<int>> consts;
        const struct {
            const char* group;
            const char* key;
            int value;
        } rows[] = {
            {"spellSrcType", "book", kBook},
            {"spellSrcType", "personal", 2},
            {"spellSrcType", "dragonform", 3},
            {"spellTargetType", "self", kSelf},
            {"spellTargetType", "opp", kOpp},
            {"spellTargetType", "ally", kAlly},
            {"spellTargetType", "enemy", kEnemy},
            {"standType", "attack", 1},
            {"standType", "defend", 2},
            {"standType", "magic", 3},
            {"spellPersonalId", "resurrect", -1},
            {"spellPersonalId", "dragonform", -2},
            {"spellDragonPersonalId", "attack", 21},
            {"spellDragonPersonalId", "bite", 22},
            {"spellDragonPersonalId", "magic", 23},
        };
        // operator[] creates a group on its first key, so the rows can stand in any order.
        for (const auto& row : rows) consts[row.group][row.key] = row.value;
        world->setFightConst(std::move(consts));
        // The levels differ in their dragonform price, 20 and 0. The rage tests need both: a price
        // to measure against, and a zero that must not be divided by.
        core::Amf levels(core::AmfKind::Array);
        levels["1"] =
            object({{"id", 1}, {"level", 1}, {"dragonformPrice", 20}, {"dragonformActionPoints", 6}});
        levels["2"] =
            object({{"id", 2}, {"level", 2}, {"dragonformPrice", 0}, {"dragonformActionPoints", 6}});
        world->setLevels(AmfLongMap<Level>(levels));
        core::Amf attacks(core::AmfKind::Array);
        attacks["21"] = object({{"id", 21}, {"title", "Когти"}});
        world->setDragonAttacks(AmfLongMap<DragonAttack>(attacks));
        // The dragonform's attacks have ids of their own, 31 to 33, apart from the 21 to 23 of the
        // dragon. A spell source for the first slot must therefore be filed under 31.
        world->setDragonformSettings(DragonformSettings(
            object({{"spellPersonalId", object({{"attack", 31}, {"bite", 32}, {"magic", 33}})}})));
        // The default for tests that set no condition of their own. The summon test replaces it in
        // each row.
        setSummonCondition(withReason(object({{"func", "cond.userHasDragon"}}), "Дракона у вас нет"));
        putTemplate(kRise, object({{"title", "Воскрешение"}, {"spellTargetType", kSelf}}));
        // spellGroup puts this spell in group 4, the group whose cooldown the dragonform button
        // test raises.
        putTemplate(kFormSpell, object({{"title", "Нефилим"},
                                        {"spellTargetType", kSelf},
                                        {"usable", true},
                                        {"spellGroup", object({{"4", 3}})}}));
        storeTemplates();
        // Turns each alert into one line: title, text, the two flags as digits, then text and
        // style of each button. "Дракон|Дракона у вас нет|01|Закрыть/Green" is an alert that is
        // not exclusive, closes on its button and has one green button.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            std::string line =
                title + "|" + text + "|" + (exclusive ? "1" : "0") + (closeOnButton ? "1" : "0");
            for (const auto& button : buttons) line += "|" + button.text + "/" + button.style;
            alerts.push_back(line);
        });
    }
    void TearDown() override {
        // The observer captures the fixture's this pointer, so it must be gone before the fixture
        // is.
        MainGUI::setAlertObserver(nullptr);
        // The mobile layout test writes its setting here.
        user()->getGlobalSettings() = core::Amf();
        World* world = World::getInstance();
        world->setLevels(AmfLongMap<Level>());
        world->setDragonAttacks(AmfLongMap<DragonAttack>());
        world->setDragonformSettings(DragonformSettings());
        world->setDragonSettings(DragonSettings());
        // One FightModel serves all tests. A mode, a flag or a set of next stands left in it would
        // change how the next test's controls come up.
        FightModel* fight = FightModel::getInstance();
        fight->setFightMode(0);
        fight->setNextStands({});
        fight->setNoUnbind(false);
        fight->setFinished(false);
        fight->setDragonSwitchPending(false);
        fight->setPersUser(nullptr);
        FightScreenTest::TearDown();
    }

    // Wraps a condition so that its refusal carries a text. Without the wrapper the alert falls
    // back to a general text, which the summon test also checks.
    static core::Amf withReason(const core::Amf& condition, const char* reason) {
        return object({{"func", "cond.err"}, {"a.0", condition}, {"a.1", reason}});
    }
    static void setSummonCondition(const core::Amf& condition) {
        World::getInstance()->setDragonSettings(DragonSettings(object({{"summonCond", condition}})));
    }
    /// The duel with the player on its turn (27) or not, the turn ending in 30 seconds.
    void turnDuel(int mode) {
        // The duel comes first, as the lines below change the fight and the fighter it sets up.
        duel();
        FightModel* fight = FightModel::getInstance();
        fight->setFightMode(mode);
        fight->setRemained(30.0);
        // Mode and active flag are separate state. Only 27 makes the fighter active here, and a
        // test may then change the flag alone to get a fighter that is off its turn in mode 27.
        me->setActive(mode == 27 ? 1 : 0);
    }
    // createControl() is left to the test, because the control's class and the buttons' attack ids
    // are taken from the state at that moment. Mana, dragonform and next stands have to be set
    // before it.
    std::shared_ptr<GUIFightControls> makeControls() {
        auto controls = GUIFightControls::create(1120, 720);
        controls->build();
        return controls;
    }
    /// What the command manager holds: its queues' commands and the requests sent at once.
    static std::vector<Filed> filed() {
        std::vector<Filed> out;
        // A command can stand in several queues and among the waiting requests too. Remembering
        // its address makes it appear once in the result.
        std::set<const BaseCmd*> seen;
        auto take = [&](const std::shared_ptr<BaseCmd>& cmd) {
            if (!cmd || !seen.insert(cmd.get()).second) return;
            // Commands of other kinds have no request to read and are left out.
            const auto* request = dynamic_cast<const ServCmd*>(cmd.get());
            if (!request) return;
            out.push_back({request->getRequest().get("cmd").toString(), request->getRequest(),
                           cmd->getQueueNames(), cmd->isUrgent(), cmd->isForemost(), !cmd->isSync()});
        };
        CommandsManager* commands = CommandsManager::getInstance();
        // The queues are read in this order, the current command before the waiting ones. A queue
        // that does not exist gives null and is passed over.
        for (const char* name : {"main", "foremost", "fpair1", "fpair2", "fight"})
            if (const CommandsQueue* queue = commands->findQueue(name)) {
                take(queue->getCurrent());
                for (const auto& cmd : queue->getWaiting()) take(cmd);
            }
        // Picks up requests that are in none of these queues, such as urgent ones. Those already
        // taken from a queue are dropped by the check in take.
        for (const auto& [seq, request] : commands->getWaitingRequests()) take(request);
        return out;
    }
    // Returns the first request of that name, or null. The pointer leads into the caller's vector,
    // so the result of filed() must be kept in a variable: with find(filed(), name) it would
    // dangle at the end of the statement.
    static const Filed* find(const std::vector<Filed>& all, const std::string& name) {
        for (const Filed& f : all)
            if (f.name == name) return &f;
        return nullptr;
    }
    // Slots count from 1. A control must exist, so createControl() has to come first.
    static std::shared_ptr<GUIFightAttackButton> button(const GUIFightControls& controls, int slot) {
        return controls.getControl()->getButton(slot);
    }
    // Hands the click straight to the target's handler with the sender as its source. No hit test
    // or interactive check comes before it, so a test can also click an inert button.
    static void click(GUIWidget& target, GUIWidget* sender) {
        target.onWidgetEvent(sender, 0, kClick, UiEventPoint());
    }
    // The timer's visibility is read off its turn label: 255 is shown whole, 0 is faded out.
    static int opacityOf(const GUIFightControls& controls) {
        return controls.getRoundTime()->getTurnLabel()->getOpacity();
    }
    /// A living dragon of the player's team.
    std::shared_ptr<FightUserVO> addDragon() {
        auto dragon = seam->addFighter(kDragon, 80, 80, 20, 20);
        dragon->setTeam(1);
        return dragon;
    }

    // One line for each alert, in the form built in SetUp(). Tests that loop over rows clear it
    // between them.
    std::vector<std::string> alerts;
};

// ---- the control base ----

TEST_F(FightControlTest, TheTurnStateMakesTheControlInertOrUsableAndDrivesTheTimer) {
    // Usability and timer are independent: mode 26 shows the timer over an inert control, 27 has
    // both, 33 has neither.
    const struct {
        int mode;
        bool usable;
        int opacity;
    } rows[] = {{26, false, 255}, {27, true, 255}, {33, false, 0}};  // waiting: shown whole
    for (const auto& row : rows) {
        SCOPED_TRACE(row.mode);
        turnDuel(row.mode);
        auto controls = makeControls();
        controls->createControl();
        auto control = controls->getControl();
        // A fighter that is neither a dragon nor in dragonform gets the plain control.
        ASSERT_TRUE(std::dynamic_pointer_cast<GUIFightPersControl>(control));
        EXPECT_TRUE(control->isVisible()) << "the control itself stays shown";
        EXPECT_EQ(control->isActive(), row.usable);
        for (int slot = 1; slot <= 2; ++slot) {
            EXPECT_TRUE(button(*controls, slot)->isVisible());
            EXPECT_EQ(button(*controls, slot)->isInteractive(), row.usable) << slot;
            // An inert square says why under its tooltip.
            auto square = std::dynamic_pointer_cast<GUIFightAttackButton>(button(*controls, slot));
            ASSERT_TRUE(square);
            EXPECT_EQ(square->getBlockedReason(), row.usable ? "" : kNotYourTurnReason) << slot;
            const std::string tooltip = boost::any_cast<std::string>(square->getAltParams().at("text"));
            // The reason must be in the tooltip exactly when the square is not usable, so both
            // sides of the comparison are conditions.
            EXPECT_EQ(tooltip.find(kNotYourTurnReason) != std::string::npos, !row.usable) << tooltip;
            // Searching backwards from position 0 can only match at the start, so this checks that
            // the tooltip begins with the title, with or without the reason behind it.
            EXPECT_EQ(tooltip.rfind("УДАР", 0), 0u) << tooltip;
        }
        EXPECT_EQ(opacityOf(*controls), row.opacity);
        // The opponent waits: the stance indicators follow the turn.
        EXPECT_EQ(controls->getStands()->getOppStance()->isVisible(), row.mode != 33);
    }
    // The player's turn ends with the fight's finish (60): the timer fades out, the control is inert.
    turnDuel(27);
    auto controls = makeControls();
    controls->createControl();
    FightSeam::post(BusEvent::kFightTurnOver);
    EXPECT_EQ(opacityOf(*controls), 0);
    EXPECT_FALSE(controls->getControl()->isActive());
    // 53 while the player's fighter is not active changes nothing.
    me->setActive(0);
    FightSeam::post(BusEvent::kFightTurnAfterPairChange);
    EXPECT_FALSE(controls->getControl()->isActive());
    // The same event works once the fighter is active: the control is usable again and the timer
    // returns to full opacity.
    me->setActive(1);
    FightSeam::post(BusEvent::kFightTurnAfterPairChange);
    EXPECT_TRUE(controls->getControl()->isActive());
    EXPECT_EQ(opacityOf(*controls), 255);
    // A change of pairs ends the usable state just as the end of the turn does. Only the event
    // that follows it for an active fighter brings the control back.
    FightSeam::post(BusEvent::kFightPairsChanged);
    EXPECT_FALSE(controls->getControl()->isActive());
    EXPECT_EQ(opacityOf(*controls), 0);
}

TEST_F(FightControlTest, AStunnedFighterSkipsItsTurnAndTheStunsEndBringsTheAttacksBack) {
    turnDuel(27);
    auto controls = makeControls();
    controls->createControl();
    auto control = controls->getControl();
    // Adds the stun as an event, the way effects reach a fighter during a fight. Id 7 is what the
    // drop further down refers to.
    me->addEffect(
        BaseEvent::create(object({{"evt", "effAdd"}, {"id", 7}, {"targetId", kMe}, {"type", "stuns"}}), 60));
    ASSERT_NE(me->isStunned(), 0);
    // The stun came after the control was created, so the control is activated again to choose
    // between the attacks and the button that ends the turn.
    control->activate();
    for (int slot = 1; slot <= 3; ++slot) EXPECT_FALSE(button(*controls, slot)->isVisible()) << slot;
    EXPECT_TRUE(control->getTurnFrame()->isVisible());
    EXPECT_TRUE(control->getTurnButton()->isInteractive());
    EXPECT_EQ(control->getTurnButton()->getName(), "pers_endturn");

    // The drop names the effect by its id. The fighter is no longer stunned after it, and the
    // event posted below tells the control so.
    me->onEffectsDropped({BaseEvent::create(object({{"evt", "effDrop"}, {"id", 7}}), 61)}, false);
    ASSERT_EQ(me->isStunned(), 0);
    FightSeam::post(BusEvent::kFightOwnStunChanged);
    // Slots 1 and 2 come back without another activate(). Slot 3 is left out here; it has a mana
    // condition of its own, tested further down.
    for (int slot = 1; slot <= 2; ++slot) {
        EXPECT_TRUE(button(*controls, slot)->isVisible()) << slot;
        EXPECT_TRUE(button(*controls, slot)->isInteractive()) << slot;
    }
    EXPECT_FALSE(control->getTurnFrame()->isVisible());

    // The end of the turn: inert at once, "completeTurn" in "foremost".
    click(*control, control->getTurnButton().get());
    EXPECT_FALSE(control->isActive());
    const std::vector<Filed> all = filed();
    const Filed* turn = find(all, "completeTurn");
    ASSERT_TRUE(turn);
    EXPECT_EQ(turn->queues, std::list<std::string>{"foremost"});
    EXPECT_TRUE(turn->async);
}

TEST_F(FightControlTest, AnAttackFilesItsCastOnlyOnTheTurnAndAtTheOpponentTheControlGoesInertEitherWay) {
    // An attack id of 0 still files a cast: srcId becomes 1, the value standType has for "attack".
    // Any other id is sent as it is, here 101. The last two rows each take away one condition, and
    // either one is enough to file nothing.
    const struct {
        const char* what;
        int attackId;
        bool onTurn;
        bool withOpponent;
        int srcId;  // 0: nothing filed
    } rows[] = {
        {"attack id 0", 0, true, true, 1},
        {"an offered id", 101, true, true, 101},
        {"outside the turn", 101, false, true, 0},
        {"without an opponent", 101, true, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // Without this the cast of an earlier row would still be found in a row that must file
        // none.
        CommandsManager::getInstance()->clear();
        turnDuel(27);
        auto controls = makeControls();
        controls->createControl();
        auto control = controls->getControl();
        auto attack = button(*controls, 1);
        EXPECT_EQ(attack->getName(), "pers_attack");
        // Replaces whatever id the control gave the button when it was created, so it has to
        // follow createControl().
        attack->setAttackId(row.attackId);
        me->setActive(row.onTurn ? 1 : 0);
        if (!row.withOpponent) me->clearOpponent();
        // Activated after the flag and the opponent were changed, so the refusal is made with the
        // state of this row and not with that of the duel's start.
        control->activate();
        // The pointer rests on the square it clicks.
        const cocos2d::CCPoint centre =
            attack->nodeToWorld(cocos2d::CCPoint(attack->getWidth() / 2.f, attack->getHeight() / 2.f));
        auto touch = std::make_shared<cocos2d::CCTouch>();
        // The centre goes from the square's own coordinates to world coordinates and then to the
        // director's UI coordinates, which are the ones a touch carries.
        touch->setLocation(cocos2d::CCDirector::getInstance()->convertToUI(centre, true));
        // The hover has to be set up before the click, since a refused click must leave it
        // standing for the tooltip to show.
        ASSERT_TRUE(attack->onMouseMove(touch));
        click(*control, attack.get());
        // A refused click makes the control inert as well, so this is checked before the rows
        // part.
        EXPECT_FALSE(control->isActive());
        EXPECT_FALSE(attack->isInteractive());
        const std::vector<Filed> filedNow = filed();
        const Filed* cast = find(filedNow, "castSpell");
        // A click that sends nothing is refused aloud: the square's tooltip says why at once.
        EXPECT_EQ(attack->hasFlags(GUIWidget::kFlagAltShown), row.srcId == 0);
        if (row.srcId == 0) {
            EXPECT_FALSE(cast);
            EXPECT_TRUE(attack->isHovered());
            // A missing opponent gives the same reason as being off the turn, although the fighter
            // is active in that row.
            EXPECT_EQ(attack->getBlockedReason(), kNotYourTurnReason);
            const std::string tooltip = boost::any_cast<std::string>(attack->getAltParams().at("text"));
            EXPECT_NE(tooltip.find(kNotYourTurnReason), std::string::npos) << tooltip;
            continue;
        }
        ASSERT_TRUE(cast);
        // 2 is the "personal" source type from the constants in SetUp().
        EXPECT_EQ(cast->request.get("srcType").toInt(), 2);
        EXPECT_EQ(cast->request.get("srcId").toInt(), row.srcId);
        // The attack does not choose its target: it is the opponent in the duel.
        EXPECT_EQ(cast->request.get("targetId").toInt(), kMonster);
        EXPECT_EQ(cast->queues, std::list<std::string>{"foremost"});
    }
}

TEST_F(FightControlTest, TheManaBarShowsTheFightersManaAndEachGainIsPostedOnce) {
    turnDuel(26);
    me->setMp(40);
    me->setMaxMp(100);
    // Made before the controls, so that it also hears the gain posted while createControl() binds
    // the fighter.
    GainTrace trace;
    auto controls = makeControls();
    controls->createControl();
    auto bar = controls->getStands()->getManaBar();
    // The first update after binding reports the whole mana as a gain.
    EXPECT_EQ(trace.gains, std::vector<std::string>{"mp 40"});
    // The gain is the difference to the last value seen: 55 - 40 = 15.
    me->setMp(55);
    me->notifyChanged();
    EXPECT_EQ(bar->getPercent(), 55);
    EXPECT_EQ(bar->getLabel()->getStoredText(), "55/100");
    // A fall updates the label but posts nothing.
    me->setMp(30);
    me->notifyChanged();
    EXPECT_EQ(bar->getLabel()->getStoredText(), "30/100");
    // From here on gains are silent. The jump from 30 to 30000000 below would otherwise be posted.
    seam->setFinishAnnounced(true);
    // Mana above 21 million: the percent of its product with 100 does not overflow.
    me->setMaxMp(60000000);
    me->setMp(30000000);
    me->notifyChanged();
    // 30000000 * 100 is 3000000000, more than the 2147483647 a 32-bit int can hold, yet the bar
    // has to show half of 60000000 as 50.
    EXPECT_EQ(bar->getPercent(), 50);
    me->setMaxMp(100);
    me->setMp(60);
    me->notifyChanged();
    EXPECT_EQ(trace.gains, (std::vector<std::string>{"mp 40", "mp 15"}))
        << "a fall and a finishing fight post nothing";
    // Detached, the control no longer follows the fighter.
    controls->getControl()->detach();
    me->setMp(90);
    me->notifyChanged();
    // Still the text from before the detach, although the fighter has 90 by now.
    EXPECT_EQ(bar->getLabel()->getStoredText(), "60/100");
}

TEST_F(FightControlTest, TheRageBarShowsTheDragonformsRageAgainstItsPriceAndAPriceOfZeroShowsNothing) {
    // 5 rage against a price of 20 is 5 * 100 / 20 = 25 percent. Against a price of 0 the percent
    // is 0, with no division, while the text still shows both numbers.
    const struct {
        int level;
        int percent;
        const char* text;
    } rows[] = {{1, 25, "5/20"}, {2, 0, "5/0"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.level);
        turnDuel(26);
        me->setLevel(row.level);
        // This dragonform has rage but no botTplId, so the fighter is not in the form yet.
        me->setDragonform(std::make_shared<DragonformVO>(object({{"rage", 5}})));
        GainTrace trace;
        auto controls = makeControls();
        controls->createControl();
        auto rage = controls->getStands()->getRageBar();
        EXPECT_TRUE(rage->isVisible());
        // Rage is shown while the form is still being earned. The action points take over once the
        // fighter is in it, as the test of the acting fighter shows.
        EXPECT_FALSE(controls->getStands()->getActionPointsBar()->isVisible());
        EXPECT_EQ(rage->getPercent(), row.percent);
        EXPECT_EQ(rage->getLabel()->getStoredText(), row.text);
        // The first update reports the fighter's whole mana and rage as gains, 50 and 5.
        EXPECT_EQ(trace.gains, (std::vector<std::string>{"mp 50", "rage 5"}));
        // Having a dragonform is not enough for the dragonform control; without botTplId the plain
        // one is still chosen.
        ASSERT_TRUE(std::dynamic_pointer_cast<GUIFightPersControl>(controls->getControl()));
    }
}

TEST_F(FightControlTest, TheStancesTakeTheirAttackIdsFromNextStandsAndTheMagicOneNeedsMana) {
    const struct {
        const char* what;
        // Keys are attack ids, values are stands. A std::map is walked by rising key, so in the
        // second row id 5 comes after id 1 and overwrites it on stand 2. Id 9 names stand 7, which
        // no slot has, and slots 1 and 3 stay at 0.
        std::map<int, int> nextStands;
        int ids[3];
    } rows[] = {
        {"one id each", {{101, 1}, {102, 2}, {103, 3}}, {101, 102, 103}},
        {"the last of two wins, one naming no stand is ignored", {{1, 2}, {5, 2}, {9, 7}}, {0, 5, 0}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        turnDuel(27);
        // Set before createControl(), which hands the ids to the buttons.
        FightModel::getInstance()->setNextStands(row.nextStands);
        auto controls = makeControls();
        controls->createControl();
        for (int slot = 1; slot <= 3; ++slot)
            EXPECT_EQ(button(*controls, slot)->getAttackId(), row.ids[slot - 1]);
        EXPECT_EQ(button(*controls, 3)->getName(), "pers_magic");
        // The magic stance is usable in the second row too, where its id is 0: what it needs is
        // mana, not an offered id.
        EXPECT_TRUE(button(*controls, 3)->isInteractive());
    }
    // A character without mana: the magic stance stays inert, the others are usable.
    turnDuel(27);
    // Both values are zeroed before the control is created, so the magic button never sees any
    // mana.
    me->setMaxMp(0);
    me->setMp(0);
    auto controls = makeControls();
    controls->createControl();
    auto magic = std::dynamic_pointer_cast<GUIPersAttackButton>(button(*controls, 3));
    ASSERT_TRUE(magic && magic->isMagic());
    // Neither a new attack id nor the activation below may lift the mana condition. The same
    // activation leaves slot 1 usable.
    magic->applyAttackId(103);
    EXPECT_FALSE(magic->isInteractive());
    controls->getControl()->activate();
    EXPECT_FALSE(magic->isInteractive());
    // Its own reason, not the one about the turn, as it is the player's turn here.
    EXPECT_EQ(magic->getBlockedReason(), kNoManaReason);
    EXPECT_TRUE(button(*controls, 1)->isInteractive());
    // The inert square still answers the pointer: hovered (darkened), so that its tooltip shows.
    const cocos2d::CCPoint centre =
        magic->nodeToWorld(cocos2d::CCPoint(magic->getWidth() / 2.f, magic->getHeight() / 2.f));
    auto touch = std::make_shared<cocos2d::CCTouch>();
    touch->setLocation(cocos2d::CCDirector::getInstance()->convertToUI(centre, true));
    EXPECT_TRUE(magic->onMouseMove(touch));
    EXPECT_TRUE(magic->isHovered());
    // The pointer rests on the magic square, so slot 1 must not both accept the touch and be
    // hovered.
    EXPECT_FALSE(button(*controls, 1)->onMouseMove(touch) && button(*controls, 1)->isHovered());
}

TEST_F(FightControlTest, TheDragonformButtonCountsItsCooldownAndCastsTheDragonform) {
    turnDuel(27);
    me->setRound(5);
    // 30 rage is above the price of 20, so at first only the cooldown can hold the button back.
    me->setDragonform(std::make_shared<DragonformVO>(object({{"rage", 30}})));
    me->setDirectSpellId(kFormSpell);
    auto controls = makeControls();
    controls->createControl();
    auto form = controls->getControl()->getDragonformButton();
    ASSERT_TRUE(form);
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(form->getSpellTplId(), kFormSpell);
    // The value is the round in which the group is free again. In round 5 the label shows 7 - 5 =
    // 2; in round 7 nothing is left and the label is hidden.
    FightModel::getInstance()->raiseSpellGroupCooldown(4, 7);
    // The button works out its state again on this event. Each change of cooldown, round or rage
    // in this test is followed by one before the button is checked.
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_EQ(form->getCooldownLabel()->getStoredText(), "2");
    EXPECT_TRUE(form->getCooldownLabel()->isVisible());
    EXPECT_FALSE(form->isInteractive());
    me->setRound(7);
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_FALSE(form->getCooldownLabel()->isVisible());
    EXPECT_TRUE(form->isInteractive());
    // Too little rage for the level's price.
    me->getDragonform()->setRage(10);
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_FALSE(form->isInteractive());
    // Handed to the handler directly, so the content of the request can be read although the
    // button is inert.
    click(*form, form.get());
    const std::vector<Filed> filedNow = filed();
    const Filed* cast = find(filedNow, "castSpell");
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->request.get("srcType").toInt(), 2);
    // -2 is the "dragonform" entry of spellPersonalId. The cast goes out under this id and not
    // under the template id the button shows, and its target is the fighter itself.
    EXPECT_EQ(cast->request.get("srcId").toInt(), -2);
    EXPECT_EQ(cast->request.get("targetId").toInt(), kMe);
    EXPECT_EQ(cast->queues, std::list<std::string>{"foremost"});
}

TEST_F(FightControlTest, TheDragonButtonShowsOnlyForALivingFighterWithAnUnsummonedDragonInARunningFight) {
    // Each row after the first changes one condition of the shown case, so each of them hides the
    // button by itself.
    const struct {
        const char* what;
        bool haveDragon;
        int summoned;
        bool dead;
        bool finished;
        bool shown;
    } rows[] = {
        {"a dragon to summon", true, 0, false, false, true}, {"dead", true, 0, true, false, false},
        {"no dragon", false, 0, false, false, false},        {"summoned", true, kDragon, false, false, false},
        {"a finished fight", true, 0, false, true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        turnDuel(26);
        me->setHaveDragon(row.haveDragon);
        me->setSummonedDragonId(row.summoned);
        if (row.dead) me->setDead(1);
        FightModel::getInstance()->setFinished(row.finished);
        auto controls = makeControls();
        controls->createControl();
        auto dragon = controls->getControl()->getDragonButton();
        ASSERT_TRUE(dragon);
        EXPECT_EQ(dragon->isVisible(), row.shown);
        // turnDuel() does not touch this flag, so it is put back before the next row.
        FightModel::getInstance()->setFinished(false);
    }
}

TEST_F(FightControlTest, ASummonTheConditionRefusesShowsItsReasonAndKeepsTheButton) {
    // The first two rows refuse with the same condition. Only the wrapped one brings a text of its
    // own, the bare one gets the general text. The last row is a constant 1, which is met.
    const struct {
        const char* what;
        core::Amf condition;
        const char* alert;  // empty: filed
    } rows[] = {
        {"the condition's reason", withReason(object({{"func", "cond.userHasDragon"}}), "Дракона у вас нет"),
         "Дракон|Дракона у вас нет|01|Закрыть/Green"},
        {"no reason", object({{"func", "cond.userHasDragon"}}),
         "Дракон|Невозможно призвать дракона|01|Закрыть/Green"},
        {"a met condition", object({{"func", "value.const"}, {"a.0", 1}}), ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        CommandsManager::getInstance()->clear();
        alerts.clear();
        // In place before the duel and the controls, so that the click is judged by this row's
        // condition.
        setSummonCondition(row.condition);
        turnDuel(27);
        me->setHaveDragon(true);
        auto controls = makeControls();
        controls->createControl();
        controls->getControl()->activate();
        auto dragon = controls->getControl()->getDragonButton();
        ASSERT_TRUE(dragon->isVisible());
        // The click comes from the avatar inside the button, not from the button itself.
        click(*dragon, dragon->getAvatar().get());
        const std::vector<Filed> filedNow = filed();
        const Filed* summon = find(filedNow, "summonDragon");
        if (*row.alert) {
            EXPECT_EQ(alerts, std::vector<std::string>{row.alert});
            EXPECT_FALSE(summon);
            EXPECT_TRUE(dragon->isVisible());
        } else {
            EXPECT_TRUE(alerts.empty());
            ASSERT_TRUE(summon);
            // The summon is filed as urgent, unlike the attacks, which wait in "foremost".
            EXPECT_TRUE(summon->urgent);
            // The button disappears when the request is filed, without waiting for a dragon to
            // appear in the fight.
            EXPECT_FALSE(dragon->isVisible());
        }
    }
}

TEST_F(FightControlTest, ADragonformAttackNeedsTheFormItsActionPointsAndItsRoundedManaCost) {
    constexpr int kClaw = 9131;
    putTemplate(kClaw, object({{"title", "Когти"},
                               {"dragonformActionPoints", 2},
                               {"spellManaCost", 10},
                               {"spellGroup", object({{"4", 1}})}}));
    // SetUp() stored its templates already, so adding one here calls for storing again before the
    // controls look it up.
    storeTemplates();
    // Each of the first three rows misses one condition: no form, 1 action point where 2 are
    // needed, 12 mana where 13 are needed. The last row has exactly the needed amounts, so the
    // limits themselves are enough.
    const struct {
        const char* what;
        int botTplId;
        int actionPoints;
        int mp;
        bool usable;
    } rows[] = {
        {"out of the form", 0, 2, 50, false},
        {"too few action points", 5, 1, 50, false},
        {"12.5 mana rounds to 13", 5, 2, 12, false},
        {"enough of both", 5, 2, 13, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        turnDuel(27);
        // Created in the form (botTplId 5) in every row, as otherwise createControl() would not
        // make the dragonform's buttons. The row's own value follows later.
        me->setDragonform(
            std::make_shared<DragonformVO>(object({{"botTplId", 5}, {"actionPoints", row.actionPoints}})));
        FightUserVO::Spells spells = me->getSpells();
        // The source is of type 3, "dragonform", with id 31, the first slot's attack in the
        // dragonform settings. It is filed under type and id, the id as a string.
        SpellSrc claw;
        claw.setSrcType(3);
        claw.setSrcId(31);
        claw.setItemTplId(kClaw);
        spells[3]["31"] = claw;
        me->setSpells(spells);
        // The factor is kept by spell group. The claw is in group 4, so its 10 mana cost 10 * 1.25
        // = 12.5, rounded up to 13.
        me->setSpellCosts({{4, 1.25}});
        auto controls = makeControls();
        controls->createControl();
        auto attack = std::dynamic_pointer_cast<GUIDragonformAttackButton>(button(*controls, 1));
        ASSERT_TRUE(attack);
        EXPECT_EQ(attack->getSpellTpl(), World::getInstance()->getItemTpl(kClaw));
        EXPECT_EQ(GUIFightBaseControl::getSpellManaCost(attack->getSpellTpl()), 13);
        // Takes the form away only after the control exists. In the first row the button is
        // therefore a dragonform button and has to check the form itself.
        me->getDragonform()->setBotTplId(row.botTplId);
        me->setMp(row.mp);
        // Makes the button look at the new form, action points and mana.
        me->notifyChanged();
        EXPECT_EQ(attack->isInteractive(), row.usable);
    }
    // -1 stands for no template, which keeps it apart from a spell that costs 0.
    EXPECT_EQ(GUIFightBaseControl::getSpellManaCost(nullptr), -1);
}

// ---- the state buttons pad ----

class StateButtonsPadTest : public FightControlTest {
protected:
    /// The controls on the player's turn with its dead character able to rise.
    std::shared_ptr<GUIFightControls> deadPlayer() {
        turnDuel(27);
        me->setResurrectSpellId(kRise);
        auto controls = makeControls();
        controls->createControl();
        // Death comes after createControl(), and by itself it does not bring up the pad. A test
        // has to post an item status or call the pad.
        me->setDead(1);
        return controls;
    }
};

TEST_F(StateButtonsPadTest, NoUnbindNeverOffersTheExitButALivingDragonIsOffered) {
    auto controls = deadPlayer();
    FightModel::getInstance()->setNoUnbind(true);
    auto pad = controls->getStateButtons();
    // Asked for directly, the exit stays hidden, and the item status below does not bring it up
    // either.
    pad->showExitButton();
    EXPECT_FALSE(pad->getExitButton()->isVisible());
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_FALSE(pad->getExitButton()->isVisible());
    // The dragon has to be in the fight before the pad is given its id, as only a living one is
    // offered.
    addDragon();
    pad->setDragon(kDragon);
    EXPECT_TRUE(pad->isDragonMode());
    EXPECT_TRUE(pad->getControlDragonButton()->isVisible());
    EXPECT_FALSE(pad->getExitButton()->isVisible());
}

TEST_F(StateButtonsPadTest, DeathShowsTheExitAndTheResurrectionWhichCastsAndBringsTheControlBack) {
    auto controls = deadPlayer();
    auto pad = controls->getStateButtons();
    // The fighter is dead already, but the pad waits for the next item status.
    EXPECT_FALSE(pad->getButtonsFrame()->isVisible());
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_TRUE(pad->getButtonsFrame()->isVisible());
    EXPECT_TRUE(pad->getExitButton()->isVisible());
    EXPECT_TRUE(pad->getResurrectButton()->isVisible());
    EXPECT_FALSE(pad->getControlDragonButton()->isVisible());
    EXPECT_FALSE(button(*controls, 1)->isInteractive()) << "the pad's buttons replace the control";

    click(*pad, pad->getResurrectButton().get());
    // The control comes back with the click itself, while the fighter is still dead and its cast
    // is only filed.
    EXPECT_FALSE(pad->getButtonsFrame()->isVisible());
    EXPECT_TRUE(button(*controls, 1)->isVisible());
    EXPECT_TRUE(button(*controls, 1)->isInteractive());
    const std::vector<Filed> filedNow = filed();
    const Filed* cast = find(filedNow, "castSpell");
    ASSERT_TRUE(cast);
    EXPECT_EQ(cast->request.get("srcType").toInt(), 2);
    // -1 is the "resurrect" entry of spellPersonalId. As with the dragonform, the template id is
    // not what is sent.
    EXPECT_EQ(cast->request.get("srcId").toInt(), -1);
    EXPECT_EQ(cast->request.get("targetId").toInt(), kMe);
    EXPECT_EQ(cast->queues, std::list<std::string>{"foremost"});
    // Risen and dead again: the next item status offers the pad once more.
    me->setDead(0);
    me->setDead(1);
    FightSeam::post(BusEvent::kFightItemStatus);
    EXPECT_TRUE(pad->getButtonsFrame()->isVisible());
    EXPECT_TRUE(pad->getExitButton()->isVisible());
}

TEST_F(StateButtonsPadTest, ALivingDragonAndACastableResurrectionShowSideBySideAndTheDragonClickSwitches) {
    auto controls = deadPlayer();
    auto pad = controls->getStateButtons();
    addDragon();
    // Set beforehand to show that setDragon() clears it. The click below sets it again, for the
    // time until the switch is done.
    FightModel::getInstance()->setDragonSwitchPending(true);
    pad->setDragon(kDragon);
    EXPECT_FALSE(FightModel::getInstance()->isDragonSwitchPending());
    EXPECT_TRUE(pad->getControlDragonButton()->isVisible());
    EXPECT_TRUE(pad->getResurrectButton()->isVisible());
    // With a living dragon to control, the exit is not offered, although the fighter is dead.
    EXPECT_FALSE(pad->getExitButton()->isVisible());
    // For whole numbers this means that the right edge is at most the left edge of the other: the
    // buttons may touch but not overlap.
    EXPECT_LT(pad->getControlDragonButton()->getRight(), pad->getResurrectButton()->getLeft() + 1);

    click(*pad, pad->getControlDragonButton().get());
    EXPECT_TRUE(FightModel::getInstance()->isDragonSwitchPending());
    EXPECT_FALSE(pad->getButtonsFrame()->isVisible());
    // The observation is dropped at once (urgent, no frame needed), the switch waits in "fpair1".
    const std::vector<core::Amf> observe = sentOf("fightSetObserve");
    ASSERT_EQ(observe.size(), 1u);
    EXPECT_EQ(observe[0].get("persId").toInt(), 0);
    // The switch is a separate request from the observation, so it is looked for among the filed
    // commands.
    const std::vector<Filed> all = filed();
    const Filed* sw = find(all, "fightSwitchToDragon");
    ASSERT_TRUE(sw);
    EXPECT_EQ(sw->queues, std::list<std::string>{"fpair1"});
    EXPECT_TRUE(sw->async);
}

TEST_F(StateButtonsPadTest, LeavingWithALivingDragonIsRefusedWithoutADragonItFilesTheUnbind) {
    for (const bool withDragon : {true, false}) {
        SCOPED_TRACE(withDragon);
        CommandsManager::getInstance()->clear();
        alerts.clear();
        auto controls = deadPlayer();
        if (withDragon) {
            addDragon();
            // The dragon is in the fight and also known to the fighter as its summoned one.
            me->setSummonedDragonId(kDragon);
        }
        auto pad = controls->getStateButtons();
        // Shown by a direct call, so the exit is there in both passes. The refusal comes with the
        // click, not by hiding the button.
        pad->showExitButton();
        ASSERT_TRUE(pad->getExitButton()->isVisible());
        click(*pad, pad->getExitButton().get());
        // The pad closes in both passes, so a refused exit does not leave it open.
        EXPECT_FALSE(pad->getButtonsFrame()->isVisible());
        const std::vector<Filed> filedNow = filed();
        const Filed* unbind = find(filedNow, "fightUnbind");
        if (withDragon) {
            // The line ends after the flags, as this alert has no buttons of its own.
            EXPECT_EQ(alerts, std::vector<std::string>{"Бой|Невозможно оставить дракона в бою|01"});
            EXPECT_FALSE(unbind);
        } else {
            EXPECT_TRUE(alerts.empty());
            ASSERT_TRUE(unbind);
            EXPECT_EQ(unbind->queues, std::list<std::string>{"fpair1"});
        }
        // Lets go of the first pass's fight, with its dragon, before the second pass sets up its
        // own.
        seam.reset();
    }
}

TEST_F(StateButtonsPadTest, ThePadsLabelsWrapThirtyLessThanTheirWidthOutsideChineseJapaneseAndKorean) {
    // The width below only holds for such languages, so this is checked first: 400 - 30 = 370.
    EXPECT_FALSE(Platform::isCjkLanguage());
    EXPECT_EQ(GUIStateButtonsPad::labelWrap(400), 370);
    auto pad = GUIStateButtonsPad::create(400);
    // The buttons hang in the pad's frame and not on the pad, so hiding the frame takes them
    // along.
    EXPECT_EQ(pad->getExitButton()->getParentFrame(), pad->getButtonsFrame().get());
    EXPECT_EQ(pad->getButtonsFrame()->getChildCount(), 3);
}

// ---- the controls ----

TEST_F(FightControlTest, OnlyATrueMobileFightUiSettingGivesTheMobileLayout) {
    // The value is read as true or false, also when it is a string: "0" counts as false although
    // it is present and not empty.
    const struct {
        const char* what;
        core::Amf value;  // undefined: absent
        bool mobile;
    } rows[] = {
        {"absent", core::Amf(), false},  {"false", core::Amf(false), false}, {"\"0\"", core::Amf("0"), false},
        {"true", core::Amf(true), true}, {"\"1\"", core::Amf("1"), true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A new container for each row, so the row without a value does not find the one before
        // it.
        user()->getGlobalSettings() = core::Amf(core::AmfKind::Array);
        if (!row.value.isUndefined()) user()->getGlobalSettings()["mobileFightUi"] = row.value;
        EXPECT_EQ(GUIFightControls::isMobileFightUi(), row.mobile);
        turnDuel(26);
        auto controls = makeControls();
        controls->createControl();
        // The two layouts exclude each other: the desktop has a second spells bar, the mobile one
        // has a panel instead.
        EXPECT_EQ(controls->getSpellsBar2() == nullptr, row.mobile);
        EXPECT_EQ(controls->getMobilePanel() != nullptr, row.mobile);
        auto control = controls->getControl();
        EXPECT_EQ(control->isSized(), !row.mobile);
        // On mobile the control is placed in another frame, while on the desktop it is a direct
        // child of the controls.
        if (row.mobile)
            EXPECT_NE(control->getParentFrame(), controls.get());
        else
            EXPECT_EQ(control->getParentFrame(), controls.get());
    }
}

TEST_F(FightControlTest, TheDesktopControlSpansTheBottomWithTheDragonButtonsEitherSideOfTheCentre) {
    turnDuel(26);
    auto controls = makeControls();
    controls->createControl();
    auto control = controls->getControl();
    // Positions are measured against the inner width, read back after building, and not against
    // the 1120 given to create().
    const int inner = controls->getInnerWidth();
    EXPECT_EQ(control->getHeight(), 260);
    EXPECT_EQ(control->getWidth(), inner);
    EXPECT_EQ(control->getBottom(), 0);
    EXPECT_EQ(control->getLeft() + control->getWidth() / 2, inner / 2);
    EXPECT_EQ(control->getDragonButton()->getRight(), inner / 2 - 390);
    EXPECT_EQ(control->getDragonformButton()->getLeft(), inner / 2 + 390);
    EXPECT_EQ(control->getDragonButton()->getBottom(), 20);
    EXPECT_EQ(control->getDragonformButton()->getBottom(), 20);
    // A new width places them again.
    controls->layout(1000, 720);
    // With width 1000 the centre is 500, so the dragon button ends at 110 and the dragonform
    // button starts at 890. The same control is placed again, not a new one.
    EXPECT_EQ(control->getWidth(), 1000);
    EXPECT_EQ(control->getDragonButton()->getRight(), 500 - 390);
    EXPECT_EQ(control->getDragonformButton()->getLeft(), 500 + 390);
}

TEST_F(FightControlTest, TheControlFollowsTheActingFighterTheDragonEmptiesTheSpellsBars) {
    turnDuel(26);
    user()->getData().m_trend = 1;
    auto controls = makeControls();
    controls->createControl();
    // The bars must have cells to begin with, or finding them empty later would prove nothing.
    EXPECT_GT(controls->getSpellsBar()->getCellCount() + controls->getSpellsBar2()->getCellCount(), 0);
    // Keeps the first control alive after it is replaced, so that its detachment can be checked.
    auto first = controls->getControl();
    // The player fights as its dragon.
    auto ownDragon = addDragon();
    ownDragon->setSwitchedToDragon(true);
    // Changes the acting fighter only. The control stays as it is until createControl() is called
    // again.
    FightModel::getInstance()->setMyUser(ownDragon);
    controls->createControl();
    auto dragon = std::dynamic_pointer_cast<GUIFightDragonControl>(controls->getControl());
    ASSERT_TRUE(dragon);
    // A dragon has no dragon to summon, so its control does not make that button at all.
    EXPECT_EQ(dragon->getDragonButton(), nullptr);
    EXPECT_EQ(controls->getSpellsBar()->getCellCount(), 0);
    EXPECT_EQ(controls->getSpellsBar2()->getCellCount(), 0);
    EXPECT_EQ(first->getFighter(), nullptr) << "the old control was detached";
    EXPECT_EQ(first->getParentFrame(), nullptr);
    EXPECT_EQ(button(*controls, 1)->getName(), "dragon_attack");
    FightModel::getInstance()->setMyUser(me);
    // With botTplId set the fighter is in the form, unlike in the rage bar test, and gets the
    // dragonform control.
    me->setDragonform(std::make_shared<DragonformVO>(object({{"botTplId", 5}, {"actionPoints", 3}})));
    controls->createControl();
    ASSERT_TRUE(std::dynamic_pointer_cast<GUIDragonformControl>(controls->getControl()));
    EXPECT_EQ(button(*controls, 1)->getName(), "dragonform_attack");
    // 32 is the "bite" id of the dragonform settings, taken from there and not from next stands.
    EXPECT_EQ(button(*controls, 2)->getAttackId(), 32);
    EXPECT_TRUE(controls->getStands()->getActionPointsBar()->isVisible());
    // Put back here, as TearDown() above does not touch it.
    user()->getData().m_trend = 0;
}

TEST_F(FightControlTest, TheFightActionGoesToThePadAndAlwaysMakesTheControlInert) {
    const struct {
        const char* what;
        // A "dragonControl" action without a dragon counts as dragon 0, which gives neither the
        // dragon mode nor the exit. An unknown type or none at all shows nothing either.
        EventParams params;
        bool dragonMode;
        bool exitShown;
    } rows[] = {
        {"dragon control", {{"type", std::string("dragonControl")}, {"dragon", kDragon}}, true, false},
        {"dragon control without a dragon: dragon 0", {{"type", std::string("dragonControl")}}, false, false},
        {"exit", {{"type", std::string("exitFight")}}, false, true},
        {"an unknown type", {{"type", std::string("dance")}}, false, false},
        {"no type", {}, false, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        turnDuel(27);
        // The dragon is in the fight in every row, so the pad's mode depends on the parameters
        // alone.
        addDragon();
        auto controls = makeControls();
        controls->createControl();
        // Makes sure the control was usable, so that being inert afterwards is the work of the
        // action.
        ASSERT_TRUE(controls->getControl()->isActive());
        FightSeam::post(BusEvent::kFightAction, row.params);
        EXPECT_FALSE(controls->getControl()->isActive());
        EXPECT_EQ(controls->getStateButtons()->isDragonMode(), row.dragonMode);
        EXPECT_EQ(controls->getStateButtons()->getExitButton()->isVisible(), row.exitShown);
        // The results hide the pad's buttons.
        FightSeam::post(BusEvent::kFightResultsHanded);
        EXPECT_FALSE(controls->getStateButtons()->getButtonsFrame()->isVisible());
    }
}

TEST_F(FightControlTest, BuildingTwiceMakesEachPartOnceAndFollowsEachEventOnce) {
    turnDuel(26);
    auto controls = makeControls();
    auto stands = controls->getStands();
    auto timer = controls->getRoundTime();
    // makeControls() has already built once. Children, parts and listener counts are noted now and
    // must be the same after the second build.
    const int children = controls->getChildCount();
    FightModel* fight = FightModel::getInstance();
    std::vector<std::size_t> listeners;
    const int ids[] = {37, 60, 46, 61, 53, 54, 77};
    for (int id : ids) listeners.push_back(fight->listenerCount(id));
    controls->build();
    EXPECT_EQ(controls->getStands(), stands);
    EXPECT_EQ(controls->getRoundTime(), timer);
    EXPECT_EQ(controls->getChildCount(), children);
    for (std::size_t i = 0; i < std::size(ids); ++i)
        EXPECT_EQ(fight->listenerCount(ids[i]), listeners[i]) << ids[i];
    // Equal counts would also come out if the controls followed nothing, so each event is checked
    // for these controls as its listener.
    for (int id : ids) EXPECT_TRUE(fight->hasListener(id, controls.get())) << id;
    // clear() removes the children and also lets go of the parts, so getStands() gives null and
    // not a part that is no longer shown.
    controls->clear();
    EXPECT_EQ(controls->getChildCount(), 0);
    EXPECT_EQ(controls->getStands(), nullptr);
}

}  // namespace
}  // namespace qm::test
