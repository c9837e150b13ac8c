// The readability audit: the real client (world, main screen, director; a real window with
// software GL) signs a new player in against quillmoor-devserver on 127.0.0.1, then opens in turn
// the windows and states of a first session through the main screen's own openers, and measures
// every visible text of each on the drawn frame (ReadabilityAudit.h: contrast against what is
// drawn under it, cut by clipping or the screen, covered by what is drawn after it). A case fails
// with one row per failure: window, text, what, ratio, rectangle. The session is made once per
// process, on the first case that needs it.

#include <gtest/gtest.h>

#include <SDL.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include "app/AppDelegate.h"
#include "tests/support/world/DirectorLoop.h"
#include "tests/support/world/ReadabilityAudit.h"
#include "core/events/BusEventIds.h"
#include "engine/bench/BenchGLWindow.h"
#include "engine/director/CCDirector.h"
#include "engine/director/CCGLView.h"
#include "engine/platform/LocalSettings.h"
#include "game/account/CrossShard.h"
#include "gui/GUIWidget.h"
#include "gui/PictureRequests.h"
#include "gui/widgets/GUIListPanel.h"
#include "gui/GUILabel.h"
#include "modules/login/Frame.h"
#include "modules/main_screen/MainGUI.h"
#include "gui/GUIAlert.h"
#include "core/events/Model.h"
#include "engine/nodes/CCTouch.h"
#include "gui/widgets/GUIScrollPanel.h"
#include "gui/widgets/GUITab.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/WindowCatalogue.h"
#include "gui/GUIInputNumber.h"
#include "gui/GUIMoney.h"
#include "gui/GUINumpad.h"
#include "modules/inventory/GUIItemInfo.h"
#include "modules/store/GUIAuction.h"
#include "modules/store/GUIAuctionBasePage.h"
#include "modules/store/GUIAuctionLot.h"
#include "modules/store/GUIAuctionPages.h"
#include "modules/store/GUILotItem.h"
#include "modules/store/GUIStore.h"
#include "user/UserVO.h"
#include "net/curl/CurlClient.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

namespace {

namespace audit = qm::test::audit;
using qm::test::loop::BusCount;
using qm::test::loop::childOfClass;
using qm::test::loop::frame;
using qm::test::loop::frames;
using qm::test::loop::framesUntil;

constexpr int kWidth = 1120;
constexpr int kHeight = 720;

/// Every picture the client's sprites and tilesets ask for, with the state on show when it was
/// first asked for; one still missing once the walk is over is missing from the atlases and the
/// served files.
struct PictureLog {
    std::string state = "вход";
    std::map<std::string, std::string> missing;  // path: the state that asked
    std::set<std::string> found;
    void note(const std::string& path, bool ok) {
        if (ok) {
            found.insert(path);
            missing.erase(path);
        } else if (!found.count(path)) {
            missing.emplace(path, state);
        }
    }
};

PictureLog& pictures() {
    static PictureLog log;
    return log;
}

/// The client signed in as a new player: made on first use, ended at the process's end.
class Session {
public:
    static Session& get() {
        static Session* session = nullptr;
        if (!session) {
            session = new Session;
            ::testing::AddGlobalTestEnvironment(new Ender(session));
            session->start();
        }
        return *session;
    }

    bool ready() const { return m_ready; }
    const std::string& error() const { return m_error; }
    /// The rows of the login pages, measured on the way in.
    const std::vector<audit::Failure>& loginFailures() const { return m_loginFailures; }
    int loginTexts() const { return m_loginTexts; }

    static MainGUI* gui() { return World::getInstance()->getMainGUI().get(); }

private:
    class Ender : public ::testing::Environment {
    public:
        explicit Ender(Session* s) : m_session(s) {}
        void TearDown() override { m_session->end(); }

    private:
        Session* m_session;
    };

    Session() = default;

    void start() {
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        Gui::Pictures::setRequestObserver([](const std::string& path, bool found) { pictures().note(path, found); });
        m_window = std::make_unique<qm::bench::BenchGLWindow>("readability audit", kWidth, kHeight);
        if (!m_window->ok()) return fail("no GL window");
        if (!m_server.start({"--lang=ru"})) return fail("the double did not start: " + m_server.stderrText());
        Varnok::Network::CurlClient::setCaFile(m_server.caFile());
        const std::string host = "127.0.0.1:" + std::to_string(m_server.httpsPort());
        setShardDirectoryHosts(host, host);
        LocalSettings::setTcpDisabled(false);
        LocalSettings::setUseBackgroundDownloader(false);
        BusCount logins(BusEvent::kAccountLogin);
        BusCount enters(BusEvent::kAccountEnter);
        BusCount reloads(BusEvent::kUserStateReloaded);
        cocos2d::CCGLView::getInstance()->setFrameSize(cocos2d::CCSize(kWidth, kHeight));
        m_app = std::make_unique<AppDelegate>();
        m_app->init();
        m_app->onLaunched();
        const auto login = [] {
            auto g = World::getInstance()->getMainGUI();
            auto f = g ? g->getLoginFrame() : nullptr;
            return f && f->getTopPage() ? f : nullptr;
        };
        if (!framesUntil([&] { return login() && CrossShard::getInstance()->getShardData(); }))
            return fail("the login page did not come");
        frames(10);
        auto frame = login();
        const auto measurePage = [&](const std::string& name) {
            frames(4);
            auto rows = audit::measure(name, *frame);
            m_loginTexts += audit::lastMeasuredCount();
            m_loginFailures.insert(m_loginFailures.end(), rows.begin(), rows.end());
        };
        measurePage("вход");
        frame->showCreateAccountPage();
        measurePage("регистрация");
        frame->showGetResetPage();
        measurePage("сброс пароля");
        frame->showAuthenticationPage(false);
        frames(2);
        frame->sendCreateAccountRequest("audit@test.local", "audit-password-1", "local");
        if (!framesUntil([&] { return logins.count() >= 1; })) return fail("the account was not made");
        frames(4);
        if (auto top = frame->getTopPage()) {
            (void)top;
            measurePage("после регистрации");
        }
        frame->showKindSelectPage();
        measurePage("выбор класса");
        frame->sendCreateUserRequest("Зоркий", 1, 1, "local");
        if (!framesUntil([&] { return enters.count() >= 1 && reloads.count() >= 1; }))
            return fail("the main screen did not come");
        pictures().state = "главный экран";
        frames(60);
        m_ready = true;
    }

    void fail(const std::string& why) { m_error = why; }

    void end() {
        Gui::Pictures::setRequestObserver(nullptr);
        if (m_app) {
            World::getInstance()->shutdown();
            frames(2);
        }
        m_server.stop();
    }

    qm::test::TempDir m_home;
    std::unique_ptr<qm::bench::BenchGLWindow> m_window;
    qm::test::DevServerProcess m_server;
    std::unique_ptr<AppDelegate> m_app;
    bool m_ready = false;
    std::string m_error;
    std::vector<audit::Failure> m_loginFailures;
    int m_loginTexts = 0;
};

class ReadabilityAudit : public ::testing::Test {
protected:
    void SetUp() override {
        Session& s = Session::get();
        ASSERT_TRUE(s.ready()) << s.error();
    }

    /// Adds the state's rows.
    void add(const std::string& window, cocos2d::CCNode& root) {
        frames(3);
        auto rows = audit::measure(window, root);
        EXPECT_GT(audit::lastMeasuredCount(), 0) << window << ": no text measured";
        addRows(rows);
    }

    void addRows(const std::vector<audit::Failure>& rows) { m_table.add(rows); }

    /// Adds the rows of a window's state, its scrolled lists read at both ends; the state must have
    /// read texts of its page and its tab's caption.
    void measureState(const std::string& name, GUIWidget& window, GUIWidget& page, GUIWidget* tab) {
        frames(3);
        addRows(audit::measureScrolled(name, window, [] { frames(3); }));
        EXPECT_TRUE(audit::measuredUnder(page)) << name << ": no text of its page was measured";
        if (tab)
            for (const auto& label : labelsUnder(*tab))
                EXPECT_TRUE(audit::measuredUnder(*label)) << name << ": its tab's caption was not measured";
    }

    /// The visible labels with a text under the widget.
    static std::vector<GUILabel*> labelsUnder(GUIWidget& widget) {
        std::vector<GUILabel*> out;
        const std::function<void(cocos2d::CCNode&)> walk = [&](cocos2d::CCNode& node) {
            auto* w = dynamic_cast<GUIWidget*>(&node);
            if (w && w->isOutOfSight()) return;
            if (auto* label = dynamic_cast<GUILabel*>(&node)) {
                if (!audit::detail::blank(label->getText())) out.push_back(label);
                return;
            }
            for (const auto& child : node.cocos2d::CCNode::getChildren()) walk(*child);
        };
        walk(widget);
        return out;
    }

    /// The auction opened on the template's lots, once its search has shown them; null if not.
    static std::shared_ptr<GUIAuction> openAuctionLots(int itemTplId) {
        MainGUI* gui = Session::gui();
        gui->openAuction(itemTplId);
        std::shared_ptr<GUIAuction> auction;
        const bool shown = framesUntil([&] {
            auction = std::dynamic_pointer_cast<GUIAuction>(childOfClass(*gui, "GUIAuction"));
            auto page = auction && auction->getSearchPage() ? auction->getSearchPage()->getLotsPage() : nullptr;
            return page && page->rowCount() > 0 && page->getPendingSeq() != 0;
        }, std::chrono::seconds(20));
        if (!shown) return nullptr;
        frames(10);
        return auction;
    }

    void TearDown() override {
        const std::string table = m_table.text();
        if (!table.empty()) std::printf("%s", table.c_str());
        EXPECT_TRUE(m_table.failures().empty())
            << m_table.failures().size() << " texts a player cannot read whole:\n" << table;
    }

    audit::Table m_table;
};

TEST_F(ReadabilityAudit, LoginPages) {
    EXPECT_GT(Session::get().loginTexts(), 0);
    addRows(Session::get().loginFailures());
}

TEST_F(ReadabilityAudit, MainScreen) {
    auto scene = cocos2d::CCDirector::getInstance()->getRunningScene();
    ASSERT_NE(scene, nullptr);
    add("главный экран", *scene);
}

TEST_F(ReadabilityAudit, StoreEveryTab) {
    MainGUI* gui = Session::gui();
    ASSERT_TRUE(gui->openModule("store", EventParams()));
    frames(10);
    std::shared_ptr<GUIStore> store;
    for (const auto& node : gui->cocos2d::CCNode::getChildren())
        if (auto s = std::dynamic_pointer_cast<GUIStore>(node)) store = s;
    ASSERT_NE(store, nullptr);
    for (int id : store->getTabIds()) {
        if (id == GUIStore::kGiftsTab) continue;  // opens the gifts window instead
        auto tab = store->getTabs()->findItemByTag(id);
        if (!tab) continue;
        store->onWidgetEvent(tab.get(), GUIStore::kTabId, GUIWidget::kUiClicked, UiEventPoint{});
        frames(6);
        const ItemSubType* subtype = World::getInstance()->getItemSubType(id);
        add("магазин: " + (subtype ? subtype->getTitle() : std::to_string(id)), *store);
    }
    store->close();
    frames(4);
}

/// A click of the pointer at the widget's centre, through the world's touch routing, as the
/// player's window gives it; false when the widget is off the screen.
bool clickAtCentre(GUIWidget& widget) {
    const cocos2d::CCPoint at = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f, static_cast<float>(widget.getHeight()) / 2.f));
    if (at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight) return false;
    auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
    World::getInstance()->onTouchHover(touch);
    frame();
    World::getInstance()->onTouchesBegan({touch});
    frame();
    World::getInstance()->onTouchesEnded({touch});
    frames(2);
    // The pointer leaves, so that no tooltip of the control stays over what is measured.
    World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(2.f, 2.f));
    frames(2);
    return true;
}

/// A key pressed and released as the shell posts it.
void pressKey(SDL_Scancode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = KMOD_NONE;
    Model::getInstance()->post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    frames(2);
}

/// The button of the module on the HUD (the main menu's item, the shop button), scrolled into the
/// menu's inner area as its arrows would; null when the HUD has none.
std::shared_ptr<GUIButtonPanelItem> moduleButton(cocos2d::CCNode& node, const std::string& module) {
    for (const auto& child : node.cocos2d::CCNode::getChildren()) {
        auto* widget = dynamic_cast<GUIWidget*>(child.get());
        if (!widget || widget->isOutOfSight()) continue;
        if (auto item = std::dynamic_pointer_cast<GUIButtonPanelItem>(child)) {
            if (item->getModuleName() != module) continue;
            if (auto* panel = dynamic_cast<GUIScrollPanel*>(node.getParent())) {
                for (const bool toEnd : {true, false}) {
                    if (!audit::detail::stickingOut(*panel, *item) && !item->isOutOfSight()) break;
                    if (toEnd)
                        panel->scrollToEnd();
                    else
                        panel->scrollToStart();
                    frames(2);
                }
            }
            return item;
        }
        if (auto found = moduleButton(*child, module)) return found;
    }
    return nullptr;
}

struct WindowStep {
    const char* name;
    const char* module;  // opened through MainGUI::openModule when set
    const char* cls;     // else the main screen's child window of this class, opened directly
};

// The windows of a first session that open without a server state of their own.
const WindowStep kFirstSessionWindows[] = {
    {"сумка", "bag", "GUIPersWindow"},
    {"аукцион", "auction", "GUIAuction"},
    {"задания", "taskslog", "GUIQuestsWindow"},
    {"карта", "", "GUIMap"},
    {"профессии", "professions", "Gui::Professions::Window"},
    {"достижения", "achievements", "GUIAchievementsWindow"},
    {"настройки", "settings", "GUIGlobalSettings"},
    {"бои", "battles", "GUIArenaWindow"},
    {"банк", "", "GUIBank"},
};

TEST_F(ReadabilityAudit, FirstSessionWindows) {
    MainGUI* gui = Session::gui();
    for (const WindowStep& step : kFirstSessionWindows) {
        SCOPED_TRACE(step.name);
        bool opened = std::string(step.module).empty() ? false : gui->openModule(step.module, EventParams());
        frames(6);
        auto window = childOfClass(*gui, step.cls);
        if (!opened && window) opened = window->open();
        frames(10);
        EXPECT_TRUE(opened && window && window->isOpen()) << step.name << " did not open";
        if (window && window->isOpen()) {
            add(step.name, *window);
            window->close();
        }
        frames(6);
    }
}

TEST_F(ReadabilityAudit, ItemCardsOfTheBag) {
    MainGUI* gui = Session::gui();
    UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(gui->openModule("bag", EventParams()));
    frames(10);
    // The cards of the first few templates (each card is measured whole; more add time only).
    std::set<int> seen;
    for (const auto& [id, item] : user->getBag().getItems()) {
        if (seen.size() >= 8) break;
        if (!seen.insert(item.getItemTplId()).second) continue;
        gui->showItemInfo({{"place", std::string("bag")}, {"itemTplId", item.getItemTplId()}, {"itemData", item}});
        frames(6);
        auto card = gui->getItemInfo();
        ASSERT_TRUE(card && card->isOpen()) << id;
        add("карточка предмета", *card);
        card->close();
        frames(2);
    }
    EXPECT_FALSE(seen.empty());
    if (auto bag = childOfClass(*gui, "GUIPersWindow")) bag->close();
    frames(4);
}

TEST_F(ReadabilityAudit, AuctionSearchLotAndKeypad) {
    MainGUI* gui = Session::gui();
    const std::shared_ptr<GUIAuction> auction = openAuctionLots(10);  // a template the double seeds lots of
    ASSERT_TRUE(auction);
    add("аукцион: поиск", *auction);
    auto page = auction->getSearchPage()->getLotsPage();
    page->onWidgetEvent(page->rowAt(0).get(), -51, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    add("аукцион: выбранный лот", *auction);

    // A bag item put up as a lot, and the keypad of its start price.
    UserVO* user = World::getInstance()->getUserVO();
    bool started = false;
    for (const auto& [id, item] : user->getBag().getItems()) {
        (void)item;
        if (auction->startCreateLot(id, 0, false) != 0) {
            started = true;
            break;
        }
    }
    ASSERT_TRUE(started);
    frames(10);
    auto form = auction->getMyLotsPage()->getLotForm();
    ASSERT_TRUE(form && form->isVisible());
    add("аукцион: новый лот", *auction);
    auto price = form->getStartPrice();
    price->onWidgetEvent(price->getSilverField().get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    auto numpad = gui->getNumpad();
    ASSERT_TRUE(numpad && numpad->isOpen());
    add("аукцион: клавиатура", *numpad);
    add("аукцион: новый лот под клавиатурой", *auction);
    numpad->close();
    frames(4);
    auction->close();
    frames(4);
}

TEST_F(ReadabilityAudit, AuctionLotsOfARareTemplate) {
    // "Клинок зари", of the rare quality, a template the double seeds lots of.
    const std::shared_ptr<GUIAuction> auction = openAuctionLots(7);
    ASSERT_TRUE(auction);
    add("аукцион: редкие лоты", *auction);
    auto page = auction->getSearchPage()->getLotsPage();
    page->onWidgetEvent(page->rowAt(0).get(), -51, GUIWidget::kUiClicked, UiEventPoint{});
    frames(10);
    add("аукцион: выбранный редкий лот", *auction);
    auction->close();
    frames(4);
}


/// The window the entry shows: its slot's, the alert for the exit question.
std::shared_ptr<GUIWidget> shownWindow(MainGUI& gui, const MainScreen::WindowEntry& entry) {
    auto window = entry.slot != 0 ? gui.getSlotWidget(entry.slot) : std::shared_ptr<GUIWidget>(gui.getAlert());
    return window && window->isOpen() && !window->isOutOfSight() ? window : nullptr;
}

/// Opens the catalogue's window the way a player does: a click on its button on the HUD (the main
/// menu's item, the shop button); else its key; else the opener its links call. Null when nothing
/// opened.
std::shared_ptr<GUIWidget> openAsPlayer(MainGUI& gui, const MainScreen::WindowEntry& entry) {
    if (auto item = moduleButton(gui, entry.name)) {
        clickAtCentre(*item->getButtonFrame());
    } else if (entry.hotKey != 0) {
        pressKey(static_cast<SDL_Scancode>(entry.hotKey));
    } else if (std::string(entry.name) == "chat") {
        Model::getInstance()->post(BusEvent::kEnterPressed, {});
    } else {
        gui.openModule(entry.name, EventParams());
    }
    framesUntil([&] { return shownWindow(gui, entry) != nullptr; }, std::chrono::seconds(5));
    frames(6);
    return shownWindow(gui, entry);
}

/// The windows of the catalogue a player opens from the main screen (its menu and its HUD
/// buttons), each on every tab of its tab strips, clicked as a player does. A window that does not
/// open, or a tab that does not take the click, fails by its name; each state must have read the
/// window's and the tab page's texts.
TEST_F(ReadabilityAudit, EveryWindowOfTheCatalogueOnEveryTab) {
    using MainScreen::WindowOpening;
    MainGUI* gui = Session::gui();
    std::vector<std::string> unopened;
    for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue()) {
        if (entry.scene != MainScreen::WindowScene::World) continue;
        if (entry.opening != WindowOpening::Menu && entry.opening != WindowOpening::Button) continue;
        SCOPED_TRACE(entry.name);
        auto window = openAsPlayer(*gui, entry);
        if (!window) {
            unopened.push_back(entry.name);
            continue;
        }
        const std::string name = std::string(entry.name) + " (" + entry.title + ")";
        pictures().state = name;
        measureState(name, *window, *window, nullptr);
        // Every tab of every strip, once each; a tab's own page may bring strips of its own.
        std::set<std::string> visited;
        for (bool more = true; more;) {
            more = false;
            for (const auto& tab : MainScreen::windowTabs(*window)) {
                const std::string tabName = MainScreen::tabName(entry, *tab);
                if (!visited.insert(tabName).second) continue;
                more = true;
                if (!tab->isSelected()) {
                    if (!tab->isInteractive()) continue;  // a tab the player cannot use yet (greyed)
                    clickAtCentre(*tab);
                    frames(6);
                }
                EXPECT_TRUE(tab->isSelected()) << tabName << ": the tab did not take the click";
                const auto& page = tab->getPage();
                pictures().state = tabName;
                measureState(tabName, *window, page && page->isOpen() && !page->isOutOfSight() ? *page : *window,
                             tab.get());
                break;  // the strips may have changed with the page
            }
        }
        window->close();
        frames(6);
    }
    EXPECT_TRUE(unopened.empty()) << "windows of the catalogue that did not open: "
                                  << ::testing::PrintToString(unopened);
    // Every picture asked for is drawn: reads still under way end first.
    framesUntil([] { return pictures().missing.empty(); }, std::chrono::seconds(5));
    std::vector<audit::Failure> rows;
    for (const auto& [path, state] : pictures().missing) {
        audit::Failure f;
        f.window = state;
        f.text = path;
        f.what = "no picture";
        rows.push_back(f);
    }
    addRows(rows);
}
}  // namespace
