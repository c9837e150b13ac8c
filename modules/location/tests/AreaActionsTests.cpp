// The location's decisions: what using a link does (one table of link fields and parameters
// against the main screen's calls, the posted events and the sent commands), what a click on a
// map object does, and the map's buttons.
#include <gtest/gtest.h>

#include <functional>
#include <list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/Platform.h"
#include "engine/render/CCRenderTexture.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/location/GUIAreaLinkConfirmWindow.h"
#include "modules/location/GUIAreaLinkDialog.h"
#include "modules/location/GUITeleportDialog.h"
#include "modules/location/GUITeleportItemBuyDialog.h"
#include "gui/GUILabel.h"
#include "gui/cells/GUICell.h"
#include "modules/arena/GUIAttackPanel.h"
#include "modules/fight/model/FightModel.h"
#include "modules/location/FarmObject.h"
#include "modules/location/GUIArea.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/AmfContainers.h"
#include "records/ItemRecords.h"
#include "records/NpcShopRecords.h"
#include "records/Settings.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/world/RecordedCommands.h"
#include "world/WorldStaticData.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

using cocos2d::CCPoint;
using MainScreen::WindowCallRecorder;

// Gives each test a main screen, a map and a location, and catches what an action causes at its
// outlets: window calls in callRecorder, commands in sent, alerts in alerts. Module events are
// caught by a BusRecorder that the test makes itself. Windows the recorder does not log are
// checked through their own state, such as isOpen.
class AreaActionsTest : public LocationTest {
public:
    /// The window calls, recorded while attached.
    WindowCallRecorder callRecorder;
    using Fields = std::vector<std::pair<std::string, core::Amf>>;
    /// One link with its fields (the id, "fromId" the player's area unless given).
    void storeLink(int id, const Fields& fields) {
        // The defaults come first, so a given field replaces them: {"fromId", 99} turns the link
        // into one of another area.
        core::Amf record = object({{"id", id}, {"fromId", kPlayerArea}, {"title", "link"}});
        for (const auto& field : fields) record[field.first] = field.second;
        // The stored table holds this one link. A test that needs two links at once has to build
        // its own table.
        AmfLongMap<AreaLink> links;
        links[id] = AreaLink(record);
        store(&World::setAreaLinks, std::move(links));
    }

protected:
    void SetUp() override {
        LocationTest::SetUp();
        keepSentCommands(sent);
        // The observer captures this fixture, so TearDown has to remove it before the fixture is
        // destroyed.
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool,
                                         bool) { alerts.push_back(title + "|" + text); });
        // Attached before the main screen is built, and cleared again after the build, so that the
        // calls made while the windows are set up do not show in a test's expectations.
        callRecorder.attach();
        callRecorder.clear();
        keepUnusedWindows("AreaActions");
        gui = std::make_shared<MainGUI>();
        gui->rebuildRegistry();  // the windows the openers reach
        gui->refreshHud();
        callRecorder.clear();
        // The world gets the main screen only when its registry is built, and the location is made
        // after that, so actions reach their windows through the world.
        world->setMainGUI(gui);
        map = std::make_shared<AreaMap>();
        area = std::make_shared<GUIArea>(map);
        area->init();
        UserVO::Data& d = world->getUserVO()->getData();
        // Defaults under which no movement check blocks: room in the backpack, a vigour cost of
        // 100 percent and full vigour.
        d.m_attrs = {{"bagSize", 30}, {"agilCostMult", 100}};
        d.m_skills = {{"maxAgil", 100}};
        d.m_agilT0 = 1.0;
        d.m_agilT1 = 2.0;  // full long ago
    }
    void TearDown() override {
        // The location goes before the map it was made with. The observers and the recorder are
        // detached before the main screen is dropped, so nothing is reported to the fixture while
        // windows are destroyed.
        area.reset();
        map.reset();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        callRecorder.clear();
        callRecorder.detach();
        // The user's data belongs to the world and outlives the fixture, so the values set in
        // SetUp are taken back by hand.
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_attrs.clear();
        d.m_skills.clear();
        d.m_agilT0 = d.m_agilT1 = 0.0;
        gui.reset();
        stopKeepingWindows("AreaActions");
        LocationTest::TearDown();
    }

    /// The calls the main screen's windows logged, as "class op args" (lifetime ones left out).
    std::vector<std::string> guiCalls() const {
        std::vector<std::string> out;
        for (const auto& call : callRecorder.calls()) {
            // Creation and destruction depend on when a window is first needed, not on the action
            // under test.
            if (call.op == "create" || call.op == "destroy" || call.op == "construct") continue;
            // Without arguments there is no trailing space: "GUIChest open", but "GUIChest store
            // 3,false".
            out.push_back(call.cls + " " + call.op + (call.args.empty() ? "" : " " + call.args));
        }
        return out;
    }
    // Shortens each command to its name, id and way of travel. A processLink with id 5 and
    // "teleport" false becomes "processLink 5 walk"; a command without a "teleport" key gets
    // neither word, as in "attackBot 3".
    std::vector<std::string> commands() const {
        std::vector<std::string> out;
        for (const auto& cmd : sent) {
            std::string text = cmd.get("cmd").toString();
            if (cmd.hasKey("id")) text += " " + cmd.get("id").toString();
            if (cmd.hasKey("teleport")) text += cmd.get("teleport").toBool() ? " teleport" : " walk";
            out.push_back(text);
        }
        return out;
    }
    std::vector<std::string> modules(const BusRecorder& bus) const {
        std::vector<std::string> out;
        // Each event must carry "module" as a std::string: at throws when the key is absent, and
        // any_cast throws when the value has another type.
        for (const auto& params : bus.of(BusEvent::kOpenModule))
            out.push_back(boost::any_cast<std::string>(params.at("module")));
        return out;
    }
    // Gives the derived fixtures and the row tables a short way to write runAction's parameters.
    static core::Amf params(std::initializer_list<std::pair<std::string, core::Amf>> members) {
        return object(members);
    }

    // Shared with the world through setMainGUI, so resetting this pointer alone need not destroy
    // the main screen.
    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<AreaMap> map;
    std::shared_ptr<GUIArea> area;
    std::vector<core::Amf> sent;
    std::vector<std::string> alerts;
};

// Each row stores its own link 5, runs it and compares the result and all four kinds of effect, so
// an unexpected effect fails a row just as a missing one does.
TEST_F(AreaActionsTest, RunActionFollowsTheLinkFieldsAndParameters) {
    struct Row {
        const char* what;
        // A function and not a link, because the table is built before the loop and every row has
        // to store its link just before it runs.
        std::function<void(AreaActionsTest&)> link;  // stores link 5
        core::Amf params;
        bool result;
        std::vector<std::string> guiCalls;
        std::vector<std::string> modules;
        std::vector<std::string> commands;
        std::vector<std::string> alerts;
    };
    // The inner lambda copies the fields, since the argument is gone by the time the row calls it.
    const auto link = [](Fields fields) { return [fields](AreaActionsTest& t) { t.storeLink(5, fields); }; };
    const core::Amf none = params({});
    // The rows also fix which field wins. A house, a mini-game and a sub-location open a window
    // and send nothing, the dress room only posts its module though "toId" is set, while the other
    // modules both act and send.
    const Row rows[] = {
        {"a link of another area does nothing",
         link({{"fromId", 99}, {"toId", 1}}),
         none,
         true,
         {},
         {},
         {},
         {}},
        {"from any area", link({{"fromId", 0}, {"toId", 1}}), none, true, {}, {}, {"processLink 5 walk"}, {}},
        {"a house opens the chest",
         link({{"houseId", 3}}),
         none,
         true,
         {"GUIChest close", "GUIChest store 3,false", "GUIChest open"},
         {},
         {},
         {}},
        {"a mini-game opens its window",
         link({{"miniGameId", 4}}),
         none,
         true,
         {"GUIMiniGameWindow setup 4"},
         {},
         {},
         {}},
        {"the dress room only posts its module",
         link({{"toId", 1}, {"clientData", "module: dressroom"}}),
         none,
         true,
         {},
         {"dressroom"},
         {},
         {}},
        {"the sea dock opens and the link is sent",
         link({{"clientData", "{module: seadock}"}}),
         none,
         true,
         // The list mode's rebuild: the empty dock's list chooses no ship (364 with "").
         {"GUISeaDock clearTextField", "GUISeaDock setMode 0", "GUISeaDock setHelpButtonVisible true",
          "GUISeaDock open", "GUISeaDock rebuild 0", "GUISeaDock clear", "GUISelectShipList refresh",
          "GUISeaDock selectShip", "GUISeaDock showPage 1", "GUIUpgradeShipPage setShip"},
         {},
         {"processLink 5 walk"},
         {}},
        {"the clan exchanger posts and sends",
         link({{"clientData", "module: clanexchanger"}}),
         none,
         true,
         {},
         {"clanexchanger"},
         {"processLink 5 walk"},
         {}},
        {"class selection posts and sends",
         link({{"clientData", "module: selectclass"}}),
         none,
         true,
         {},
         {"selectclass"},
         {"processLink 5 walk"},
         {}},
        {"a sub-location opens its window", link({{"subAreaId", 4}}), none, true, {}, {}, {}, {}},
        {"the items component reopens its window",
         link({{"toId", 1}, {"clientData", "component: areaItems"}}),
         none,
         true,
         {},
         {},
         {},
         {}},
        {"another component sends nothing",
         link({{"toId", 1}, {"clientData", "component: other"}}),
         none,
         true,
         {},
         {},
         {},
         {}},
        {"a confirmation text opens the link dialog",
         link({{"toId", 1}, {"confirmText", "Sure?"}}),
         none,
         true,
         {},
         {},
         {},
         {}},
        {"confirmed, the link is sent",
         link({{"toId", 1}, {"confirmText", "Sure?"}}),
         params({{"ignoreConfirm", true}}),
         true,
         {},
         {},
         {"processLink 5 walk"},
         {}},
        {"a bot that is no NPC stops before sending",
         link({{"toId", 1}}),
         params({{"bot", true}, {"npc", 0}}),
         false,
         {},
         {},
         {},
         {}},
        {"an NPC bot sends",
         link({{"toId", 1}}),
         params({{"bot", true}, {"npc", 1}}),
         true,
         {},
         {},
         {"processLink 5 walk"},
         {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // Replaces link 5 of the previous row, so the rows do not depend on each other's fields.
        row.link(*this);
        // Cleared after the link is stored and right before the action, so that only the action's
        // effects are compared.
        sent.clear();
        alerts.clear();
        callRecorder.clear();
        // A new recorder for each row starts with no events, so an earlier row's module cannot
        // satisfy a later one.
        BusRecorder bus({BusEvent::kOpenModule});
        EXPECT_EQ(area->runAction(5, row.params), row.result);
        // Posted events wait in the queue until the flush; without it the module lists would be
        // compared too early.
        Model::getInstance()->flush();
        EXPECT_EQ(guiCalls(), row.guiCalls);
        EXPECT_EQ(modules(bus), row.modules);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(alerts, row.alerts);
    }
    // Only link 5 was ever stored here, so id 77 takes the path on which the link is not found.
    EXPECT_FALSE(area->runAction(77, none)) << "no such link";
}

// Three goals cover the search: a points at link 5 alone, b at 6 and 5, c only at 6. The expected
// template 66 is b's, so a later match replaces an earlier one, and a later goal without a match
// changes nothing.
TEST_F(AreaActionsTest, ASubLocationOpensWithTheGoalThatPointsAtItsLink) {
    storeLink(5, {{"subAreaId", 4}});
    TaskGoal first;
    // Field 0 is the template's id, the value goalTemplateForLink returns.
    first.m_fields.setInt(0, 55);
    TaskGoal last;
    last.m_fields.setInt(0, 66);
    TargetObjectVO target;
    target.setId(5);
    TargetObjectVO other;
    other.setId(6);
    GoalVO a;
    a.setTemplate(&first);
    a.setAreaLinks({target});
    GoalVO b;
    b.setTemplate(&last);
    // The link is second in b's list, so a search that looked only at a goal's first target would
    // miss it and give 55.
    b.setAreaLinks({other, target});
    GoalVO c;
    c.setTemplate(&first);
    c.setAreaLinks({other});
    TaskVO task;
    // The goals are keyed 1, 2 and 3, which sets the order in which "last" is meant.
    task.setGoals({{1, a}, {2, b}, {3, c}});
    auto& tasks = world->getUserVO()->getData().m_tasks;
    tasks[3] = task;
    EXPECT_EQ(GUIArea::goalTemplateForLink(*world->getUserVO(), 5), 66) << "the last goal that points at it";
    EXPECT_EQ(GUIArea::goalTemplateForLink(*world->getUserVO(), 7), 0) << "no goal points at it";
    EXPECT_TRUE(area->runAction(5, params({})));
    // Emptied before the checks that can leave the test early. The goals were given the addresses
    // of the local templates, so the task must not stay in the user's data after this function.
    tasks.clear();
    // The sub-location window does not appear in the recorder's log, so its opening is read from
    // the window itself below.
    EXPECT_TRUE(guiCalls().empty());
    auto window = World::getInstance()->getMainGUI()->getSubAreaWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSubAreaId(), 4);
    EXPECT_TRUE(commands().empty());
}

// The link has both a countdown and a confirmation, which shows their order. Each step is entered
// again with its own "ignore" parameter, and the command goes out only at the last one.
TEST_F(AreaActionsTest, AnActionDurationRunsTheLoaderThenTheConfirmationThenTheLink) {
    storeLink(5, {{"toId", 1}, {"actionDuration", 5}, {"areaLinkConfirmationId", 2}});
    EXPECT_TRUE(area->runAction(5, params({})));
    ASSERT_TRUE(gui->isLoaderShown());
    const MainGUI::LoaderRequest& loader = gui->getLoaderRequest();
    EXPECT_EQ(loader.text, "Выполнение действия");
    // The request holds the moment at which the countdown ends, not its length: the clock's now
    // plus the 5 of "actionDuration".
    EXPECT_DOUBLE_EQ(loader.seconds, now + 5);
    EXPECT_FALSE(loader.abortable) << "no abort button";
    EXPECT_TRUE(loader.hasAbortCallback) << "the completion callback";
    EXPECT_TRUE(loader.keepOnTop) << "kept on top";
    // Nothing may be sent while the countdown is still running.
    EXPECT_TRUE(commands().empty());
    // The callback re-enters with "ignoreActionDuration": the confirmation window comes next.
    callRecorder.clear();
    // The test makes this second call itself, in place of the callback that the loader would run
    // at the end.
    EXPECT_TRUE(area->runAction(5, params({{"ignoreActionDuration", true}})));
    // The window takes the link; without the confirmation record it stays closed.
    EXPECT_EQ(gui->getAreaLinkConfirmWindow()->getLinkId(), 5);
    EXPECT_FALSE(gui->getAreaLinkConfirmWindow()->isOpen());
    EXPECT_TRUE(commands().empty());
    // "ignoreConfirm" alone is enough to send: it passes the countdown as well, although
    // "ignoreActionDuration" is not given here.
    EXPECT_TRUE(area->runAction(5, params({{"ignoreConfirm", true}})));
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // A bot's click skips the countdown.
    gui->hideLoader();
    // The loader was hidden just before, so finding it hidden afterwards shows that this call did
    // not start it again.
    EXPECT_TRUE(area->runAction(5, params({{"bot", true}, {"npc", 1}})));
    EXPECT_FALSE(gui->isLoaderShown());
}

// The same short vigour meets three links: one without a price gives an alert, one with a price
// opens the item dialog, and one with "toId" 0 is sent. After that the vigour cost is eased and
// the backpack is the obstacle.
TEST_F(AreaActionsTest, MovementChecksBlockOnlyLinksThatMove) {
    UserVO::Data& d = world->getUserVO()->getData();
    // Vigour 3.9 of 100: "agilCostMult" 150 and "agilAmount" 3 need 4.
    const double serverNow = getServerTime();
    // Vigour grows from empty at T0 to "maxAgil" at T1. 39 of 1000 seconds have passed, so 39 /
    // 1000 * 100 gives 3.9. T1 is written from the same serverNow so that the span is exactly
    // 1000.
    d.m_agilT0 = serverNow - 39.0;
    d.m_agilT1 = serverNow - 39.0 + 1000.0;
    // The cost is 3 * 150 / 100 = 4.5, taken as 4. That is just above 3.9, so the move is refused
    // by a narrow margin.
    d.m_attrs["agilCostMult"] = 150;
    storeLink(5, {{"toId", 1}, {"agilAmount", 3}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_EQ(alerts, std::vector<std::string>{"Сообщение|Перемещение невозможно\nНедостаточно бодрости"});
    EXPECT_TRUE(commands().empty());
    // A jump price opens the teleport-item dialog instead.
    storeLink(5, {{"toId", 1}, {"agilAmount", 3}, {"cost", 7}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_TRUE(gui->getTeleportItemBuyDialog()->isOpen());
    // rfind with position 0 can match only at the start, so 0 means that the message begins with
    // this text; what follows it is left open.
    EXPECT_EQ(
        gui->getTeleportItemBuyDialog()->getMessageLabel()->getText().rfind("У Вас недостаточно бодрости", 0),
        0u)
        << "the stamina message";
    // Closed so that the dialog does not remain over the following steps.
    gui->getTeleportItemBuyDialog()->close();
    // "toId" 0 is never blocked.
    storeLink(5, {{"toId", 0}, {"agilAmount", 3}});
    // The fields that blocked the move above are unchanged except for "toId", so the destination
    // alone lets this link through.
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // Overloaded without a price: the backpack window.
    d.m_attrs["bagSize"] = -1;
    // Back to the normal cost, and the next link has no "agilAmount", so vigour cannot be what
    // stops it.
    d.m_attrs["agilCostMult"] = 100;
    callRecorder.clear();
    storeLink(5, {{"toId", 1}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_TRUE(guiCalls().empty());
    // Looked up by name in the main screen. The cast gives null both when nothing is found and
    // when the window is of another class, and the assertion below covers both.
    auto boost = World::getInstance()->getMainGUI()->findChildByName("bagBoostWindow", true, false);
    auto* boostWindow = dynamic_cast<GUIBagBoostWindow*>(boost.get());
    ASSERT_TRUE(boostWindow);
    EXPECT_TRUE(boostWindow->isOpen());
    // The window keeps the link's id as the action it was opened for.
    EXPECT_EQ(boostWindow->getActionId(), 5);
    // sent was not cleared, so the one command is still that of the link with "toId" 0; the
    // overloaded move added none.
    EXPECT_EQ(commands().size(), 1u);
}

/// A bot of the fixture's kind with its server values.
std::shared_ptr<Solid<BotObject2>> makeBot(AreaMap* map, int linkId, int npc, int botId, int areaId) {
    // A 10 x 10 object at (40, 60). The panel call expected in the click test carries these two
    // numbers.
    auto bot = solid<BotObject2>({255, 0, 0}, 40, 60, 10, 10, map);
    // Link id 0 means a bot without a link; initFromLink is then left out.
    if (linkId) bot->initFromLink(linkId, "");
    bot->setNpc(npc);
    bot->setBotId(botId);
    bot->setAreaId(areaId);
    return bot;
}

// Goes through the kinds of object a click can meet. The second argument tells the buttons apart:
// false is the left click, true another button.
TEST_F(AreaActionsTest, ClicksOnObjectsLeadToTheirActions) {
    storeLink(5, {{"toId", 1}});
    auto frame = std::make_shared<GUIMainAreaFrame>(map);
    // The panels get positions in main-screen coordinates, so the location's frame over the same
    // map has to be in place before the clicks.
    gui->setMainAreaFrame(frame);
    // An NPC bot with a link runs the link as a bot of its kind.
    area->onMapObjectClick(makeBot(map.get(), 5, 1, 3, kPlayerArea), false);
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // A bot that is no NPC: the left click hands it to its panel at its main-screen position (a
    // bot without a template leaves the panel closed).
    sent.clear();
    // The same link as above with "npc" 0. The click leads to the bot's panel and the link is not
    // sent.
    area->onMapObjectClick(makeBot(map.get(), 5, 0, 3, kPlayerArea), false);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(guiCalls(), (std::vector<std::string>{"GUIBotPanel setBot 3,40,60"}));
    // Another button on a bot of the shown location without link or fight attacks it.
    callRecorder.clear();
    // Area id 0 counts as the shown location, while 99 below does not.
    area->onMapObjectClick(makeBot(map.get(), 0, 0, 3, 0), true);
    EXPECT_EQ(commands(), std::vector<std::string>{"attackBot 3"});
    // Attacking closes the panel left from the click before.
    EXPECT_EQ(guiCalls(), std::vector<std::string>{"GUIBotPanel close"});
    sent.clear();
    area->onMapObjectClick(makeBot(map.get(), 0, 0, 3, 99), true);
    EXPECT_TRUE(commands().empty()) << "a bot of another location";
    // SWF objects without a link: a battleground player's attack panel, else a fight's dialog.
    callRecorder.clear();
    auto slot = solid<SwfObject2>({0, 0, 255}, 15, 25, 5, 5, map.get());
    // No link is set on this object. The record id alone makes it a battleground player, and it is
    // the first number the attack panel receives.
    slot->setPlayerRecordId(42);
    area->onMapObjectClick(slot, false);
    EXPECT_EQ(guiCalls(),
              (std::vector<std::string>{"GUIAttackPanel showFor 42,15,25", "GUIAttackPanel open"}));
    BusRecorder bus({BusEvent::kOpenModule});
    // The player's id has to go back to 0, because a player on the slot is preferred to its fight.
    slot->setPlayerRecordId(0);
    slot->setFightId("f1");
    area->onMapObjectClick(slot, false);
    // The dialog is requested by a posted event, which reaches the recorder only with the flush.
    Model::getInstance()->flush();
    EXPECT_EQ(modules(bus), std::vector<std::string>{"areaFightsDialog"});
    // Nothing without an object.
    area->onMapObjectClick(nullptr, false);
}

// The location's figure slots come from a link that holds them: a click on the figure of a player
// opens the attack panel with that player's record and does not walk the link; the same figure
// without a slot flag walks it.
TEST_F(AreaActionsTest, AFigureSlotOfALinkOpensTheAttackPanelForItsPlayer) {
    // "toId" 0 keeps the movement checks out of the way, so a missing command can only come from
    // the slot's own handling.
    storeLink(6, {{"toId", 0}});
    // Makes a figure of link 6 with the given description. Both cases carry the same player, so
    // only the "oppTeamUser" flag differs between them.
    const auto figure = [this](const std::string& description) {
        auto slot = solid<SwfObject2>({0, 0, 255}, 15, 25, 5, 5, map.get());
        // EXPECT and not ASSERT: a failed ASSERT returns without a value, which does not compile
        // in a lambda that returns the slot.
        EXPECT_TRUE(slot->initFromLink(6, description));
        // The record is set although the second figure has no slot flag, which shows that a player
        // record alone does not turn the click into an attack.
        slot->setPlayerRecord(BaseUser(object({{"id", 42}, {"nick", "Ратибор"}, {"level", 7}})));
        return slot;
    };
    sent.clear();
    callRecorder.clear();
    // The description gives y as -25 while the panel is called with 25: descriptions count y
    // downwards, the map upwards.
    area->onMapObjectClick(figure("{type: swf, x: 15, y: -25, oppTeamUser: 1}"), false);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(guiCalls(), (std::vector<std::string>{"GUIAttackPanel showFor 42,15,25", "GUIAttackPanel open"}));
    // Found by name and cast, so that the player record handed over can be read from the real
    // panel.
    auto panel = std::dynamic_pointer_cast<GUIAttackPanel>(gui->findChildByName("GUIAttackPanel", true, false));
    ASSERT_TRUE(panel);
    // Field 2 holds the nick and field 4 the level. The whole record has to arrive, not just the
    // id that the logged call shows.
    EXPECT_EQ(panel->getUser().m_fields.getString(2), "Ратибор");
    EXPECT_EQ(panel->getUser().m_fields.getInt(4), 7);

    callRecorder.clear();
    area->onMapObjectClick(figure("{type: swf, x: 15, y: -25}"), false);
    // sent still runs on from the first click. That click sent nothing, so the single command
    // belongs to this one.
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 6 walk"});
    EXPECT_TRUE(guiCalls().empty());
}

// Keeps the positions it is clicked at and does nothing else, so no gathering starts during the
// test.
class RecordingFarm : public FarmObject {
public:
    explicit RecordingFarm(AreaMap* map) : FarmObject(map, 0) {}
    void onClick(const CCPoint& position) override { clicked.push_back(position); }
    std::vector<CCPoint> clicked;
};

// The object's own position and the map's are added: (100, 50) + (7, 8) gives (107, 58). The
// object's local position alone would be (7, 8).
TEST_F(AreaActionsTest, AGatheringObjectGetsItsWorldPosition) {
    map->setPosition(CCPoint(100.f, 50.f));
    auto farm = std::make_shared<RecordingFarm>(map.get());
    farm->setPosition(CCPoint(7.f, 8.f));
    area->onMapObjectClick(farm, false);
    ASSERT_EQ(farm->clicked.size(), 1u);
    EXPECT_FLOAT_EQ(farm->clicked[0].x, 107.f);
    EXPECT_FLOAT_EQ(farm->clicked[0].y, 58.f);
}

TEST_F(AreaActionsTest, ButtonsTakeTheirStyleCaptionAndPlace) {
    struct Row {
        const char* type;
        const char* style;
    };
    // The size words "Mini" and "Huge" do not count for the style, an empty type falls back to
    // "Green", and a name such as "Blue" passes unchanged.
    for (const Row& row : {Row{"RedMini", "Red"}, Row{"RedHuge", "Red"}, Row{"GreenHuge", "Green"},
                           Row{"GreenMini", "Green"}, Row{"", "Green"}, Row{"Blue", "Blue"}})
        EXPECT_EQ(GUIAreaButton::styleFor(row.type), row.style) << row.type;

    // The link's title is filled and its button title empty, so the two sources of a caption can
    // be told apart.
    storeLink(5, {{"toId", 1}, {"title", "Путь: Опушка"}, {"areaObjBtnTitle", ""}});
    GUIAreaButton titled(map.get());
    // "title: 1" takes "areaObjBtnTitle" even when it is empty. Without the key, as for the next
    // button, the caption is the link's title.
    ASSERT_TRUE(titled.initFromLink(5, "type: button, x: 100, y: 50, title: 1"));
    EXPECT_EQ(titled.getCaption(), "") << "the button title, even when empty";
    GUIAreaButton plain(map.get());
    ASSERT_TRUE(plain.initFromLink(5, "type: button, x: 100, y: 50, buttonType: RedMini"));
    EXPECT_EQ(plain.getCaption(), "Путь: Опушка");
    EXPECT_EQ(plain.getStyle(), "Red");
    // An unknown link is refused with false, also on a button that was set up before.
    EXPECT_FALSE(plain.initFromLink(77, "type: button")) << "no link";

    // Hangs below and right of (100, -50); hits strictly inside.
    const float w = static_cast<float>(plain.getButton()->getWidth());
    const float h = static_cast<float>(plain.getButton()->getHeight());
    // The inner points lie one unit from the borders, so a button no larger than that would make
    // them fall outside.
    ASSERT_GT(w, 2.f);
    ASSERT_GT(h, 1.f);
    EXPECT_TRUE(plain.hitTest(CCPoint(101.f, -51.f)));
    // The corner opposite to the first point, one unit inside; the two together show the whole
    // extent of the area.
    EXPECT_TRUE(plain.hitTest(CCPoint(100.f + w - 1.f, -50.f - h + 1.f)));
    // Each border point moves just one coordinate onto the edge and leaves the other inside, so a
    // failure names the side that is wrong.
    EXPECT_FALSE(plain.hitTest(CCPoint(100.f, -51.f))) << "left border";
    EXPECT_FALSE(plain.hitTest(CCPoint(101.f, -50.f))) << "top border";
    EXPECT_FALSE(plain.hitTest(CCPoint(100.f + w, -51.f))) << "right border";
    EXPECT_FALSE(plain.hitTest(CCPoint(101.f, -50.f - h))) << "bottom border";
    // Selection and hover press the button.
    plain.setSelected(true);
    EXPECT_TRUE(plain.getButton()->isPressed());
    plain.setSelected(false);
    EXPECT_FALSE(plain.getButton()->isPressed());
}

// Opens the dialog for an unknown link, for a known one, for a second one while it is open, and
// then answers with each button.
TEST_F(AreaActionsTest, TheLinkDialogAsksThenSendsOrDropsTheLink) {
    auto dialog = gui->getAreaLinkDialog();
    ASSERT_TRUE(dialog);
    gui->openAreaLinkDialog(77);
    EXPECT_EQ(dialog->getLinkId(), 77) << "an unknown link only changes the id";
    EXPECT_FALSE(dialog->isOpen());

    // Both links are needed at once, so the table is built here; storeLink would keep only one of
    // them.
    AmfLongMap<AreaLink> links;
    links[5] = AreaLink(object({{"id", 5},
                                {"fromId", kPlayerArea},
                                {"toId", 1},
                                {"title", "Мост"},
                                {"confirmText", "Перейти мост?"}}));
    links[6] = AreaLink(object({{"id", 6},
                                {"fromId", kPlayerArea},
                                {"toId", 2},
                                {"title", "Брод"},
                                {"confirmText", "Перейти брод?"}}));
    store(&World::setAreaLinks, std::move(links));
    gui->openAreaLinkDialog(5);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getText()->getText(), "Перейти мост?");
    // Moves the open dialog away from its place, so that a replacement which placed it again would
    // show in getX.
    dialog->setPosition(10, 20, Gui::Units::kCentre);
    gui->openAreaLinkDialog(6);
    EXPECT_EQ(dialog->getText()->getText(), "Перейти брод?") << "replaced while open";
    EXPECT_EQ(dialog->getX(), 10) << "not moved";
    // The two buttons share one width, which never falls below 200 scaled units, whatever the
    // length of their captions.
    EXPECT_EQ(dialog->getYesButton()->getWidth(), dialog->getNoButton()->getWidth());
    EXPECT_GE(dialog->getYesButton()->getWidth(), Gui::Units::S(200.f));

    sent.clear();
    // Hands the click straight to the dialog's handler with the button as its source, so no screen
    // coordinates are involved.
    dialog->onWidgetEvent(dialog->getNoButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_TRUE(commands().empty()) << "\"Нет\" sends nothing";
    EXPECT_FALSE(dialog->isOpen());
    gui->openAreaLinkDialog(6);
    dialog->onWidgetEvent(dialog->getYesButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The link has a "confirmText", so running it plainly would open the dialog again. The command
    // shows that the answer skips the question.
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 6 walk"});
    EXPECT_FALSE(dialog->isOpen());
}

// The window can be opened with a link, with an action record or with both. The steps show which
// confirmation it takes and what its button then runs.
TEST_F(AreaActionsTest, TheConfirmationWindowShowsTheLinksConfirmationOrTheActions) {
    AmfLongMap<AreaLinkConfirmation> confirmations;
    // Field 0 is the character's id and field 1 the text. Confirmations 2 and 3 use the stored
    // character 40, and 4 names 41, which is not in the table.
    confirmations[2].m_fields.setInt(0, 40);
    confirmations[2].m_fields[1] = std::string("Путь опасен.");
    confirmations[3].m_fields.setInt(0, 40);
    confirmations[3].m_fields[1] = std::string("Подтвердите действие.");
    confirmations[4].m_fields.setInt(0, 41);  // no such NPC
    store(&World::setAreaLinkConfirmations, std::move(confirmations));
    AmfLongMap<Npc> npcs;
    // Field 3 is the path of the character's picture, the one the window mirrors.
    npcs[40].m_fields[3] = std::string("images/npcs/40.png");
    store(&World::setNpcs, std::move(npcs));
    auto window = gui->getAreaLinkConfirmWindow();
    ASSERT_TRUE(window);
    // An action record as the window reads it: field 1 is the token that goes back with the
    // command, field 3 the confirmation's id.
    const auto record = [](const std::string& token, int confirmationId) {
        PropertyBag bag;
        bag[1] = token;
        bag.setInt(3, confirmationId);
        return bag;
    };

    // The link's confirmation wins over the record's.
    storeLink(5, {{"toId", 1}, {"areaLinkConfirmationId", 2}});
    // Both sources are valid here, 2 from the link and 3 from the record, so the one chosen is a
    // real preference and not a fallback.
    gui->openAreaLinkConfirm(5, record("tok", 3));
    ASSERT_TRUE(window->isOpen());
    EXPECT_EQ(window->getLinkId(), 5);
    ASSERT_TRUE(window->getPicture());
    EXPECT_TRUE(window->getPicture()->isFlipX()) << "the picture is mirrored";
    // "Продолжить" runs the link without asking again, not the record's action.
    sent.clear();
    window->onWidgetEvent(window->getContinueButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(window->isOpen());
    // A single processLink and no processAction: the record's token stays unused when a link is
    // given.
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // The link used again asks again.
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_TRUE(window->isOpen());
    window->close();
    // Without a location screen it runs nothing; the window still closes.
    gui->setMainAreaFrame(nullptr);
    // The empty record is enough, because the link brings its own confirmation.
    gui->openAreaLinkConfirm(5, PropertyBag());
    ASSERT_TRUE(window->isOpen());
    sent.clear();
    window->onWidgetEvent(window->getContinueButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    EXPECT_FALSE(window->isOpen());
    // The link runs through the location's frame; with the frame removed the button has nothing to
    // run it on.
    EXPECT_TRUE(commands().empty());

    // A record alone sends its action.
    gui->openAreaLinkConfirm(0, record("tok", 3));
    ASSERT_TRUE(window->isOpen());
    sent.clear();
    window->onWidgetEvent(window->getContinueButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    // The command's fields are read one by one, since commands() leaves out the token.
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "processAction");
    EXPECT_EQ(sent[0].get("token").toString(), "tok");

    // A missing confirmation or character opens nothing.
    for (int confirmationId : {0, 9, 4}) {
        gui->openAreaLinkConfirm(0, record("tok", confirmationId));
        EXPECT_FALSE(window->isOpen()) << confirmationId;
        // The check for the character comes before the building, so no half-made content is left
        // behind in the closed window.
        EXPECT_FALSE(window->getContent()) << confirmationId;
    }
}

// Draws the window alone into a texture and reads single pixels on both sides of each edge of the
// backdrop.
TEST_F(AreaActionsTest, TheConfirmationBackdropLeavesTheMarginsOfTheFrame) {
    // The lengths of a full-size screen, so that the margins are whole pixels.
    const auto director = cocos2d::CCDirector::getInstance();
    // The size is kept because the director is shared with the other tests.
    const cocos2d::CCSize before = director->getWinSize();
    director->setWinSize(cocos2d::CCSize(2560, 1600));
    // The scale factor is remembered between calls, so a new window size has no effect on the
    // units until it is reset.
    resetScreenScaleFactor();
    const int s4 = Gui::Units::S(4.f), s8 = 2 * s4;
    // With an s4 below 2 a margin would be too thin to sample one pixel beside its edge.
    ASSERT_GE(s4, 2);
    auto window = std::make_shared<GUIAreaLinkConfirmWindow>();
    // The size can go back at once: the scale factor stays as it was computed for the large screen
    // until the reset after drawing, so draw still works with the same s4 as the test.
    director->setWinSize(before);
    constexpr int kW = 120, kH = 80;
    // Automatic sizing would fit the window to its content and change the 120 x 80 that the
    // texture and the pixel positions rely on.
    window->setAutoWidth(false);
    window->setAutoHeight(false);
    window->setSize(kW, kH);
    auto rt = cocos2d::CCRenderTexture::create("", kW, kH, false);
    ASSERT_NE(rt, nullptr);
    // White, so that an untouched margin reads exactly 255 and any darkening comes from the
    // backdrop.
    rt->beginWithClear(1.f, 1.f, 1.f, 1.f);
    // The class name in the call turns off virtual dispatch, so exactly this class's draw runs.
    window->GUIAreaLinkConfirmWindow::draw();
    rt->end();
    resetScreenScaleFactor();
    auto image = std::make_shared<cocos2d::CCImage>();
    ASSERT_TRUE(rt->readToImage(image, 0, 0, 0, 0));
    // Rows from the top; the backdrop spans (s4, s4) to (w - s8, h - s8) from the bottom left.
    const auto red = [&](int x, int yUp) {
        return static_cast<int>(image->getData()[(static_cast<std::size_t>(kH - 1 - yUp) * kW + x) * 4]);
    };
    // White with 15 percent left is 255 * 0.15 = 38.25; the tolerance of 3 allows for rounding in
    // the blending.
    EXPECT_NEAR(red(s4, s4), 38, 3) << "85 % black over white";
    EXPECT_NEAR(red(kW - s8 - 2, kH - s8 - 2), 38, 3);
    EXPECT_EQ(red(s4 - 1, s4), 255) << "left margin";
    EXPECT_EQ(red(s4, s4 - 1), 255) << "bottom margin";
    // The first column past the backdrop. With s4 = 4, for example, s8 is 8 and the right margin
    // starts at x = 112. The right and top margins are twice as wide as the left and bottom ones.
    EXPECT_EQ(red(kW - s8, kH / 2), 255) << "right margin";
    EXPECT_EQ(red(kW / 2, kH - s8), 255) << "top margin";
}

/// The teleport fixture: areas 7 (the player's) and 8 joined by link 5 of cost 300; the teleport
/// item template 50 offered by the store NPC 2 as offer 60.
class TeleportTest : public AreaActionsTest {
protected:
    // Runs after the base fixture, since it uses the base's world, main screen and storeLink.
    void SetUp() override {
        AreaActionsTest::SetUp();
        AmfLongMap<Area> areas;
        for (int id : {kPlayerArea, 8}) {
            // Field 0 is the id, 25 the title the dialog shows and 6 the map picture.
            areas[id].m_fields.setInt(0, id);
            areas[id].m_fields[25] = std::string("Область ") + std::to_string(id);
            areas[id].m_fields[6] = std::string("images/areas/") + std::to_string(id) + ".png";
        }
        store(&World::setAreas, std::move(areas));
        storeLink(5, {{"toId", 8}, {"cost", 300}});
        Settings settings;
        settings.m_fields.setInt(8, 2);
        settings.m_fields.setInt(20, 2);
        // Field 26 names the item template that a teleport uses up. It must be the key of the
        // template below and of the offer's field 2, or the item dialog has nothing to sell.
        settings.m_fields.setInt(26, 50);
        store(&World::setSettings, std::move(settings));
        AmfLongMap<ItemTpl> tpls;
        tpls[50].m_fields.setInt(0, 50);
        tpls[50].m_fields[8] = std::string("Свиток");
        tpls[50].m_fields.setInt(26, 5);
        store(&World::setItemTpls, std::move(tpls));
        AmfLongMap<NpcItem> offers;
        NpcItem& offer = offers[60];
        // The offer's fields 0 to 3 are its id, the selling NPC, the item template and the price,
        // which the item dialog reports as 5.
        offer.m_fields.setInt(0, 60);
        offer.m_fields.setInt(1, 2);
        offer.m_fields.setInt(2, 50);
        offer.m_fields.setInt(3, 5);
        offer.m_fields.setInt(4, 2);
        store(&World::setNpcItems, std::move(offers));
        // The index is made from the stored offers, so it has to follow setNpcItems.
        world->indexNpcItems();
        UserVO::Data& d = world->getUserVO()->getData();
        // Enough for every check by default: the level is above the 2 needed to teleport and the 4
        // needed to attack, and the money covers the route's 300. A test lowers the one value it
        // is about.
        d.m_level = 5;
        d.m_money = 1000;
        d.m_bag.clear();
    }
    void TearDown() override {
        // Put back before the base's TearDown, while the world's user and the fight model are
        // still set up. Both are shared, so a level or an active fight left here would reach the
        // next test.
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_level = 0;
        d.m_money = 0;
        d.m_bag.clear();
        FightModel::getInstance()->setActive(false);
        AreaActionsTest::TearDown();
    }
    // Puts one item of template 50, the teleport item, into the backpack.
    void giveTeleportItem() {
        world->getUserVO()->getData().m_bag.addItem(
            ItemData(object({{"id", "t1"}, {"itemTplId", 50}, {"place", "bag"}})));
    }
    // The dialog's parameters with a player's name in field 2; an empty bag stands for nobody
    // named.
    static PropertyBag nick(const std::string& name) {
        PropertyBag bag;
        bag[2] = name;
        return bag;
    }
};

TEST_F(TeleportTest, TheCostFollowsTheRouteAndTheMultiplier) {
    struct Row {
        int mult;
        int cost;
        int expected;
    };
    UserVO* user = world->getUserVO();
    // The multiplier is a percentage: 300 * 50 / 100 is 150, and 7 * 150 / 100 = 10.5 is cut to
    // 10. A multiplier of 0 counts as not set and leaves 300; it does not make the route free.
    for (const Row& row : {Row{50, 300, 150}, Row{150, 7, 10}, Row{0, 300, 300}}) {
        storeLink(5, {{"toId", 8}, {"cost", row.cost}});
        user->getData().m_attrs["teleportCostMult"] = row.mult;
        // A new list for each row, so the route found earlier cannot pass for this row's result.
        std::list<int> route;
        EXPECT_EQ(Teleport::routeCost(*user, 8, route), row.expected) << row.mult;
        EXPECT_EQ(route, std::list<int>{5});
    }
    // Removed so that the price in the text is the link's own 120.
    user->getData().m_attrs.erase("teleportCostMult");
    storeLink(5, {{"toId", 8}, {"cost", 120}});
    auto dialog = gui->getTeleportDialog();
    gui->openTeleportDialog(8, 0, PropertyBag());
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getPayText()->getText(), "ЗАПЛАТИТЬ {MONEY 120}\nЗА ПЕРЕМЕЩЕНИЕ");
    EXPECT_TRUE(dialog->getPayButton()->isVisible());
    // A trip to another area offers payment and no attack; for the player's own area the next test
    // shows the opposite.
    EXPECT_FALSE(dialog->getAttackButton()->isVisible());
    EXPECT_EQ(dialog->getAreaTitle()->getText(), "Область 8");
    dialog->close();
    gui->openTeleportDialog(99, 0, PropertyBag());
    EXPECT_FALSE(dialog->isOpen()) << "no area record";
}

TEST_F(TeleportTest, APlayerHereCanBeAttackedFromLevelFour) {
    auto dialog = gui->getTeleportDialog();
    UserVO::Data& d = world->getUserVO()->getData();
    // Exactly the lowest level that is allowed; 3 is refused further down.
    d.m_level = 4;
    gui->openTeleportDialog(kPlayerArea, 0, nick("Враг"));
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_TRUE(dialog->getAttackButton()->isVisible());
    EXPECT_TRUE(dialog->getAttackLabel()->isVisible());
    EXPECT_FALSE(dialog->getPayButton()->isVisible());
    sent.clear();
    dialog->onWidgetEvent(dialog->getAttackButton().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "assault");
    // The name goes from field 2 of the parameters into the command unchanged.
    EXPECT_EQ(sent[0].get("nick").toString(), "Враг");
    EXPECT_TRUE(sent[0].get("assaultId").toBool());
    EXPECT_FALSE(dialog->isOpen());

    d.m_level = 3;
    gui->openTeleportDialog(kPlayerArea, 0, nick("Враг"));
    EXPECT_FALSE(dialog->isOpen()) << "below level 4";
    // The level is valid again, so the active fight is the only reason left for refusing.
    d.m_level = 4;
    FightModel::getInstance()->setActive(true);
    gui->openTeleportDialog(kPlayerArea, 0, nick("Враг"));
    EXPECT_FALSE(dialog->isOpen()) << "in a fight";
    // Ended before the last step, so that this refusal comes from the missing name alone.
    FightModel::getInstance()->setActive(false);
    gui->openTeleportDialog(kPlayerArea, 0, PropertyBag());
    EXPECT_FALSE(dialog->isOpen()) << "nobody named here";
}

TEST_F(TeleportTest, TheClanHallNeedsAClanAndTheLevel) {
    ClanSettings clan;
    // Field 13 makes area 8 the clan hall. Field 9 points at clan level 3, whose field 1 asks for
    // player level 10 in the table below.
    clan.m_fields.setInt(13, 8);
    clan.m_fields.setInt(9, 3);
    store(&World::setClanSettings, std::move(clan));
    AmfLongMap<ClanLevel> levels;
    levels[3].m_fields.setInt(1, 10);
    store(&World::setClanLevels, std::move(levels));
    auto dialog = gui->getTeleportDialog();
    gui->openTeleportDialog(8, 0, PropertyBag());
    ASSERT_TRUE(dialog->isOpen());
    // The dialog opens although the trip is not allowed; only the way to pay is taken away.
    EXPECT_FALSE(dialog->getPayButton()->isVisible()) << "no clan, level 5 below 10";
    EXPECT_EQ(dialog->getCost(), 300) << "the cost is still computed";
}

TEST_F(TeleportTest, PayingChecksFightLevelCostItemAndMoney) {
    auto dialog = gui->getTeleportDialog();
    UserVO::Data& d = world->getUserVO()->getData();
    // Clears the records, opens the dialog anew and pays, so each step starts from the same state
    // and sees only its own effects. pay is called directly, without a click on the button.
    const auto payOnce = [&] {
        alerts.clear();
        sent.clear();
        gui->openTeleportDialog(8, 0, PropertyBag());
        dialog->pay();
    };
    // The item is missing here too, yet only the level is reported, so the level is checked before
    // the item.
    d.m_level = 1;
    payOnce();
    EXPECT_EQ(alerts, std::vector<std::string>{"Сообщение|Перемещение доступно с 2 уровня"});
    d.m_level = 5;
    // A route without a cost counts as no possible trip, not as a free one.
    storeLink(5, {{"toId", 8}, {"cost", 0}});
    payOnce();
    EXPECT_EQ(alerts, std::vector<std::string>{"Сообщение|Перемещение невозможно"});
    storeLink(5, {{"toId", 8}, {"cost", 300}});
    // Without the item the item dialog opens in teleport mode.
    payOnce();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(gui->getTeleportItemBuyDialog()->isOpen());
    // A cell with a parent has been put into the dialog and is not merely created.
    EXPECT_TRUE(gui->getTeleportItemBuyDialog()->getItemCell()->getParent()) << "the cell shows";
    gui->getTeleportItemBuyDialog()->close();
    // The item has to be there first, because its absence is noticed before the money is.
    giveTeleportItem();
    d.m_money = 100;
    payOnce();
    // Only the number of alerts is checked here, not their text.
    EXPECT_EQ(alerts.size(), 1u) << "the bank alert";
    EXPECT_TRUE(sent.empty());
    d.m_money = 1000;
    payOnce();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].get("cmd").toString(), "teleport");
    // The command carries the cost that was shown, equal to link 5's price with no multiplier set.
    EXPECT_EQ(sent[0].get("cost").toInt(), 300);
    EXPECT_FALSE(dialog->isOpen());
}

// The first flag, teleport mode, outranks the others: its row is also overloaded and tired, and
// the text mentions neither. With the item in hand both causes are named together; without it,
// being overloaded is named before being tired.
TEST_F(TeleportTest, TheItemDialogMessageFollowsModeAndFlags) {
    struct Row {
        bool teleport, hasItem, overloaded, tired, blocking;
        const char* text;
    };
    // The flags stand in the order of message's parameters: teleport, hasItem, overloaded, tired,
    // blocking.
    const Row rows[] = {
        {true, false, true, true, false,
         "Для перемещения посредством телепортации вам нужно купить этот предмет:"},
        {false, true, true, true, false,
         "Недостаточно бодрости и рюкзак перегружен. Перемещение возможно только посредством телепортации."},
        {false, true, false, true, false,
         "Недостаточно бодрости. Перемещение возможно только посредством телепортации."},
        {false, true, true, false, true,
         "Рюкзак перегружен. И вы не можете телепортироваться, так как у вас есть предмет, запрещающий "
         "телепортацию"},
        {false, false, true, true, false,
         "Ваш рюкзак перегружен, вы больше не можете передвигаться пешком. Однако вы сможете перемещаться с "
         "помощью телепортации, если купите этот предмет"},
        {false, false, false, true, false,
         "У Вас недостаточно бодрости, вы больше не можете передвигаться пешком. Однако вы сможете "
         "перемещаться "
         "с помощью телепортации, если купите этот предмет"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(GUITeleportItemBuyDialog::message(row.teleport, row.hasItem, row.overloaded, row.tired,
                                                    row.blocking),
                  row.text);
}

// Follows the dialog from the purchase event to the command, with events for another offer, for a
// failure and for a success that arrives twice.
TEST_F(TeleportTest, TheItemDialogBuysThenTeleportsOnce) {
    auto dialog = gui->getTeleportItemBuyDialog();
    gui->openTeleportItemBuyDialog(77, 0, 0, 0, 1);
    EXPECT_FALSE(dialog->isOpen()) << "an unknown link keeps it closed";
    // With an unknown link the dialog stops before it makes the item's cell.
    EXPECT_FALSE(dialog->getItemCell());

    gui->openTeleportItemBuyDialog(5, 0, 0, 0, 1);
    ASSERT_TRUE(dialog->isOpen());
    EXPECT_EQ(dialog->getCost(), 300);
    EXPECT_EQ(dialog->getItemPrice(), 5);
    sent.clear();
    // Offer 61 is not the one on sale here, so the event must be ignored even though it reports
    // success.
    Model::getInstance()->post(BusEvent::kStorePurchased,
                               {{"npcItemId", 61}, {"count", 1}, {"result", true}});
    Model::getInstance()->flush();
    EXPECT_TRUE(dialog->isOpen()) << "another offer";
    // The right offer with a failed result closes the dialog without the trip.
    Model::getInstance()->post(BusEvent::kStorePurchased,
                               {{"npcItemId", 60}, {"count", 1}, {"result", false}});
    Model::getInstance()->flush();
    EXPECT_FALSE(dialog->isOpen());
    EXPECT_TRUE(sent.empty()) << "a failed purchase does not teleport";

    gui->openTeleportItemBuyDialog(5, 0, 0, 0, 1);
    // Both events are queued before a single flush, so the second is delivered right after the
    // first has closed the dialog. It must not send the link again, as that would be a second
    // trip.
    Model::getInstance()->post(BusEvent::kStorePurchased,
                               {{"npcItemId", 60}, {"count", 1}, {"result", true}});
    Model::getInstance()->post(BusEvent::kStorePurchased,
                               {{"npcItemId", 60}, {"count", 1}, {"result", true}});
    Model::getInstance()->flush();
    EXPECT_FALSE(dialog->isOpen());
    // The link is sent with "teleport" true, unlike the walking commands of the other tests.
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 teleport"});

    // With the item and a blocking one only "Отказаться" remains.
    giveTeleportItem();
    // A copy is changed and stored, so the fixture's other settings, such as the teleport item's
    // template, are kept.
    Settings settings = world->getSettings();
    AmfLongMap<int> blocking;
    // The blocking list is keyed by item template. Using 50 makes the teleport item just given the
    // blocking one as well, so no second item is needed.
    blocking[50] = 1;
    settings.m_fields[36] = blocking;
    store(&World::setSettings, std::move(settings));
    gui->openTeleportItemBuyDialog(5, 0, 1, 1, 0);
    ASSERT_TRUE(dialog->isOpen());
    // The button is not created at all, so a null pointer is expected here and not a hidden
    // widget.
    EXPECT_FALSE(dialog->getMainButton());
    EXPECT_TRUE(dialog->getCancelButton());
}

}  // namespace
}  // namespace qm::test
