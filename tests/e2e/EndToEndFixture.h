#pragma once
// The end-to-end fixture: the development server started on free ports with a fresh data folder,
// the client's services set up against it (its CA trusted, the shard directory pointed at it,
// alerts recorded), frames of the running client and the server's request lines. Stops the
// server at the end and expects exit code 0. The client's settings live in a TempDataHome that
// EndToEndTests.cpp installs for the whole executable.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <SDL.h>
#include <SDL_opengl.h>

#include <boost/any.hpp>
#include <boost/optional.hpp>

#include "app/AppDelegate.h"
#include "app/MainLayer.h"
#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/thread/MainThreadQueue.h"
#include "effects/swf/kit/gameswf.h"
#include "engine/director/CCDirector.h"
#include "engine/platform/LocalSettings.h"
#include "engine/platform/Platform.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Authentication.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "protocol/account/LoginRecords.h"
#include "net/manager/NetworkManager.h"
#include "resources/LoadViewInterface.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/DevServerProcess.h"
#include "tests/support/MainThreadPump.h"
#include "world/World.h"

namespace qm::test {

class NoView : public LoadViewInterface {
public:
    void showStep(const std::string&, std::size_t, const boost::optional<std::size_t>&, bool,
                  const boost::optional<std::string>&, const boost::optional<std::string>&) override {}
    void showProgress(std::size_t, const boost::optional<std::size_t>&) override {}
};

class EndToEnd : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::getInstance();
        Varnok::Network::NetworkManager::getInstance();
        cocos2d::CCDirector::getInstance()->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        AppDelegate::installHooks();
        LocalSettings::setTcpDisabled(false);
        LocalSettings::setUseBackgroundDownloader(false);
        Platform::setUrlOpener([this](const std::string& url) { urls.push_back(url); });
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            alerts.push_back(title + ": " + text);
            lastButtons = buttons;
        });
        std::vector<std::string> serverArgs = {"--lang=ru", "--poll_hold=1"};
        for (const std::string& extra : extraServerArguments()) serverArgs.push_back(extra);
        server.setClockScale(clockScale());
        server.setPlaybackScale(playbackScale());
        ASSERT_TRUE(server.start(serverArgs)) << server.stderrText();
        // What "--ca_file" and a build configured for the local directory do.
        Varnok::Network::CurlClient::setCaFile(server.caFile());
        const std::string host = "127.0.0.1:" + std::to_string(server.httpsPort());
        setShardDirectoryHosts(host, host);
    }
    void TearDown() override {
        if (auto client = CommandSender::getInstance()->getGameClient()) client->disconnect();
        MainGUI::setAlertObserver(nullptr);
        Platform::setUrlOpener(nullptr);
        if (server.running()) {
            EXPECT_EQ(server.stop(), 0) << server.stderrText();
        }
        // The SWF kit's loader thread stops here rather than at exit, where the leak checker's
        // thread suspension can fail on it.
        gameswf::shutdown_loader();
    }

    /// Arguments the double starts with besides the language and the poll hold.
    virtual std::vector<std::string> extraServerArguments() const { return {}; }
    /// How many times shorter the double's timers last (1: their whole durations): cases that only
    /// wait for the game's timers to come due raise it; cases that check a duration keep 1.
    virtual int clockScale() const { return 1; }
    /// How many times faster the client plays back its queued steps (a sea battle's fires and
    /// rounds; 1: in real time), the double told the same ("--playback_scale=N"): cases that only
    /// wait for a battle's playback to end raise it; cases that check a playback's duration keep 1.
    virtual int playbackScale() const { return 1; }

    // One frame of the running client, with the real time since the last one; with a playback
    // scale of N the steps of the command queue are updated N times with it. Only the queue runs
    // faster: the client's server time, which the world's update also moves on, keeps the double's
    // pace, and each update of a step is as long as on the real clock, so that no step (a fire's
    // result before its time-out) is passed over in a longer one. Frames come at most 30 a second,
    // as the client's loop draws them: a wait on the double's clock draws no more frames than the
    // client would.
    void frame() {
        const auto due = lastFrame + std::chrono::microseconds(1000000 / 30);
        if (std::chrono::steady_clock::now() < due) std::this_thread::sleep_until(due);
        const auto now = std::chrono::steady_clock::now();
        const float dt = std::chrono::duration<float>(now - lastFrame).count();
        lastFrame = now;
        drainMainThread();
        World::getInstance()->update(dt);
        for (int i = 1; i < playbackScale(); ++i) CommandsManager::getInstance()->update(dt);
        Model::getInstance()->flush();
        // A frame here ends without a buffer swap, which is where the game's own loop hands the
        // frame's drawing to the driver. Without it the software renderer keeps the off-screen
        // captures of many frames queued and draws them all at once, in a frame seconds long,
        // which the game's timers (a sea fire's 3-s time-out) then see as one step.
        if (SDL_GL_GetCurrentContext()) glFlush();
    }
    bool framesUntil(const std::function<bool()>& done,
                     std::chrono::seconds limit = std::chrono::seconds(60)) {
        return pumpUntil([this] { frame(); }, done, limit, std::chrono::milliseconds(2));
    }
    /// A key pressed, as the window's key-down reaches the game through the bus.
    static void pressKey(SDL_Scancode code) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.keysym.scancode = code;
        event.key.keysym.mod = KMOD_NONE;
        Model::getInstance()->post(BusEvent::kKeyDown, {{"keyCode", static_cast<int>(code)}, {"event", event}});
    }
    /// A frame of the client with the widget tree's update pass.
    void tick() {
        frame();
        if (auto gui = World::getInstance()->getMainGUI()) gui->updateTree(1.f / 30);
    }
    bool ticksUntil(const std::function<bool()>& done,
                    std::chrono::seconds limit = std::chrono::seconds(20)) {
        return pumpUntil([this] { tick(); }, done, limit, std::chrono::milliseconds(2));
    }
    /// Starts the world on a main layer of the test window's size, waits for the lobby and loads
    /// the shard directory of the double.
    void openLobby() {
        World* world = World::getInstance();
        MainLayer::installWorldAccess();
        auto layer = MainLayer::create();
        layer->init();
        layer->setContentSize(cocos2d::CCSize(1120.f, 720.f));
        world->start(layer);
        ASSERT_TRUE(framesUntil([this] { return reachedState(2); }));
        world->getMainGUI()->setLoadView(loadView);
        // The lobby loads the directory, then its login frame shows the Authentication page.
        ASSERT_TRUE(framesUntil([this] {
            auto login = loginFrame();
            return login && login->getTopPage() &&
                   login->getTopPage().get() ==
                       static_cast<Modules::Login::Page::PageBase*>(login->getAuthenticationPage().get());
        }));
        ASSERT_TRUE(CrossShard::getInstance()->getShardData());
    }
    /// The lobby's login frame; empty outside the lobby.
    std::shared_ptr<Modules::Login::Frame> loginFrame() const {
        auto gui = World::getInstance()->getMainGUI();
        return gui ? gui->getLoginFrame() : nullptr;
    }
    /// From the lobby: a new account and character on the double, the game load and "enter" up
    /// to the player's full state.
    void enterAsNewPlayer(const std::string& email, const std::string& password, const std::string& nick) {
        openLobby();
        if (HasFatalFailure()) return;
        // Through the login frame: the accepted enter starts the game loading by itself.
        auto login = loginFrame();
        ASSERT_TRUE(login);
        login->sendCreateAccountRequest(email, password, "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
        auto created = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
        ASSERT_TRUE(created && created->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
        login->sendCreateUserRequest(nick, 1, 1, "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
        ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kUserStateReloaded) >= 1; }))
            << testing::PrintToString(server.lines());
    }
    /// After the double was restarted on its data folder: the world restarts to the lobby, loads
    /// the directory again, signs in with the account and enters the character `uid`, then loads
    /// the game up to the player's full state.
    void signInAgain(const std::string& email, const std::string& password, int uid) {
        World* world = World::getInstance();
        const std::vector<int> before = states();
        const auto lobbies = std::count(before.begin(), before.end(), 2);
        world->restart();
        ASSERT_TRUE(framesUntil([&] {
            const std::vector<int> all = states();
            return std::count(all.begin(), all.end(), 2) > lobbies;
        }));
        bool directory = false;
        CrossShard::getInstance()->load([&directory] { directory = true; });
        ASSERT_TRUE(framesUntil([&directory] { return directory; }));
        ScriptClient* script = ScriptClient::getInstance();
        const std::size_t logins = bus.count(BusEvent::kAccountLogin);
        script->loginWithEmail(email, password);
        ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kAccountLogin) > logins; }));
        auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
        ASSERT_TRUE(login && login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
        const std::size_t enters = bus.count(BusEvent::kAccountEnter);
        script->enter(login->m_cookieSet, uid, "local");
        ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kAccountEnter) > enters; }));
        const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
        world->startGameLoading();
        ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }))
            << testing::PrintToString(server.lines());
    }
    /// The double logged the command sent with that number as accepted or refused (frames run
    /// meanwhile, so the client sends and reads).
    bool answered(const std::string& cmd, int seq, bool ok) {
        const std::string line = "cmd " + cmd + " seq " + std::to_string(seq) + (ok ? " ok" : " error");
        return framesUntil(
            [&] {
                for (const std::string& logged : server.lines())
                    if (logged.rfind(line, 0) == 0) return true;
                return false;
            },
            std::chrono::seconds(20));
    }
    std::vector<int> states() const {
        std::vector<int> out;
        for (const auto& params : bus.of(BusEvent::kMainScreenState))
            out.push_back(boost::any_cast<int>(params.at("state")));
        return out;
    }
    bool reachedState(int state) const {
        const std::vector<int> all = states();
        return std::find(all.begin(), all.end(), state) != all.end();
    }
    template <class Record>
    std::shared_ptr<Record> lastRecord(int id) const {
        const auto& events = bus.of(id);
        return events.empty() ? nullptr : boost::any_cast<std::shared_ptr<Record>>(events.back().at("event"));
    }
    // The double's request lines "http GET <target> <status> <bytes>" since line `from`.
    std::vector<std::string> requests(std::size_t from) const {
        std::vector<std::string> out;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("http GET ", 0) == 0 || lines[i].rfind("http POST ", 0) == 0)
                out.push_back(lines[i]);
        return out;
    }
    /// The double accepted a "storeCustomData" of the key after its line `from`.
    bool storedCustomData(const std::string& key, std::size_t from) const {
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("cmd storeCustomData", 0) == 0 && lines[i].find(" ok") != std::string::npos &&
                lines[i].find("key " + key) != std::string::npos)
                return true;
        return false;
    }
    /// How many of the double's lines start with `prefix`.
    std::size_t countOf(const std::string& prefix) const {
        std::size_t n = 0;
        for (const std::string& line : server.lines())
            if (line.rfind(prefix, 0) == 0) ++n;
        return n;
    }
    /// The last of the double's lines that starts with `prefix`; empty when none does.
    std::string lastLineOf(const std::string& prefix) const {
        std::string found;
        for (const std::string& line : server.lines())
            if (line.rfind(prefix, 0) == 0) found = line;
        return found;
    }

    std::chrono::steady_clock::time_point lastFrame = std::chrono::steady_clock::now();
    DevServerProcess server;
    BusRecorder bus{{BusEvent::kMainScreenState, BusEvent::kAccountLogin, BusEvent::kAccountEnter,
                     BusEvent::kEnterReply, BusEvent::kUserRecordReset, BusEvent::kUserStateReloaded}};
    /// The alerts shown, "title: text", and the buttons of the last one.
    std::vector<std::string> alerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
    /// The addresses the client opened, in order.
    std::vector<std::string> urls;
    std::shared_ptr<NoView> loadView = std::make_shared<NoView>();
};

}  // namespace qm::test
