// The password reset, the password change and the merge request against the development server.

#include <algorithm>
#include <fstream>
#include <sstream>

#include <unistd.h>

#include <gtest/gtest.h>

#include "gui/GUILabel.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "modules/login/LoginWidgets.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/ConfirmReset.h"
#include "modules/login/pages/GetReset.h"
#include "modules/login/pages/Manage.h"
#include "modules/login/pages/Merge.h"
#include "modules/login/tests/LoginScreenTestSupport.h"
#include "tests/support/DevServerProcess.h"

namespace account_pages_server_tests {

using qm::test::LoginScreenTest;

// Runs the account pages against a development server started as its own process and checks both
// sides: what the frame shows and what the server logged. A step clicks a button or calls the
// frame, waits in answered() for the log line and the end of the busy state, then reads the
// alerts, the pages and lastAuthLine(). The fixture's m_seen marks the part of the log already
// waited through, so replies have to be awaited in the order the requests were sent. The button
// search is depth first, tries the root before its children and returns null when no caption
// matches.
std::shared_ptr<GUIWidget> findButtonIn(const std::shared_ptr<GUIWidget>& root, const std::string& caption) {
    if (auto button = std::dynamic_pointer_cast<Modules::Login::TextButton>(root))
        if (button->getLabel() && button->getLabel()->getStoredText() == caption) return root;
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(root))
        for (const auto& child : frame->getChildren())
            if (auto found = findButtonIn(child, caption)) return found;
    return nullptr;
}

// Holds one server process and one login frame per test. gtest builds a new fixture object for
// each test, so m_seen starts at 0 together with a new log.
class AccountPagesServer : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        // A skip in SetUp leaves out the test body but TearDown still runs, with no frame and no
        // server process. That is why TearDown asks dev.running() before it stops anything.
        if (access(qm::test::DevServerProcess::executable().c_str(), X_OK) != 0)
            GTEST_SKIP() << "the development server is not built";
        ASSERT_TRUE(dev.start({"--lang=ru"})) << dev.stderrText();
        // The CA file comes from the server just started, so this has to follow start() and
        // precede the first request to its HTTPS port.
        Varnok::Network::CurlClient::setCaFile(dev.caFile());
        // A directory with the single shard s1 at the local port, which is also the answer for any
        // language. It is delivered before makeFrame() so that the frame is built with it in
        // place.
        core::Amf dir;
        dir["shards"]["en"]["s1"] =
            qm::test::shardEntry("s1", "127.0.0.1:" + std::to_string(dev.httpsPort()));
        dir["shardForLang"]["*"].setString("s1");
        qm::test::deliverDirectory(dir);
        frame = makeFrame();
    }
    void TearDown() override {
        // The frame goes first, while the server still runs; the exit code of the stopped server
        // is part of the test's result.
        frame.reset();
        if (dev.running()) EXPECT_EQ(dev.stop(), 0) << dev.stderrText();
        LoginScreenTest::TearDown();
    }

    /// Waits for the server's next "auth <action>" line and for the frame to take the reply.
    ::testing::AssertionResult answered(const std::string& action) {
        // The search starts at line m_seen, so an earlier line for the same action doesn't count.
        // The reset test relies on this: it waits for confirmResetPasswordCode twice, first for
        // the refusal and then for the success.
        const bool logged = dev.waitForLine("auth " + action, m_seen, std::chrono::seconds(20));
        m_seen = dev.lines().size();
        if (!logged) return ::testing::AssertionFailure() << "no auth " << action;
        // The log line shows only that the server handled the request. The reply still has to pass
        // through the bus, and the hidden busy indicator is the sign that the frame has taken it.
        if (!qm::test::pumpBusUntil([&] { return !frame->getBusyIndicator()->isVisible(); }))
            return ::testing::AssertionFailure() << "no reply taken for " << action;
        return ::testing::AssertionSuccess();
    }
    std::string lastAuthLine() const {
        const auto lines = dev.lines();
        // Walks from the newest line back. Without any auth line the result is empty, so a check
        // for " ok " or "refused" in it fails.
        for (auto it = lines.rbegin(); it != lines.rend(); ++it)
            if (it->find("auth ") != std::string::npos) return *it;
        return "";
    }
    /// The newest reset code mailed to the address.
    std::string mailedCode(const std::string& email) const {
        std::ifstream in(dev.dataDir() + "/outbox.log");
        std::string line;
        std::string code;
        while (std::getline(in, line))
            if (line.rfind(email + " ", 0) == 0) code = line.substr(email.size() + 1);
        return code;
    }
    void click(const std::shared_ptr<GUIWidget>& root, const std::string& caption) {
        auto button = std::dynamic_pointer_cast<Modules::Login::TextButton>(findButtonIn(root, caption));
        // A missing button and a button without an action both stop here with the caption as the
        // message, before the action is called.
        ASSERT_TRUE(button && button->getAction()) << caption;
        button->getAction()();
    }
    // Starts the sign-in and returns at once. The caller waits with answered("login") before it
    // reads lastAuthLine(), which would otherwise still show the previous step.
    void signIn(const std::string& email, const std::string& password) {
        auto page = frame->getAuthenticationPage();
        page->getEmailEdit()->setText(email);
        page->getPasswordEdit()->setText(password);
        page->login();
    }
    // Goes past the pages straight to the frame's request, and waits until the server has accepted
    // the account, so the test that follows can rely on it.
    void createAccount(const std::string& email, const std::string& password) {
        frame->sendCreateAccountRequest(email, password, "s1");
        ASSERT_TRUE(answered("createAccount"));
        ASSERT_NE(lastAuthLine().find(" ok "), std::string::npos) << lastAuthLine();
    }

    qm::test::DevServerProcess dev;
    std::shared_ptr<Modules::Login::Frame> frame;
    std::size_t m_seen = 0;
};

// Walks the whole reset in one session because the steps build on each other: the code from the
// mail is needed for the accepted attempt, and the last sign-ins depend on the password that
// attempt set.
TEST_F(AccountPagesServer, AForgottenPasswordIsResetWithTheMailedCode) {
    createAccount("reset@example.ru", "oldpass1");
    frame->showAuthenticationPage(false);
    frame->showGetResetPage();
    auto getReset = frame->getGetResetPage();
    auto confirm = frame->getConfirmResetPage();

    // 1. The code is mailed and the code page shows with the address in the alert.
    getReset->getEmailEdit()->setText("reset@example.ru");
    // Clearing the alerts before a step lets the size check after it prove that this step raised
    // exactly one.
    alerts.clear();
    click(getReset, "Выслать код");
    ASSERT_TRUE(answered("getResetPasswordCode"));
    const std::string code = mailedCode("reset@example.ru");
    ASSERT_FALSE(code.empty());
    EXPECT_EQ(frame->getTopPage(), confirm);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информациия");
    EXPECT_NE(alerts[0].text.find("reset@example.ru"), std::string::npos) << alerts[0].text;

    // 4. A wrong code: the server's error, and the page stays with its texts.
    confirm->getCodeEdit()->setText("not-the-code");
    confirm->getPasswordEdit()->setText("newpass1");
    alerts.clear();
    click(confirm, "Далее");
    ASSERT_TRUE(answered("confirmResetPasswordCode"));
    EXPECT_NE(lastAuthLine().find("refused"), std::string::npos);
    EXPECT_EQ(frame->getTopPage(), confirm);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_FALSE(alerts[0].text.empty());
    EXPECT_EQ(confirm->getCodeEdit()->getText(), "not-the-code");
    EXPECT_EQ(confirm->getPasswordEdit()->getText(), "newpass1");

    // 2. The right code: back on the Authentication page with the confirmation.
    confirm->getCodeEdit()->setText(code);
    alerts.clear();
    click(confirm, "Далее");
    ASSERT_TRUE(answered("confirmResetPasswordCode"));
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Вы успешно сменили пароль доступа в игру.");

    // 3. The old password is refused, the new one signs in.
    alerts.clear();
    signIn("reset@example.ru", "oldpass1");
    ASSERT_TRUE(answered("login"));
    EXPECT_NE(lastAuthLine().find("refused"), std::string::npos);
    EXPECT_EQ(alerts.size(), 1u);
    signIn("reset@example.ru", "newpass1");
    ASSERT_TRUE(answered("login"));
    EXPECT_NE(lastAuthLine().find(" ok "), std::string::npos) << lastAuthLine();
    // Looks through the whole stack, not just its top: the users page has to be open, whatever
    // else lies over it.
    const auto& stack = frame->getPageStack();
    EXPECT_NE(std::find(stack.begin(), stack.end(),
                        std::static_pointer_cast<Modules::Login::Page::PageBase>(frame->getUsersPage())),
              stack.end());

    // Neither the code nor a password reached the server's log in the clear.
    for (const std::string& line : dev.lines())
        for (const std::string& secret : {code, std::string("newpass1"), std::string("oldpass1")})
            EXPECT_EQ(line.find(secret), std::string::npos) << line;
}

// The users page is opened before the account page so that a successful change has a page to go
// back to.
TEST_F(AccountPagesServer, ThePasswordChangeGoesBackAndTheNewPasswordSignsIn) {
    createAccount("change@example.ru", "oldpass2");
    frame->showUsersPage();
    frame->showManagePage();
    auto page = frame->getManagePage();
    page->getOldPasswordEdit()->setText("oldpass2");
    page->getNewPasswordEdit()->setText("newpass2");
    alerts.clear();
    click(page, "Изменить");
    ASSERT_TRUE(answered("changePassword"));
    EXPECT_EQ(frame->getTopPage(), frame->getUsersPage());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Вы успешно сменили пароль доступа в игру.");

    // Signs in through the frame's own request, without the form, to prove that the server stored
    // the new password and not just that the page reported success.
    frame->sendLoginRequest("change@example.ru", "newpass2");
    ASSERT_TRUE(answered("login"));
    EXPECT_NE(lastAuthLine().find(" ok "), std::string::npos) << lastAuthLine();
}

// The development server refuses this action, so the test covers the request's contents and how
// the page takes an error. The accounts needn't exist.
TEST_F(AccountPagesServer, TheMergeRequestGetsTheServersRefusal) {
    auto page = frame->getMergePage();
    page->setAccounts("a@x.ru", "b@y.ru", "secret-pw", {});
    frame->showMergePage();
    alerts.clear();
    click(page, "Далее");
    ASSERT_TRUE(answered("mergeAccount"));
    const std::string line = lastAuthLine();
    // The address of the second account is the one sent. It is accepted in the log both
    // percent-encoded, with %40 for the at sign, and plain.
    EXPECT_TRUE(line.find("email=b%40y.ru") != std::string::npos ||
                line.find("email=b@y.ru") != std::string::npos)
        << line;
    EXPECT_EQ(line.find("secret-pw"), std::string::npos) << line;
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].text, "Действие не поддерживается сервером разработки: mergeAccount");
    EXPECT_EQ(frame->getTopPage(), page);
}

}  // namespace account_pages_server_tests
