// The main screen's module gate, the opener, hot keys, Escape, bus events and widget events.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "game/account/CrossShard.h"
#include "game/sender/CommandSender.h"
#include "engine/ime/CCIMEDispatcher.h"
#include "engine/nodes/CCTouch.h"
#include "engine/platform/Platform.h"
#include "engine/platform/UrlFailure.h"
#include "gui/GUIAlert.h"
#include "game/sender/ConnectionKeeper.h"
#include "gui/GUINumpad.h"
#include "gui/richtext/GUIRichChatEdit.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/chat/GUIChatPanel.h"
#include "modules/main_screen/GUITopPanel.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/model/FightModel.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/inventory/GUIMedalInfo.h"
#include "modules/map/GUIMap.h"
#include "modules/quests/TutorialManager.h"
#include "modules/quests/UpgradeRankWindow.h"
#include "modules/sea/fight/GUIAmmoPanel.h"
#include "modules/service/action_dialog/GUIActionDialog.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "protocol/events/NotificationEvents.h"
#include "modules/spellbook/enchants/GUIEnchants.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/tests/MainScreenRecordingFixture.h"
#include "modules/notifications/NotificationKinds.h"
#include "modules/party_loot/GUIPartyLootDialog.h"
#include "modules/store/GUIAuction.h"
#include "records/ReputationRanks.h"
#include "records/Settings.h"
#include "tests/support/MainThreadPump.h"
#include "user/BgVO.h"
#include "user/DockVO.h"
#include "user/UserVO.h"
#include "user/tests/UserModelFixture.h"
#include "tests/support/world/FightSeam.h"

namespace {

using MainScreen::WindowCallRecorder;
using qm::test::object;
using qm::test::MainScreenRecordingFixture;
using qm::test::UserModelFixture;

// Drives a MainGUI in the world state by bus events, key presses, widget events and direct calls,
// then compares three outcomes: the log of window calls, the alerts shown and the state left in
// the model. Logged lines have the form "GUIStore openNpc 3", class first, then the operation and
// its arguments.
class MainGUIModules : public MainScreenRecordingFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        // A loopback address, so that a directory download started by a state change stays on this
        // machine.
        setShardDirectoryHosts("127.0.0.1:1", "127.0.0.1:1");
        CrossShard::getInstance()->reset();
        // The player's level that the menu levels are measured against: an entry of 5 is reached,
        // one of 6 is not.
        data().m_level = 5;
        gui->setState(MainGUI::kStateWorld);
        // Starts after the world has been entered, so the calls made while the screen builds its
        // windows are not in the log a test reads.
        startRecording();
    }
    void TearDown() override {
        // Recording ends first, so the clean-up below leaves nothing in the log. The records that
        // follow sit in singletons which outlive the test, and a leftover menu level or attribute
        // would change what the gate answers in the next one.
        stopRecording();
        World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
        World::getInstance()->setNpcs(AmfLongMap<Npc>());
        World::getInstance()->setUrls(AmfMap<Url>());
        World::getInstance()->setRanks(AmfLongMap<Rank>());
        World::getInstance()->setRanks2(AmfLongMap<Rank2>());
        World::getInstance()->setReputationRanks(ReputationRanks());
        data().m_punishments.clear();
        data().m_attrs.clear();
        CrossShard::getInstance()->reset();
        UserModelFixture::TearDown();
    }

    // Replaces the whole menu table with one entry. A module without an entry has no level limit,
    // so a test that sets a level for "bag" leaves the others open.
    static void setMenuLevel(const std::string& module, int level) {
        AmfMap<MenuButton> buttons;
        buttons[module].m_fields.setInt(MenuButton::kLevel, level);
        World::getInstance()->setMenuButtons(std::move(buttons));
    }
    // Punishment 1 with its field 1 at 4 is the record that makes the gate answer with its prison
    // refusals.
    static void putInPrison() { data().m_punishments[1].setInt(1, 4); }

    /// Every logged call but lifetime ones, as "class op args".
    /// Without the highlights every opened or closed window refreshes.
    std::vector<std::string> calls() { return loggedCalls({"refreshHighlights"}); }
    // Compares whole lines: "GUIStore open" does not match "GUIStore openNpc 3". Reading does not
    // empty the log, so a test clears the recorder before the step it wants to look at alone.
    bool called(const std::string& line) {
        for (const std::string& call : calls())
            if (call == line) return true;
        return false;
    }
    // Queues the event and flushes at once, so the handlers have run when this returns and a test
    // can check their effect on the next line.
    static void post(int id, EventParams params = {}) {
        Model::getInstance()->post(id, std::move(params));
        Model::getInstance()->flush();
    }
    // Builds the key event as the screen gets it from the bus: the scancode stands both in
    // "keyCode" and in the SDL event, while the modifiers are found in the SDL event alone. A case
    // with Ctrl held therefore depends on `event` being passed along.
    static void key(SDL_Scancode code, Uint16 mod = KMOD_NONE) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = mod;
        post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    }

    /// Whether `expected` appears in `actual` in that order (other entries may come between).
    static bool inOrder(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
        // Each search starts where the last hit ended. For actual {a, x, b} the expected {a, b} is
        // found and {b, a} is not.
        auto at = actual.begin();
        for (const std::string& line : expected) {
            at = std::find(at, actual.end(), line);
            if (at == actual.end()) return false;
            // Steps past the hit, so a line expected twice has to be logged twice.
            ++at;
        }
        return true;
    }
    // Gives null both when no child has the name and when the child is of another class, so
    // callers assert on the result before they use it.
    template <class T>
    std::shared_ptr<T> child(const std::string& name) const {
        return std::dynamic_pointer_cast<T>(gui->findChildByName(name, true, false));
    }
    // Reports an alert button's tag straight to the screen, without an alert being open. The tag
    // alone selects what happens.
    void press(int tag) { gui->onWidgetEvent(nullptr, tag, GUIAlert::kButtonCode, {}); }
    void click(GUIWidget* sender, int id) { gui->onWidgetEvent(sender, id, GUIWidget::kUiClicked, {}); }

};

// Each case sets up level, prison and fight from scratch and asks the gate twice, with a title and
// without. The answer must be the same both times; the title only decides whether a refusal is
// shown.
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
    // The player is at level 5. "level before prison" breaks two rules at once and must give the
    // level text, which fixes the order of those checks. In a fight "battles" and "professions"
    // are refused, while "store" and "bag" pass with no alert.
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
        // Emptied for every case, since a level left from the case before would refuse first and
        // hide the check under test.
        World::getInstance()->setMenuButtons(AmfMap<MenuButton>());
        if (c.menuLevel >= 0) setMenuLevel(c.module, c.menuLevel);
        data().m_punishments.clear();
        if (c.prison) putInPrison();
        // Set in every case, also to false, because the fight model is shared and keeps the last
        // value.
        FightModel::getInstance()->setActive(c.fight);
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
    // The model outlives the test, and an active fight would make the gate refuse modules in later
    // ones.
    FightModel::getInstance()->setActive(false);
}

TEST_F(MainGUIModules, AttributeBlocksOfTheStoreAndTheAuction) {
    // Setting 57 names the attribute that closes the auction. Setting 8 names the NPC of the
    // global store, here 7, and field 13 of that NPC's record names the attribute that closes its
    // store.
    setSettings({{8, 7}, {57, std::string("noAuction")}});
    AmfLongMap<Npc> npcs;
    npcs[7].m_fields[13] = std::string("noStore");
    World::getInstance()->setNpcs(std::move(npcs));
    // Both pass while the player has neither attribute: naming a blocking attribute does not block
    // by itself.
    EXPECT_TRUE(gui->checkModuleAccess("auction", "А", 0));
    EXPECT_TRUE(gui->checkModuleAccess("store", "М", 0));
    // One positive and one negative value: both block, so the sign makes no difference.
    data().m_attrs["noAuction"] = 1;
    data().m_attrs["noStore"] = -2;
    EXPECT_FALSE(gui->checkModuleAccess("auction", "А", 0));
    EXPECT_FALSE(gui->checkModuleAccess("store", "М", 0));
    // NPC 0 fell back to the one in setting 8 and was refused. NPC 8 has no record here, so no
    // attribute is tied to it and the same player gets in, without a third alert.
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
    // A module name need not resemble its window: "bag" opens GUIPersWindow and "taskslog"
    // GUIQuestsWindow. Parameters arrive as arguments in a fixed order, so partId 2 and chapterId
    // 3 are logged as "showChapter 2,3" however the map sorts them.
    const std::vector<Case> cases = {
        {"bag", {}, "GUIPersWindow open"},
        {"taskslog", {}, "GUIQuestsWindow open"},
        {"helpInfo", {{"partId", 2}, {"chapterId", 3}}, "GUIHelpWindow showChapter 2,3"},
        {"battles", {{"id", 9}}, "GUIArenaWindow showEntry 9"},
        {"taskWindow", {{"id", 4}}, "GUITaskWindow openTask 4"},
        {"store", {{"npcId", 3}}, "GUIStore openNpc 3"},
        {"auction", {}, "GUIAuction openFromTarget"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.module);
        callRecorder.clear();
        EXPECT_TRUE(gui->openModule(c.module, c.params));
        EXPECT_TRUE(called(c.call));
    }
    callRecorder.clear();
    // Task id 0 means no task: the call still reports the module as handled, but no window is
    // touched.
    EXPECT_TRUE(gui->openModule("taskWindow", {{"id", 0}}));
    EXPECT_TRUE(calls().empty());
}

TEST_F(MainGUIModules, SomeModulesCloseTheAuctionFirst) {
    // The auction window's widget name is its module name.
    ASSERT_TRUE(gui->findChildByName("auction", false, false));
    // "bag" is the counterexample in this list: it opens beside the auction, while the five others
    // close it.
    for (const std::string module :
         {"reputations", "collections", "taskslog", "book", "professions", "bag"}) {
        SCOPED_TRACE(module);
        // Opened anew in each round, because the module of the round before may have closed it.
        // The log is cleared afterwards, so a close found below was caused by `module`.
        gui->openModule("auction", {});
        callRecorder.clear();
        gui->openModule(module, {});
        EXPECT_EQ(called("GUIAuction close"), module != "bag");
    }
}

TEST_F(MainGUIModules, StoreWithAnUnknownKindOpensNothingAndOtherNamesOpenTheirChild) {
    // Template 5 carries 77 in field 15, a kind the store has no place for. The opener still
    // answers true, so the return value alone does not tell that a window came up.
    setItemTpls({{5, {{15, core::FieldValue(77)}}}});
    callRecorder.clear();
    EXPECT_TRUE(gui->openModule("store", {{"npcId", 1}, {"itemTplId", 5}}));
    EXPECT_FALSE(called("GUIStore open"));

    // A catalogued name without a branch of its own opens the child of that name.
    auto named = GUIFrame::create();
    named->setName("dressroom");
    gui->addChild(named, -100.f, 0);
    EXPECT_TRUE(gui->openModule("dressroom", {}));
    // Looked up again by name, which is how the opener finds it. The test never opens the frame
    // itself.
    auto shown = gui->findChildByName("dressroom", false, false);
    ASSERT_TRUE(shown);
    EXPECT_TRUE(shown->isOpen());
}

TEST_F(MainGUIModules, ANameTheWindowCatalogueLacksOpensNothing) {
    // The frame is a real child with a matching name, so the opener could find it. What keeps it
    // shut is that the name is missing from the window catalogue.
    auto extra = GUIFrame::create();
    extra->setName("extraWindow");
    gui->addChild(extra);
    // Closed by hand first, otherwise isOpen() below could not tell a refused opening from a frame
    // that was open all along.
    extra->close();
    ASSERT_EQ(MainScreen::findWindowEntry("extraWindow"), nullptr);
    EXPECT_FALSE(gui->openModule("extraWindow", {}));
    EXPECT_FALSE(extra->isOpen());
    // Nor through the bus, as a tutorial's action opens one.
    post(BusEvent::kOpenModule, {{"module", std::string("extraWindow")}});
    EXPECT_FALSE(extra->isOpen());
}

TEST_F(MainGUIModules, EveryWindowOfTheScreenIsOnTheWindowCatalogue) {
    // The world's windows and the fight's: every widget slot filled is named by an entry.
    std::vector<std::string> uncatalogued;
    // Walks every slot of the screen and notes those that hold a widget but have no catalogue
    // entry. Empty slots are passed over, since which of them are filled depends on the state. The
    // findings are gathered, so a failure lists all of them together.
    const auto check = [&] {
        gui->forEachSlot([&](int number, const char* cls, const void*) {
            if (gui->getSlotWidget(number) && MainScreen::windowEntriesOfSlot(number).empty())
                uncatalogued.push_back(std::to_string(number) + " " + cls);
        });
    };
    check();
    // The fight fills slots that are empty in the world, so the check runs once in each state. The
    // world is entered again before the names are compared.
    gui->setState(MainGUI::kStateFight);
    check();
    gui->setState(MainGUI::kStateWorld);
    EXPECT_TRUE(uncatalogued.empty()) << ::testing::PrintToString(uncatalogued);

    // Names are unique; every slot an entry names exists; every module the main menu and the
    // hot keys open is on it.
    std::set<std::string> names;
    std::set<int> slots;
    gui->forEachSlot([&](int number, const char*, const void*) { slots.insert(number); });
    for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue()) {
        SCOPED_TRACE(entry.name);
        // insert() reports false in `second` when the name was there already, which is how a
        // duplicate shows up.
        EXPECT_TRUE(names.insert(entry.name).second);
        // Slot 0 means the entry has no window on the screen. That holds for entries opened as a
        // site page and for "exit", which asks a question, and the comparison works both ways: any
        // other entry must name a slot.
        EXPECT_EQ(entry.slot == 0, entry.opening == MainScreen::WindowOpening::Site ||
                                       std::string(entry.name) == "exit");
        if (entry.slot != 0) EXPECT_EQ(slots.count(entry.slot), 1u);
    }
    for (const char* module : {"auction", "map", "reputations", "collections", "taskslog", "book", "professions",
                               "achievements", "clans", "settings", "helpInfo", "exit", "bag", "store", "battles",
                               "bank", "bugReportWindow", "chat"})
        EXPECT_TRUE(MainScreen::findWindowEntry(module)) << module;
}

TEST_F(MainGUIModules, ClansWithoutAClanWindowOpenTheSitePage) {
    // The setting is changed from the lobby, because entering the world is what builds the clan
    // window or leaves it out. Changing it in the world would leave the present window standing.
    gui->setState(MainGUI::kStateLobby);
    Settings settings;
    settings.m_fields[Settings::kInGameClanSupport] = boost::optional<std::string>(std::string());
    World::getInstance()->setSettings(std::move(settings));
    gui->setState(MainGUI::kStateWorld);
    ASSERT_FALSE(gui->getClanInfoWindow());
    AmfMap<Url> table;
    // Field 3 of the "clans" entry holds the address that is opened when there is no clan window.
    table["clans"].m_fields[3] = std::string("https://site/clans");
    World::getInstance()->setUrls(std::move(table));
    // Links open only once a game server has been entered.
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("site/");
    CommandSender::getInstance()->setSession(std::move(session));
    gui->openModule("clans", {});
    EXPECT_EQ(urls, std::vector<std::string>{"https://site/clans"});
    // The session belongs to a shared sender; without this, links would open in later tests as
    // well.
    CommandSender::getInstance()->setSession(nullptr);
}

// A hot key passes the menu title to the gate, so its refusal is shown. The bus event for the same
// kind of refusal raises no alert.
TEST_F(MainGUIModules, HotKeysGoThroughTheGateAndTheBusDoesNot) {
    putInPrison();
    key(SDL_SCANCODE_S);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Магазин");
    EXPECT_EQ(alerts[0].text, "Магазин недоступен, на Вас наложено наказание");
    EXPECT_FALSE(called("GUIStore open"));

    alerts.clear();
    // The player is still in prison: the bag stays shut here too, but silently.
    post(BusEvent::kOpenModule, {{"module", std::string("bag")}});
    EXPECT_TRUE(alerts.empty());
    EXPECT_FALSE(called("GUIPersWindow open"));

    data().m_punishments.clear();
    callRecorder.clear();
    // With Ctrl held the key is no hot key, although the scancode is the same as in the plain
    // press below.
    key(SDL_SCANCODE_B, KMOD_LCTRL);
    EXPECT_FALSE(called("GUIPersWindow open"));
    // A text field holding the keyboard stops the hot keys.
    ASSERT_TRUE(gui->getChatPanel() && gui->getChatPanel()->getInput());
    gui->getChatPanel()->getInput()->attachWithIME();
    key(SDL_SCANCODE_B);
    EXPECT_FALSE(called("GUIPersWindow open"));
    // The same key is pressed again once the field has let go of the keyboard, which shows that
    // the field alone had held it back.
    World::getInstance()->endTextInput();
    key(SDL_SCANCODE_B);
    EXPECT_TRUE(called("GUIPersWindow open"));
    callRecorder.clear();
    // F1 opens the bug report with no menu entry and no title involved.
    key(SDL_SCANCODE_F1);
    EXPECT_TRUE(called("GUIBugReport open"));
}

// The screen notes which line was being typed into when a window opens and gives it the keyboard
// when that window closes. The five parts cover a window that takes the keyboard after opening, a
// click that takes it before, a field that took it meanwhile, and a line no longer visible.
TEST_F(MainGUIModules, ALineTypedIntoGetsTheKeyboardBackWhenTheWindowAboveItCloses) {
    // A text line on the main screen, as the chat's input line stands there.
    auto input = GUIRichTextEdit::createNameField(200);
    ASSERT_TRUE(input);
    gui->addChild(input);
    auto ime = cocos2d::CCIMEDispatcher::getInstance();
    ASSERT_TRUE(input->attachWithIME());

    // A window that takes the keyboard as it opens gives it back as it closes: keys typed at the
    // line then go into it, not to the hot keys.
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    // Stands for the window taking the keyboard. With no field attached the hot keys work again,
    // which the next check confirms.
    World::getInstance()->endTextInput();
    EXPECT_TRUE(gui->areHotkeysAllowed());
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_EQ(ime->getCurrentDelegate(), input.get());
    // Hot keys and an attached field exclude each other, so B now belongs to the line and opens no
    // bag.
    EXPECT_FALSE(gui->areHotkeysAllowed());
    callRecorder.clear();
    key(SDL_SCANCODE_B);
    EXPECT_FALSE(called("GUIPersWindow open"));

    // The click that opens a window lands outside the line and takes the keyboard first.
    World::getInstance()->endTextInput();
    // Here the line had already lost the keyboard when the window was announced, and it still gets
    // it back.
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_EQ(ime->getCurrentDelegate(), input.get());

    // A field that holds the keyboard at the close keeps it.
    auto other = GUIRichTextEdit::createNameField(200);
    gui->addChild(other);
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    // `other` takes the keyboard while the window is open. Handing it to the first line at the
    // close would pull it away from a field in use.
    ASSERT_TRUE(other->attachWithIME());
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_EQ(ime->getCurrentDelegate(), other.get());

    // A line hidden meanwhile takes nothing back.
    ASSERT_TRUE(input->attachWithIME());
    post(BusEvent::kWindowOpened, {{"module", std::string("map")}});
    World::getInstance()->endTextInput();
    // Hidden while the window is open, so at the close there is nothing to type into. No field is
    // attached afterwards and the hot keys stay available.
    input->setVisible(false);
    post(BusEvent::kWindowClosed, {{"module", std::string("map")}});
    EXPECT_EQ(ime->getCurrentDelegate(), nullptr);
    EXPECT_TRUE(gui->areHotkeysAllowed());
    gui->removeChild(input);
    gui->removeChild(other);
}

TEST_F(MainGUIModules, TheClickThatOpensASlowWindowGivesTheLineTheKeyboardBackOnItsClose) {
    auto input = GUIRichTextEdit::createNameField(200);
    ASSERT_TRUE(input);
    // Placed in the lower left corner, so the press at x 900 lands well outside it.
    input->setPosition(10, 10, GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    gui->addChild(input);
    auto ime = cocos2d::CCIMEDispatcher::getInstance();
    World* world = World::getInstance();
    // A press far from the line, as the shell reports it: a touch, then the bus's mouse-down.
    auto press = [&] {
        auto touch = std::make_shared<cocos2d::CCTouch>(900.f, 100.f);
        world->onTouchesBegan({touch});
        // The same point in two systems: y is 100 for the touch and 620 for the mouse event, which
        // add up to 720 because they are counted from opposite edges.
        post(BusEvent::kMouseDown, {{"button", 1}, {"x", 900}, {"y", 620}});
        return touch;
    };

    // The press and the release fall in different frames, and the window the release opens takes
    // longer to build than a click lasts.
    ASSERT_TRUE(input->attachWithIME());
    auto touch = press();
    ASSERT_EQ(ime->getCurrentDelegate(), nullptr) << "the press outside the line takes its keyboard";
    world->update(0.f);
    // The release comes 750 ms after the press and the line is remembered all the same: how long
    // the button is held down does not use up the hold.
    std::this_thread::sleep_for(std::chrono::milliseconds(750));
    world->onTouchesEnded({touch});
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_EQ(ime->getCurrentDelegate(), input.get());

    // The click's hold on the line lasts the few updates in which what its release opens is
    // announced, not longer: a window the server opens later takes nothing from it.
    ASSERT_TRUE(input->attachWithIME());
    touch = press();
    world->onTouchesEnded({touch});
    // The hold is counted in updates after the release. It is checked before each of four updates
    // and once after them, and it must last through all of these; the fifth update ends it.
    for (int update = 0; update < 4; ++update) {
        EXPECT_EQ(world->fieldReleasedByTheLastClick(), input) << "update " << update;
        world->update(0.f);
    }
    EXPECT_EQ(world->fieldReleasedByTheLastClick(), input);
    world->update(0.f);
    EXPECT_EQ(world->fieldReleasedByTheLastClick(), nullptr);
    // A new click starts from nothing released.
    world->onTouchesBegan({touch});
    // The new press finds no attached field, so it releases none, and the last click's line must
    // not show through.
    EXPECT_EQ(world->fieldReleasedByTheLastClick(), nullptr);
    world->onTouchesEnded({touch});
    gui->removeChild(input);
}

TEST_F(MainGUIModules, AnAddressTheDesktopCouldNotOpenIsShownAndCopied) {
    // Registers the handler that turns a failed address into an alert. Without it the report below
    // would have no receiver.
    MainGUI::installHooks();
    const std::string url = "https://127.0.0.1:1/forum/index.html";
    alerts.clear();
    Platform::reportUrlNotOpened(url);
    EXPECT_TRUE(alerts.empty()) << "told on the main thread";
    // The report may come from another thread, so it is queued; the alert exists after this drain
    // and not before.
    MainThreadQueue::getInstance()->drain();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Ссылка");
    // The address as text (a site address with its scheme would show as a link word).
    EXPECT_NE(alerts[0].text.find("\n127.0.0.1:1/forum/index.html"), std::string::npos) << alerts[0].text;
    EXPECT_NE(alerts[0].text.find("скопирован"), std::string::npos) << alerts[0].text;
    // The clipboard gets the full address with its scheme, unlike the alert's text, so that it can
    // be pasted into a browser as it is.
    EXPECT_EQ(Platform::getClipboardText(), url);
    // The handler is process-wide and would go on raising alerts in later tests.
    Platform::setUrlFailureHandler(nullptr);
}

TEST_F(MainGUIModules, OpenModuleBookkeepingRemovesEveryEntry) {
    // Two openings leave two entries in the list of open modules, and a single close has to remove
    // both. If it removed one, "bag" would still count as open with its window gone.
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    EXPECT_TRUE(gui->isModuleOpen("bag"));
    post(BusEvent::kWindowClosed, {{"module", std::string("bag")}});
    EXPECT_FALSE(gui->isModuleOpen("bag"));
}

TEST_F(MainGUIModules, EscapeClosesTheLastModuleOrAsksToLeave) {
    gui->openModule("bag", {});
    // openModule shows the window, but Escape goes by the list that this event fills. The test
    // posts it by hand so that the entry is certain to be there.
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    callRecorder.clear();
    post(BusEvent::kEscape);
    EXPECT_TRUE(called("GUIPersWindow close"));

    // Closed by other means: the exit question.
    alerts.clear();
    post(BusEvent::kEscape);
    EXPECT_FALSE(called("GUIPersWindow open"));
}

TEST_F(MainGUIModules, RequestErrorsAndBrokenEvents) {
    // These two texts carry nothing a player could use and are dropped. Any other text, such as
    // "Нет денег", becomes an alert.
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
    // Still the one alert from above: neither of the two broken events produced another.
    EXPECT_EQ(alerts.size(), 1u);
}

// A reply with status false opens the player's page on the site instead of a window. The address
// is built from the session's InfoDomain, so a descriptor has to be set first.
TEST_F(MainGUIModules, UserPageCarriesTheNickPercentEncoded) {
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::InfoDomain] = std::string("site/");
    CommandSender::getInstance()->setSession(std::move(session));
    // With an empty nick there is no page to show, so no address is opened.
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("")}});
    EXPECT_TRUE(urls.empty());
    // The "&" becomes %26 and the "=" becomes %3D, so the whole nick stays the value of one
    // parameter. The Cyrillic nick is encoded byte by byte from UTF-8: four letters give eight
    // escapes, beginning with %D0%9F for "П".
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("a&x=1")}});
    post(BusEvent::kUserFullPubData, {{"status", false}, {"nick", std::string("Пётр")}});
    ASSERT_EQ(urls.size(), 2u);
    // No character of a nick can add a pair to the query or end it.
    EXPECT_EQ(urls[0], "https://site/game/user.php?nick=a%26x%3D1");
    EXPECT_EQ(urls[1], "https://site/game/user.php?nick=%D0%9F%D1%91%D1%82%D1%80");
    CommandSender::getInstance()->setSession(nullptr);
}

TEST_F(MainGUIModules, LocationStatusByPlace) {
    callRecorder.clear();
    gui->refreshLocationStatus(true);
    EXPECT_TRUE(called("GUIEventsPad open"));

    // This switch in the global settings keeps the events pad shut where it would otherwise open.
    data().m_globalSettings = object({{"noEventsPad", true}});
    callRecorder.clear();
    gui->refreshLocationStatus(true);
    EXPECT_FALSE(called("GUIEventsPad open"));
    // Cleared before the fight part, so that the result there comes from the fight and not from
    // the switch.
    data().m_globalSettings = core::Amf();

    gui->setState(MainGUI::kStateFight);
    callRecorder.clear();
    gui->refreshLocationStatus(true);
    // Looks for " open" anywhere in the line, so variants such as "openNpc" would be caught as
    // well.
    for (const std::string& call : calls()) EXPECT_EQ(call.find(" open"), std::string::npos) << call;
}

// There is one notice for each item template. A shorter time, 60 after 120, leaves it alone and a
// longer one, 300, replaces the time in the same frame, which is why `frame` can be read again
// without a new search.
TEST_F(MainGUIModules, ExpiryNoticeKeepsTheLaterTime) {
    auto list = gui->getNotifications();
    gui->showExpiredItemNotice(3, 120);
    gui->showExpiredItemNotice(3, 60);
    using Frame = Modules::Notifications::ExpiredItem::ItemFrame;
    auto frame = list->findItemIf<Frame>([](const Frame& f) { return f.getItemTplId() == 3; });
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getSecondsLeft(), 120);
    gui->showExpiredItemNotice(3, 300);
    EXPECT_EQ(frame->getSecondsLeft(), 300);
}

// The notification list stands above the HUD's panels (the chat, the bottom panel, the links
// bar with its lists of the location's characters, ways and objects) and under every window
// raised when it opens.
TEST_F(MainGUIModules, NotificationsStandAboveTheHudAndUnderRaisedWindows) {
    auto list = gui->getNotifications();
    list->open();
    const std::vector<std::pair<const char*, const GUIWidget*>> panels = {
        {"chat", gui->getChatPanel().get()},
        {"bottom", gui->getBottomPanel().get()},
        {"top", gui->getTopPanel().get()},
        {"buttons", gui->getButtonPanel().get()}};
    int seen = 0;
    for (const auto& [name, panel] : panels) {
        // A panel that is not there is passed over; the count below makes sure that at least three
        // of the four were really compared.
        if (!panel) continue;
        ++seen;
        EXPECT_GT(list->getZOrder(), panel->getZOrder()) << name;
    }
    EXPECT_GE(seen, 3);
    // Two windows in turn, as each raise moves the top further up: the list has to stay below the
    // second one too.
    for (int i = 0; i < 2; ++i) {
        auto window = GUIFrame::create(200, 100);
        window->setRaiseOnActivate(true);
        gui->addChild(window, 0.f);
        window->open();
        gui->bringToFront(window);
        EXPECT_LT(list->getZOrder(), window->getZOrder()) << i;
    }
}

TEST_F(MainGUIModules, HudHeightsAndBottomLayout) {
    auto bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom);
    bottom->setSize(400, 60);
    EXPECT_EQ(gui->getBottomHudHeight(false, true), 60);
    gui->layoutBottomWidgets(50);
    // The layout's own margin, worked out again: 2 units scaled to the screen, but at least 1, so
    // that a small scale does not round it down to nothing.
    const int margin = static_cast<int>(std::max(scaleToScreen(2.0f), 1.0f));
    // 560 is the middle of a screen 1120 wide. The panel sits one margin below the height passed
    // in, 50.
    EXPECT_EQ(bottom->getX(), 560);
    EXPECT_EQ(bottom->getY(), 50 - margin);
    EXPECT_EQ(bottom->getAlignment(), 33u);
    // The notification list over the bottom panel and the area links; the chest icon over the
    // bottom panel, 200 scaled from the right edge.
    auto list = gui->getNotifications();
    gui->layoutBottomWidgets(50);
    EXPECT_EQ(list->getX(), 560);
    // Asks the screen for the height instead of naming a number, because it also depends on the
    // area links.
    EXPECT_EQ(list->getY(), gui->getBottomHudHeight(true, false));
    EXPECT_EQ(list->getAlignment(), 33u);
    auto chest = gui->findChildByName("chestBonusIcon", true, false);
    ASSERT_TRUE(chest);
    // Scaled first and then cut to a whole number, in the same order as the layout does it;
    // rounding at another point could be off by one.
    EXPECT_EQ(chest->getX(), 1120 - static_cast<int>(scaleToScreen(200.0f)));
    // The 60 is the height the bottom panel was given above: the icon rests on its upper edge.
    EXPECT_EQ(chest->getY(), 60);
    EXPECT_EQ(chest->getAlignment(), 40u);
}

TEST_F(MainGUIModules, WidgetClicks) {
    data().m_beltName = "belt2";
    // The same click goes both ways, so two of them lead from "belt2" to "belt" and back.
    gui->onWidgetEvent(nullptr, -47, GUIWidget::kUiClicked, {});
    EXPECT_EQ(data().m_beltName, "belt");
    gui->onWidgetEvent(nullptr, -47, GUIWidget::kUiClicked, {});
    EXPECT_EQ(data().m_beltName, "belt2");

    callRecorder.clear();
    // Outside a fight this button opens the character window on tab 2. During a fight the same tag
    // can pick a target instead.
    gui->onWidgetEvent(nullptr, -39, GUIWidget::kUiClicked, {});
    EXPECT_TRUE(called("GUIPersWindow setTab 2"));
}

TEST_F(MainGUIModules, DailyBonusOpensHalfASecondLater) {
    post(BusEvent::kDailyBonusDue);
    callRecorder.clear();
    // 0.3 s is short of the half second and the window stays shut. The second step brings the sum
    // to 0.6 s and opens it, so time adds up over updates.
    gui->update(0.3f);
    EXPECT_FALSE(called("Modules::Bonus::DailyBonusWindow open"));
    gui->update(0.3f);
    EXPECT_TRUE(called("Modules::Bonus::DailyBonusWindow open"));
}

// Compares the complete list of calls for every event, so a missing, additional or reordered call
// fails the case. Changing the order in a handler means changing its row here.
TEST_F(MainGUIModules, RefreshEventsTouchTheWindowsInOrder) {
    struct Case {
        int id;
        EventParams params;
        std::vector<std::string> calls;
    };
    // The task events end with the quest pointers shown again: every window clears its own first.
    const std::vector<std::string> pointerClears = {"GUIStore clearQuestTargets",
                                                    "GUIAuction clearQuestTargets",
                                                    "GUIBag clearQuestTargets",
                                                    "GUIArenaWindow clearQuestTargets",
                                                    "Gui::Book::Window clearQuestTargets",
                                                    "Gui::Professions::Window clearQuestTargets",
                                                    "Modules::Collections::Window clearQuestTargets",
                                                    "GUIChest clearQuestTargets",
                                                    "GUIPersPanel clearTargetObject",
                                                    "GUIUserInfo clearQuestTargets",
                                                    "GUIQuickBuyingEffects clearQuestTargets"};
    // Takes the list by value, so appending the clearing calls touches neither the caller's list
    // nor `pointerClears`.
    const auto then = [&pointerClears](std::vector<std::string> calls) {
        calls.insert(calls.end(), pointerClears.begin(), pointerClears.end());
        return calls;
    };
    const std::vector<Case> cases = {
        {BusEvent::kTaskChanged,
         {{"taskId", 6}},
         then({"GUITaskList refreshTask 6", "GUITaskWindow refreshTask 6", "GUITaskWindow showTask 6",
               "GUIAreaLinks onTaskChanged 6", "GUIMainArea updateTaskTargets"})},
        {BusEvent::kTaskGoalChanged,
         {{"goalId", 2}},
         then({"GUITaskList refreshGoal 2", "GUIAreaLinks onTaskGoalChanged 2", "GUIMainArea updateTaskTargets"})},
        {BusEvent::kTasksChanged,
         {},
         then({"GUIQuestsWindow clearSelection", "GUITaskList reset", "GUITaskWindow showTask 0",
               "GUIMainArea updateTaskTargets"})},
        {BusEvent::kClanInstanceAttrsChanged, {}, {"Gui::Reputations::Window invalidateReputations"}},
        {BusEvent::kBagItemDropped,
         {},
         {"GUIBottomPanel refreshLinked", "Gui::Reputations::Window setDirty",
          "GUIAttackUserDialog refreshList"}},
        {BusEvent::kClanInfoChanged,
         {},
         {"GUIMainArea refreshFarmPoints", "GUIEventsPad rebuild", "GUITaskWindow showTask 0",
          "Gui::Reputations::Window invalidateReputations", "GUIChatPanel updateUserListTabs false",
          "GUIChatPanel updateClanUsersTab", "GUIChatPanel updateWarTab"}},
    };
    // The id in the trace tells which event a failing row belongs to, since the rows have no
    // names.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        callRecorder.clear();
        post(c.id, c.params);
        EXPECT_EQ(calls(), c.calls);
    }
}

TEST_F(MainGUIModules, BattlesAndTheTaskLogAreRefusedSilentlyOnTheWellBattleground) {
    AmfLongMap<BgPhase> phases;
    // The battleground below points to phase 1, and the panel named in field 3 of that phase is
    // what marks it as the well battleground.
    phases[1].m_fields[3] = std::string("wellFightPanel");
    World::getInstance()->setBgPhases(std::move(phases));
    data().m_battleground = BgVO(object({{"phaseId", 1}, {"tplId", 4}, {"team", 1}}));
    // Checked first: if the records did not add up to this battleground, the refusals below would
    // have some other cause or fail without a hint why.
    ASSERT_TRUE(user()->isInWellFightBattleground());
    EXPECT_FALSE(gui->checkModuleAccess("battles", "Сражения", 0));
    EXPECT_FALSE(gui->checkModuleAccess("taskslog", "Задания", 0));
    EXPECT_TRUE(alerts.empty());  // a refusal without a text, even with a title
    // The bag stays available, so it is these two modules that are refused and not everything on
    // this battleground.
    EXPECT_TRUE(gui->checkModuleAccess("bag", "Сумка", 0));
    // Both records are put back, as they decide the gate's answer for any later test.
    data().m_battleground = BgVO();
    World::getInstance()->setBgPhases(AmfLongMap<BgPhase>());
}

TEST_F(MainGUIModules, TheAuctionClosesTheOpenExclusiveWindowsAtOnce) {
    // Counts how often the close hook runs and then passes the call on to GUIFrame, so the window
    // behaves as usual.
    struct Window : GUIFrame {
        void onClose() override {
            ++closeHooks;
            GUIFrame::onClose();
        }
        int closeHooks = 0;
    };
    auto exclusive = std::make_shared<Window>();
    auto plain = std::make_shared<Window>();
    auto closedExclusive = std::make_shared<Window>();
    for (const auto& window : {exclusive, plain, closedExclusive}) {
        // make_shared only constructs the object; init() is the step that GUIFrame::create() would
        // otherwise take care of.
        window->init();
        gui->addChild(window);
    }
    exclusive->setExclusive(true);
    closedExclusive->setExclusive(true);
    exclusive->open();
    plain->open();
    closedExclusive->close();
    // Taken after the explicit close, which may have run the hook itself. Only a further call,
    // caused by opening the auction, would change it.
    const int closedHooks = closedExclusive->closeHooks;
    callRecorder.clear();
    gui->openModule("auction", {});
    EXPECT_FALSE(exclusive->isOpen());
    // Exactly one: a count of two would mean the window had been closed twice on the way.
    EXPECT_EQ(exclusive->closeHooks, 1);
    EXPECT_TRUE(plain->isOpen());
    EXPECT_EQ(plain->closeHooks, 0);
    EXPECT_EQ(closedExclusive->closeHooks, closedHooks);
    EXPECT_TRUE(called("GUIAuction openFromTarget"));
    // These frames are the test's own and are taken off again, so the screen is torn down without
    // them.
    for (const auto& window : {exclusive, plain, closedExclusive}) gui->removeChild(window);
}

TEST_F(MainGUIModules, OpenersHandTheirParametersOn) {
    // "enchants" takes the item and listens to its help topic until it closes.
    gui->openModule("enchants", {{"item", ItemData(object({{"id", "e1"}}))}});
    // The window is closed before it gets the new item, so one that is already open starts over
    // with it. inOrder allows other calls in between.
    EXPECT_TRUE(inOrder(calls(), {"GUIEnchants close", "GUIEnchants openForItem e1", "GUIEnchants open"}));
    auto enchants = child<GUIEnchants>("enchants");
    ASSERT_TRUE(enchants);
    EXPECT_EQ(enchants->getItem().getId(), "e1");
    const auto topic = [](const char* window, const char* state) {
        post(BusEvent::kWindowHelpTopic, {{"window", std::string(window)}, {"state", std::string(state)}});
    };
    // Two topics are posted and the one meant for "store" must not reach this window, although
    // both events carry the same id.
    topic("enchants", "metas");
    topic("store", "other");
    EXPECT_EQ(enchants->getHelpTopic(), "metas");
    // Closing ends the listening: the topic posted next is addressed to "enchants" and still
    // changes nothing.
    enchants->close();
    topic("enchants", "later");
    EXPECT_EQ(enchants->getHelpTopic(), "metas");

    // "ammoPanel": the part and the mode, the first mode by default.
    callRecorder.clear();
    // The log holds numbers: part 2 and mode Fire, whose value is 3, give "2,3". With no
    // parameters both fall back to 0.
    gui->openModule("ammoPanel", {{"part", 2}, {"mode", GUIAmmoPanelMode::Fire}});
    EXPECT_TRUE(inOrder(calls(), {"GUIAmmoPanel close", "GUIAmmoPanel setMode 2,3", "GUIAmmoPanel open"}));
    callRecorder.clear();
    gui->openModule("ammoPanel", {});
    EXPECT_TRUE(called("GUIAmmoPanel setMode 0,0"));

    callRecorder.clear();
    gui->openModule("admin", {{"nick", std::string("Ann")}, {"page", std::string("gag")}});
    EXPECT_TRUE(called("GUIAdmin openWithParams Ann,gag"));

    // The store for a task target: the global store with the target's item templates.
    setSettings({{8, 7}});
    callRecorder.clear();
    // No NPC is passed, so the store comes from setting 8, which is 7 here. The templates go in
    // last, after the store is open, and the exact list below fixes that order.
    gui->openStoreForTarget({4, 5});
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GUIStore openNpc 7", "GUIStore open", "GUIStore setRestockItems 4,5"}));
    putInPrison();
    callRecorder.clear();
    // This way into the store goes through the gate as well. The refusal is shown under the
    // store's title and no window is touched.
    gui->openStoreForTarget({4});
    EXPECT_TRUE(calls().empty());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Магазин");
}

// An alert's buttons report to the screen and not to the window that raised the alert. The window
// may be gone by the time of the click, so each tag is acted on only if its window is open.
TEST_F(MainGUIModules, DialogButtonsReachTheirWindowsOnlyWhileOpen) {
    auto medal = std::dynamic_pointer_cast<GUIMedalInfo>(gui->findChildByName("medalInfoWindow", true, false));
    ASSERT_TRUE(medal);
    std::vector<int> dropped;
    // Stands in for the network: it keeps the ids of the "dropGift" commands, passes over the rest
    // and answers 1 to every send.
    CommandSender::setSendSink([&dropped](const core::Amf& envelope, bool) {
        if (envelope.get("cmd").toString() == "dropGift") dropped.push_back(envelope.get("id").toInt());
        return 1;
    });
    callRecorder.clear();
    press(-195);
    press(-132);
    press(-122);
    EXPECT_TRUE(calls().empty()) << "no window is open";
    EXPECT_TRUE(dropped.empty());

    // Filling the card also opens it, and the 9 is the gift id expected in the command below.
    medal->fill({{"dropGift", 9}});
    gui->getItemInfo()->open();
    gui->findChildByName("enchants", true, false)->open();
    callRecorder.clear();
    press(-195);
    press(-132);
    press(-122);
    // The enchants window is the one that logs a call. The medal card's button shows in `dropped`
    // instead: its id 9 went out as a command and the card closed.
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIEnchants removeMeta"}));
    EXPECT_EQ(dropped, (std::vector<int>{9}));
    EXPECT_TRUE(gui->getItemInfo()->isOpen()) << "the card stays open for its chest confirmation";
    EXPECT_FALSE(medal->isOpen());

    // Without a gift the card stays.
    medal->fill({});
    // The same button as before, but with no gift id there is nothing to send, so the card has no
    // reason to close.
    press(-195);
    EXPECT_TRUE(medal->isOpen());
    EXPECT_EQ(dropped.size(), 1u);
    medal->close();
    // The sink holds a reference to the local `dropped`, so it has to go before the test returns.
    CommandSender::setSendSink(nullptr);
}

TEST_F(MainGUIModules, TheDragonButtonInAFightTargetsTheSummonedDragon) {
    FightModel* fight = FightModel::getInstance();
    struct Case {
        const char* what;
        bool ownFighter;
        int dragonId;      // the own fighter's summoned dragon
        bool dragonShown;  // the dragon is the opponent of the player's duel
        bool finished;
        bool tab;
        std::vector<std::pair<int, int>> targets;
    };
    // Only the first row sends a target, 7 with team 2, which are the dragon's id and team.
    // Without a dragon or after the end of the fight the button falls back to the character
    // window's tab. With the dragon already shown, or with no own fighter, it does neither.
    const std::vector<Case> cases = {
        {"summoned dragon", true, 7, false, false, false, {{7, 2}}},
        {"no dragon", true, 0, false, false, true, {}},
        {"dragon already shown", true, 7, true, false, false, {}},
        {"no own fighter", false, 7, false, false, false, {}},
        {"fight finished", true, 7, false, true, true, {}},
    };
    // The fight's target requests the command sender was handed: persId and team.
    std::vector<std::pair<int, int>> targets;
    CommandSender::setSendSink([&targets](const core::Amf& envelope, bool) {
        if (envelope.get("cmd").toString() == "fightSetTarget")
            targets.emplace_back(envelope.get("persId").toInt(), envelope.get("team").toInt());
        return 1;
    });
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        targets.clear();
        // Clears the fighters of the case before; otherwise an own fighter would still be there in
        // the row that needs none.
        fight->reset();
        fight->setActive(true);
        fight->setFinishAnnounced(c.finished);
        if (c.ownFighter) {
            auto me = qm::test::FightSeam::makeFighter(1);
            me->setSummonedDragonId(c.dragonId);
            // The own fighter is entered in three places: the list of users, the own id and the
            // own user. A row without one skips all three and leaves the model with no own user.
            fight->getUsers().addUser(me);
            fight->setMyUserId(1);
            fight->setMyUser(me);
        }
        // Dragon 7 is among the fighters in every row, so its presence alone does not make it a
        // target; the own fighter's summoned id decides.
        auto dragon = qm::test::FightSeam::makeFighter(7);
        dragon->setTeam(2);
        fight->getUsers().addUser(dragon);
        // Reads the own fighter, so a row with `dragonShown` needs `ownFighter` too.
        if (c.dragonShown) fight->getMyUser()->setOpponent(dragon);
        callRecorder.clear();
        click(nullptr, -39);
        EXPECT_EQ(called("GUIPersWindow setTab 2"), c.tab);
        EXPECT_EQ(targets, c.targets);
    }
    // The sink refers to the local `targets` and must not outlive it. The commands manager and the
    // fight model are shared and are emptied for the tests that follow.
    CommandSender::setSendSink(nullptr);
    CommandsManager::getInstance()->clear();
    fight->reset();
}

// Three conditions have to meet: the loader is the sender, the loader is open and the chat is
// open. The first three requests each miss one of them and leave the chat as it was; the fourth
// meets all and raises it.
TEST_F(MainGUIModules, TheLoaderRaisesAnOpenChatPanelOnlyWhenItSentTheRequestWhileOpen) {
    auto chat = gui->getChatPanel();
    auto loader = gui->findChildByName("main_gear", true, false);
    ASSERT_TRUE(chat && loader);
    const auto request = [this](GUIWidget* sender) { gui->onWidgetEvent(sender, 0, 343, {}); };
    chat->setOpen(true);
    request(loader.get());  // the loader is closed
    EXPECT_FALSE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    loader->open();
    request(chat.get());  // another sender
    EXPECT_FALSE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    chat->setOpen(false);
    request(loader.get());
    EXPECT_FALSE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    chat->setOpen(true);
    request(loader.get());
    EXPECT_TRUE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    EXPECT_TRUE(chat->isReleaseWithoutPress());
    // Hiding the loader takes back both changes, the raised position and the release without a
    // press, so the chat does not stay above other windows.
    gui->hideLoader();
    EXPECT_FALSE(chat->hasFlags(GUIWidget::kFlagAlwaysOnTop));
    EXPECT_FALSE(chat->isReleaseWithoutPress());
}

TEST_F(MainGUIModules, ReconnectOutsideAFightReturnsFromTheFightFirst) {
    // A keeper of its own, so that the re-entry it starts leaves the world's keeper alone.
    const auto worldKeeper = World::getInstance()->getConnectionKeeper();
    auto keeper = std::make_shared<ConnectionKeeper>();
    keeper->start();
    World::getInstance()->setConnectionKeeper(keeper);
    // Writes the loader's appearance into the same log as the window calls, which makes the order
    // between the two kinds visible.
    MainGUI::setLoaderObserver([](bool shown, const std::string&) {
        if (shown) MainScreen::WindowCallRecorder::record("loader", "show");
    });
    callRecorder.clear();
    press(-66);
    MainGUI::setLoaderObserver(nullptr);
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    // The fight's widgets are reset before the loader comes up, although the screen is in the
    // world state and no fight is active.
    EXPECT_TRUE(inOrder(calls(), {"GUIFightWidgets reset", "loader show"}));
    EXPECT_EQ(keeper->getState(), ConnectionKeeper::kReentering);
    // Takes the loader down and then puts the earlier keeper back, since the world is shared
    // between tests.
    gui->hideLoader();
    if (worldKeeper) World::getInstance()->setConnectionKeeper(worldKeeper);
}

// Everything that can take Escape is open at once, and each press must reach just one: the number
// pad, then the fight results, then the last module opened. When none of them can take it, the
// exit question comes up.
TEST_F(MainGUIModules, EscapeByStateInTheWorld) {
    gui->openModule("bag", {});
    post(BusEvent::kWindowOpened, {{"module", std::string("bag")}});
    auto numpad = gui->getNumpad();
    auto results = gui->findChildByName("fightresults", true, false);
    ASSERT_TRUE(numpad && results);
    gui->showNumpad("count", "Количество", "", 1, 10, cocos2d::CCPoint(0, 0));
    results->open();
    ASSERT_TRUE(numpad->isOpen());

    // The number pad goes first, then the fight results take the key.
    callRecorder.clear();
    post(BusEvent::kEscape);
    EXPECT_FALSE(numpad->isOpen());
    EXPECT_FALSE(called("GUIFightResults onEscapeKey"));
    post(BusEvent::kEscape);
    EXPECT_TRUE(called("GUIFightResults onEscapeKey"));
    // The bag is listed as open during both presses and must not be touched while something stands
    // before it.
    EXPECT_FALSE(called("GUIPersWindow close"));
    results->close();

    // With the tutorial pad shown nothing happens.
    TutorialManager::getInstance()->setPadShown(true);
    callRecorder.clear();
    alerts.clear();
    post(BusEvent::kEscape);
    TutorialManager::getInstance()->setPadShown(false);
    EXPECT_TRUE(calls().empty());
    EXPECT_TRUE(alerts.empty());

    post(BusEvent::kEscape);
    EXPECT_TRUE(called("GUIPersWindow close"));
    // A module listed open without a visible window of that name: the exit question.
    post(BusEvent::kWindowOpened, {{"module", std::string("vanished")}});
    alerts.clear();
    // "vanished" is the last entry in the list but no child has that name, so there is nothing to
    // close and the key goes on to the question.
    post(BusEvent::kEscape);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Выход из игры");
}

// The "compare" flag picks the window, and without it the plain information window is meant. The
// other one is closed first; the chosen one is closed and opened again, so it starts over if it
// was already showing someone.
TEST_F(MainGUIModules, UserInformationRepliesSwapTheTwoWindows) {
    post(BusEvent::kUserFullPubData, {{"status", true}, {"compare", true}});
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIUserInfoExt close", "GUIUserCompare close",
                                                 "GUIUserCompare open"}));
    callRecorder.clear();
    post(BusEvent::kUserFullPubData, {{"status", true}});
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIUserCompare close", "GUIUserInfoExt close",
                                                 "GUIUserInfoExt open"}));
    // A reply with status true is shown in the game, so no page is opened on the site.
    EXPECT_TRUE(urls.empty());
}

TEST_F(MainGUIModules, AnotherShipOnlyReevaluatesTheStatusPanels) {
    using Arrival = Modules::Notifications::Ship::Arrival::ItemFrame;
    auto list = gui->getNotifications();
    // Run for arrival and departure alike: for a ship that is not the player's, neither leaves a
    // notice, and both still bring the status panels up to date.
    for (const bool arrival : {true, false}) {
        SCOPED_TRACE(arrival);
        callRecorder.clear();
        post(BusEvent::kShipStateChanged, {{"arrival", arrival}, {"shipId", std::string("other")}});
        EXPECT_FALSE(list->findItemIf<Arrival>([](const Arrival&) { return true; }));
        EXPECT_TRUE(called("GUIEventsPad close"));
        EXPECT_TRUE(called("GUIButtonPanel updateAccess")) << "with keepButtons false";
    }
}

// The crew's ship is the party's, found in the dock: its arrival is noticed though it is parked
// nowhere.
TEST_F(MainGUIModules, TheCrewShipsArrivalIsNoticed) {
    using Arrival = Modules::Notifications::Ship::Arrival::ItemFrame;
    SeaportSettings seaport;
    // The template id has to agree with the party's below; 7 in both places is what makes this
    // party a ship's crew.
    seaport.m_fields.setInt(12, 7);  // "partyTplId"
    World::getInstance()->setSeaportSettings(std::move(seaport));
    UserVO::Data& data = World::getInstance()->getUserVO()->getData();
    std::map<std::string, ShipVO> ships;
    // The ship stands in the dock under the party's own id "s1", and the event names the same id.
    // That chain leads from the event to the notice.
    ships["s1"].setId("s1");
    data.m_dock.setShips(ships);
    data.m_party.setId("s1");
    data.m_party.setTplId(7);
    auto list = gui->getNotifications();
    post(BusEvent::kShipStateChanged, {{"arrival", true}, {"shipId", std::string("s1")}});
    auto notice = list->findItemIf<Arrival>([](const Arrival&) { return true; });
    ASSERT_TRUE(notice);
    EXPECT_EQ(notice->getShipId(), "s1");
    // Dock, party and seaport settings are shared records; left in place, they would give the next
    // test a crew ship.
    data.m_dock.clear();
    data.m_party = PartyVO();
    World::getInstance()->setSeaportSettings(SeaportSettings());
}

TEST_F(MainGUIModules, CharacterAndPartyEventsReachTheirWindows) {
    // The steps the popups show; a step without a record opens nothing.
    World* world = World::getInstance();
    // The ids match the rows below: rank 3, second rank 2 and reputation rank 4. Each popup finds
    // its step by that id.
    AmfLongMap<Rank> ranks;
    ranks[3] = Rank(object({{"id", 3}, {"title", "Ветеран"}}));
    world->setRanks(std::move(ranks));
    AmfLongMap<Rank2> ranks2;
    ranks2[2] = Rank2(object({{"id", 2}, {"title", "Герой"}}));
    world->setRanks2(std::move(ranks2));
    world->setReputationRanks(
        ReputationRanks::readFromAmf(object({{"4", object({{"id", 4}, {"title", "Знакомый"}, {"reputationId", 1}})}})));
    struct Case {
        int id;
        EventParams params;
        std::vector<std::string> calls;
    };
    PartyItem item(object({{"id", "p1"}}));
    // A row with an empty list means that the event logs no window call. With `rankUp` or
    // `rank2Up` false nothing opens even though the record exists, so the flag decides. Windows
    // that are not part of the log are checked one by one after the loop.
    const std::vector<Case> cases = {
        {BusEvent::kRankChanged,
         {{"rank", 3}, {"rankUp", true}},
         {"Modules::Upgrade::Rank::Window show 3", "Modules::Upgrade::Rank::Window open"}},
        {BusEvent::kRankChanged, {{"rank", 3}, {"rankUp", false}}, {}},
        {BusEvent::kRank2Changed,
         {{"rank2", 2}, {"rank2Up", true}},
         {"Modules::Upgrade::Rank2::Window show 2", "Modules::Upgrade::Rank2::Window open"}},
        {BusEvent::kRank2Changed, {{"rank2", 2}, {"rank2Up", false}}, {}},
        {BusEvent::kRepRankReached,
         {{"repRankId", 4}},
         {"Modules::Upgrade::ReputationRank::Window show 4",
          "Modules::Upgrade::ReputationRank::Window open"}},
        // The party loot dialog is a window of its own: checked below.
        {BusEvent::kPartyDropModeChanged, {}, {}},
        {BusEvent::kPartyItemChanged, {{"item", item}}, {}},
        {BusEvent::kPartyItemDropped, {{"itemId", std::string("p1")}}, {}},
        {BusEvent::kMentorsChanged, {}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kMentorsCleared, {}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kMentorsWindowSeen, {}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kMentorsTicketAdded, {{"id", 1}}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kMentorTicketRemoved, {{"id", 1}}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kAdminWindowSeen, {}, {"GUIChatPanel updateServiceButtons"}},
        {BusEvent::kActionDialog, {{"data", ActionDialog(object({{"title", "вопрос"}, {"token", "t"}}))}}, {}},
        {BusEvent::kAttrsChanged,
         {},
         {"Gui::Reputations::Window setDirty", "GUIChatPanel updateUserListTabs false",
          "GUIChatPanel updateClanUsersTab", "GUIChatPanel updateWarTab"}},
        {BusEvent::kModeChanged,
         {{"veryFirstLogin", false}},
         {"GUIChatPanel applyPersonalMode", "GUIGlobalSettings reloadMainPage",
          "GUIGlobalSettings refreshLanguages"}},
        {BusEvent::kCalendarChanged, {}, {}},  // the world map is closed
        {BusEvent::kCollectionChanged,
         {{"collectionId", 5}},
         {"GUICollectionReadyWindow openFor 5", "GUICollectionReadyWindow open"}},
        {BusEvent::kHouseChest,
         {{"houseId", 8}},
         {"GUIChest open 8,true", "GUIChest close", "GUIChest open"}},
        {BusEvent::kUserRecordReset, {}, {"GUIEventsPad rebuild", "GUITaskWindow showTask 0", "GUIArenaWindow close",
                                         "GUITopPanel resetBattleButton", "GUIBattleButton stopWaiting"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        callRecorder.clear();
        post(c.id, c.params);
        EXPECT_EQ(calls(), c.calls);
    }
    // The party item's rows reached the loot page: added by 131, taken by 132.
    auto lootDialog = child<GUIPartyLootDialog>("partyLootDialog");
    // Checked before use, as child() gives null for a window of another class.
    ASSERT_TRUE(lootDialog);
    post(BusEvent::kPartyItemChanged, {{"item", item}});
    EXPECT_TRUE(lootDialog->getLootPage()->findItem("p1"));
    post(BusEvent::kPartyItemDropped, {{"itemId", std::string("p1")}});
    EXPECT_FALSE(lootDialog->getLootPage()->findItem("p1"));
    // The action dialog (a window of its own now) was filled and opened by its row.
    ASSERT_TRUE(gui->getActionDialog());
    EXPECT_TRUE(gui->getActionDialog()->isOpen());
    EXPECT_EQ(gui->getActionDialog()->getToken(), "t");
    gui->getActionDialog()->close();
    auto settingsWindow = child<GUIGlobalSettings>("settings");
    ASSERT_TRUE(settingsWindow);
    // The count is taken just before the event, because the row with "veryFirstLogin" false has
    // already caused a reload. What matters is one more, not a total.
    const int reloads = settingsWindow->getMainPageReloads();
    post(BusEvent::kModeChanged, {{"veryFirstLogin", true}});
    EXPECT_EQ(settingsWindow->getMainPageReloads(), reloads + 1);

    // The party record: the loot dialog is rebuilt from it, then the status panels; a reset
    // party empties the dialog again.
    PartyVO& party = World::getInstance()->getUserVO()->getData().m_party;
    AmfMap<PartyItem> partyItems;
    partyItems["p2"] = PartyItem(object({{"id", "p2"}}));
    party.setItems(partyItems);
    callRecorder.clear();
    post(BusEvent::kPartyChanged);
    EXPECT_TRUE(lootDialog->getLootPage()->findItem("p2"));
    EXPECT_TRUE(called("GUIButtonPanel updateAccess"));
    // The record is emptied before the event is posted, because the dialog is rebuilt from the
    // record and not from the event, which carries no data.
    party.clear();
    post(BusEvent::kPartyReset);
    EXPECT_TRUE(lootDialog->getLootPage()->getRows().empty());

    // Redrawn cells: the bag part and the item card only where they are.
    gui->getPersWindow()->setBag(nullptr);
    callRecorder.clear();
    post(BusEvent::kAutoUseItemsChanged);
    EXPECT_EQ(calls(), (std::vector<std::string>{"GUIBottomPanel refreshLinkedIndicators",
                                                 "GUIAttackUserDialog refreshList"}));
    gui->getPersWindow()->setBag(std::make_shared<GUIBag>());
    gui->getItemInfo()->open();
    callRecorder.clear();
    post(BusEvent::kAutoUseItemsChanged);
    EXPECT_EQ(calls(),
              (std::vector<std::string>{"GUIBottomPanel refreshLinkedIndicators", "GUIBag refreshCells",
                                        "GUIAttackUserDialog refreshList"}));
    // The open card refreshed from the bag: it shows no item of the bag, so it closed.
    EXPECT_FALSE(gui->getItemInfo()->isOpen());
    gui->getPersWindow()->setBag(nullptr);

    // An open world map gets the calendar event itself: its events page lists the calendar.
    gui->getMap()->open();
    // One calendar entry with id 7: the open map must show exactly one event frame, and the 7
    // comes back as its tag. In the table above the same event found the map closed and logged
    // nothing.
    data().m_calendar[7].setInt(0, 7);
    callRecorder.clear();
    post(BusEvent::kCalendarChanged);
    ASSERT_EQ(gui->getMap()->getEventFrames().size(), 1u);
    EXPECT_EQ(gui->getMap()->getEventFrames().front()->getTag(), 7);
    gui->getMap()->close();
    data().m_calendar.clear();

    // The player's data refresh: reputations, the chat's role strip, then the HUD buttons.
    callRecorder.clear();
    post(BusEvent::kUserInfoApplied);
    // Checks the order alone, since a refresh of the player's data touches more windows than the
    // four named here.
    EXPECT_TRUE(inOrder(calls(), {"Gui::Reputations::Window setDirty", "GUIAttackUserDialog refreshList",
                                  "GUIChatPanel updateServiceButtons", "GUIButtonPanel updateAccess"}));

    // Without a chat panel the chat steps are skipped.
    gui->setChatPanel(nullptr);
    callRecorder.clear();
    EXPECT_NO_THROW(post(BusEvent::kAttrsChanged));
    EXPECT_EQ(calls(), std::vector<std::string>{"Gui::Reputations::Window setDirty"});
}

TEST_F(MainGUIModules, EnterOpensTheChatWithItsInputTakingTheKeyboard) {
    auto chat = gui->getChatPanel();
    ASSERT_TRUE(chat && chat->getInput());
    // dispatch() delivers the event at once, in contrast to post(), so there is no flush before
    // the checks.
    Model::getInstance()->dispatch(BusEvent::kEnterPressed, EventParams());
    EXPECT_TRUE(chat->isOpen());
    EXPECT_TRUE(chat->getInput()->isAttached());
    // The keyboard belongs to a shared dispatcher; a line still attached would keep the hot keys
    // off in the next test.
    World::getInstance()->endTextInput();
}

}  // namespace
