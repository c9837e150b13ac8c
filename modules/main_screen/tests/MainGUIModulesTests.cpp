// The main screen's module gate, the opener, hot keys, Escape, bus events and widget events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "engine/platform/Platform.h"
#include "gui/GUIAlert.h"
#include "modules/fight/FightModel.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/store/GUIAuction.h"
#include "records/Settings.h"
#include "tests/support/MainThreadPump.h"
#include "user/tests/UserModelFixture.h"

namespace {

using MainScreen::WindowCall;
using MainScreen::WindowCallLog;
using qm::test::object;
using qm::test::UserModelFixture;

class MainGUIModules : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
        CrossShard::getInstance()->reset();
        data().m_level = 5;
        gui->setState(MainGUI::kStateWorld);
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        WindowCallLog::clear();
        WindowCallLog::setRecording(true);
        alerts.clear();
    }
    void TearDown() override {
        WindowCallLog::setRecording(false);
        WindowCallLog::clear();
        Platform::setUrlOpener(nullptr);
        gui->setState(MainGUI::kStateTornDown);
        World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
        World::getInstance()->setNpcs(AmfLongMap<Npc>());
        World::getInstance()->setUrls(AmfMap<Url>());
        data().m_punishments.clear();
        data().m_attrs.clear();
        CrossShard::getInstance()->reset();
        UserModelFixture::TearDown();
    }

    static void setMenuLevel(const std::string& module, int level) {
        AmfMap<MenuButton> buttons;
        buttons[module].m_fields.setInt(MenuButton::kLevel, level);
        World::getInstance()->setMenuButtons(std::move(buttons));
    }
    static void putInPrison() { data().m_punishments[1].setInt(1, 4); }

    /// Every logged call but lifetime ones, as "class op args".
    static std::vector<std::string> calls() {
        std::vector<std::string> out;
        for (const WindowCall& call : WindowCallLog::calls()) {
            if (call.op == "create" || call.op == "destroy" || call.op == "construct") continue;
            out.push_back(call.cls + " " + call.op + (call.args.empty() ? "" : " " + call.args));
        }
        return out;
    }
    static bool called(const std::string& line) {
        for (const std::string& call : calls())
            if (call == line) return true;
        return false;
    }
    static void post(int id, EventParams params = {}) {
        Model::getInstance()->post(id, std::move(params));
        Model::getInstance()->flush();
    }
    static void key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    }

    std::vector<std::string> urls;
};

TEST_F(MainGUIModules, TheGateRunsItsChecksInOrder) {
    struct Case {
        const char* what;
        std::string module;
        int menuLevel;  // -1: no "menuButtons" entry
        bool prison;
        bool fight;
        bool granted;
        std::string text;
    };
    const std::vector<Case> cases = {
        {"level reached", "bag", 5, false, false, true, ""},
        {"level above", "bag", 6, false, false, false, "Будет доступно с 6 уровня"},
        {"level before prison", "store", 6, true, false, false, "Будет доступно с 6 уровня"},
        {"auction prison", "auction", -1, true, false, false,
         "Участвовать в аукционе запрещено, на Вас наложено наказание"},
        {"store prison", "store", -1, true, false, false, "Магазин недоступен, на Вас наложено наказание"},
        {"battles prison", "battles", -1, true, false, false,
         "Сражения недоступны, на Вас наложено наказание"},
        {"clans prison", "clans", -1, true, false, false, "Клан недоступен, на Вас наложено наказание"},
        {"book prison", "book", -1, true, false, false, "Книга магии недоступна при наличии наказания"},
        {"professions prison", "professions", -1, true, false, false,
         "Профессии недоступны, на Вас наложено наказание"},
        {"taskslog prison", "taskslog", -1, true, false, false,
         "Журнал заданий недоступен, на Вас наложено наказание"},
        {"bag prison", "bag", -1, true, false, false,
         "Вы не можете использовать рюкзак, на Вас наложено наказание"},
        {"battles in fight", "battles", -1, false, true, false, "Не доступно в бою"},
        {"professions in fight", "professions", -1, false, true, false, "Не доступно в бою"},
        {"store in fight", "store", -1, false, true, true, ""},
        {"bag in fight", "bag", -1, false, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
        if (c.menuLevel >= 0) setMenuLevel(c.module, c.menuLevel);
        data().m_punishments.clear();
        if (c.prison) putInPrison();
        FightModel::getInstance()->setInProgress(c.fight);
        alerts.clear();
        EXPECT_EQ(gui->checkModuleAccess(c.module, "Заголовок", 0), c.granted);
        if (c.granted) {
            EXPECT_TRUE(alerts.empty());
        } else {
            ASSERT_EQ(alerts.size(), 1u);
            EXPECT_EQ(alerts[0].title, "Заголовок");
            EXPECT_EQ(alerts[0].text, c.text);
        }
        // Without a title a refusal is silent.
        alerts.clear();
        EXPECT_EQ(gui->checkModuleAccess(c.module, "", 0), c.granted);
        EXPECT_TRUE(alerts.empty());
    }
    FightModel::getInstance()->setInProgress(false);
}

TEST_F(MainGUIModules, AttributeBlocksOfTheStoreAndTheAuction) {
    setSettings({{8, 7}, {57, std::string("noAuction")}});
    AmfLongMap<Npc> npcs;
    npcs[7].m_fields[13] = std::string("noStore");
    World::getInstance()->setNpcs(std::move(npcs));
    EXPECT_TRUE(gui->checkModuleAccess("auction", "А", 0));
    EXPECT_TRUE(gui->checkModuleAccess("store", "М", 0));
    data().m_attrs["noAuction"] = 1;
    data().m_attrs["noStore"] = -2;
    EXPECT_FALSE(gui->checkModuleAccess("auction", "А", 0));
    EXPECT_FALSE(gui->checkModuleAccess("store", "М", 0));
    EXPECT_TRUE(gui->checkModuleAccess("store", "М", 8));  // another NPC
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[0].text, "В текущий момент аукцион недоступен");
    EXPECT_EQ(alerts[1].text, "В текущий момент магазин недоступен");
}

TEST_F(MainGUIModules, OpeningByNameReachesTheSlot) {
    struct Case {
        std::string module;
        EventParams params;
        std::string call;
    };
    const std::vector<Case> cases = {
        {"bag", {}, "GUIPersWindow open"},
        {"taskslog", {}, "GUIQuestsWindow open"},
        {"helpInfo", {{"partId", 2}, {"chapterId", 3}}, "GUIHelpWindow showChapter 2,3"},
        {"battles", {{"id", 9}}, "GUIArenaWindow showEntry 9"},
        {"taskWindow", {{"id", 4}}, "GUITaskWindow showTask 4"},
        {"store", {{"npcId", 3}}, "GUIStore openNpc 3"},
        {"auction", {}, "GUIAuction openFromTarget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        WindowCallLog::clear();
        EXPECT_TRUE(gui->openModule(c.module, c.params));
        EXPECT_TRUE(called(c.call));
    }
    WindowCallLog::clear();
    EXPECT_TRUE(gui->openModule("taskWindow", {{"id", 0}}));
    EXPECT_TRUE(calls().empty());
}

TEST_F(MainGUIModules, SomeModulesCloseTheAuctionFirst) {
    // The auction window's widget name is its module name.
    gui->findChildByName("GUIAuction", false, false)->setName("auction");
    for (const std::string module :
         {"reputations", "collections", "taskslog", "book", "professions", "bag"}) {
        SCOPED_TRACE(module);
        gui->openModule("auction", {});
        WindowCallLog::clear();
        gui->openModule(module, {});
        EXPECT_EQ(called("GUIAuction close"), module != "bag");
    }
}

TEST_F(MainGUIModules, StoreWithAnUnknownKindOpensNothingAndUnknownNamesOpenAChild) {
    setItemTpls({{5, {{15, core::FieldValue(77)}}}});
    WindowCallLog::clear();
    EXPECT_TRUE(gui->openModule("store", {{"npcId", 1}, {"itemTplId", 5}}));
    EXPECT_FALSE(called("GUIStore open"));

    auto extra = GUIFrame::create();
    extra->setName("extraWindow");
    gui->addChild(extra);
    EXPECT_TRUE(gui->openModule("extraWindow", {}));
    EXPECT_TRUE(extra->isOpen());
}

TEST_F(MainGUIModules, ClansWithoutAClanWindowOpenTheSitePage) {
    gui->setState(MainGUI::kStateLobby);
    Settings settings;
    settings.m_fields[Settings::kInGameClanSupport] = boost::optional<std::string>(std::string());
    World::getInstance()->setSettings(std::move(settings));
    gui->setState(MainGUI::kStateWorld);
    ASSERT_FALSE(gui->getClanInfoWindow());
    AmfMap<Url> table;
    table["clans"].m_fields[3] = std::string("https://site/clans");
    World::getInstance()->setUrls(std::move(table));
    gui->openModule("clans", {});
    EXPECT_EQ(urls, std::vector<std::string>{"https://site/clans"});
}

TEST_F(MainGUIModules, HotKeysGoThroughTheGateAndTheBusDoesNot) {
    putInPrison();
    key(SDL_SCANCODE_S);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Магазин");
    EXPECT_EQ(alerts[0].text, "Магазин недоступен, на Вас наложено наказание");
    EXPECT_FALSE(called("GUIStore open"));

    alerts.clear();
    post(BusEvent::kOpenModule, {{"module", std::string("bag")}});
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(called("GUIPersWindow open"));

    data().m_punishments.clear();
    WindowCallLog::clear();
    key(SDL_SCANCODE_B, KMOD_LCTRL);
    EXPECT_FALSE(called("GUIPersWindow open"));
    key(SDL_SCANCODE_B);
    EXPECT_TRUE(called("GUIPersWindow open"));
    WindowCallLog::clear();
    key(SDL_SCANCODE_F1);
    EXPECT_TRUE(called("GUIBugReport open"));
}

TEST_F(MainGUIModules, OpenModuleBookkeepingRemovesEveryEntry) {
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    EXPECT_TRUE(gui->isModuleOpen("bag"));
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_FALSE(gui->isModuleOpen("bag"));
}

TEST_F(MainGUIModules, EscapeClosesTheLastModuleOrAsksToLeave) {
    gui->openModule("bag", {});
    post(BusEvent::kWindowOpened, {{"module", std::string("GUIPersWindow")}});
    WindowCallLog::clear();
    post(BusEvent::kEscape);
    EXPECT_TRUE(called("GUIPersWindow close"));

    // Closed by other means: the exit question.
    alerts.clear();
    post(BusEvent::kEscape);
    EXPECT_FALSE(called("GUIPersWindow open"));
}

TEST_F(MainGUIModules, RequestErrorsAndBrokenEvents) {
    post(BusEvent::kRequestError, {{"error", std::string("Request error")}});
    post(BusEvent::kRequestError, {{"error", std::string("Undefined error message")}});
    EXPECT_TRUE(alerts.empty());
    post(BusEvent::kRequestError, {{"error", std::string("Нет денег")}});
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_EQ(alerts[0].text, "Нет денег");
    // A required key missing or of another type drops the event; the flush goes on.
    EXPECT_NO_THROW(post(BusEvent::kRequestError, {{"error", 5}}));
    EXPECT_NO_THROW(post(BusEvent::kWindowOpened));
    EXPECT_EQ(alerts.size(), 1u);
}

TEST_F(MainGUIModules, UserPageCarriesTheNickPercentEncoded) {
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("site/");
    CommandSender::getInstance()->setSession(std::move(session));
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("")}});
    EXPECT_TRUE(urls.empty());
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("a&x=1")}});
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("Пётр")}});
    ASSERT_EQ(urls.size(), 2u);
    // No character of a nick can add a pair to the query or end it.
    EXPECT_EQ(urls[0], "https://site/game/user.php?nick=a%26x%3D1");
    EXPECT_EQ(urls[1], "https://site/game/user.php?nick=%D0%9F%D1%91%D1%82%D1%80");
    CommandSender::getInstance()->setSession(nullptr);
}

TEST_F(MainGUIModules, LocationStatusByPlace) {
    WindowCallLog::clear();
    gui->refreshLocationStatus(true);
    EXPECT_TRUE(called("GUIEventsPad open"));

    data().m_globalSettings = object({{"noEventsPad", true}});
    WindowCallLog::clear();
    gui->refreshLocationStatus(true);
    EXPECT_FALSE(called("GUIEventsPad open"));
    data().m_globalSettings = core::Amf();

    gui->setState(MainGUI::kStateFight);
    WindowCallLog::clear();
    gui->refreshLocationStatus(true);
    for (const std::string& call : calls()) EXPECT_EQ(call.find(" open"), std::string::npos) << call;
}

TEST_F(MainGUIModules, ExpiryNoticeKeepsTheLaterTime) {
    auto list = gui->getNotifications();
    gui->showExpiredItemNotice(3, 120);
    gui->showExpiredItemNotice(3, 60);
    using Frame = Modules::Notifications::ExpiredItem::ItemFrame;
    auto frame = list->findItemIf<Frame>([](const Frame& f) { return f.getId() == 3; });
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getTime(), 120);
    gui->showExpiredItemNotice(3, 300);
    EXPECT_EQ(frame->getTime(), 300);
}

TEST_F(MainGUIModules, HudHeightsAndBottomLayout) {
    auto bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom);
    bottom->setSize(400, 60);
    EXPECT_EQ(gui->getBottomHudHeight(false, true), 60);
    gui->layoutBottomWidgets(50);
    const int margin = static_cast<int>(std::max(scaleToScreen(2.0f), 1.0f));
    EXPECT_EQ(bottom->getX(), 560);
    EXPECT_EQ(bottom->getY(), 50 - margin);
    EXPECT_EQ(bottom->getAlignment(), 33u);
}

TEST_F(MainGUIModules, WidgetClicks) {
    data().m_beltName = "belt2";
    gui->onWidgetEvent(nullptr, -47, GUIWidget::kUiClicked, {});
    EXPECT_EQ(data().m_beltName, "belt");
    gui->onWidgetEvent(nullptr, -47, GUIWidget::kUiClicked, {});
    EXPECT_EQ(data().m_beltName, "belt2");

    WindowCallLog::clear();
    gui->onWidgetEvent(nullptr, -39, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(called("GUIPersWindow setTab 2"));
}

TEST_F(MainGUIModules, DailyBonusOpensHalfASecondLater) {
    post(BusEvent::kDailyBonusDue);
    WindowCallLog::clear();
    gui->update(0.3f);
    EXPECT_FALSE(called("Modules::Bonus::DailyBonusWindow open"));
    gui->update(0.3f);
    EXPECT_TRUE(called("Modules::Bonus::DailyBonusWindow open"));
}

TEST_F(MainGUIModules, RefreshEventsTouchTheWindowsInOrder) {
    struct Case {
        int id;
        EventParams params;
        std::vector<std::string> calls;
    };
    const std::vector<Case> cases = {
        {BusEvent::kTaskChanged,
         {{"taskId", 6}},
         {"GUITaskList refreshTask 6", "GUITaskWindow refreshTask 6", "GUITaskWindow showTask 6",
          "GUIAreaLinks refreshTask 6", "GUIMainArea updateTaskTargets"}},
        {BusEvent::kTaskGoalChanged,
         {{"goalId", 2}},
         {"GUITaskList refreshGoal 2", "GUIAreaLinks refreshGoal 2", "GUIMainArea updateTaskTargets"}},
        {BusEvent::kTasksChanged,
         {},
         {"GUIQuestsWindow clearSelection", "GUITaskList reset", "GUITaskWindow showTask 0",
          "GUIMainArea updateTaskTargets"}},
        {BusEvent::kClanInstanceAttrsChanged, {}, {"Gui::Reputations::Window setDirty"}},
        {BusEvent::kBagItemDropped,
         {},
         {"GUIBottomPanel refreshLinked", "Gui::Reputations::Window setDirty",
          "GUIAttackUserDialog refreshList"}},
        {BusEvent::kClanInfoChanged,
         {},
         {"GUIMainArea refreshFarmPoints", "GUIEventsPad rebuild", "GUITaskWindow showTask 0",
          "Gui::Reputations::Window setDirty"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        WindowCallLog::clear();
        post(c.id, c.params);
        EXPECT_EQ(calls(), c.calls);
    }
}

}  // namespace
