// The lobby entry, the exit questions and their buttons, and the session's shard code.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/director/CCDirector.h"
#include "engine/platform/LaunchArguments.h"
#include "game/script/ScriptClient.h"
#include "game/sender/CommandSender.h"
#include "gui/GUIAlert.h"
#include "modules/login/LoadFrame.h"
#include "modules/main_screen/WindowRegistry.h"
#include "modules/login/tests/LoginTestSupport.h"
#include "protocol/session/SessionDescriptor.h"
#include "records/Settings.h"
#include "tests/support/MainThreadPump.h"

namespace qm::test {
namespace {

/// The shell's quit requests, counted.
class QuitShell : public TokenShell {
public:
    // Only counts, so the test process goes on and a case can tell one quit request from none or
    // from two.
    void requestQuit() override { ++quits; }
    int quits = 0;
};

// Runs a real MainGUI against the local server of the login fixture. A test changes the screen's
// state, pumps the bus until a download has landed, then looks at the login frame, the alert or
// the number of quits.
class MainGUILobby : public LoginFrameFixture {
protected:
    void SetUp() override {
        LoginFrameFixture::SetUp();
        // The directories come from the local server: the main one at its root, the test one
        // below "/t".
        const std::string host = "127.0.0.1:" + std::to_string(server->port());
        setShardDirectoryHosts(host, host + "/t");
        // Requests for the directory are told apart by path: one that starts with "/t/" gets
        // directory(true), any other gets directory(false). The rest are looked up by action in
        // `replies`, and an action without a prepared reply gets a 404 page.
        server->setHandler([this](const HttpRequest& request) {
            if (request.path.find("crossshard.amf") != std::string::npos)
                return amfReply(directory(request.path.compare(0, 3, "/t/") == 0));
            // Held through the return: the reply is copied out of the map before the lock is
            // released.
            std::lock_guard<std::mutex> lock(mutex);
            const auto it = replies.find(actionOf(request));
            return it == replies.end() ? HttpReply::errorPage(404) : it->second;
        });
        Platform::setShell(&quitShell);
        // answered() counts the events of this recorder, so it has to start from zero to be
        // comparable with fetches().
        directoryBus.events.clear();  // the directory the fixture handed over
        auto director = cocos2d::CCDirector::getInstance();
        director->setWinSize(cocos2d::CCSize(1120.f, 720.f));
        gui = MainGUI::create();
        World::getInstance()->setMainGUI(gui);
    }
    void TearDown() override {
        // Fetches still under way end here, not in the next test.
        pumpBusUntil([this] { return fetches() == answered(); }, std::chrono::seconds(5));
        drainMainThreadAndBus();
        // These hosts were read before SetUp put the local server in, so the next test starts from
        // the usual addresses.
        setShardDirectoryHosts(m_mainHost, m_testHost);
        // The screen goes through its torn-down state while `gui` still holds it; the pointer is
        // dropped after that.
        if (gui) gui->setState(MainGUI::kStateTornDown);
        gui.reset();
        World::getInstance()->setSettings(Settings());
        LoginFrameFixture::TearDown();
    }

    // Replaces the whole settings record, so every field but 22 goes back to its default. The game
    // exit question prints the value: 30 gives "в игре еще 30 сек.".
    void setOfflineDelay(int seconds) {
        Settings settings;
        settings.m_fields[22] = seconds;
        World::getInstance()->setSettings(std::move(settings));
    }

    /// Directory downloads the server received, and those whose answer reached the directory.
    std::size_t fetches() const {
        // Main and test directory count alike, since both paths contain the file name.
        std::size_t n = 0;
        for (const auto& request : server->requests())
            if (request.path.find("crossshard.amf") != std::string::npos) ++n;
        return n;
    }
    // An answer counts once its event has gone through the bus, so callers pump before they
    // compare.
    std::size_t answered() const { return directoryBus.count(BusEvent::kResourceAmfRead); }

    QuitShell quitShell;
    std::shared_ptr<MainGUI> gui;
    BusRecorder directoryBus{BusEvent::kResourceAmfRead};

private:
    static std::string hostOf(const std::string& address) {
        const std::string scheme = "https://";
        return address.substr(scheme.size(), address.find("/shared/data/") - scheme.size());
    }
    // Initialised together with the fixture object, hence before SetUp changes the hosts.
    const std::string m_mainHost = hostOf(getShardDirectoryAddress(false));
    const std::string m_testHost = hostOf(getShardDirectoryAddress(true));
};

// With the directory loaded already, the first entry builds the frame inside setState, so no
// pumping is needed. Each later entry starts a download, and the frame appears when its answer has
// come through the bus.
TEST_F(MainGUILobby, TheFirstLobbyEntryBuildsTheLoginFrameAtOnceALaterOneWaitsForTheDirectory) {
    ASSERT_TRUE(CrossShard::getInstance()->getShardData());
    gui->setState(MainGUI::kStateLobby);
    auto frame = gui->getLoginFrame();
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->getParentFrame(), gui.get());
    EXPECT_EQ(frame->getZOrder(), 0.f);
    EXPECT_TRUE(gui->getRegistry()->holds(frame.get()));
    EXPECT_TRUE(CrossShard::getInstance()->isLobbyEntered());

    // Back from loading: nothing until the directory has come again.
    gui->setState(MainGUI::kStateLoading);
    EXPECT_FALSE(gui->getLoginFrame());
    // `frame` keeps the old login frame alive after the screen let it go. That allows this check,
    // and it also means the new frame below cannot reuse the same address.
    EXPECT_EQ(frame->getParentFrame(), nullptr);
    gui->setState(MainGUI::kStateLobby);
    EXPECT_FALSE(gui->getLoginFrame());
    ASSERT_TRUE(pumpBusUntil([this] { return static_cast<bool>(gui->getLoginFrame()); }));
    EXPECT_EQ(fetches(), 1u);
    EXPECT_NE(gui->getLoginFrame(), frame);
    EXPECT_EQ(gui->getLoginFrame()->getParentFrame(), gui.get());

    // An answer that comes after the lobby was left builds nothing.
    gui->setState(MainGUI::kStateLoading);
    // The entry starts a second download and the lobby is left before it lands. The wait for 2
    // answers covers the earlier reload and this one.
    gui->setState(MainGUI::kStateLobby);
    gui->setState(MainGUI::kStateLoading);
    ASSERT_TRUE(pumpBusUntil([this] { return answered() == 2; }));
    EXPECT_FALSE(gui->getLoginFrame());
}

TEST_F(MainGUILobby, TheSecondDirectoryIsLoadedWhenItIsTheSource) {
    // Set before the lobby is entered, because the entry is what decides which directories to
    // load.
    setShardDirectorySource(true);
    gui->setState(MainGUI::kStateLobby);
    ASSERT_TRUE(
        pumpBusUntil([] { return static_cast<bool>(CrossShard::getInstance()->getSecondShardData()); }));
    EXPECT_EQ(fetches(), 1u);  // the main directory was there already
}

TEST_F(MainGUILobby, TheExitQuestionsShowTheirTextsAndButtons) {
    gui->setState(MainGUI::kStateLoading);
    gui->showExitConfirm(true);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Выход из игры");
    EXPECT_EQ(alerts[0].text, "Вы действительно хотите выйти из игры?");
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Выход/Red", "Отмена/Green"}));
    EXPECT_FALSE(alerts[0].exclusive);
    EXPECT_TRUE(alerts[0].closeOnButton);
    auto alert = gui->getAlert();
    ASSERT_TRUE(alert);
    EXPECT_TRUE(alert->isOpen());
    EXPECT_EQ(alert->getTarget(), gui.get());
    ASSERT_EQ(alert->getButtons().size(), 2u);
    EXPECT_EQ(alert->getButtons().front().tag, -202);
    EXPECT_EQ(alert->getButtons().back().tag, 0);
    // The argument is a position in the button list, not a tag: 1 is the second of the two.
    alert->pressButton(1);  // "Отмена": closes, nothing else
    EXPECT_FALSE(alert->isOpen());
    // A quit asked for by a click waits in the main thread's queue, so a count of zero means
    // something only after draining it.
    drainMainThreadAndBus();
    EXPECT_EQ(quitShell.quits, 0);

    // The delay is printed as it stands: a negative one keeps its sign and is not raised to zero.
    const struct {
        int delay;
        const char* ending;
    } delays[] = {{30, "в игре еще 30 сек."}, {-5, "в игре еще -5 сек."}};
    for (const auto& d : delays) {
        alerts.clear();
        setOfflineDelay(d.delay);
        gui->showGameExitConfirm();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(
            alerts[0].text,
            std::string(
                "Вы действительно хотите выйти из игры?\nПосле выхода Ваш персонаж будет оставаться\n") +
                d.ending);
        EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{"Выход/Red", "Отмена/Green"}));
        EXPECT_FALSE(alerts[0].exclusive);
        // The alert taken at the start of the test is refilled for each question, so the same
        // pointer shows the new tag.
        EXPECT_EQ(alert->getButtons().front().tag, -151);
    }
}

// Three presses take three steps in a fixed order: the settings page is popped although an alert
// is open, the next press closes the alert without a question, and the third asks to leave.
TEST_F(MainGUILobby, EscapeGoesBackAPageThenClosesTheAlertThenAsksToLeave) {
    gui->setState(MainGUI::kStateLobby);
    auto frame = gui->getLoginFrame();
    ASSERT_TRUE(frame);
    const auto pages = frame->getPageStack().size();
    frame->showGameSettingsPage();
    ASSERT_EQ(frame->getPageStack().size(), pages + 1);
    gui->showAlert("Информация", "Текст", {}, false, true, nullptr);
    // Drops the record of the alert just shown, so what follows counts only alerts raised by
    // Escape.
    alerts.clear();

    gui->onEscape();
    EXPECT_EQ(frame->getPageStack().size(), pages);
    EXPECT_TRUE(gui->getAlert()->isOpen());
    gui->onEscape();
    EXPECT_FALSE(gui->getAlert()->isOpen());
    EXPECT_TRUE(alerts.empty());
    gui->onEscape();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Выход из игры");
}

TEST_F(MainGUILobby, TheGameExitQuestionClosesAnOpenItemCardFirst) {
    gui->setState(MainGUI::kStateLoading);
    gui->setState(MainGUI::kStateWorld);
    auto card = gui->findChildByName("itemInfoWindow", false, false);
    ASSERT_TRUE(card);
    // Opened by hand and without an item: the question looks at whether the card is open, not at
    // what it shows.
    card->open();
    gui->showGameExitConfirm();
    EXPECT_FALSE(card->isOpen());
    EXPECT_TRUE(gui->getAlert()->isOpen());
}

// The click only queues its action. After the drain the lobby exit and the game exit with a user
// in the launch arguments have quit once, while the game exit with a domain alone has restarted
// the screen.
TEST_F(MainGUILobby, ExitButtonsQuitOrRestartAfterTheClick) {
    gui->setState(MainGUI::kStateLoading);
    struct Case {
        const char* what;
        bool game;
        const char* domain;
        const char* user;
        bool quits;
    };
    const Case cases[] = {{"lobby exit", false, "", "", true},
                          {"game exit, started for a user", true, "127.0.0.1", "u1", true},
                          {"game exit, only a domain", true, "127.0.0.1", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        quitShell.quits = 0;
        setLaunchArguments(c.domain, "", c.user);
        if (gui->getState() != MainGUI::kStateLoading) gui->setState(MainGUI::kStateLoading);
        if (c.game)
            gui->showGameExitConfirm();
        else
            gui->showExitConfirm(true);
        // A weak pointer, so the test does not prolong the alert's life and expired() tells when
        // the screen has let it go.
        std::weak_ptr<GUIAlert> alert = gui->getAlert();
        ASSERT_FALSE(alert.expired());
        alert.lock()->pressButton(0);
        // Nothing happens inside the click: the alert and the screen are as they were.
        EXPECT_EQ(quitShell.quits, 0);
        EXPECT_FALSE(alert.expired());
        EXPECT_EQ(gui->getState(), MainGUI::kStateLoading);
        drainMainThread();
        EXPECT_EQ(quitShell.quits, c.quits ? 1 : 0);
        if (!c.quits) {
            EXPECT_NE(gui->getState(), MainGUI::kStateLoading);  // restarted
            EXPECT_TRUE(alert.expired());
        }
    }
    // Without the question the lobby exit quits at once.
    quitShell.quits = 0;
    // With false there is no alert and nothing is queued, so the quit is counted without a drain.
    gui->showExitConfirm(false);
    EXPECT_EQ(quitShell.quits, 1);
}

TEST_F(MainGUILobby, TheSessionShardCodeIsTheOneTheGameWasEnteredWith) {
    EXPECT_FALSE(gui->getSessionShardCode());
    ScriptClient::getInstance()->enter(ScriptClient::CookieSet(), boost::none, "this");
    EXPECT_FALSE(gui->getSessionShardCode());  // no descriptor yet
    // The descriptor just has to exist. It carries a language and no shard code; the code reported
    // is still the "this" given to enter().
    auto session = std::make_unique<SessionDescriptor>();
    (*session)[SessionDescriptor::Lang] = std::string("de");
    CommandSender::getInstance()->setSession(std::move(session));
    ASSERT_TRUE(gui->getSessionShardCode());
    EXPECT_EQ(*gui->getSessionShardCode(), "this");
    // Without a descriptor the code is gone again, though the script client was entered with
    // "this" and has not left.
    CommandSender::getInstance()->setSession(nullptr);
    EXPECT_FALSE(gui->getSessionShardCode());
}

}  // namespace
}  // namespace qm::test

namespace qm::test {
namespace {

// Weak pointers watch the frames and alerts here: one that expires on a state change had no owner
// left besides the screen's own bookkeeping.
TEST_F(MainGUILobby, TheLobbysAlertAndTheLoadFramesLiveAndDieWithTheirRegistries) {
    // State 1 makes the load frame that stops the logo; the lobby releases it.
    gui->setState(MainGUI::kStateCreated);
    std::weak_ptr<Modules::Login::LoadFrame> created = gui->getLoadFrame();
    ASSERT_FALSE(created.expired());
    EXPECT_TRUE(created.lock()->stopsLogo());
    EXPECT_EQ(created.lock()->getParentFrame(), gui.get());
    gui->setState(MainGUI::kStateLobby);
    EXPECT_TRUE(created.expired());
    EXPECT_FALSE(gui->getLoadFrame());

    // An alert of the lobby is made in the lobby's registry and goes with it.
    ASSERT_TRUE(gui->getLoginFrame());
    gui->showAlert("t", "x", {}, false, true, nullptr);
    std::weak_ptr<GUIAlert> lobbyAlert = gui->getAlert();
    ASSERT_FALSE(lobbyAlert.expired());
    EXPECT_TRUE(gui->getRegistry()->holds(lobbyAlert.lock().get()));
    EXPECT_EQ(lobbyAlert.lock()->getTarget(), gui.get());
    gui->setState(MainGUI::kStateLoading);
    EXPECT_TRUE(lobbyAlert.expired());
    EXPECT_FALSE(gui->getAlert());

    // State 3 has a load frame of its own that does not stop the logo; the next alert is new.
    ASSERT_TRUE(gui->getLoadFrame());
    EXPECT_FALSE(gui->getLoadFrame()->stopsLogo());
    gui->showAlert("t", "y", {}, false, true, nullptr);
    ASSERT_TRUE(gui->getAlert());
    EXPECT_TRUE(gui->getRegistry()->holds(gui->getAlert().get()));
}

}  // namespace
}  // namespace qm::test
