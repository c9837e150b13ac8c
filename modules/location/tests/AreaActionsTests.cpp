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
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIFrameButton.h"
#include "modules/location/FarmObject.h"
#include "modules/location/GUIArea.h"
#include "modules/location/GUIBagBoostWindow.h"
#include "modules/location/GUIMainArea.h"
#include "modules/location/GUIMainAreaFrame.h"
#include "modules/location/GUISubAreaWindow.h"
#include "modules/location/tests/LocationTestSupport.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "tests/support/BusRecorder.h"
#include "user/GoalVO.h"
#include "user/TaskVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

using cocos2d::CCPoint;
using MainScreen::WindowCallLog;

class AreaActionsTest : public LocationTest {
public:
    using Fields = std::vector<std::pair<std::string, core::Amf>>;
    /// One link with its fields (the id, "fromId" the player's area unless given).
    void storeLink(int id, const Fields& fields) {
        core::Amf record = object({{"id", id}, {"fromId", kPlayerArea}, {"title", "link"}});
        for (const auto& field : fields) record[field.first] = field.second;
        AmfLongMap<AreaLink> links;
        links[id] = AreaLink(record);
        store(&World::setAreaLinks, std::move(links));
    }

protected:
    void SetUp() override {
        LocationTest::SetUp();
        CommandSender::setSendSink([this](const core::Amf& command, bool) {
            sent.push_back(command);
            return 1;
        });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>&, bool,
                                         bool) { alerts.push_back(title + "|" + text); });
        WindowCallLog::setRecording(true);
        WindowCallLog::clear();
        gui = std::make_shared<MainGUI>();
        gui->rebuildRegistry();  // the windows the openers reach
        gui->refreshHud();
        WindowCallLog::clear();
        world->setMainGUI(gui);
        map = std::make_shared<AreaMap>();
        area = std::make_shared<GUIArea>(map);
        area->init();
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_attrs = {{"bagSize", 30}, {"agilCostMult", 100}};
        d.m_skills = {{"maxAgil", 100}};
        d.m_agilT0 = 1.0;
        d.m_agilT1 = 2.0;  // full long ago
    }
    void TearDown() override {
        area.reset();
        map.reset();
        CommandSender::setSendSink(nullptr);
        MainGUI::setAlertObserver(nullptr);
        WindowCallLog::clear();
        WindowCallLog::setRecording(false);
        UserVO::Data& d = world->getUserVO()->getData();
        d.m_attrs.clear();
        d.m_skills.clear();
        d.m_agilT0 = d.m_agilT1 = 0.0;
        gui.reset();
        LocationTest::TearDown();
    }

    /// The calls the main screen's windows logged, as "class op args" (lifetime ones left out).
    std::vector<std::string> guiCalls() const {
        std::vector<std::string> out;
        for (const auto& call : WindowCallLog::calls()) {
            if (call.op == "create" || call.op == "destroy" || call.op == "construct") continue;
            out.push_back(call.cls + " " + call.op + (call.args.empty() ? "" : " " + call.args));
        }
        return out;
    }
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
        for (const auto& params : bus.of(BusEvent::kOpenModule))
            out.push_back(boost::any_cast<std::string>(params.at("module")));
        return out;
    }
    static core::Amf params(std::initializer_list<std::pair<std::string, core::Amf>> members) {
        return object(members);
    }

    std::shared_ptr<MainGUI> gui;
    std::shared_ptr<AreaMap> map;
    std::shared_ptr<GUIArea> area;
    std::vector<core::Amf> sent;
    std::vector<std::string> alerts;
};

TEST_F(AreaActionsTest, RunActionFollowsTheLinkFieldsAndParameters) {
    struct Row {
        const char* what;
        std::function<void(AreaActionsTest&)> link;  // stores link 5
        core::Amf params;
        bool result;
        std::vector<std::string> guiCalls;
        std::vector<std::string> modules;
        std::vector<std::string> commands;
        std::vector<std::string> alerts;
    };
    const auto link = [](Fields fields) { return [fields](AreaActionsTest& t) { t.storeLink(5, fields); }; };
    const core::Amf none = params({});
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
         {"GUISeaDock clearTextField", "GUISeaDock setMode 0", "GUISeaDock setHelpButtonVisible true",
          "GUISeaDock open"},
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
         {"GUIAreaLinkDialog setup 5"},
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
        row.link(*this);
        sent.clear();
        alerts.clear();
        WindowCallLog::clear();
        BusRecorder bus({BusEvent::kOpenModule});
        EXPECT_EQ(area->runAction(5, row.params), row.result);
        Model::getInstance()->flush();
        EXPECT_EQ(guiCalls(), row.guiCalls);
        EXPECT_EQ(modules(bus), row.modules);
        EXPECT_EQ(commands(), row.commands);
        EXPECT_EQ(alerts, row.alerts);
    }
    EXPECT_FALSE(area->runAction(77, none)) << "no such link";
}

TEST_F(AreaActionsTest, ASubLocationOpensWithTheGoalThatPointsAtItsLink) {
    storeLink(5, {{"subAreaId", 4}});
    TaskGoal first;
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
    b.setAreaLinks({other, target});
    GoalVO c;
    c.setTemplate(&first);
    c.setAreaLinks({other});
    TaskVO task;
    task.setGoals({{1, a}, {2, b}, {3, c}});
    auto& tasks = world->getUserVO()->getData().m_tasks;
    tasks[3] = task;
    EXPECT_EQ(GUIArea::goalTemplateForLink(*world->getUserVO(), 5), 66) << "the last goal that points at it";
    EXPECT_EQ(GUIArea::goalTemplateForLink(*world->getUserVO(), 7), 0) << "no goal points at it";
    EXPECT_TRUE(area->runAction(5, params({})));
    tasks.clear();
    EXPECT_TRUE(guiCalls().empty());
    auto window = World::getInstance()->getMainGUI()->getSubAreaWindow();
    ASSERT_TRUE(window);
    EXPECT_TRUE(window->isOpen());
    EXPECT_EQ(window->getSubAreaId(), 4);
    EXPECT_TRUE(commands().empty());
}

TEST_F(AreaActionsTest, AnActionDurationRunsTheLoaderThenTheConfirmationThenTheLink) {
    storeLink(5, {{"toId", 1}, {"actionDuration", 5}, {"areaLinkConfirmationId", 2}});
    EXPECT_TRUE(area->runAction(5, params({})));
    ASSERT_TRUE(gui->isLoaderShown());
    const MainGUI::LoaderRequest& loader = gui->getLoaderRequest();
    EXPECT_EQ(loader.text, "Выполнение действия");
    EXPECT_DOUBLE_EQ(loader.seconds, now + 5);
    EXPECT_FALSE(loader.abortable) << "no abort button";
    EXPECT_TRUE(loader.hasAbortCallback) << "the completion callback";
    EXPECT_TRUE(loader.keepOnTop) << "kept on top";
    EXPECT_TRUE(commands().empty());
    // The callback re-enters with "ignoreActionDuration": the confirmation window comes next.
    WindowCallLog::clear();
    EXPECT_TRUE(area->runAction(5, params({{"ignoreActionDuration", true}})));
    EXPECT_EQ(guiCalls(), (std::vector<std::string>{"GUIAreaLinkConfirmWindow setup 5",
                                                    "GUIAreaLinkConfirmWindow open"}));
    EXPECT_TRUE(commands().empty());
    EXPECT_TRUE(area->runAction(5, params({{"ignoreConfirm", true}})));
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // A bot's click skips the countdown.
    gui->hideLoader();
    EXPECT_TRUE(area->runAction(5, params({{"bot", true}, {"npc", 1}})));
    EXPECT_FALSE(gui->isLoaderShown());
}

TEST_F(AreaActionsTest, MovementChecksBlockOnlyLinksThatMove) {
    UserVO::Data& d = world->getUserVO()->getData();
    // Vigour 3.9 of 100: "agilCostMult" 150 and "agilAmount" 3 need 4.
    const double serverNow = getServerTime();
    d.m_agilT0 = serverNow - 39.0;
    d.m_agilT1 = serverNow - 39.0 + 1000.0;
    d.m_attrs["agilCostMult"] = 150;
    storeLink(5, {{"toId", 1}, {"agilAmount", 3}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_EQ(alerts, std::vector<std::string>{"Сообщение|Перемещение невозможно\nНедостаточно бодрости"});
    EXPECT_TRUE(commands().empty());
    // A jump price opens the teleport-item dialog instead.
    storeLink(5, {{"toId", 1}, {"agilAmount", 3}, {"cost", 7}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_EQ(guiCalls(), std::vector<std::string>{"GUITeleportItemBuyDialog setup 5,0,0,0,1"});
    // "toId" 0 is never blocked.
    storeLink(5, {{"toId", 0}, {"agilAmount", 3}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // Overloaded without a price: the backpack window.
    d.m_attrs["bagSize"] = -1;
    d.m_attrs["agilCostMult"] = 100;
    WindowCallLog::clear();
    storeLink(5, {{"toId", 1}});
    EXPECT_TRUE(area->runAction(5, params({})));
    EXPECT_TRUE(guiCalls().empty());
    auto boost = World::getInstance()->getMainGUI()->findChildByName("bagBoostWindow", true, false);
    auto* boostWindow = dynamic_cast<GUIBagBoostWindow*>(boost.get());
    ASSERT_TRUE(boostWindow);
    EXPECT_TRUE(boostWindow->isOpen());
    EXPECT_EQ(boostWindow->getActionId(), 5);
    EXPECT_EQ(commands().size(), 1u);
}

/// A bot of the fixture's kind with its server values.
std::shared_ptr<Solid<BotObject2>> makeBot(AreaMap* map, int linkId, int npc, int botId, int areaId) {
    auto bot = solid<BotObject2>({255, 0, 0}, 40, 60, 10, 10, map);
    if (linkId) bot->initFromLink(linkId, "");
    bot->setNpc(npc);
    bot->setBotId(botId);
    bot->setAreaId(areaId);
    return bot;
}

TEST_F(AreaActionsTest, ClicksOnObjectsLeadToTheirActions) {
    storeLink(5, {{"toId", 1}});
    auto frame = std::make_shared<GUIMainAreaFrame>(map);
    gui->setMainAreaFrame(frame);
    // An NPC bot with a link runs the link as a bot of its kind.
    area->onMapObjectClick(makeBot(map.get(), 5, 1, 3, kPlayerArea), false);
    EXPECT_EQ(commands(), std::vector<std::string>{"processLink 5 walk"});
    // A bot that is no NPC: the left click shows its panel at its main-screen position.
    sent.clear();
    area->onMapObjectClick(makeBot(map.get(), 5, 0, 3, kPlayerArea), false);
    EXPECT_TRUE(commands().empty());
    EXPECT_EQ(guiCalls(), (std::vector<std::string>{"GUIBotPanel setBot 3,40,60", "GUIBotPanel open"}));
    // Another button on a bot of the shown location without link or fight attacks it.
    WindowCallLog::clear();
    area->onMapObjectClick(makeBot(map.get(), 0, 0, 3, 0), true);
    EXPECT_EQ(commands(), std::vector<std::string>{"attackBot 3"});
    EXPECT_EQ(guiCalls(), std::vector<std::string>{"GUIBotPanel close"});
    sent.clear();
    area->onMapObjectClick(makeBot(map.get(), 0, 0, 3, 99), true);
    EXPECT_TRUE(commands().empty()) << "a bot of another location";
    // SWF objects without a link: a battleground player's attack panel, else a fight's dialog.
    WindowCallLog::clear();
    auto slot = solid<SwfObject2>({0, 0, 255}, 15, 25, 5, 5, map.get());
    slot->setPlayerRecordId(42);
    area->onMapObjectClick(slot, false);
    EXPECT_EQ(guiCalls(),
              (std::vector<std::string>{"GUIAttackPanel showFor 42,15,25", "GUIAttackPanel open"}));
    BusRecorder bus({BusEvent::kOpenModule});
    slot->setPlayerRecordId(0);
    slot->setFightId("f1");
    area->onMapObjectClick(slot, false);
    Model::getInstance()->flush();
    EXPECT_EQ(modules(bus), std::vector<std::string>{"areaFightsDialog"});
    // Nothing without an object.
    area->onMapObjectClick(nullptr, false);
}

class RecordingFarm : public FarmObject {
public:
    explicit RecordingFarm(AreaMap* map) : FarmObject(map, 0) {}
    void onClick(const CCPoint& position) override { clicked.push_back(position); }
    std::vector<CCPoint> clicked;
};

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
    for (const Row& row : {Row{"RedMini", "Red"}, Row{"RedHuge", "Red"}, Row{"GreenHuge", "Green"},
                           Row{"GreenMini", "Green"}, Row{"", "Green"}, Row{"Blue", "Blue"}})
        EXPECT_EQ(GUIAreaButton::styleFor(row.type), row.style) << row.type;

    storeLink(5, {{"toId", 1}, {"title", "Путь: Опушка"}, {"areaObjBtnTitle", ""}});
    GUIAreaButton titled(map.get());
    ASSERT_TRUE(titled.initFromLink(5, "type: button, x: 100, y: 50, title: 1"));
    EXPECT_EQ(titled.getCaption(), "") << "the button title, even when empty";
    GUIAreaButton plain(map.get());
    ASSERT_TRUE(plain.initFromLink(5, "type: button, x: 100, y: 50, buttonType: RedMini"));
    EXPECT_EQ(plain.getCaption(), "Путь: Опушка");
    EXPECT_EQ(plain.getStyle(), "Red");
    EXPECT_FALSE(plain.initFromLink(77, "type: button")) << "no link";

    // Hangs below and right of (100, -50); hits strictly inside.
    const float w = static_cast<float>(plain.getButton()->getWidth());
    const float h = static_cast<float>(plain.getButton()->getHeight());
    ASSERT_GT(w, 2.f);
    ASSERT_GT(h, 1.f);
    EXPECT_TRUE(plain.hitTest(CCPoint(101.f, -51.f)));
    EXPECT_TRUE(plain.hitTest(CCPoint(100.f + w - 1.f, -50.f - h + 1.f)));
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

}  // namespace
}  // namespace qm::test
