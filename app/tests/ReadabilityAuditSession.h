#pragma once
// The readability audit's signed-in client and its fixture, shared by the audit's sources: the
// real client (world, main screen, director; a real window with software GL) signs a new player in
// against quillmoor-devserver on 127.0.0.1 once per process, on the first case that needs it.
// Another player is on the double beside it, on the same location: the leader of the double's
// clan (which the audit's player joins where a state needs a clan), and the player the windows
// that show another player show.

#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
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
#include "tests/support/world/FlatPictures.h"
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
#include "game/script/ScriptClient.h"
#include "modules/chat/GUIChatUsersList.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/GeneratedServiceFacts.h"
#include "tests/support/PeerPlayer.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

namespace readability_audit {

namespace audit = qm::test::audit;
using qm::test::loop::BusCount;
using qm::test::loop::childOfClass;
using qm::test::loop::frame;
using qm::test::loop::frames;
using qm::test::loop::framesUntil;



constexpr int kWidth = 1120;
constexpr int kHeight = 720;
/// The audit's player, and the other player on the double.
constexpr const char* kPlayerNick = "Зоркий";
constexpr const char* kPeerNick = "Велимир";

/// Every picture the client's sprites and tilesets ask for, with the state on show when it was
/// first asked for; one still missing once the walk is over is missing from the atlases and the
/// served files. The pictures sprites show whole are judged by FlatPictures.h's rule.
struct PictureLog {
    std::string state = "вход";
    std::map<std::string, std::string> missing;  // path: the state that asked
    std::set<std::string> found;
    std::map<std::string, std::string> shown;    // a sprite's picture found: the state that asked
    std::set<std::string> judged;                // those the rule has looked at
    void note(const std::string& path, bool ok, Gui::Pictures::Use use) {
        if (ok) {
            found.insert(path);
            missing.erase(path);
            if (use == Gui::Pictures::Use::Picture) shown.emplace(path, state);
        } else if (!found.count(path)) {
            missing.emplace(path, state);
        }
    }
};

inline PictureLog& pictures() {
    static PictureLog log;
    return log;
}

/// The client signed in as a new player: made on first use, ended at the process's end.
class Session {
public:
    static Session& get() {
        Session*& session = instance();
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
    /// Options of the double beyond the session's own, for a process whose cases need states of
    /// the game that the other processes must not have: set before the process's first case makes
    /// the session. `started` tells whether it was made already, and `startedWith` with which.
    static std::vector<std::string>& extraOptions() {
        static std::vector<std::string> options;
        return options;
    }
    static bool started() { return instance() != nullptr; }
    const std::vector<std::string>& startedWith() const { return m_extraOptions; }
    /// The other player, online on the audit player's location: it leads the double's clan.
    qm::test::PeerPlayer& peer() { return *m_peer; }

private:
    class Ender : public ::testing::Environment {
    public:
        explicit Ender(Session* s) : m_session(s) {}
        void TearDown() override { m_session->end(); }

    private:
        Session* m_session;
    };

    Session() = default;
    static Session*& instance() {
        static Session* session = nullptr;
        return session;
    }

    void start() {
        setenv("XDG_DATA_HOME", m_home.path().c_str(), 1);
        Gui::Pictures::setRequestObserver([](const std::string& path, bool found, Gui::Pictures::Use use) {
            pictures().note(path, found, use);
        });
        m_window = std::make_unique<qm::bench::BenchGLWindow>("readability audit", kWidth, kHeight);
        if (!m_window->ok()) return fail("no GL window");
        // Characters join the double's clan as its leader, the audit's player none; each holds a
        // real to put up in the clan's exchanger. A party gets its loot once its second member
        // joins.
        std::vector<std::string> options{"--lang=ru", "--clan_role=leader", std::string("--war_enemy=") + kPlayerNick,
                                         "--real_money=100", "--party_loot=2"};
        m_extraOptions = extraOptions();
        options.insert(options.end(), m_extraOptions.begin(), m_extraOptions.end());
        if (!m_server.start(options))
            return fail("the double did not start: " + m_server.stderrText());
        // The other player first, so that it takes the lead of the double's clan.
        m_peer = std::make_unique<qm::test::PeerPlayer>(m_server);
        if (!m_peer->signUp("peer@test.local", kPeerNick) || !m_peer->enter())
            return fail("the other player did not enter: " + m_peer->lastError().toString());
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
        frame->sendCreateUserRequest(kPlayerNick, 1, 1, "local");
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
        if (m_peer) m_peer->disconnect();
        m_server.stop();
    }

    qm::test::TempDir m_home;
    std::unique_ptr<qm::bench::BenchGLWindow> m_window;
    qm::test::DevServerProcess m_server;
    std::unique_ptr<AppDelegate> m_app;
    std::unique_ptr<qm::test::PeerPlayer> m_peer;
    bool m_ready = false;
    std::string m_error;
    std::vector<audit::Failure> m_loginFailures;
    int m_loginTexts = 0;
    std::vector<std::string> m_extraOptions;
};

/// A click of the pointer at the window point (y up), through the world's touch routing, as the
/// player's window gives it; the pointer then leaves, so that no tooltip of the control stays over
/// what is measured.
inline void clickAt(const cocos2d::CCPoint& at) {
    auto touch = std::make_shared<cocos2d::CCTouch>(at.x, static_cast<float>(kHeight) - at.y);
    World::getInstance()->onTouchHover(touch);
    frame();
    World::getInstance()->onTouchesBegan({touch});
    frame();
    World::getInstance()->onTouchesEnded({touch});
    frames(2);
    World::getInstance()->onTouchHover(std::make_shared<cocos2d::CCTouch>(2.f, 2.f));
    frames(2);
}

/// A click at the widget's centre (clickAt); false when the widget is off the screen.
inline bool clickAtCentre(GUIWidget& widget) {
    const cocos2d::CCPoint at = widget.nodeToWorld(
        cocos2d::CCPoint(static_cast<float>(widget.getWidth()) / 2.f, static_cast<float>(widget.getHeight()) / 2.f));
    if (at.x < 0 || at.y < 0 || at.x >= kWidth || at.y >= kHeight) return false;
    clickAt(at);
    return true;
}

/// A key pressed and released as the shell posts it.
inline void pressKey(SDL_Scancode code) {
    SDL_Event event{};
    event.type = SDL_KEYDOWN;
    event.key.keysym.scancode = code;
    event.key.keysym.mod = KMOD_NONE;
    Model::getInstance()->post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    frames(2);
}

/// The button of the module on the HUD (the main menu's item, the shop button), scrolled into the
/// menu's inner area as its arrows would; null when the HUD has none.
inline std::shared_ptr<GUIButtonPanelItem> moduleButton(cocos2d::CCNode& node, const std::string& module) {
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


/// The window the entry shows: its slot's, the alert for the exit question.
inline std::shared_ptr<GUIWidget> shownWindow(MainGUI& gui, const MainScreen::WindowEntry& entry) {
    auto window = entry.slot != 0 ? gui.getSlotWidget(entry.slot) : std::shared_ptr<GUIWidget>(gui.getAlert());
    return window && window->isOpen() && !window->isOutOfSight() ? window : nullptr;
}

/// Opens the catalogue's window the way a player does: a click on its button on the HUD (the main
/// menu's item, the shop button); else its key; else the opener its links call. Null when nothing
/// opened.
inline std::shared_ptr<GUIWidget> openAsPlayer(MainGUI& gui, const MainScreen::WindowEntry& entry) {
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



/// Measures a state of a window on show: "" for the window as it opened, else the state's name
/// (another player's, an empty list, a filled one...). Its tabs are walked as well.
using MeasureState = std::function<void(const std::string& state, GUIWidget& window)>;

/// How the audit reaches a catalogue window that a player opens from another window or that a
/// state of the game or a reply of the server opens: it opens the window as the player's click,
/// key or the server's reply does (with content the double serves; the MainGUI opener that the
/// window's callers use where no click of the main screen leads to it), calls `measure` for each
/// of its states, and answers false when the window did not open.
using WindowOpener = std::function<bool(MainGUI& gui, const MainScreen::WindowEntry& entry, const MeasureState& measure)>;

struct OpenerEntry {
    WindowOpener open;
    std::string measuredBy;  // else: the case that measures the window in its own scene (a fight, the sea)
};

/// The openers, by the catalogue's entry name. Every `Module` and `Call` entry of the catalogue has
/// one or names the case that measures it: an entry with neither fails the walk by its name.
inline std::map<std::string, OpenerEntry>& windowOpeners() {
    static std::map<std::string, OpenerEntry> openers;
    return openers;
}

/// Registers an opener at static initialisation: `static RegisteredOpener x("name", [](...) {...});`
struct RegisteredOpener {
    RegisteredOpener(const char* name, WindowOpener open) { add(name, {std::move(open), ""}); }
    RegisteredOpener(const char* name, const char* measuredBy) { add(name, {nullptr, measuredBy}); }

private:
    static void add(const char* name, OpenerEntry entry) {
        const bool fresh = windowOpeners().emplace(name, std::move(entry)).second;
        if (!fresh) std::fprintf(stderr, "readability audit: two openers of %s\n", name), std::abort();
    }
};

/// The common opener: `open` does what opens the window (a click, a key, a reply, the opener its
/// callers use); once the entry's window is on show it is measured as it opened. False when it did
/// not come within a few seconds.
inline bool openThen(MainGUI& gui, const MainScreen::WindowEntry& entry, const MeasureState& measure,
                     const std::function<void()>& open) {
    open();
    if (!framesUntil([&] { return shownWindow(gui, entry) != nullptr; }, std::chrono::seconds(5))) return false;
    frames(6);
    auto window = shownWindow(gui, entry);
    if (!window) return false;
    measure("", *window);
    return true;
}

/// The other player's public record as the double lists it among the location's players (the
/// chat's nearby list); false when the double has not listed it within a few seconds.
inline bool peerRecord(BaseUser& out) {
    UserVO* user = World::getInstance()->getUserVO();
    return framesUntil([&] {
        Session::get().peer().poll();
        auto list = user->getChatUsersList(GUIChatUsersList::kKindNearby);
        if (!list) return false;
        for (const BaseUser& u : list->getUsers())
            if (u.m_fields.getString(2) == kPeerNick) {
                out = u;
                return true;
            }
        return false;
    }, std::chrono::seconds(5));
}

/// The audit's player made the leader of the double's clan by the double's own commands: it
/// applies to the clan (as the clan list's button does), the other player, its leader, accepts
/// and passes the lead on. True once the player leads it.
inline bool leadTheDoublesClan() {
    namespace dc = qm::devcontent;
    UserVO* user = World::getInstance()->getUserVO();
    qm::test::PeerPlayer& peer = Session::get().peer();
    const auto led = [&] { return user->getClanId() == dc::kDevClanId && user->isClanLeader(); };
    if (led()) return true;
    if (user->getClanId() == 0) {
        peer.clearEvents();
        if (ScriptClient::sendClanExaction(dc::kDevClanId) < 0) return false;
        // The leader is told of the application.
        if (!framesUntil([&] {
                peer.poll();
                return !peer.events("clanExaction").empty();
            }, std::chrono::seconds(10)))
            return false;
        core::Amf accept(core::AmfKind::Array);
        accept["clanId"] = dc::kDevClanId;
        accept["nick"] = kPlayerNick;
        const auto reply = peer.call("acceptClanExaction", accept);
        if (!reply || !reply->get("status").toBool()) return false;
        if (!framesUntil([&] { return user->getClanId() == dc::kDevClanId; }, std::chrono::seconds(10))) return false;
    }
    core::Amf lead(core::AmfKind::Array);
    lead["nick"] = kPlayerNick;
    const auto passed = peer.call("clanAssignNewLeader", lead);
    if (!passed || !passed->get("status").toBool()) return false;
    const bool done = framesUntil(led, std::chrono::seconds(10));
    frames(6);
    return done;
}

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

    /// Adds the rows of a window's state, its scrolled lists read a screen at a time; the state must
    /// have read texts of its page and its tab's caption. With `again`, the state is the one the
    /// last call measured (the tab that was selected as the window opened, not clicked since): its
    /// rows are added under this name and the texts it read are checked, without drawing it again.
    void measureState(const std::string& name, GUIWidget& window, GUIWidget& page, GUIWidget* tab,
                      bool again = false) {
        if (again && m_last.window == &window) {
            for (audit::Failure f : m_last.rows) {
                f.window = name + f.window.substr(std::min(m_last.name.size(), f.window.size()));
                m_last.renamed.push_back(f);
            }
            addRows(m_last.renamed);
            m_last.renamed.clear();
        } else {
            frames(3);
            m_last = {&window, name, audit::measureScrolled(name, window, [] { frames(3); }), {}};
            addRows(m_last.rows);
        }
        EXPECT_TRUE(audit::measuredUnder(page)) << name << ": no text of its page was measured";
        if (tab)
            for (const auto& label : labelsUnder(*tab))
                EXPECT_TRUE(audit::measuredUnder(*label)) << name << ": its tab's caption was not measured";
        addFlatPictures();  // while the state's pictures are still read
        if (m_underPointer && !again) addRows(m_underPointer(name, window));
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

    /// "<name> (<title>)" of the entry, with the state after a colon when there is one.
    static std::string stateName(const MainScreen::WindowEntry& entry, const std::string& state) {
        std::string name = std::string(entry.name) + " (" + entry.title + ")";
        return state.empty() ? name : name + ": " + state;
    }

    /// Every tab of every tab strip of the window on show, once each, clicked as a player does and
    /// measured; a tab's own page may bring strips of its own. A tab that does not take the click
    /// fails by its name.
    /// The window has just been measured as it opened: until the first click, a selected tab shows
    /// that state, whose rows are taken again under the tab's name.
    void measureTabs(const MainScreen::WindowEntry& entry, GUIWidget& window) {
        std::set<std::string> visited;
        bool clicked = false;
        for (bool more = true; more;) {
            more = false;
            for (const auto& tab : MainScreen::windowTabs(window)) {
                const std::string tabName = MainScreen::tabName(entry, *tab);
                if (!visited.insert(tabName).second) continue;
                more = true;
                if (!tab->isSelected()) {
                    if (!tab->isInteractive()) continue;  // a tab the player cannot use yet (greyed)
                    clickAtCentre(*tab);
                    frames(6);
                    clicked = true;
                }
                EXPECT_TRUE(tab->isSelected()) << tabName << ": the tab did not take the click";
                const auto& page = tab->getPage();
                pictures().state = tabName;
                measureState(tabName, window, page && page->isOpen() && !page->isOutOfSight() ? *page : window,
                             tab.get(), !clicked);
                break;  // the strips may have changed with the page
            }
        }
    }

    /// Every picture asked for during the process is drawn (reads still under way end first): a
    /// row for each one still missing, named with the state that asked for it.
    void addMissingPictures() {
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
        addFlatPictures();
    }

    /// A row for each picture a sprite showed that is drawn as a flat block (FlatPictures.h),
    /// named with the state that asked for it; each picture is judged once a process.
    void addFlatPictures() {
        std::vector<audit::Failure> rows;
        const std::map<std::string, std::string> shown = pictures().shown;
        for (const auto& [path, state] : shown) {
            if (pictures().judged.count(path)) continue;
            const audit::PictureLook look = audit::lookAtPicture(path);
            if (look.width == 0) continue;  // not read yet, or let go: judged when it shows again
            pictures().judged.insert(path);
            if (std::getenv("QM_AUDIT_FRAMES"))
                std::printf("  picture %s: %dx%d, %d edge pixels, %.2f opaque%s\n", path.c_str(), look.width, look.height,
                            look.edges, look.opaque, look.flat ? (look.letGo ? ", flat (listed)" : ", flat") : "");
            if (!look.flat || look.letGo) continue;
            audit::Failure f;
            f.window = state;
            f.text = path;
            f.what = "flat picture";
            f.ratio = 100.0 * look.edges / (look.width * look.height);  // per cent of its pixels
            f.needed = look.needed;
            f.width = look.width;
            f.height = look.height;
            rows.push_back(f);
        }
        addRows(rows);
    }

    /// The windows a case leaves open (not the HUD's panels) are closed, so that the next case of
    /// the process starts from the main screen as it came after signing in.
    static void closeWhatIsOpen() {
        MainGUI* gui = Session::gui();
        if (!gui) return;
        std::vector<std::shared_ptr<GUIWidget>> windows{gui->getNumpad(), gui->getItemInfo()};
        for (const MainScreen::WindowEntry& entry : MainScreen::windowCatalogue())
            if (entry.opening != MainScreen::WindowOpening::Hud && entry.scene == MainScreen::WindowScene::World)
                windows.push_back(entry.slot != 0 ? gui->getSlotWidget(entry.slot)
                                                  : std::shared_ptr<GUIWidget>(gui->getAlert()));
        for (const auto& window : windows)
            if (window && window->isOpen()) window->close();
        // A window's closing fades it out over a few frames.
        EXPECT_TRUE(framesUntil([&] {
            return std::all_of(windows.begin(), windows.end(), [](const auto& w) { return !w || w->isOutOfSight(); });
        }, std::chrono::seconds(10))) << "a window the case opened did not close";
    }

    void TearDown() override {
        closeWhatIsOpen();
        const std::string table = m_table.text();
        if (!table.empty()) std::printf("%s", table.c_str());
        EXPECT_TRUE(m_table.failures().empty())
            << m_table.failures().size() << " texts a player cannot read whole:\n" << table;
    }

    audit::Table m_table;
    /// What a state shows under the pointer, measured after the state itself when set (its rows).
    std::function<std::vector<audit::Failure>(const std::string& state, GUIWidget& window)> m_underPointer;
    /// The state measureState drew last: its window, name and rows.
    struct LastState {
        const GUIWidget* window = nullptr;
        std::string name;
        std::vector<audit::Failure> rows, renamed;
    } m_last;
};

/// The cases in motion (hovers, cards, popups, the dragon's pages) in a process of their own, which
/// signs the same session in: two processes of about half the audit's time each.
class ReadabilityAuditInMotion : public ReadabilityAudit {};


}  // namespace readability_audit
