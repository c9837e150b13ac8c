// The bug report form against a loopback HTTPS receiver: the form for a guest and for an account,
// the twelve parts of the upload, where it goes (HTTPS only), the receiver's answers and the
// client's time-out, the log and message limits, the inert buttons while sending, a form gone
// before the outcome, and the message kept after a failure.

#include <gtest/gtest.h>

#include <chrono>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/log/Logger.h"
#include "core/thread/MainThreadQueue.h"
#include "engine/platform/Platform.h"
#include "protocol/session/SessionDescriptor.h"
#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/LogRecordsProvider.h"
#include "modules/service/bug_report/GUIBugReport.h"
#include "net/curl/CurlClient.h"
#include "net/http/SimpleHttpClient.h"
#include "net/manager/NetworkManager.h"
#include "tests/support/HttpTestServer.h"
#include "tests/support/TestCertificates.h"
#include "user/tests/UserModelFixture.h"

namespace qm::test {
namespace {

using namespace std::chrono_literals;
using Varnok::Network::NetworkManager;

// Each test owns a receiver, a form and the values that the installed sources read. The lambdas
// capture the fixture and look at shard, email and answer when they are called, so a test changes
// the member and need not install the source again. It has to do so before the click that starts
// the upload.
class BugReportTest : public UserModelFixture {
protected:
    void SetUp() override {
        UserModelFixture::SetUp();
        MainThreadQueue::getInstance();
        NetworkManager::getInstance();
        Varnok::Network::CurlClient::setCaFile(TestCertificates::shared()->caFile());
        data().name = "Ann";
        data().m_id = 42;
        data().m_level = 7;
        setServerTime(1700000000.5);
        setSupportIdSources([this] { return shard; }, [] { return std::string("42"); });
        GUIBugReport::setAccountEmailSource([this] { return email; });
        server = std::make_unique<HttpTestServer>();
        server->setHandler([this](const HttpRequest&) { return answer; });
        // The session names the receiver as its info domain, host and port together. This is what
        // lets an address that is only a path, such as "/support/report", reach the same receiver.
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("127.0.0.1:") + std::to_string(server->port());
        CommandSender::getInstance()->setSession(std::move(session));
        alerts.clear();
    }
    // The form goes before the receiver, and both go before the shared state is put back. The
    // network manager and the command sender are singletons that outlive the test, so a shortened
    // time-out or a session left there would leak into the next one.
    void TearDown() override {
        form.reset();
        server.reset();
        NetworkManager::getInstance()->getSimpleHttpClient()->setTimeoutMilliseconds(
            Varnok::Network::SimpleHttpClient::kDefaultTimeoutSeconds * 1000L);
        CommandSender::getInstance()->setSession(nullptr);
        // The installed lambdas hold this fixture's pointer and must be replaced before the
        // fixture is destroyed.
        setSupportIdSources(nullptr, nullptr);
        GUIBugReport::setAccountEmailSource(nullptr);
        UserModelFixture::TearDown();
    }
    void setAddress(const std::string& address) { setSettings({{GUIBugReport::kSupportAddressField, address}}); }
    // Reuses the existing form, so a second call reopens the same object together with the text it
    // kept. A test that wants a blank form resets the member first.
    std::shared_ptr<GUIBugReport> openForm() {
        if (!form) {
            form = std::make_shared<GUIBugReport>();
            form->init();
        }
        form->open();
        return form;
    }
    // Hands the click straight to the form, past the button's own interactive state. A click on an
    // inert button therefore still arrives, and the form itself has to refuse it.
    void click(const std::shared_ptr<GUIWidget>& button) {
        form->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint{});
    }
    // The outcome is delivered through the main thread queue, which nothing else drains here, so
    // the test thread drains it every 2 ms until an alert appears. It returns false after 10 s,
    // which is shorter than the 15 s client time-out of the ordinary cases.
    bool pumpUntilAlert(std::chrono::milliseconds timeout = 10s) {
        const auto end = std::chrono::steady_clock::now() + timeout;
        while (std::chrono::steady_clock::now() < end) {
            MainThreadQueue::getInstance()->drain();
            if (!alerts.empty()) return true;
            std::this_thread::sleep_for(2ms);
        }
        return false;
    }
    // A repeated part name would overwrite the earlier one here, so the number of parts has to be
    // checked on the request itself.
    static std::map<std::string, std::string> parts(const HttpRequest& request) {
        std::map<std::string, std::string> out;
        for (const auto& p : request.parts) out[p.name] = p.data;
        return out;
    }

    std::unique_ptr<HttpTestServer> server;
    std::shared_ptr<GUIBugReport> form;
    HttpReply answer = HttpReply::text(200, "whatever");
    std::string shard = "north";
    std::string email = "ann@x.ru";
};

const char* const kThanks = "Сообщение разработчикам";
const char* const kWarning = "Внимание";

// Walks one table of addresses and answers. Every case gets a new receiver and a new form, so the
// request count starts at zero and no message kept after a failed case can come back in the next.
TEST_F(BugReportTest, TheReportGoesOnlyOverHttpsAndEndsInItsAlert) {
    struct Case {
        std::string name;
        bool guest;
        std::string shard;
        std::string address;  // "@" stands for the receiver's own https address
        int status;           // 0: the receiver is stopped first; -1: it stays silent
        // Whether the receiver must have got the request; if so, its parts are checked as well.
        bool posted;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"account, listed shard, 200", false, "north", "@", 200, true, kThanks},
        {"guest, unlisted shard, 200", true, "", "@", 200, true, kThanks},
        {"a path on the session's site", false, "north", "/support/report", 200, true, kThanks},
        {"404", false, "north", "@", 404, true, kWarning},
        {"500", false, "north", "@", 500, true, kWarning},
        {"refused connection", false, "north", "@", 0, false, kWarning},
        {"silent receiver", false, "north", "@", -1, true, kWarning},
        {"plain http", false, "north", "http://127.0.0.1:1/r", 200, false, kWarning},
        {"ftp", false, "north", "ftp://127.0.0.1/r", 200, false, kWarning},
        {"no address", false, "north", "", 200, false, kWarning},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        server = std::make_unique<HttpTestServer>();
        server->setHandler([this](const HttpRequest&) { return answer; });
        auto session = std::make_unique<SessionDescriptor>();
        (*session)[SessionDescriptor::InfoDomain] = std::string("127.0.0.1:") + std::to_string(server->port());
        CommandSender::getInstance()->setSession(std::move(session));
        // The silent case prepares a 200 that is held back. Had the client waited for it, the
        // thanks would appear, so the warning shows that the 300 ms time-out ended the upload.
        answer = c.status > 0 ? HttpReply::text(c.status, "body") : HttpReply::text(200, "late");
        answer.waitForRelease = c.status < 0;
        NetworkManager::getInstance()->getSimpleHttpClient()->setTimeoutMilliseconds(c.status < 0 ? 300 : 15000);
        shard = c.shard;
        email = c.guest ? "" : "ann@x.ru";
        setAddress(c.address == "@" ? server->url("/r") : c.address);
        const std::string path = c.address == "@" ? "/r" : "/support/report";
        // The address was taken from the running receiver above, so the form now connects to a
        // port that has just been closed.
        if (c.status == 0) server->stop();
        alerts.clear();
        // The old form must go before the new one opens, because the guest state and the e-mail
        // field are expected to follow the e-mail set for this case.
        form.reset();
        openForm();
        EXPECT_EQ(form->isGuest(), c.guest);
        EXPECT_EQ(static_cast<bool>(form->getEmailEdit()), c.guest);
        if (c.guest) form->getEmailEdit()->setText("guest@x.ru");
        form->getMessageEdit()->setText("Не работает");
        click(form->getSendButton());
        ASSERT_TRUE(pumpUntilAlert());
        EXPECT_EQ(alerts[0].title, c.alert);
        EXPECT_FALSE(form->isOpen());
        // Lets the held reply finish once the alert has been seen; releasing it earlier could turn
        // the time-out into a success.
        if (c.status < 0) server->release();
        if (!c.posted) {
            // A stopped receiver is not asked for its count. For the refused addresses the count
            // proves that nothing was sent, not merely that the upload failed.
            if (c.status != 0) EXPECT_EQ(server->requestCount(), 0u);
            continue;
        }
        ASSERT_EQ(server->requestCount(), 1u);
        const HttpRequest request = server->requests()[0];
        EXPECT_EQ(request.path, path);
        const auto p = parts(request);
        // The set shows that the names are right, and the count of 12 below shows that none is
        // sent twice.
        std::set<std::string> names;
        for (const auto& entry : p) names.insert(entry.first);
        EXPECT_EQ(names, (std::set<std::string>{"supportType", "support_ID_number", "nick", "guest", "email", "log",
                                                "message", "extra", "platform", "language", "game_version",
                                                "idevice"}));
        EXPECT_EQ(request.parts.size(), 12u);
        EXPECT_EQ(p.at("supportType"), "varnok");
        // The shard and the id are joined by a dot even when the shard is empty: "north.42" for
        // the account, ".42" for the guest case.
        EXPECT_EQ(p.at("support_ID_number"), c.shard + ".42");
        EXPECT_EQ(p.at("nick"), "Ann");
        EXPECT_EQ(p.at("guest"), c.guest ? "true" : "false");
        EXPECT_EQ(p.at("email"), c.guest ? "guest@x.ru" : "ann@x.ru");
        EXPECT_EQ(p.at("message"), "Не работает");
        // The time is written with six decimals, so the server time 1700000000.5 becomes
        // 1700000000.500000.
        EXPECT_EQ(p.at("extra"), "uid: 42; username: Ann; level: 7; time: 1700000000.500000");
        EXPECT_EQ(p.at("platform"), "desktop");
        EXPECT_EQ(p.at("idevice"), "desktop");
        EXPECT_EQ(p.at("game_version"), Platform::getAppVersion());
    }
}

TEST_F(BugReportTest, ButtonsAreInertWhileSendingAndAFailedMessageComesBack) {
    answer = HttpReply::errorPage(500);
    answer.waitForRelease = true;
    setAddress(server->url("/r"));
    openForm();
    EXPECT_FALSE(form->getEmailEdit());
    form->getMessageEdit()->setText("второй раз");
    click(form->getSendButton());
    // Waits until the upload has reached the receiver, which holds the reply, so the checks below
    // run while the form is still sending.
    ASSERT_TRUE(server->waitForRequests(1));
    EXPECT_FALSE(form->getSendButton()->isInteractive());
    EXPECT_FALSE(form->getCancelButton()->isInteractive());
    EXPECT_EQ(form->getWarningLabel()->getText(), "Отправка сообщения...");
    click(form->getSendButton());
    click(form->getCancelButton());
    EXPECT_TRUE(form->isOpen());
    server->release();
    ASSERT_TRUE(pumpUntilAlert());
    EXPECT_EQ(alerts[0].title, kWarning);
    // The second click on the send button must not have started another upload.
    EXPECT_EQ(server->requestCount(), 1u);

    // This is the same form object, closed by the outcome, so the text can only come from what it
    // kept.
    openForm();
    EXPECT_EQ(form->getMessageEdit()->getText(), "второй раз");
    click(form->getCancelButton());  // "Отменить" drops it
    openForm();
    EXPECT_EQ(form->getMessageEdit()->getText(), "");
}

TEST_F(BugReportTest, AFormGoneBeforeTheOutcomeIsNotTouched) {
    answer.waitForRelease = true;
    setAddress(server->url("/r"));
    openForm();
    form->getMessageEdit()->setText("x");
    click(form->getSendButton());
    ASSERT_TRUE(server->waitForRequests(1));
    // Drops the fixture's form while the reply is held. The outcome must cope with an expired weak
    // pointer: there is no window left to close, but the alert is still shown.
    form.reset();
    server->release();
    ASSERT_TRUE(pumpUntilAlert());
    EXPECT_EQ(alerts[0].title, kThanks);
}

TEST_F(BugReportTest, TheLogAndTheMessageKeepToTheirLimits) {
    LogRecordsProvider records(100000);
    std::vector<std::string> lines;
    // The 600 records come to 620290 bytes as text, more than the limit of 524288, so the oldest
    // must be left out. Neighbouring records differ in letter and number, which makes a wrong
    // order or a shifted start visible.
    for (int i = 0; i < 600; ++i) {
        auto record = std::make_shared<Varnok::Log::Record>(0.0);
        record->setSourceString("src" + std::to_string(i));
        record->setMessage(std::string(1024, static_cast<char>('a' + i % 26)));
        records.onEvent(BusEvent::kLogRecord, nullptr, {{"record", record}});
        lines.push_back("src" + std::to_string(i) + ":\n\t" + std::string(1024, static_cast<char>('a' + i % 26)) + "\n");
    }
    const std::string tail = GUIBugReport::logTail(records, GUIBugReport::kMaxLogBytes);
    EXPECT_LE(tail.size(), GUIBugReport::kMaxLogBytes);
    // The newest whole records, oldest first.
    std::string expected;
    // Walks back from the newest record and stops at the first that does not fit. Records 100 to
    // 599 take 1034 bytes each, 517000 in all; seven more of 1033 bytes bring it to 524231, and
    // the remaining 57 bytes cannot hold record 92, so first ends at 93.
    std::size_t first = lines.size();
    std::size_t size = 0;
    while (first > 0 && size + lines[first - 1].size() <= GUIBugReport::kMaxLogBytes) size += lines[--first].size();
    for (std::size_t i = first; i < lines.size(); ++i) expected += lines[i];
    EXPECT_EQ(tail, expected);
    // Guards the test itself: at zero everything would have fitted and the limit would not have
    // been tried.
    EXPECT_GT(first, 0u);

    std::string message;
    while (message.size() < 20 * 1024) message += "ж";  // two bytes each
    // After the one-byte "x" each two-byte character starts at an odd offset. The one at 16383
    // would straddle the limit of 16384, so the cut has to fall back to 16383 bytes.
    message = "x" + message;                           // the boundary falls inside a character
    const std::string cut = GUIBugReport::cutText(message, GUIBugReport::kMaxMessageBytes);
    EXPECT_EQ(cut.size(), GUIBugReport::kMaxMessageBytes - 1);
    EXPECT_EQ(cut, message.substr(0, cut.size()));
    EXPECT_EQ(GUIBugReport::cutText("short", 16), "short");
}

}  // namespace
}  // namespace qm::test
