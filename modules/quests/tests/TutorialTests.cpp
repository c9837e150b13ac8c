// The tutorial on the main screen (1120 x 720, scale 1): the manager's start rules, conditions,
// chains and delays with what it sends and posts; the pad's reveal, prompt, presses and placement;
// the highlight blocks; the mask's shaders and pixels.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/events/Updater.h"
#include "engine/gl/CCDrawBatch.h"
#include "engine/gl/CCGLState.h"
#include "engine/gl/GLEntryPoints.h"
#include "engine/gl/CCShader.h"
#include "engine/platform/Platform.h"
#include "engine/cache/ImageService.h"
#include "engine/render/CCRenderTexture.h"
#include "engine/sprites/CCSprite.h"
#include "engine/textures/CCTexture2D.h"
#include "engine/textures/CCImage.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "modules/main_screen/tests/KeptWorldWindows.h"
#include "modules/quests/GUITutorialBlocks.h"
#include "modules/quests/GUITutorialPad.h"
#include "modules/quests/TutorialManager.h"
#include "records/Tutorial.h"
#include "tests/support/TestAtlas.h"
#include "tests/support/world/FightSeam.h"
#include "user/tests/UserModelFixture.h"

namespace {

using core::Amf;
using Gui::Units::S;
using qm::test::object;

/// A widget that records the UI events it receives as a target.
class Listener : public GUIFrame {
public:
    // The size of 10 x 10 only matters for the listener itself; the window under test gets its own
    // size in SetUp.
    Listener() : GUIFrame(10, 10) {}
    void onWidgetEvent(GUIWidget*, int, int code, const UiEventPoint& point) override {
        // Other event codes are dropped, so a test can compare the whole of codes with the one
        // press or click it expects.
        if (code != kUiPressed && code != kUiClicked) return;  // presses and clicks only
        codes.push_back(code);
        points.push_back(point);
    }
    // Both vectors grow together, so codes[i] and points[i] describe the same event.
    std::vector<int> codes;
    std::vector<UiEventPoint> points;
};

// Builds the map form in which a record holds its steps: string keys counted from "1" in the order
// given. steps({"11", "12"}) gives {"1": "11", "2": "12"}, which StartRules later sees sent as "11
// 12".
Amf steps(std::initializer_list<const char*> ids) {
    Amf map = object({});
    int key = 1;
    for (const char* id : ids) map[std::to_string(key++)] = id;
    return map;
}

// Gives each test a stopped manager, empty recorders, a player of level 5 who is no admin and has
// no finished tutorial, and one named window to aim at. Tests then fill the tutorial tables
// themselves with setTutorials.
class Tutorials : public qm::test::UserModelFixture {
protected:
    /// The tutorials asked to start.
    TutorialManager::StartRecorder tutorialStarts;
    void SetUp() override {
        cocos2d::loadGLEntryPoints();  // render textures and the mask's programs
        UserModelFixture::SetUp();
        // The window's 2D projection, as the client's frame has it.
        cocos2d::CCGLState& state = cocos2d::CCGLState::getInstance();
        glViewport(0, 0, 1120, 720);
        state.setMatrixMode(cocos2d::CCGLState::kProjection);
        state.loadIdentity();
        state.ortho(0, 1120, 0, 720, -1, 1);
        state.setMatrixMode(cocos2d::CCGLState::kModelView);
        state.loadIdentity();
        state.setDefaultBlendFunc();
        qm::test::loadTestAtlas();
        // The mask tests rest on this value: 0.7 of the white is taken away, so 0.3 * 255, about
        // 77, is the grey they expect outside a hole. It has to be set before the world state
        // below, after which the pad is fetched.
        setSettings({{92, 0.7}});
        qm::test::KeptWorldWindows::start(
            "Tutorials", {},
            {"GUIFightWidgets", "GUIGiftsWindow", "GUIPartyLootDialog", "GUILootDistribution"});
        // The interface goes through loading into the world state, and flush delivers what that
        // posted, before the pad is asked for.
        gui->setState(MainGUI::kStateLoading);
        gui->setState(MainGUI::kStateWorld);
        flush();
        pad = gui->getTutorialPad();
        ASSERT_TRUE(pad);
        // StartRules counts on level 5: it passes a maxLevel of 10 and fails a minLevel of 50. The
        // empty setting means that no tutorial counts as done.
        data().m_level = 5;
        data().m_admin = false;
        data().m_tutorialsSetting = Amf();
        // Named widgets for targets and conditions.
        window = std::make_shared<Listener>();
        window->setName("testWindow");
        // With this size and the position below, the window covers x 100..300 and y 200..300. The
        // block positions and the mask's sample points are computed from these numbers, so change
        // them together.
        window->setSize(200, 100);
        window->setPosition(100, 200, GUIWidget::kAlignDefault);
        gui->addChild(window, 5.f);
        clicks = std::make_shared<Listener>();
        // The target is handed over as a raw pointer; the fixture's clicks member is what keeps
        // the listener alive while the window may post to it.
        window->setTarget(clicks.get(), 7);
        // Stop first, then flush, then clear: whatever stopping posts is delivered before the sent
        // commands are emptied. The bus recorder is made last, so it does not count events of the
        // set-up.
        manager()->stop();
        tutorialStarts.clear();
        flush();
        sent.clear();
        events = std::make_unique<qm::test::BusRecorder>(std::initializer_list<int>{
            BusEvent::kTutorialBlockUI, BusEvent::kOpenModule, BusEvent::kCloseModule, BusEvent::kTutorialModuleEvent});
    }
    void TearDown() override {
        // The recorder goes first, so the posts of the tear-down no longer reach it.
        events.reset();
        manager()->stop();
        tutorialStarts.clear();
        // The world is a singleton, so the tables are emptied here to keep one test's records out
        // of the next.
        World::getInstance()->setClientTutorials(AmfMap<Tutorial>());
        World::getInstance()->setClientTutorialTips(AmfMap<TutorialTip>());
        // The window can still be null here: when the pad check in SetUp fails, the window was not
        // made yet, but gtest runs TearDown all the same.
        if (window) gui->removeChild(window, true);
        window.reset();
        pad.reset();
        gui->setState(MainGUI::kStateTornDown);
        qm::test::KeptWorldWindows::stop("Tutorials");
        UserModelFixture::TearDown();
    }

    static TutorialManager* manager() { return TutorialManager::getInstance(); }

    // Replaces both tables as a whole, so leaving out tips also removes the tips of an earlier
    // call. The first text of a pair is the key in the table and may differ from the "code" in the
    // record, as "dup" with code "a" shows.
    void setTutorials(std::initializer_list<std::pair<const char*, Amf>> records,
                      std::initializer_list<std::pair<const char*, Amf>> tips = {}) {
        AmfMap<Tutorial> table;
        for (const auto& [name, record] : records) table.emplace(name, Tutorial(record));
        World::getInstance()->setClientTutorials(std::move(table));
        AmfMap<TutorialTip> tipTable;
        for (const auto& [name, tip] : tips) tipTable.emplace(name, TutorialTip(tip));
        World::getInstance()->setClientTutorialTips(std::move(tipTable));
    }
    /// The "steps" of every "storeSteps" sent, one text per command.
    std::vector<std::string> sentSteps() const {
        std::vector<std::string> out;
        for (const Amf& command : sent) {
            // Other commands, such as the "storeCustomData" that follows a normal start, are
            // skipped.
            if (command.get("cmd").toString() != "storeSteps") continue;
            std::string line;
            for (const Amf& step : command.get("steps").elements()) line += (line.empty() ? "" : " ") + step.toString();
            out.push_back(line);
        }
        return out;
    }
    // The names of the commands sent since sent was last cleared, in order; used where the order
    // itself is checked.
    std::vector<std::string> sentCommands() const {
        std::vector<std::string> out;
        for (const Amf& command : sent) out.push_back(command.get("cmd").toString());
        return out;
    }
    /// The "blockUI" values posted, in order.
    std::vector<bool> blocks() {
        // Posts wait in a queue until flush, so without this the recorder would miss what the test
        // has just caused. Tests also call blocks() merely for this effect.
        flush();
        std::vector<bool> out;
        for (const EventParams& params : events->of(BusEvent::kTutorialBlockUI))
            out.push_back(boost::any_cast<bool>(params.at("blockUI")));
        return out;
    }
    // The module names posted under one event id since the recorder was last emptied. A post with
    // an empty name is kept as "", so it shows in the expected lists.
    std::vector<std::string> modules(int id) {
        flush();
        std::vector<std::string> out;
        // The cast needs exactly std::string in the parameter; another type, even a string
        // literal, would throw.
        for (const EventParams& params : events->of(id)) out.push_back(boost::any_cast<std::string>(params.at("module")));
        return out;
    }
    // Advances what is registered with the updater, which is how the manager's waits for a chained
    // tutorial run on. padFrame below instead updates the pad's widget tree directly.
    static void frame(float dt) { Updater::getInstance()->update(dt); }
    void padFrame(float dt) { pad->updateTree(dt); }

    std::shared_ptr<GUITutorialPad> pad;
    std::shared_ptr<Listener> window;
    std::shared_ptr<Listener> clicks;
    std::unique_ptr<qm::test::BusRecorder> events;
};

// ---- the manager -------------------------------------------------------------------------------

TEST_F(Tutorials, CanStartFollowsTheConditions) {
    // Lets the test say whether a fight is in progress and place fighters in it without running
    // one.
    qm::test::FightSeam seam;
    setTutorials({{"free", object({})},
                  {"lowhp", object({{"moduleParams", "{module:fightuser_me, state:lowhp} {module:nothing, state:open}"}})},
                  {"mana", object({{"moduleParams", "{module:fightuser_me, state:haveMana}"}})},
                  {"noOpp", object({{"moduleParams", "{module:fightuser_opp, state:noOpp}"}})},
                  {"open", object({{"moduleParams", "{module:testWindow, state:open}"}})},
                  {"visible", object({{"moduleParams", "{module:testWindow, state:visible}"}})},
                  {"close", object({{"moduleParams", "{module:testWindow, state:close}"}})},
                  {"enable", object({{"moduleParams", "{module:testWindow, state:enable}"}})},
                  {"missing", object({{"moduleParams", "{module:noSuchWidget, state:open}"}})}});
    EXPECT_TRUE(manager()->canStartTutorial("no record"));
    EXPECT_TRUE(manager()->canStartTutorial("free"));
    // Sets the running flag alone, without starting a tutorial. While it is set, even a name
    // without a record is refused.
    manager()->setRunning(true);
    EXPECT_FALSE(manager()->canStartTutorial("free"));
    EXPECT_FALSE(manager()->canStartTutorial("no record"));
    manager()->setRunning(false);

    // Outside a fight "fightuser_me" is a widget look-up (none is named so).
    EXPECT_FALSE(manager()->canStartTutorial("lowhp"));
    // The widget states.
    EXPECT_TRUE(manager()->canStartTutorial("open"));
    EXPECT_TRUE(manager()->canStartTutorial("visible"));
    EXPECT_FALSE(manager()->canStartTutorial("close"));
    EXPECT_TRUE(manager()->canStartTutorial("enable"));
    EXPECT_FALSE(manager()->canStartTutorial("missing"));
    // The window stays open here, so "enable" fails because of the missing interaction alone.
    window->setInteractive(false);
    EXPECT_FALSE(manager()->canStartTutorial("enable"));
    // Closing turns three answers round at once: "open" and "visible" stop holding and "close"
    // begins to hold.
    window->close();
    EXPECT_FALSE(manager()->canStartTutorial("open"));
    EXPECT_FALSE(manager()->canStartTutorial("visible"));
    EXPECT_TRUE(manager()->canStartTutorial("close"));

    // During a fight: without an own fighter every fight condition fails.
    seam.setInProgress(true);
    EXPECT_FALSE(manager()->canStartTutorial("lowhp"));
    auto me = seam.addMyFighter(11, 1);
    // Pairs on both sides of each limit: "lowhp" holds at 50 and fails at 51, "mana" holds at 72
    // and fails at 71. 50 | 0x80 is 178 and still counts as low, so the top bit is not part of the
    // percentage.
    const struct {
        const char* name;
        int hpPercent, mp;
        bool expected;
    } cases[] = {{"lowhp", 50, 0, true}, {"lowhp", 51, 0, false}, {"lowhp", 50 | 0x80, 0, true},
                 {"mana", 100, 72, true}, {"mana", 100, 71, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.hpPercent) + " " + std::to_string(c.mp));
        me->setHpPercent(c.hpPercent);
        me->setMp(c.mp);
        // The first fight condition decides alone: "nothing" is never looked up.
        EXPECT_EQ(manager()->canStartTutorial(c.name), c.expected);
    }
    EXPECT_FALSE(manager()->canStartTutorial("noOpp")) << "no opponent";
    auto opp = seam.addFighter(12, 100, 100, 10, 10);
    qm::test::FightSeam::setOpponent(me, 12);
    EXPECT_TRUE(manager()->canStartTutorial("noOpp")) << "the opponent has no opponent";
    qm::test::FightSeam::setOpponent(opp, 11);
    EXPECT_FALSE(manager()->canStartTutorial("noOpp"));
}

TEST_F(Tutorials, StartRules) {
    setTutorials({{"intro", object({{"code", "intro"}, {"maxLevel", 10}, {"steps", steps({"11", "12"})}})},
                  {"free", object({{"code", "free"}, {"maxLevel", 0}})},
                  {"admin", object({{"code", "admin"}, {"admin", true}})},
                  {"high", object({{"code", "high"}, {"minLevel", 50}})},
                  {"other", object({{"code", "other"}})}});
    // One above the maxLevel of 10 of "intro", so a normal start is refused while the forced one
    // further down goes through at the same level.
    data().m_level = 11;
    manager()->startTutorial("intro", false);
    EXPECT_FALSE(manager()->isRunning()) << "above maxLevel";
    manager()->startTutorial("free", false);
    EXPECT_EQ(manager()->getCurrentTutorial(), "free") << "maxLevel 0 has no bound";
    manager()->startTutorial("intro", true);
    EXPECT_EQ(manager()->getCurrentTutorial(), "intro") << "forced, and it replaces the running one";
    EXPECT_EQ(sentSteps(), std::vector<std::string>{}) << "a forced start sends no steps";
    manager()->stop();
    sent.clear();

    data().m_level = 5;
    manager()->startTutorial("intro", false);
    EXPECT_EQ(manager()->getCurrentTutorial(), "intro");
    // The order matters: the steps go out first and the done mark second. The assert also guards
    // sent[1] below, which would be out of range if a command were absent.
    ASSERT_EQ(sentCommands(), (std::vector<std::string>{"storeSteps", "storeCustomData"}));
    EXPECT_EQ(sentSteps(), std::vector<std::string>{"11 12"});
    EXPECT_EQ(sent[1].get("key").toString(), "tutorials");
    // The mark is stored under the tutorial's name in the "tutorials" data, and isTutorialDone
    // answers from it at once, without a reply from a server.
    EXPECT_TRUE(storedValue(sent[1]).get("intro").toBool());
    EXPECT_TRUE(manager()->isTutorialDone("intro"));
    manager()->stop();
    sent.clear();

    // Done: refused unless forced; forced it starts, sends nothing, marks nothing.
    manager()->startTutorial("intro", false);
    EXPECT_FALSE(manager()->isRunning());
    // Replaces the whole setting, so now "other" is the one marked as done. A forced start ignores
    // the mark.
    data().m_tutorialsSetting = object({{"other", true}});
    manager()->startTutorial("other", true);
    EXPECT_TRUE(manager()->isRunning());
    EXPECT_TRUE(sent.empty());
    manager()->stop();
    manager()->startTutorial("admin", false);
    EXPECT_FALSE(manager()->isRunning()) << "a player is no admin";
    data().m_admin = true;
    manager()->startTutorial("admin", false);
    EXPECT_TRUE(manager()->isRunning());
    manager()->stop();
    manager()->startTutorial("high", false);
    EXPECT_FALSE(manager()->isRunning()) << "below minLevel";
    // Every call is recorded.
    EXPECT_EQ(tutorialStarts.requests().size(), 9u);
}

TEST_F(Tutorials, ChainWaitsForItsConditionThenItsDelay) {
    setTutorials({{"first", object({{"code", "first"}, {"finishedSteps", steps({"13"})}, {"nextTutorialId", "second"}})},
                  {"second", object({{"code", "second"},
                                     {"steps", steps({"21"})},
                                     {"moduleParams", "{initial:bag, action:open, delay:0.5} {module:testWindow, "
                                                      "state:close, delay:2} {target:bag, action:close}"}})}});
    // "second" is marked as done beforehand, which would refuse a normal start. The chain has to
    // start it nevertheless.
    data().m_tutorialsSetting = object({{"second", true}});
    manager()->startTutorial("first", false);
    // Called for its flush: the posts of the start are delivered and then thrown away with the
    // next two lines, so the lists below begin with the end of "first".
    blocks();
    events->events.clear();
    sent.clear();
    // Ending "first" sends its finishedSteps and leaves "second" pending rather than starting it,
    // because its moduleParams name a condition and a delay.
    manager()->nextStep();
    EXPECT_EQ(sentSteps(), std::vector<std::string>{"13"});
    EXPECT_FALSE(manager()->isRunning());
    EXPECT_EQ(manager()->getPendingTutorial(), "second");
    // The delay of 2 comes from the part that names the module. The 0.5 in the "initial" part is
    // not the one that counts here.
    EXPECT_FLOAT_EQ(manager()->getPendingDelay(), 2.f);
    // The window is open: the condition does not hold, nothing blocks the interface.
    for (int i = 0; i < 3; ++i) frame(1.f);
    EXPECT_EQ(blocks(), std::vector<bool>{});
    EXPECT_FLOAT_EQ(manager()->getPendingDelay(), 2.f) << "the delay runs only once the condition holds";
    window->close();
    // With the window closed the condition holds and the 2 seconds begin: 0.5 now, 1 and 0.5 in
    // the next frames. The interface is blocked during that time.
    frame(0.5f);
    EXPECT_EQ(blocks(), std::vector<bool>{true}) << "held from the moment the delay runs";
    frame(1.f);
    EXPECT_FALSE(manager()->isRunning());
    // The sum reaches 2 here. This frame lifts the block but does not start the tutorial yet.
    frame(0.5f);
    EXPECT_EQ(blocks(), (std::vector<bool>{true, false}));
    EXPECT_FALSE(manager()->isRunning());
    // The start comes one frame after the delay ran out; a frame of no length is enough for it.
    frame(0.f);
    EXPECT_EQ(manager()->getCurrentTutorial(), "second") << "a chained record starts although marked done";
    EXPECT_EQ(sentSteps(), (std::vector<std::string>{"13", "21"}));
    EXPECT_EQ(modules(BusEvent::kOpenModule), std::vector<std::string>{"bag"});
    // The end of "second" closes with the target names; without a next record the chain ends.
    manager()->nextStep();
    EXPECT_EQ(modules(BusEvent::kCloseModule), (std::vector<std::string>{"", "bag"}));
    // The recorder still holds the earlier posts, so "bag" is from the start of "second" and the
    // empty name was added by its end.
    EXPECT_EQ(modules(BusEvent::kOpenModule), (std::vector<std::string>{"bag", ""}));
    EXPECT_FALSE(manager()->isRunning());
    EXPECT_TRUE(manager()->getPendingTutorial().empty());
}

TEST_F(Tutorials, ChainEndsOrIsCancelled) {
    setTutorials({{"disabled", object({{"nextTutorialId", "next"}, {"nextStepDisable", true}})},
                  {"toHigh", object({{"nextTutorialId", "high"}})},
                  {"high", object({{"minLevel", 50}, {"moduleParams", "{delay:1}"}})},
                  {"toEvent", object({{"nextTutorialId", "event"}})},
                  {"event", object({{"moduleParams", "{initial:x, action:event, delay:0.5}"}})},
                  {"next", object({})}});
    // Forced starts keep the level and done rules out of this test, so that what follows depends
    // on the chain alone.
    manager()->startTutorial("disabled", true);
    // nextStepDisable wins over nextTutorialId: although "next" exists and has no conditions,
    // nothing is left pending.
    manager()->nextStep();
    EXPECT_FALSE(manager()->isRunning());
    EXPECT_TRUE(manager()->getPendingTutorial().empty());

    manager()->startTutorial("toHigh", true);
    manager()->nextStep();
    // The delay of 1 second is used up in this frame; the next one would start "high". The
    // player's level of 5 is below its minLevel of 50, so the chain is dropped there.
    frame(1.f);
    frame(0.f);
    EXPECT_FALSE(manager()->isRunning()) << "the level forbids the chained record";
    EXPECT_TRUE(manager()->getPendingTutorial().empty());
    std::vector<bool> posted = blocks();
    // Guards back() below, which is undefined on an empty vector. The last post has to be false,
    // or the interface would stay blocked after a chain that led nowhere.
    ASSERT_FALSE(posted.empty());
    EXPECT_FALSE(posted.back());

    // 299 carries a copy of the action; stop and bus 298 end a wait, sending nothing.
    manager()->startTutorial("toEvent", true);
    manager()->nextStep();
    // 0.6 seconds passes the delay of 0.5, and the empty frame after it performs the start.
    frame(0.6f);
    frame(0.f);
    ASSERT_EQ(manager()->getCurrentTutorial(), "event");
    flush();
    ASSERT_EQ(events->count(BusEvent::kTutorialModuleEvent), 1u);
    EXPECT_EQ(boost::any_cast<ModuleAction>(events->of(BusEvent::kTutorialModuleEvent)[0].at("action")).getInitial(), "x");
    // Replaces the running "event", and the nextStep after it brings the chain back to waiting,
    // which is the state the reset has to end.
    manager()->startTutorial("toEvent", true);
    manager()->nextStep();
    EXPECT_EQ(manager()->getPendingTutorial(), "event");
    // Cleared here so that the check for no commands covers just the cancelling.
    sent.clear();
    Model::getInstance()->post(BusEvent::kConnectionReset, {{"reason", std::string("resetWithLogout")}});
    flush();
    EXPECT_TRUE(manager()->getPendingTutorial().empty());
    EXPECT_FALSE(manager()->isRunning());
    EXPECT_TRUE(sent.empty());
    EXPECT_FALSE(blocks().back());
}

// ---- the pad -----------------------------------------------------------------------------------

TEST_F(Tutorials, PadRevealsTheWindowThenTheBlocks) {
    // The tips are given out of order on purpose: the "order" fields 1, 2, 3 decide that a, b, c
    // are revealed in turn. "dup" has the key "dup" but repeats the code "a", and the blocks are
    // kept by code.
    setTutorials({{"intro", object({{"code", "intro"}, {"description", "Текст"}, {"showTapText", true}})},
                  {"quiet", object({{"code", "quiet"}})}},
                 {{"c", object({{"code", "c"}, {"tutorialId", "intro"}, {"order", 3}, {"targetCode", "testWindow"}})},
                  {"a", object({{"code", "a"}, {"tutorialId", "intro"}, {"order", 1}, {"targetCode", "testWindow"}})},
                  {"b", object({{"code", "b"}, {"tutorialId", "intro"}, {"order", 2}, {"targetCode", "testWindow"}})},
                  {"dup", object({{"code", "a"}, {"tutorialId", "intro"}, {"order", 4}})}});
    manager()->startTutorial("intro", true);
    ASSERT_TRUE(pad->isOpen());
    EXPECT_TRUE(manager()->isPadShown());
    ASSERT_EQ(pad->getBlocks().size(), 3u) << "a duplicate code is ignored";
    ASSERT_TRUE(pad->getMainWindow());
    const auto a = pad->getBlocks().at("a"), b = pad->getBlocks().at("b"), c = pad->getBlocks().at("c");
    auto openState = [&] {
        return std::vector<bool>{pad->getMainWindow()->isOpen(), a->isOpen(), b->isOpen(), c->isOpen()};
    };
    // The first frame opens the main window by itself; the blocks exist already but are still
    // closed.
    padFrame(0.f);
    EXPECT_EQ(openState(), (std::vector<bool>{true, false, false, false}));
    const std::vector<std::vector<bool>> expected = {{true, true, false, false},
                                                     {true, true, true, false},
                                                     {true, true, true, true}};
    // Each round reveals one more block: five frames of 0.1 make up the half second, 0.01 gets
    // past it in spite of float rounding, and the empty frame lets the item open.
    for (const auto& state : expected) {
        // Half a second, then the frame that opens the item revealed.
        for (int i = 0; i < 5; ++i) padFrame(0.1f);
        padFrame(0.01f);
        padFrame(0.f);
        EXPECT_EQ(openState(), state);
    }
    // Checked after the last block, when the whole reveal is through.
    EXPECT_FALSE(pad->getTapPanel()->isHidden());
    // Blocks sit on their target's centre (relative 0, 0 here: its lower-left corner).
    EXPECT_EQ(a->getX(), 100);
    EXPECT_EQ(a->getY(), 200);

    // "quiet" has neither showTapText nor tips, so the tap panel hides and the three blocks still
    // there belong to "intro". Stopping is what removes them.
    manager()->startTutorial("quiet", true);
    EXPECT_TRUE(pad->getTapPanel()->isHidden());
    EXPECT_EQ(pad->getTapLabel()->getText(), "");
    EXPECT_TRUE(pad->getBlocks().size() == 3u) << "startTutorial does not clear the blocks";
    manager()->stop();
    EXPECT_FALSE(pad->isOpen());
    EXPECT_TRUE(pad->getBlocks().empty());
    EXPECT_FALSE(pad->getMainWindow());
    EXPECT_FALSE(manager()->isPadShown());
}

TEST_F(Tutorials, PressesActOnTheTarget) {
    // A row per kind of press. "push" and "touch" pass a click or a press on to the target's
    // listener, "close" closes the target, and "drop" swallows the press so that the step goes on.
    // Without an action the step ends by a press on the pad itself.
    const struct {
        const char* clientData;
        const char* pressed;  // "block" or "pad"
        int received;         // UI code the target's listener gets; 0 none
        bool targetOpen;
        bool stepEnds;
    } cases[] = {
        {"action:push", "block", GUIWidget::kUiClicked, true, true},
        {"action:touch", "block", GUIWidget::kUiPressed, true, true},
        {"action:close", "block", 0, false, true},
        {"action:drop", "block", 0, true, false},
        {"", "pad", 0, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.clientData);
        setTutorials({{"step", object({{"description", "Текст"}, {"nextTutorialId", "after"}})}, {"after", object({})}},
                     {{"tip", object({{"code", "tip"}, {"tutorialId", "step"}, {"targetCode", "testWindow"},
                                      {"clientData", c.clientData}})}});
        // The window and the listener outlive a round: the "close" row leaves the window closed,
        // and old codes would be compared again.
        window->open();
        clicks->codes.clear();
        manager()->startTutorial("step", true);
        padFrame(0.f);
        const auto block = pad->getBlocks().at("tip");
        if (std::string(c.pressed) == "block") {
            // Only a block with an action carries this name; the row with empty clientData checks
            // that its block does not.
            EXPECT_EQ(block->getName(), "tutorialTarget");
            pad->onWidgetEvent(block.get(), 0, GUIWidget::kUiPressed, UiEventPoint{});
        } else {
            EXPECT_NE(block->getName(), "tutorialTarget");
            pad->onWidgetEvent(pad.get(), 0, GUIWidget::kUiPressed, UiEventPoint{});
        }
        window->update(0.f);  // posts the UI event to the window's target
        clicks->update(0.f);  // which receives it
        EXPECT_EQ(clicks->codes, c.received ? std::vector<int>{c.received} : std::vector<int>{});
        if (c.received && !clicks->points.empty()) EXPECT_EQ(clicks->points[0].y, 1);
        EXPECT_EQ(window->isOpen(), c.targetOpen);
        // "after" has no moduleParams, so the chain starts it at once within the press, with no
        // frame in between.
        EXPECT_EQ(manager()->getCurrentTutorial(), c.stepEnds ? "after" : "step");
        manager()->stop();
    }
}

TEST_F(Tutorials, TextPanelBesideThePicture) {
    setTutorials({{"leftBottom", object({{"description", "Текст"}, {"textLeft", true}, {"textBottom", true},
                                         {"panelX", 5}, {"panelY", -3}, {"relativeX", 0.5}, {"relativeY", 0.5}})},
                  {"plain", object({{"description", "Текст"}})},
                  {"bare", object({})}});
    for (const char* name : {"leftBottom", "plain"}) {
        SCOPED_TRACE(name);
        manager()->startTutorial(name, true);
        auto window = pad->getMainWindow();
        ASSERT_TRUE(window);
        auto panel = window->getTextPanel();
        auto picture = window->getPicture();
        ASSERT_TRUE(panel && picture);
        // If the picture were absent its size would be 0, and the corner checks below would no
        // longer tell one side from the other.
        ASSERT_GT(picture->getWidth(), 0) << "the hero picture is in the atlas";
        EXPECT_FALSE(panel->isHidden());
        if (std::string(name) == "leftBottom") {
            // The relative position is a share of the screen: 0.5 * 1120 = 560 and 0.5 * 720 =
            // 360.
            EXPECT_EQ(window->getX(), 560);
            EXPECT_EQ(window->getY(), 360);
            // The panel's top right corner on the picture's bottom left corner, moved by (10, -6).
            EXPECT_EQ(panel->getRight(), -(picture->getWidth() / 2) + S(10.f));
            // The record's panelX 5 and panelY -3 are doubled to 10 and -6 before S scales them.
            EXPECT_EQ(panel->getTop(), -(picture->getHeight() / 2) + S(-6.f));
        } else {
            // Without textLeft and textBottom the panel's lower left corner sits on the picture's
            // upper right one. Half the picture's size is enough as a measure because positions
            // count from its centre.
            EXPECT_EQ(panel->getLeft(), picture->getWidth() / 2);
            EXPECT_EQ(panel->getBottom(), picture->getHeight() / 2);
            EXPECT_EQ(panel->getWidth(), S(600.f));
        }
        manager()->stop();
    }
    manager()->startTutorial("bare", true);
    EXPECT_FALSE(pad->getMainWindow()->getTextPanel()) << "no description, no panel";
    // The picture bobs: a quarter period later it is the scaled 12 up.
    pad->getMainWindow()->update(0.7853982f);
    // The time passed is pi / 4, so a whole swing takes pi seconds and the sine is at its peak of
    // 1 here.
    EXPECT_EQ(pad->getMainWindow()->getPicture()->getY(), S(12.f));
}

// ---- the blocks --------------------------------------------------------------------------------

TEST_F(Tutorials, BlocksReadTheirTip) {
    // Item template 12 is what the names ending in 12 below lead to. There is none for 13, which
    // is why the last spell block finds no icon.
    setItemTpls({{12, {{22, core::FieldValue(std::string("static/data/gui/tutorial/tutorialHero.png"))}}}});
    const TutorialTip link(object({{"targetCode", "area_link_12"}, {"clientData", "action:push"}}));
    auto shape = [](const TutorialTip& tip) { return std::make_shared<GUITutorialShapeBlock>(tip); };
    EXPECT_EQ(shape(link)->getAreaLinkId(), 12);
    // An area link yields an id but no widget. This differs from an unknown widget name, which
    // falls back to the whole screen.
    EXPECT_FALSE(shape(link)->findTarget());
    const TutorialTip junk(object({{"targetCode", "area_link_x12"}}));
    // The rest of the name has to be a number: "x12" gives 0, not 12.
    EXPECT_EQ(shape(junk)->getAreaLinkId(), 0);

    const TutorialTip unknown(object({{"targetCode", "noSuchWidget"}, {"clientData", "glow:1"}}));
    auto screen = shape(unknown);
    EXPECT_EQ(screen->findTarget(), gui) << "an unknown target is the whole screen";
    EXPECT_EQ(screen->getWidth(), gui->getWidth());
    EXPECT_TRUE(screen->hasGlow());
    // The tip sets just glow:1, so this colour and the fade size of 40 are the block's defaults.
    EXPECT_FLOAT_EQ(screen->getGlowColor().b, 0.9f);
    EXPECT_FLOAT_EQ(screen->getFadeSize(), 40.f);

    const TutorialTip sized(object({{"targetCode", "testWindow"},
                                    {"width", 30},
                                    {"clientData", "glowColor:#FF8000, glow:0, fadeSize:12.5, shape:circle"}}));
    auto block = shape(sized);
    // The tip's 30 is doubled to 60 and then scaled by S. The height is not given, so it is taken
    // unscaled from the target window.
    EXPECT_EQ(block->getWidth(), S(60.f)) << "scaled twice the tip's width";
    EXPECT_EQ(block->getHeight(), 100) << "the target's height";
    EXPECT_FALSE(block->hasGlow());
    EXPECT_FLOAT_EQ(block->getGlowColor().r, 1.f);
    // The green part of #FF8000 is hex 80, so 128 / 255, about 0.502.
    EXPECT_NEAR(block->getGlowColor().g, 128.f / 255.f, 1e-4);
    EXPECT_FLOAT_EQ(block->getFadeSize(), 12.5f);
    const TutorialTip badColour(object({{"clientData", "glowColor:zz"}}));
    // A colour that cannot be read keeps a preset value and does not turn black or fail.
    EXPECT_FLOAT_EQ(shape(badColour)->getGlowColor().r, 0.1f);

    const TutorialTip spell(object({{"targetCode", "fight_spell_12"}, {"picture", "static/data/gui/tutorial/tutorialHero.png"},
                                    {"clientData", "animate:target"}}));
    EXPECT_TRUE(std::make_shared<GUITutorialSimpleImageBlock>(spell)->getSpellIcon());
    const TutorialTip noSpell(object({{"targetCode", "fight_spell_13"}, {"picture", "x.png"}, {"clientData", "animate:target"}}));
    EXPECT_FALSE(std::make_shared<GUITutorialSimpleImageBlock>(noSpell)->getSpellIcon());
}

TEST_F(Tutorials, ArrowFramesAndMotion) {
    const auto& frames = GUITutorialSimpleImageBlock::arrowFrames();
    // The arrow enters at double size and fully transparent, and it is transparent again in frame
    // 118, the last of the 119, so the jump back to the start does not show.
    EXPECT_FLOAT_EQ(frames[0].scale, 2.f);
    EXPECT_FLOAT_EQ(frames[0].alpha, 0.f);
    EXPECT_FLOAT_EQ(frames[9].scale, 1.1f);
    EXPECT_FLOAT_EQ(frames[118].alpha, 0.f);
    EXPECT_FLOAT_EQ(frames[109].fx, 1.f);
    EXPECT_NEAR(frames[10].fx, 0.001f, 1e-3);
    EXPECT_NEAR(frames[108].fx, 0.994f, 1e-3);
    // The way to the target runs from frame 10 to 108. It never goes backwards in x, and y never
    // runs ahead of x. Starting at 11 keeps the comparison with the previous frame inside this
    // stretch.
    for (int i = 11; i <= 108; ++i) {
        EXPECT_GE(frames[i].fx, frames[i - 1].fx);
        EXPECT_LE(frames[i].fy, frames[i].fx);
    }
    // Mode 3 without the named tip aims at (endX, endY); a loop takes 119 / 80 s.
    const TutorialTip arrow(object({{"picture", "static/data/gui/tutorial/tutorialHero.png"},
                                    {"clientData", "animate:target, targetName:none, endX:400, endY:300"}}));
    auto block = std::make_shared<GUITutorialSimpleImageBlock>(arrow);
    // The block needs a place in the widget tree, because the aim is given in screen coordinates
    // and is converted to the block's own below.
    pad->getBlocksFrame()->addChild(block);
    block->setPosition(100, 100, GUIWidget::kAlignDefault);
    ASSERT_GT(block->getWidth(), 0);
    // At 80 frames a second this lands on frame 110, just after the travel share fx has reached 1
    // in frame 109, so the image must stand on the aim.
    block->update(110.f / 80.f);  // frame 110
    const cocos2d::CCPoint aim = block->worldToNode(cocos2d::CCPoint(400.f, 300.f));
    EXPECT_EQ(block->getImage()->getX(), static_cast<int>(aim.x));
    EXPECT_EQ(block->getImage()->getY(), static_cast<int>(aim.y));
    block->update(119.f / 80.f);
    EXPECT_EQ(block->getImage()->getX(), static_cast<int>(aim.x)) << "the same frame a loop later";
    pad->getBlocksFrame()->removeChild(block, true);

    const TutorialTip bob(object({{"picture", "static/data/gui/tutorial/tutorialHero.png"}, {"clientData", "animate:vertical"}}));
    auto vertical = std::make_shared<GUITutorialSimpleImageBlock>(bob);
    ASSERT_GT(vertical->getHeight(), 0);
    const int centre = vertical->getHeight() / 2;
    // Between the centre and twice the amplitude above it, once a second (the sine's rounding
    // may truncate a pixel).
    const float amplitude = scaleToScreen(20.f);
    // Samples of 1 + sin(2 * pi * t), times the amplitude, at t = 0.25, 0.5, 0.75 and 1: the
    // factors are 2, 1, 0 and 1. The image therefore does not sink below the centre.
    const float expected[] = {2 * amplitude, amplitude, 0.f, amplitude};
    for (float y : expected) {
        vertical->update(0.25f);
        EXPECT_NEAR(vertical->getImage()->getY() - centre, y, 1.01f);
    }
}

TEST_F(Tutorials, PulsingTargetIsDrawnOnlyByItsCopy) {
    setTutorials({{"step", object({{"description", "Текст"}})}},
                 {{"tip", object({{"code", "tip"}, {"tutorialId", "step"}, {"targetCode", "testWindow"},
                                  {"clientData", "animate:true"}})}});
    // Gives the otherwise empty window something to draw, so that there is content to capture.
    auto face = GUISprite::create(std::string("test_white.png"));
    window->addChild(face);
    manager()->startTutorial("step", true);
    // 0.8 seconds is more than the half second before the first block is revealed.
    for (int i = 0; i < 8; ++i) padFrame(0.1f);
    auto block = std::dynamic_pointer_cast<GUITutorialShapeBlock>(pad->getBlocks().at("tip"));
    ASSERT_TRUE(block && block->isOpen());
    ASSERT_TRUE(block->getSnapshot());
    EXPECT_TRUE(window->hasFlags(GUIWidget::kFlagNotDrawnByParent));
    EXPECT_TRUE(block->getSnapshot()->getRenderTexture()) << "the flagged target is still captured";
    block->update(0.5f);
    // The copy pulses between 1 and 1.1 times its size, as the sine is taken without its sign.
    EXPECT_NEAR(block->getSnapshot()->getScale(), std::fabs(std::sin(block->getPulsePhase())) * 0.1f + 1.f, 1e-5);
    // Gives up the test's own reference, so that stop releases the last one. Otherwise the block
    // would live on and the flag on the window could remain set.
    block.reset();
    manager()->stop();
    EXPECT_FALSE(window->hasFlags(GUIWidget::kFlagNotDrawnByParent)) << "cleared when the block goes";
}

// ---- the mask ----------------------------------------------------------------------------------

TEST_F(Tutorials, MaskProgramsBuild) {
    for (const char* name : {GUITutorialShapeBlock::kProgram, GUITutorialShapeBlock::kOutlineProgram}) {
        SCOPED_TRACE(name);
        auto program = cocos2d::CCGLState::getInstance().getProgram(name);
        ASSERT_TRUE(program);
        for (const char* uniform : {"quadSize", "gradientSize", "backgroundColor"})
            EXPECT_NE(program->getUniformLocation(uniform), -1) << uniform;
        // -1 is GL's answer for a uniform that the linked program does not have. The plain program
        // must lack outlineColor and the outline program must have it.
        EXPECT_EQ(program->getUniformLocation("outlineColor") != -1,
                  std::string(name) == GUITutorialShapeBlock::kOutlineProgram);
        // Leaves no program bound for whatever draws next.
        cocos2d::CCGLState::getInstance().unuseProgram();
    }
}

class TutorialMask : public Tutorials {
protected:
    /// The mask drawn over a white screen, read back: the grey level at a point (origin bottom
    /// left).
    int whiteAt(int x, int y) {
        // The texture has the size of the window, so a screen coordinate is also a pixel
        // coordinate in the image read back.
        auto screen = cocos2d::CCRenderTexture::create("", 1120, 720, false);
        // On a white ground the value read is the share of light that the mask lets through: 255
        // in a full hole, about 77 where it covers.
        screen->beginWithClear(1.f, 1.f, 1.f, 1.f);
        cocos2d::CCGLState::getInstance().setBlendEnabled(true);  // as in the client's frame
        pad->getMask()->visit();
        cocos2d::CCDrawBatch::flushPending();  // the sprite's batch belongs to this target
        screen->end();
        auto image = std::make_shared<cocos2d::CCImage>();
        EXPECT_TRUE(screen->readToImage(image, 0, 0, 0, 0));
        // The rows of the image start at the top while y counts from the bottom, hence 719 - y.
        // Each pixel has 4 bytes and the first is read. For (10, 10) that is row 709, pixel
        // 794090, byte 3176360.
        return image->getData()[(static_cast<std::size_t>(719 - y) * 1120 + x) * 4];
    }
};

TEST_F(TutorialMask, SoftHoleOverTheBlock) {
    setTutorials({{"step", object({{"description", "Текст"}})}},
                 {{"tip", object({{"code", "tip"}, {"tutorialId", "step"}, {"targetCode", "testWindow"},
                                  {"targetRelativeX", 0.5}, {"targetRelativeY", 0.5}, {"clientData", "fadeSize:20"}})}});
    manager()->startTutorial("step", true);
    for (int i = 0; i < 8; ++i) padFrame(0.1f);
    ASSERT_TRUE(pad->getMask());
    // The mask's picture is made while the pad draws; whiteAt merely shows the result, so draw has
    // to come before it.
    pad->draw();
    // The block covers the window (100..300, 200..300): clear in the middle, fading to the mask's
    // 30 % of white at its border, 30 % outside.
    EXPECT_NEAR(whiteAt(10, 10), 77, 3);
    EXPECT_NEAR(whiteAt(200, 250), 255, 2);
    EXPECT_NEAR(whiteAt(100, 250), 77, 10);
    // The point lies 10 pixels inside the border with a fadeSize of 20, so halfway from 77 to 255:
    // (77 + 255) / 2 = 166.
    EXPECT_NEAR(whiteAt(110, 250), 166, 10) << "half way through the soft edge";

    // While the fight preloader shows, the mask is not redrawn: a moved block leaves its old hole.
    auto preloader = GUIFrame::create(10, 10);
    // The pad recognises the preloader by this name, so a plain frame can stand for it.
    preloader->setName("fightPreloader");
    gui->addChild(preloader, 1.f);
    window->setPosition(600, 200, GUIWidget::kAlignDefault);
    // Lets the block follow the moved window, whose middle is now at (700, 250). The mask still
    // shows the hole at (200, 250) because the drawing is held back.
    padFrame(0.f);
    pad->draw();
    EXPECT_NEAR(whiteAt(200, 250), 255, 2);
    EXPECT_NEAR(whiteAt(700, 250), 77, 3);
    // Hiding is enough, the preloader stays a child of the interface. The next draw catches up
    // with the moved block.
    preloader->setVisible(false);
    pad->draw();
    EXPECT_NEAR(whiteAt(200, 250), 77, 3);
    EXPECT_NEAR(whiteAt(700, 250), 255, 2);
    gui->removeChild(preloader, true);
}

TEST_F(TutorialMask, TheScreenSizedMaskLivesOnlyWhileThePadIsOpen) {
    EXPECT_FALSE(pad->isOpen());
    EXPECT_FALSE(pad->getMask()) << "a closed pad holds no screen-sized texture";
    // A frame on a closed pad must not create the mask either.
    padFrame(0.1f);
    EXPECT_FALSE(pad->getMask());

    setTutorials({{"step", object({{"description", "Текст"}})}}, {});
    manager()->startTutorial("step", true);
    padFrame(0.1f);
    ASSERT_TRUE(pad->isOpen());
    ASSERT_TRUE(pad->getMask());
    // Held weakly, so the test itself does not keep the texture alive and can see when it is
    // freed.
    std::weak_ptr<cocos2d::CCTexture2D> texture = pad->getMask()->getSprite()->getTexture();
    ASSERT_FALSE(texture.expired());

    // Closes the pad directly, not through the manager. The mask is checked after one more frame.
    pad->close();
    padFrame(0.1f);
    EXPECT_FALSE(pad->getMask());
    // Drops textures from the cache that nobody else uses. The texture goes with it only if the
    // pad has truly let go of its mask.
    Image::removeUnusedTextures();
    EXPECT_TRUE(texture.expired()) << "the texture cache lets the mask go";

    // Opened again, the pad makes a mask again.
    manager()->startTutorial("step", true);
    padFrame(0.1f);
    ASSERT_TRUE(pad->isOpen());
    EXPECT_TRUE(pad->getMask());
}

TEST_F(TutorialMask, NoBackgroundNoMask) {
    gui->setState(MainGUI::kStateLoading);
    // With a value of 0 there is nothing to darken, so a pad set up under this setting has no
    // mask.
    setSettings({{92, 0.0}});
    // A pad of its own is built after the change, since the fixture's pad was set up with 0.7.
    auto bare = std::make_shared<GUITutorialPad>();
    bare->init();
    EXPECT_FALSE(bare->getMask());
}

}  // namespace

