// The connection keeper's state machine (dialogs, re-entry, TCP-to-HTTP fall-back and its stamp),
// the game connection control (opening, "enter", reset) and the lost-game filter of bus event 17;
// unit cases on the bus and end-to-end cases against the local TCP game server and HTTPS account
// endpoint.

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <regex>
#include <string>
#include <system_error>
#include <vector>

#include <boost/any.hpp>
#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/events/EventListener.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/LocalSettings.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "game/sender/BackgroundDownloader.h"
#include "game/sender/CommandSender.h"
#include "game/sender/ConnectionKeeper.h"
#include "game/sender/GameClient.h"
#include "gui/GUIAlert.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "net/curl/CurlClient.h"
#include "net/errors/NetworkErrors.h"
#include "net/manager/NetworkManager.h"
#include "protocol/account/LoginRecords.h"
#include "protocol/events/AccountEvents.h"
#include "protocol/events/Replies.h"
#include "protocol/session/SessionDescriptor.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/BusRecorder.h"
#include "tests/support/FramedTcpTestServer.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/MainThreadPump.h"
#include "tests/support/TempDataHome.h"
#include "tests/support/TestCertificates.h"
#include "world/World.h"

using namespace std::chrono_literals;
using core::Amf;
using qm::test::HttpReply;
using qm::test::HttpRequest;
using qm::test::HttpTestServer;
using qm::test::pumpBusFor;
using qm::test::pumpBusUntil;

namespace {

// The writable folder (settings file) lies in a temporary folder for the whole program.
class DataHome : public qm::test::TempDataHome {
public:
    // The base set-up runs first because path() is read right after it. Creating directories that
    // already exist is no error.
    void SetUp() override {
        TempDataHome::SetUp();
        std::filesystem::create_directories(path() + "/Varnok/settings");
    }
};
::testing::Environment* const g_dataHome = ::testing::AddGlobalTestEnvironment(new DataHome);

// One dialog as the main screen's observers reported it. Tests look at these copies and call the
// callbacks in them to play the user's part.
struct Alert {
    std::string title;
    std::string text;
    std::list<GUIAlertButtonWithTag> buttons;
    bool exclusive = false;
    bool closeOnButton = false;
    // Comes from a separate observer after the alert has been stored, and stays empty for a dialog
    // without a close callback.
    std::function<void()> onClose;
};

using Recorder = qm::test::BusRecorder;

// Reports a failure as the network code would, and flushes so that the keeper has reacted by the
// time this returns. With a null source the "source" key is left out altogether, which is a case
// of its own for the filter.
void postFailure(const std::error_condition& condition, const char* source) {
    EventParams params;
    params["error_condition"] = condition;
    if (source) params["source"] = std::string(source);
    Model::getInstance()->post(BusEvent::kNetworkFailure, params);
    Model::getInstance()->flush();
}

// Goes through the real reply parser, so the keeper receives the same event type as in the running
// game.
std::shared_ptr<Varnok::Login::Event::ActionEnter> accountEnter(bool status, const std::string& config) {
    Amf reply(core::AmfKind::Array);
    reply["status"].setBool(status);
    reply["config"].setString(config);
    return Varnok::Login::readActionEnter(reply);
}

void postAccountEnter(bool status, const std::string& config) {
    EventParams params;
    params["event"] = accountEnter(status, config);
    Model::getInstance()->post(BusEvent::kAccountEnter, params);
    Model::getInstance()->flush();
}

// Both flags are set explicitly, since the keeper accepts an enter on either of them: status, or
// "guestExceeded" with a false status.
void postEnterReply(bool status, bool guestExceeded) {
    Amf reply(core::AmfKind::Array);
    reply["status"].setBool(status);
    reply["guestExceeded"].setBool(guestExceeded);
    EventParams params;
    params["event"] = std::make_shared<EnterReply>(reply);
    Model::getInstance()->post(BusEvent::kEnterReply, params);
    Model::getInstance()->flush();
}

// The opening of the restore dialog's text. Error details are appended after it on new lines, so
// tests either build the full text from it or check it as a prefix.
const std::string kLost = "Потеряно соединение с сервером. Нажмите восстановить.";

// The keeper lives in the world and hears of events over the bus. The fixture records what it does
// in turn: dialogs in `alerts`, the loading screen in `loader`, and the reset, connection-back and
// log events in `bus`.
class KeeperTest : public ::testing::Test {
protected:
    void SetUp() override {
        MainThreadQueue::getInstance();
        Varnok::Network::NetworkManager::getInstance();
        // The local account endpoint uses a certificate made for the tests, so its issuer has to
        // be known to curl before the first HTTPS request; otherwise verification fails and each
        // enter ends as a network error.
        Varnok::Network::CurlClient::setCaFile(qm::test::TestCertificates::shared()->caFile());
        // Both clients are destroyed before the drain, so that whatever they leave in the queues
        // is delivered now and not to the keeper created at the end of this method.
        ScriptClient::destroyInstance();
        CommandSender::destroyInstance();
        qm::test::drainMainThreadAndBus();
        // These settings are shared by the whole program, so a value left by one test would change
        // which transport the next one picks.
        LocalSettings::setTcpDisabled(false);
        // False removes the stamp and true writes one. The tests tell the two apart by whether
        // getTcpTemporaryDisabledTime() has a value.
        LocalSettings::setTcpTemporaryDisabledTime(false);
        LocalSettings::setUseBackgroundDownloader(false);
        Varnok::Network::BackgroundDownloader::getInstance()->resetForTests();

        gui = std::make_shared<MainGUI>();
        World::getInstance()->setMainGUI(gui);
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool exclusive,
                                         bool closeOnButton) {
            // The close callback is not known yet at this point, so it starts empty and the next
            // observer fills it in.
            alerts.push_back(Alert{title, text, buttons, exclusive, closeOnButton, nullptr});
        });
        // Attaches the callback to the newest alert, which relies on the dialog being reported
        // before its close callback. With no alert recorded the callback is dropped.
        MainGUI::setAlertCloseObserver([this](std::function<void()> onClose) {
            if (!alerts.empty()) alerts.back().onClose = std::move(onClose);
        });
        // Keeps the order of calls as text, for example "show Авторизация" and then "hide", so a
        // test can check the last state of the loader with back().
        MainGUI::setLoaderObserver([this](bool shown, const std::string& text) {
            loader.push_back(shown ? "show " + text : "hide");
        });
        // Set last, so that the keeper starts in its initial state with the GUI and the observers
        // already in place.
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
    }

    // The game client is disconnected while the sender still holds it. The short pump then lets
    // late events from the network thread arrive while the observers and the fixture still exist.
    void TearDown() override {
        if (auto client = CommandSender::getInstance()->getGameClient()) client->disconnect();
        CommandSender::destroyInstance();
        ScriptClient::destroyInstance();
        pumpBusFor(20ms);
        // The observers capture `this`. Left in place, they would be called with a destroyed
        // fixture by the next test's dialogs.
        MainGUI::setAlertObserver(nullptr);
        MainGUI::setAlertCloseObserver(nullptr);
        MainGUI::setLoaderObserver(nullptr);
        World::getInstance()->setMainGUI(nullptr);
        // A fresh keeper replaces the used one, so no state or recorded config version carries
        // over.
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
        Varnok::Network::BackgroundDownloader::getInstance()->resetForTests();
        LocalSettings::setTcpTemporaryDisabledTime(false);
    }

    // Read from the world on each call, because tests and a restart of the world replace the
    // keeper. A pointer stored once would go on showing the old one.
    std::shared_ptr<ConnectionKeeper> keeper() const { return World::getInstance()->getConnectionKeeper(); }

    // The keeper re-enters without asking the account endpoint (the enter reply is posted by
    // the test): the account client has no shard, so its request fails on the network thread
    // and is dropped by the reset of the client below.
    void reenterOffline() {
        keeper()->reconnect();
        ScriptClient::destroyInstance();
    }

    std::shared_ptr<MainGUI> gui;
    std::vector<Alert> alerts;
    std::vector<std::string> loader;
    Recorder bus{BusEvent::kConnectionReset, BusEvent::kConnectionBack, BusEvent::kLogRecord};
};

// Rebuilds the dialog text from the condition's own message, category and value, so the tests do
// not depend on the platform's wording or numbers. An HTTP failure with status 503, for instance,
// ends in "(http-error, 503)".
std::string expectedErrorText(const std::error_condition& c) {
    return kLost + "\nОписание ошибки: " + c.message() + "\nКод ошибки: (" + c.category().name() + ", " +
           std::to_string(c.value()) + ")";
}

}  // namespace

// The path from a bus failure to the user: the keeper leaves the connected state, resets the
// sender and shows one exclusive dialog. The lost state then acts as the guard against a second
// one.
TEST_F(KeeperTest, FailureWhilePlayingShowsOneRestoreDialogAndResetsTheSender) {
    keeper()->start();
    ASSERT_EQ(keeper()->getState(), ConnectionKeeper::kConnected);
    const auto failure = Varnok::Network::networkCondition(Varnok::Network::SessionFailed);

    postFailure(failure, Varnok::Network::kFailureSourceGameConnection);

    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_EQ(alerts[0].text, expectedErrorText(failure));
    EXPECT_TRUE(alerts[0].exclusive);
    EXPECT_TRUE(alerts[0].closeOnButton);
    ASSERT_EQ(alerts[0].buttons.size(), 1u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Восстановить");
    EXPECT_EQ(alerts[0].buttons.front().style, "Green");
    // The button has a tag and no callback, so a press is reported to the main screen by that tag
    // and the main screen tells the keeper to reconnect.
    EXPECT_EQ(alerts[0].buttons.front().tag, -66);
    EXPECT_FALSE(alerts[0].buttons.front().callback);
    // The sender was reset with reason 1 and refuses commands.
    Model::getInstance()->flush();
    // The reset event is posted while the failure is being handled, so it may still be queued
    // after the first flush. The flush above makes sure that it has been delivered.
    ASSERT_EQ(bus.of(BusEvent::kConnectionReset).size(), 1u);
    EXPECT_EQ(boost::any_cast<std::string>(bus.of(BusEvent::kConnectionReset)[0].at("reason")),
              "newLoginAndOldData");
    Amf command;
    command["cmd"] = "getInfo";
    // The sender holds no session now, so it refuses the command with -1 and takes no number for
    // it.
    EXPECT_EQ(CommandSender::getInstance()->send(command, false), -1);
    // A second failure in state 2 is ignored.
    postFailure(failure, Varnok::Network::kFailureSourceGameConnection);
    EXPECT_EQ(alerts.size(), 1u);
}

// Whether a failure means a lost game depends on its source together with the keeper's state. Game
// connection failures count while playing, and re-entry failures count only during a re-entry; the
// account, curl and network thread sources are left to their own callers.
TEST_F(KeeperTest, OnlyGameConnectionAndReentryFailuresCountAsALostGame) {
    const auto failure = Varnok::Network::httpCondition(500);
    // `reentering` puts the keeper into a re-entry before the failure is posted, and `counts` says
    // whether the restore dialog must appear.
    struct Case {
        const char* source;
        bool reentering;
        bool counts;
    };
    const Case cases[] = {
        {Varnok::Network::kFailureSourceAccount, false, false},
        {Varnok::Network::kFailureSourceAccount, true, false},
        {Varnok::Network::kFailureSourceCurlMulti, false, false},
        {Varnok::Network::kFailureSourceNetworkThread, false, false},
        {nullptr, false, false},
        {Varnok::Network::kFailureSourceReenter, false, false},  // a stale re-entry while playing
        {Varnok::Network::kFailureSourceReenter, true, true},
        {Varnok::Network::kFailureSourceGameConnection, false, true},
    };
    // With TCP allowed, the first counted re-entry failure would start a second attempt over HTTP
    // and show no dialog, so the alert count could not tell a counted failure from an ignored one.
    LocalSettings::setTcpDisabled(true);  // a counted failure shows the dialog at once
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.source ? c.source : "(none)") +
                     (c.reentering ? " re-entering" : " playing"));
        // Each case needs its own keeper, since a counted failure leaves the lost state behind and
        // that state ignores what follows.
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
        alerts.clear();
        keeper()->start();
        if (c.reentering) reenterOffline();
        // Either connected or re-entering, depending on the case. An ignored failure must leave
        // exactly this state.
        const int before = keeper()->getState();
        postFailure(failure, c.source);
        EXPECT_EQ(alerts.size(), c.counts ? 1u : 0u);
        EXPECT_EQ(keeper()->getState(), c.counts ? int(ConnectionKeeper::kConnectionLost) : before);
    }
    // A failure of the wrong parameter type is ignored too.
    World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
    keeper()->start();
    alerts.clear();
    EventParams params;
    // The source is one that counts, so the string in place of an error condition is the sole
    // reason for the keeper to do nothing.
    params["error_condition"] = std::string("not a condition");
    params["source"] = std::string(Varnok::Network::kFailureSourceGameConnection);
    Model::getInstance()->post(BusEvent::kNetworkFailure, params);
    Model::getInstance()->flush();
    EXPECT_TRUE(alerts.empty());
}

// A re-entry gets one extra attempt. The first failure writes the stamp that holds TCP off, sets
// the tried flag and re-enters without telling the user. The second removes both and shows the
// dialog, so a later attempt can start with TCP again.
TEST_F(KeeperTest, FailedReentryFallsBackToHttpOnceThenClearsTheStampAndShowsTheDialog) {
    keeper()->start();
    reenterOffline();
    ASSERT_EQ(keeper()->getState(), ConnectionKeeper::kReentering);
    ASSERT_EQ(loader.back(), "show Авторизация");
    const auto failure = std::make_error_condition(std::errc::connection_refused);

    // Called directly and not over the bus, which passes by the source filter and leaves the state
    // machine alone under test.
    keeper()->onNetworkError(failure);
    // The fall-back has just sent another account request. The client is dropped so that the
    // request's own failure cannot arrive later and count as the second one.
    ScriptClient::destroyInstance();
    EXPECT_TRUE(alerts.empty());
    EXPECT_TRUE(LocalSettings::getTcpTemporaryDisabledTime().has_value());
    EXPECT_TRUE(LocalSettings::isTcpTemporarilyDisabled());
    EXPECT_TRUE(keeper()->isHttpFallbackTried());
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kReentering);

    keeper()->onNetworkError(failure);
    EXPECT_FALSE(LocalSettings::getTcpTemporaryDisabledTime().has_value());
    EXPECT_FALSE(keeper()->isHttpFallbackTried());
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, expectedErrorText(failure));
    // The re-entry's loader is gone before the dialog.
    EXPECT_EQ(loader.back(), "hide");
}

// When TCP is already off, whether by setting or by an existing stamp, another try would use the
// same transport as the one that failed. The keeper skips the fall-back and asks the user at once.
TEST_F(KeeperTest, FailedReentryWithTcpOffOrAFreshStampShowsTheDialogAtOnce) {
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "tcpDisabled" : "stamp from an earlier run");
        World::getInstance()->setConnectionKeeper(std::make_shared<ConnectionKeeper>());
        alerts.clear();
        LocalSettings::setTcpDisabled(variant == 0);
        LocalSettings::setTcpTemporaryDisabledTime(variant == 1);
        // Remembered before the failure and compared afterwards: empty in the first variant, an
        // existing stamp in the second. The keeper removes a stamp as the end of its own
        // fall-back, so one it did not write must stay.
        const auto stamp = LocalSettings::getTcpTemporaryDisabledTime();
        keeper()->start();
        reenterOffline();

        keeper()->onNetworkError(std::make_error_condition(std::errc::timed_out));

        EXPECT_EQ(alerts.size(), 1u);
        EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);
        EXPECT_EQ(LocalSettings::getTcpTemporaryDisabledTime(), stamp);
        EXPECT_EQ(loader.back(), "hide");
    }
    LocalSettings::setTcpDisabled(false);
}

// The event matters in the connected state alone. Before start() there is no game to lose, and
// after the first dialog the lost state absorbs the repeat.
TEST_F(KeeperTest, SignedInElsewhereOnlyWhilePlaying) {
    Model::getInstance()->post(BusEvent::kSignedInElsewhere, EventParams());
    Model::getInstance()->flush();
    EXPECT_TRUE(alerts.empty());  // state 0

    keeper()->start();
    Model::getInstance()->post(BusEvent::kSignedInElsewhere, EventParams());
    Model::getInstance()->flush();
    ASSERT_EQ(alerts.size(), 1u);
    // No error condition belongs to this event, so the text has a description but no line with an
    // error code.
    EXPECT_EQ(alerts[0].text, kLost + "\nОписание ошибки: Вход персонажем с другого компьютера");
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);

    Model::getInstance()->post(BusEvent::kSignedInElsewhere, EventParams());
    Model::getInstance()->flush();
    EXPECT_EQ(alerts.size(), 1u);
}

// Covers the game server's answer to "enter". Acceptance ends a re-entry and announces that the
// connection is back; a refusal shows a dialog and leaves the state as it was.
TEST_F(KeeperTest, EnterReplies) {
    keeper()->start();
    reenterOffline();
    // "guestExceeded" counts as accepted: connected again, and 387 since it was re-entering.
    postEnterReply(false, true);
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnected);
    Model::getInstance()->flush();
    EXPECT_EQ(bus.of(BusEvent::kConnectionBack).size(), 1u);
    EXPECT_TRUE(alerts.empty());

    postEnterReply(false, false);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Не удалось авторизоваться");
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnected);  // unchanged

    // A missing or mistyped event does nothing.
    EventParams wrong;
    // An integer where the reply object is expected, followed by an event without the parameter.
    // The keeper must check the type before use, since both would otherwise end in an exception or
    // a null reply.
    wrong["event"] = 5;
    Model::getInstance()->post(BusEvent::kEnterReply, wrong);
    Model::getInstance()->post(BusEvent::kEnterReply, EventParams());
    Model::getInstance()->flush();
    EXPECT_EQ(alerts.size(), 1u);
}

// The config path of the first login is the baseline. A later accepted enter with a different path
// means that the loaded game data is out of date, so the keeper offers a new login and does not
// open the game connection.
TEST_F(KeeperTest, AccountEnterRecordsTheConfigAndDetectsChangedGameData) {
    // First login: recorded, nothing opened.
    postAccountEnter(true, "config/v1.amf");
    EXPECT_EQ(keeper()->getOldConfigVersion(), boost::optional<std::string>("config/v1.amf"));
    EXPECT_FALSE(CommandSender::getInstance()->getGameClient());
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kNotStarted);

    keeper()->start();
    reenterOffline();
    postAccountEnter(true, "config/v2.amf");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информация");
    EXPECT_NE(alerts[0].text.find("Обновились данные игры"), std::string::npos);
    ASSERT_EQ(alerts[0].buttons.size(), 2u);
    EXPECT_EQ(alerts[0].buttons.front().text, "Заново войти в игру");
    EXPECT_EQ(alerts[0].buttons.back().text, "Отмена");
    EXPECT_EQ(loader.back(), "hide");
    // The baseline is kept as v1 on purpose: if v2 replaced it, the same reply arriving again
    // would look unchanged and the game would go on with old data.
    EXPECT_EQ(keeper()->getOldConfigVersion(), boost::optional<std::string>("config/v1.amf"));
    EXPECT_FALSE(CommandSender::getInstance()->getGameClient());
    Model::getInstance()->flush();
    // Looks through the log records for the one with this source. Its message must hold both
    // paths, the old one first, so the log shows what triggered the new login.
    bool relogin = false;
    for (const auto& params : bus.of(BusEvent::kLogRecord)) {
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        if (*record->getSource() == "ConnectionKeeper RELOGIN")
            relogin = record->getMessage() ==
                      "config/v1.amf <- m_oldConfigVersionOptional\nconfig/v2.amf <- newConfigVersion";
    }
    EXPECT_TRUE(relogin);

    // The same new path again still meets the old one.
    postAccountEnter(true, "config/v2.amf");
    EXPECT_EQ(alerts.size(), 2u);

    // A refused enter while re-entering: the restore dialog, loader hidden first.
    postAccountEnter(false, "");
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[2].text, "Не удалось авторизоваться");
}

// Walks through the two dialogs. Closing the restore dialog asks for confirmation; cancelling
// brings the restore dialog back, and confirming restarts the world.
TEST_F(KeeperTest, ClosingTheRestoreDialogAsksBeforeReturningToLogin) {
    keeper()->start();
    postFailure(std::make_error_condition(std::errc::timed_out),
                Varnok::Network::kFailureSourceGameConnection);
    ASSERT_EQ(alerts.size(), 1u);
    ASSERT_TRUE(alerts[0].onClose);
    // A copy, because the dialogs that follow are appended to `alerts` and may move its elements;
    // a reference to this text would then dangle.
    const std::string text = alerts[0].text;

    alerts[0].onClose();
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].title, "Внимание");
    EXPECT_EQ(alerts[1].text, "Вы уверены, что хотите перейти к экрану входа в игру?");
    ASSERT_EQ(alerts[1].buttons.size(), 2u);
    EXPECT_EQ(alerts[1].buttons.front().text, "Применить");
    EXPECT_EQ(alerts[1].buttons.front().style, "Red");
    EXPECT_EQ(alerts[1].buttons.back().text, "Отменить");
    EXPECT_EQ(alerts[1].buttons.back().style, "Green");

    // "Отменить": the same restore dialog again, on the next pass of the queue.
    alerts[1].buttons.back().callback();
    // Cancelling only queues the dialog, so the count stays at 2 until the drain. This lets the
    // confirmation close before its successor opens in the same window.
    EXPECT_EQ(alerts.size(), 2u);
    MainThreadQueue::getInstance()->drain();
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts[2].text, text);

    // "Применить": the world restarts with a fresh keeper.
    const auto before = keeper();
    // `before` keeps the old keeper alive through the restart, so the new one cannot be given the
    // same address and the comparison below is meaningful.
    alerts[1].buttons.front().callback();
    MainThreadQueue::getInstance()->drain();
    EXPECT_NE(keeper(), before);
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kNotStarted);
}

// Each reset clears the numbering and the session; the reason decides the text in the event and
// whether the game clock survives. Reason 5 stands for a value outside the known ones: its event
// has no parameters and the clock is kept.
TEST_F(KeeperTest, ResetReasons) {
    struct Case {
        int reason;
        const char* text;
        bool clockKept;
    };
    const Case cases[] = {{0, "resetWithLogout", false},
                          {1, "newLoginAndOldData", true},
                          {2, "newLoginAndNewData", false},
                          {5, nullptr, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        // The recorder collects over the whole test, so it is emptied for each case; otherwise the
        // second case would already find two resets.
        bus.events.clear();
        CommandSender* sender = CommandSender::getInstance();
        sender->update(10.0f);
        // A step of zero reads the clock without moving it. It shows 10 for reason 0, which resets
        // it, 10 for reason 1, which keeps it, then 20 for reason 2, which clears it again.
        const double clock = sender->update(0.0f);
        sender->reset(c.reason);
        EXPECT_EQ(sender->getNextSeq(), 1);
        EXPECT_FALSE(sender->getSession());
        EXPECT_EQ(sender->update(0.0f), c.clockKept ? clock : 0.0);
        Model::getInstance()->flush();
        const auto resets = bus.of(BusEvent::kConnectionReset);
        ASSERT_EQ(resets.size(), 1u);
        if (c.text)
            EXPECT_EQ(boost::any_cast<std::string>(resets[0].at("reason")), c.text);
        else
            EXPECT_TRUE(resets[0].empty());
    }
}

// ---- against the local servers ---------------------------------------------------------------

namespace {

// Makes a session through the real reply parser. Host and port lead to the TCP server, `http` is
// the address for the fall-back transport, and the distinctive key text is what the log check
// searches for.
std::unique_ptr<SessionDescriptor> descriptor(const std::string& host, int port, const std::string& http) {
    Amf reply(core::AmfKind::Array);
    reply["status"] = 1;
    reply["host"].setString(host);
    reply["port"] = port;
    reply["http"].setString(http);
    reply["env"] = 3;
    reply["cid"].setString("77");
    reply["key"].setString("ENTRY-KEY-SECRET");
    reply["lang"].setString("ru");
    return SessionDescriptor::fromReply(reply);
}

}  // namespace

// The command is issued before the connection is ready. It gets its number at once but is held
// back, so the server sees "enter" first although "enter" was numbered second.
TEST_F(KeeperTest, EnterIsTheFirstFrameTheGameServerReceives) {
    qm::test::FramedTcpTestServer server;
    CommandSender* sender = CommandSender::getInstance();
    // The session must be set before connecting, since the address and the entry key come from it;
    // without one, connectGameServer() opens nothing.
    sender->setSession(descriptor(server.host(), server.port(), ""));
    sender->connectGameServer();
    ASSERT_TRUE(std::dynamic_pointer_cast<Varnok::Network::TcpGameClient>(sender->getGameClient()));
    Amf command;
    command["cmd"] = "getInfo";
    EXPECT_EQ(sender->send(command, false), 1);  // held until "enter" has gone out

    // Sending happens off the test's thread, so the test pumps the bus until both frames are in.
    // Indexing the frames before that could read past the end.
    ASSERT_TRUE(pumpBusUntil([&] { return server.frames().size() >= 2; }));
    const Amf enter = qm::test::decodeAmf(server.frames()[0]);
    EXPECT_EQ(enter.get("cmd").toString(), "enter");
    EXPECT_EQ(enter.get("env").toInt(), 3);
    EXPECT_EQ(enter.get("cid").toString(), "77");
    EXPECT_EQ(enter.get("key").toString(), "ENTRY-KEY-SECRET");
    EXPECT_EQ(enter.get("lang").toString(), "ru");
    // Compared with the stored setting and not with a fixed text, since the value belongs to the
    // temporary data folder of this run.
    EXPECT_EQ(enter.get("ccid").toString(), LocalSettings::getCcid());
    EXPECT_EQ(enter.get("version").toString(), "3.8.9");
    EXPECT_EQ(enter.get("mobile").toString(), "desktop");
    EXPECT_TRUE(enter.hasKey("idfv"));
    EXPECT_EQ(enter.get("mac").toString().size(), 12u);
    EXPECT_EQ(enter.get("raw_push_token").toString(), "");
    EXPECT_EQ(enter.get("device_info").toString(), "win32 device");
    EXPECT_EQ(enter.get("xxx").toString(), "desktop");
    // "getInfo" took number 1 when send() was called, so "enter" carries 2 even though it is the
    // first frame. The order on the wire and the order of the numbers differ here.
    EXPECT_EQ(enter.get("seq").toInt(), 2);
    EXPECT_EQ(qm::test::decodeAmf(server.frames()[1]).get("cmd").toString(), "getInfo");

    // The key never reaches the log in the clear.
    Model::getInstance()->flush();
    // Guards the loop below: if "enter" were not logged at all, searching the records for the key
    // would succeed without proving anything.
    bool sawEnterRecord = false;
    for (const auto& params : bus.of(BusEvent::kLogRecord)) {
        auto record = boost::any_cast<std::shared_ptr<Varnok::Log::Record>>(params.at("record"));
        EXPECT_EQ(record->getMessage().find("ENTRY-KEY-SECRET"), std::string::npos) << *record->getSource();
        sawEnterRecord = sawEnterRecord || *record->getSource() == "sendEnterAmf";
    }
    EXPECT_TRUE(sawEnterRecord);
}

TEST_F(KeeperTest, ConnectWithoutDescriptorOpensNothing) {
    CommandSender::getInstance()->connectGameServer();
    EXPECT_FALSE(CommandSender::getInstance()->getGameClient());
}

// A real connection is cut by the server, so the failure takes the whole way from the network
// thread over the bus to the keeper's dialog.
TEST_F(KeeperTest, DroppedGameServerShowsOneRestoreDialogWithTheErrorCode) {
    qm::test::FramedTcpTestServer server;
    CommandSender* sender = CommandSender::getInstance();
    sender->setSession(descriptor(server.host(), server.port(), ""));
    sender->connectGameServer();
    keeper()->start();
    // Waits until the first frame has arrived, which proves that the connection is open. Dropping
    // earlier might find no connection to close.
    ASSERT_TRUE(pumpBusUntil([&] { return !server.frames().empty(); }));

    server.dropAll();
    ASSERT_TRUE(pumpBusUntil([&] { return !alerts.empty(); }));
    // One broken connection could report more than one error. Pumping on after the first dialog
    // gives a second one time to appear before the count is checked.
    pumpBusFor(200ms);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);
    // rfind with position 0 can match at the very start alone, so this is a prefix test.
    EXPECT_EQ(alerts[0].text.rfind(kLost, 0), 0u);
    // The category and number depend on the platform and on how the break is noticed, so the
    // pattern checks just the shape: a category name, a comma and a number, possibly negative, at
    // the end of the text.
    EXPECT_TRUE(std::regex_search(alerts[0].text, std::regex("\nКод ошибки: \\([a-z-]+, -?[0-9]+\\)$")))
        << alerts[0].text;
    EXPECT_FALSE(sender->getGameClient());
}

namespace {

// An HTTPS account endpoint whose "enter" answers are scripted in order.
class AccountEndpoint {
public:
    // Installs the scripted server and then makes its address known to the account client, so a
    // plain enter() call in a test ends up here.
    AccountEndpoint() {
        server.setHandler([this](const HttpRequest& request) {
            // The handler runs on the server's side while the test adds answers and reads the
            // counter, so both are touched under this lock.
            std::lock_guard<std::mutex> lock(mutex);
            if (request.query.rfind("action=enter", 0) == 0) {
                // The request is counted even when no answer is left; it then falls through to the
                // 404 page, so an unexpected extra enter shows up in the count as well as an
                // error.
                ++enters;
                if (!answers.empty()) {
                    HttpReply reply = answers.front();
                    answers.erase(answers.begin());
                    return reply;
                }
            }
            // The HTTP game client needs an address that responds. An empty successful body gives
            // it no messages and no failure to report.
            if (request.path == "/game") return HttpReply::bytes(std::string());
            return HttpReply::errorPage(404);
        });
        // Forgets any shard directory from an earlier test, whose port belongs to a server that is
        // gone.
        CrossShard::getInstance()->reset();
        Amf dir;
        Amf shard;
        shard["code"].setString("s1");
        shard["game_domain"].setString("127.0.0.1:" + std::to_string(server.port()));
        shard["info_domain"].setString("127.0.0.1");
        // Both languages list the same shard and "*" points to it too, so whichever language is in
        // use, the lookup ends at this server.
        dir["shards"]["ru"]["s1"] = shard;
        dir["shards"]["en"]["s1"] = shard;
        dir["shardForLang"]["*"].setString("s1");
        EventParams params;
        // The directory is handed over as the event of a finished resource read. The address has
        // to be the one the account client expects, as that is how it recognises its own
        // directory.
        params["url"] = getShardDirectoryAddress(false);
        params["success"] = true;
        params["amfData"] = std::make_shared<Amf>(dir);
        Model::getInstance()->post(BusEvent::kResourceAmfRead, params);
        Model::getInstance()->flush();
    }
    void answer(HttpReply reply) {
        std::lock_guard<std::mutex> lock(mutex);
        answers.push_back(std::move(reply));
    }
    int enterCount() {
        std::lock_guard<std::mutex> lock(mutex);
        return enters;
    }
    // An accepted enter that offers both transports: host and port for TCP, and the /game address
    // for HTTP. Which one is opened is then decided by the settings and the stamp, not by the
    // reply.
    Amf accepted(const qm::test::FramedTcpTestServer& game, const std::string& config) {
        Amf reply(core::AmfKind::Array);
        reply["status"].setBool(true);
        reply["host"].setString(game.host());
        reply["port"] = game.port();
        reply["http"].setString(server.url("/game"));
        reply["env"] = 1;
        reply["cid"] = 5;
        reply["key"].setString("K");
        reply["lang"].setString("ru");
        reply["config"].setString(config);
        return reply;
    }

    HttpTestServer server;
    std::mutex mutex;
    std::vector<HttpReply> answers;
    int enters = 0;
};

}  // namespace

// The full fall-back against real servers: a login and a TCP connection, a re-entry that fails,
// and a retry that ends on HTTP without the user seeing a dialog.
TEST_F(KeeperTest, FailedReentryOverTcpRetriesOverHttpAndOpensAnHttpGameClient) {
    qm::test::FramedTcpTestServer game;
    AccountEndpoint account;
    // First login: accepted, config recorded, the world opens the connection over TCP.
    account.answer(qm::test::amfReply(account.accepted(game, "config/v1.amf")));
    ScriptClient::getInstance()->enter({}, 9, "s1");
    // The recorded config version is the sign that the first login has been handled. It must be in
    // place before the re-entry, whose reply is compared with it.
    ASSERT_TRUE(pumpBusUntil([&] { return keeper()->getOldConfigVersion().has_value(); }));
    CommandSender::getInstance()->connectGameServer();
    keeper()->start();
    ASSERT_TRUE(pumpBusUntil([&] { return !game.frames().empty(); }));

    // "Восстановить": the re-entry's account request fails, the stamp is written and a second
    // re-entry starts at once; its accepted enter opens the game connection over HTTP.
    account.answer(HttpReply::errorPage(500));
    // The same config path as at the first login; a different one would bring up the dialog about
    // changed game data and leave the connection unopened.
    account.answer(qm::test::amfReply(account.accepted(game, "config/v1.amf")));
    // Takes the way of a real button press, through the main screen and the dialog's tag, and not
    // a direct call to the keeper.
    gui->onAction(323, GUIAlert::kReconnectTag);
    ASSERT_EQ(keeper()->getState(), ConnectionKeeper::kReentering);
    ASSERT_TRUE(pumpBusUntil([&] { return LocalSettings::getTcpTemporaryDisabledTime().has_value(); }));
    ASSERT_TRUE(pumpBusUntil([&] { return keeper()->getState() == ConnectionKeeper::kConnected; }));
    // Three requests: the first login, the re-entry answered with 500, and the automatic retry.
    EXPECT_EQ(account.enterCount(), 3);
    EXPECT_TRUE(alerts.empty());
    // The stamp is fresh, so the sender has to choose the HTTP client although the reply still
    // offers a TCP host and port.
    EXPECT_TRUE(std::dynamic_pointer_cast<Varnok::Network::CurlGameClient>(
        CommandSender::getInstance()->getGameClient()));
    EXPECT_EQ(loader.back(), "hide");
    Model::getInstance()->flush();
    EXPECT_EQ(bus.of(BusEvent::kConnectionBack).size(), 1u);
}

// The counterpart with both attempts failing. It also shows that a failed account request which
// did not come from the keeper leaves a running game alone.
TEST_F(KeeperTest, SecondFailedReentryClearsTheStampAndShowsTheDialog) {
    qm::test::FramedTcpTestServer game;
    AccountEndpoint account;
    account.answer(qm::test::amfReply(account.accepted(game, "config/v1.amf")));
    ScriptClient::getInstance()->enter({}, 9, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return keeper()->getOldConfigVersion().has_value(); }));
    keeper()->start();

    // An account request that is not the re-entry's own leaves the game alone.
    account.answer(HttpReply::errorPage(502));
    ScriptClient::getInstance()->enter({}, 9, "s1");
    ASSERT_TRUE(pumpBusUntil([&] { return account.enterCount() == 2; }));
    // The counter rises when the server sees the request, before the failure has reached the bus.
    // Without this wait the next two checks would pass too early to mean anything.
    pumpBusFor(100ms);
    EXPECT_TRUE(alerts.empty());
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnected);

    account.answer(HttpReply::errorPage(500));
    account.answer(HttpReply::errorPage(503));
    keeper()->reconnect();
    ASSERT_TRUE(pumpBusUntil([&] { return !alerts.empty(); }));
    pumpBusFor(100ms);
    // Four requests: the login, the unrelated enter, the re-entry and its retry. A fifth would
    // mean that the keeper had tried again after its single fall-back.
    EXPECT_EQ(account.enterCount(), 4);
    EXPECT_FALSE(LocalSettings::getTcpTemporaryDisabledTime().has_value());
    ASSERT_EQ(alerts.size(), 1u);
    // The dialog reports the last failure, 503, and not the 500 that started the fall-back.
    EXPECT_NE(alerts[0].text.find("(http-error, 503)"), std::string::npos) << alerts[0].text;
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnectionLost);
    EXPECT_EQ(loader.back(), "hide");
}

// Server messages do not go to the keeper directly. The world listens to them and posts the
// keeper's own events, for an enter reply as well as for a login from another computer.
TEST_F(KeeperTest, TheWorldTurnsServerDataIntoTheKeepersEvents) {
    World::getInstance();  // the world listens to the server data
    keeper()->start();
    reenterOffline();
    Amf reply(core::AmfKind::Array);
    reply["status"].setBool(true);
    CommandSender::postServerEvent(std::make_shared<EnterReply>(reply), nullptr);
    // Two flushes for two steps: the first delivers the server event to the world, the second
    // delivers whatever the world posted in response.
    Model::getInstance()->flush();
    Model::getInstance()->flush();
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kConnected);

    CommandSender::postServerEvent(std::make_shared<NewLogin>(Amf(core::AmfKind::Array)), nullptr);
    Model::getInstance()->flush();
    Model::getInstance()->flush();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0].text.find("Вход персонажем с другого компьютера"), std::string::npos);
}

// Runs the same dialog sequence on the real window in place of the recorded copies, to show that
// closing, queued callbacks and button tags work together.
TEST_F(KeeperTest, TheDialogsRunOnTheRealAlert) {
    gui->setState(MainGUI::kStateLoading);  // the window registry that makes the alert
    keeper()->start();
    postFailure(std::make_error_condition(std::errc::timed_out),
                Varnok::Network::kFailureSourceGameConnection);
    std::shared_ptr<GUIAlert> alert = gui->getAlert();
    ASSERT_TRUE(alert);
    ASSERT_TRUE(alert->isOpen());
    EXPECT_EQ(alert->getTitle(), "Информация");
    // Kept as a copy, because the same window is filled with the confirmation's text next and must
    // show this one again at the end.
    const std::string text = alert->getText();
    // Blocking with a close callback: the close button stays.
    EXPECT_TRUE(alert->isBlocking());
    EXPECT_TRUE(alert->isCloseButtonVisible());

    // The close button asks before returning to the login screen, at the next drain.
    alert->postCloseCallback();
    alert->close();
    // The window is closed first and the confirmation opens at the drain. If it were opened during
    // the close, the close could hide the new content, as both use one window.
    EXPECT_FALSE(alert->isOpen());
    MainThreadQueue::getInstance()->drain();
    ASSERT_TRUE(alert->isOpen());
    EXPECT_EQ(alert->getTitle(), "Внимание");
    ASSERT_EQ(alert->getButtons().size(), 2u);
    EXPECT_FALSE(alert->getButtons().back().closeFlag);
    // "Отменить" closes it, and the restore dialog shows at the next drain.
    alert->pressButton(1);
    EXPECT_FALSE(alert->isOpen());
    MainThreadQueue::getInstance()->drain();
    ASSERT_TRUE(alert->isOpen());
    EXPECT_EQ(alert->getTitle(), "Информация");
    EXPECT_EQ(alert->getText(), text);

    // "Восстановить" reaches the main screen with its tag: the keeper re-enters.
    loader.clear();
    alert->pressButton(0);
    // As in reenterOffline(), the client is dropped so that its failing account request cannot
    // change the state before it is checked.
    ScriptClient::destroyInstance();
    EXPECT_FALSE(alert->isOpen());
    EXPECT_EQ(keeper()->getState(), ConnectionKeeper::kReentering);
    ASSERT_FALSE(loader.empty());
    EXPECT_EQ(loader.back(), "show Авторизация");
}
