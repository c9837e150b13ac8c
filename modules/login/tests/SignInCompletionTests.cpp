// Sign-in completion (an accepted enter) and the connection and load-error alerts of the frame.

#include <gtest/gtest.h>

#include <fstream>

#include "game/script/ScriptClient.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/tests/LoginScreenTestSupport.h"
#include "tests/support/MainThreadPump.h"

namespace {

using qm::test::LoginScreenTest;
using Varnok::Login::Event::ActionEnter;

// Holds a frame built anew for each test. The tests drive it through events on the Model bus and
// read the results from what the base fixture records, such as alerts, their buttons and the
// loading calls.
class SignInCompletion : public LoginScreenTest {
protected:
    void SetUp() override {
        // The base set-up runs first, because makeFrame belongs to the base fixture and may rely
        // on what that prepares.
        LoginScreenTest::SetUp();
        frame = makeFrame();
    }

    // Builds the event of an accepted enter: status true, the given character id, an email and one
    // cookie. The sign-in test looks for each of these values again in the client or the account.
    static EventParams enterReply(int cid) {
        auto event = std::make_shared<ActionEnter>();
        event->m_fields.emplace(ActionEnter::kStatus, true);
        event->m_fields.emplace(ActionEnter::kCid, cid);
        event->m_fields.emplace(ActionEnter::kEmail, std::string("back@x.ru"));
        event->m_cookieSet.insert({"ACCOUNT", "cookie-value"});
        return EventParams{{"event", event}};
    }
    // The condition is value 404 in the generic category, which is why the alert text is expected
    // to contain "(generic, 404)".
    static EventParams loadFailure(const std::string& url) {
        return EventParams{{"url", url},
                           {"error_condition", std::error_condition(404, std::generic_category())}};
    }
    void failLoad(const std::string& url) {
        Model::getInstance()->dispatch(BusEvent::kLoadItemFailed, loadFailure(url));
    }
    /// The URL lines of the last load alert.
    std::vector<std::string> listedUrls() const {
        std::vector<std::string> out;
        // Reads the newest alert, so at least one must have been raised before this is called.
        const std::string& text = alerts.back().text;
        const std::string head = localizeCopy("Не удалось загрузить файлы") + ":";
        std::size_t at = text.find(head);
        // An alert without the heading gives an empty list rather than a failure here; the
        // comparison in the test then reports it.
        if (at == std::string::npos) return out;
        std::string rest = text.substr(at + head.size());
        std::size_t start = 0;
        // Each entry runs from one newline to the next or to the end of the text. For "\nu2\nu3"
        // the first pass has start 0 and end 3 and takes "u2"; the second starts at 3, finds no
        // end and takes "u3". Every line after the heading counts as a URL, so the file list has
        // to be the last part of the alert.
        while ((start = rest.find('\n', start)) != std::string::npos) {
            const std::size_t end = rest.find('\n', start + 1);
            out.push_back(
                rest.substr(start + 1, end == std::string::npos ? std::string::npos : end - start - 1));
            // Steps off the newline just handled; without this the next find would return the same
            // position forever.
            start = start + 1;
        }
        return out;
    }

    std::shared_ptr<Modules::Login::Frame> frame;
};

TEST_F(SignInCompletion, AnAcceptedEnterPreparesEverythingThenStartsTheLoading) {
    // With no character id set beforehand, the id has to come from the reply. The second half of
    // the test covers the opposite case.
    ScriptClient::getInstance()->setUserId(boost::none);
    // Raised here so that finding it lowered later proves that the sign-in did it.
    gui->setLoginFrameFlag(true);
    struct Seen {
        bool saved = false, loadingOnTop = false, cookies = false, flagCleared = false;
        boost::optional<int> userId;
    } seen;
    // The start callback takes a snapshot at the moment loading begins. Checking the snapshot
    // instead of the final state proves the order: the login is saved, the page shown, the cookies
    // and id set and the flag cleared before the start, not merely at some point.
    Modules::Login::Frame::setGameLoading(
        {[&] {
             loadCalls.push_back("start");
             seen.saved = std::ifstream(Modules::Login::Frame::savedLoginPath()).good();
             seen.loadingOnTop = frame->getTopPage() == frame->getLoadingPage();
             seen.cookies = !ScriptClient::getInstance()->getCookieSet().empty();
             seen.userId = ScriptClient::getInstance()->getUserId();
             seen.flagCleared = !gui->getLoginFrameFlag();
         },
         nullptr, nullptr, nullptr});
    Model::getInstance()->dispatch(BusEvent::kAccountEnter, enterReply(77));
    // Exactly one entry, so a single accepted enter must not start the loading twice.
    EXPECT_EQ(loadCalls, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(seen.saved);
    EXPECT_TRUE(seen.loadingOnTop);
    EXPECT_TRUE(seen.cookies);
    EXPECT_EQ(seen.userId, boost::optional<int>(77));
    EXPECT_TRUE(seen.flagCleared);
    EXPECT_EQ(frame->getAccount().email, "back@x.ru");

    // An enter that chose its character keeps that id.
    ScriptClient::getInstance()->setUserId(5);
    // The reply carries 78 while 5 is already set, so a result of 5 shows that the reply fills in
    // only a missing id.
    Model::getInstance()->dispatch(BusEvent::kAccountEnter, enterReply(78));
    EXPECT_EQ(ScriptClient::getInstance()->getUserId(), boost::optional<int>(5));
}

TEST_F(SignInCompletion, ATransportFailureShowsTheConnectionAlertAndUnlocks) {
    // The request body is empty and brings no answer of its own, so the failure event below is
    // what has to end the request.
    frame->runRequest([] {});
    const std::error_condition refused(111, std::generic_category());
    Model::getInstance()->dispatch(BusEvent::kNetworkFailure, EventParams{{"error_condition", refused}});
    // Work queued on the main thread or the bus has to finish before the alerts and the log
    // records are read.
    qm::test::drainMainThreadAndBus();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, localizeCopy("Ошибка соединения"));
    // The player reads the Russian code line; the library's English description goes to the log.
    EXPECT_EQ(alerts[0].text, localizeCopy("Код ошибки") + ": (generic, 111)");
    const auto records = bus.records("Ошибка соединения");
    ASSERT_EQ(records.size(), 1u);
    // The description is taken from the condition itself because the wording of message() depends
    // on the standard library. The log record has both lines, the alert only the code.
    EXPECT_EQ(records[0]->getMessage(), localizeCopy("Описание ошибки") + ": " + refused.message() + "\n" +
                                            localizeCopy("Код ошибки") + ": (generic, 111)");
    EXPECT_TRUE(alerts[0].buttons.empty());
    EXPECT_FALSE(frame->getAuthenticationPage()->isReauthenticate());
    EXPECT_FALSE(frame->getAuthenticationPage()->isPageHidden());
    EXPECT_TRUE(frame->isInteractive());
    EXPECT_FALSE(frame->getBusyIndicator()->isVisible());
}

TEST_F(SignInCompletion, TheLoadAlertListsRecentDistinctFilesShortenedToTheirTails) {
    // These two lengths sit on either side of the shortening limit: 33 characters are shown whole,
    // 34 are cut.
    const std::string url33(33, 'a');
    const std::string url34 = "b" + std::string(33, 'c');
    failLoad("u1");
    failLoad("u1");
    failLoad("u1");
    // Every failure raises its own alert, even for a file that failed before; only the list inside
    // the alert drops repeats.
    ASSERT_EQ(alerts.size(), 3u);
    EXPECT_EQ(alerts.back().title, localizeCopy("Ошибка загрузки"));
    // A result of 0 from rfind with position 0 means "starts with": the text opens with a newline
    // and the description heading.
    EXPECT_EQ(alerts.back().text.rfind("\n" + localizeCopy("Описание ошибки"), 0), 0u);
    EXPECT_NE(alerts.back().text.find("(generic, 404)"), std::string::npos) << alerts.back().text;
    EXPECT_EQ(listedUrls(), (std::vector<std::string>{"u1"}));
    for (const std::string& url : {std::string("u2"), std::string("u3"), std::string("u4"), url33, url34})
        failLoad(url);
    // Six distinct files have failed by now and five are listed, so the oldest, "u1", has dropped
    // out. The 34-character URL loses its leading 'b' and becomes "..." followed by its last 33
    // characters.
    EXPECT_EQ(listedUrls(),
              (std::vector<std::string>{"u2", "u3", "u4", url33, "..." + std::string(33, 'c')}));
}

TEST_F(SignInCompletion, RetryOrCancelAfterALoadFailure) {
    failLoad("u1");
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].buttons, (std::vector<std::string>{localizeCopy("Повторить") + "/Green",
                                                           localizeCopy("Отмена") + "/Red"}));
    EXPECT_TRUE(alerts[0].exclusive);
    EXPECT_TRUE(alerts[0].closeOnButton);
    // Presses the first button, the retry one; the loading then has to be resumed.
    alertButtons[0].front().callback();
    EXPECT_EQ(loadCalls, (std::vector<std::string>{"retry", "resume"}));

    retryPossible = false;
    // Cleared so that the next comparison sees only the calls of the second failure.
    loadCalls.clear();
    failLoad("u2");
    // No button has been pressed yet: when a retry is impossible, the failure itself cancels the
    // loading, and the alert offers just "OK".
    EXPECT_EQ(loadCalls, (std::vector<std::string>{"retry", "cancel"}));
    EXPECT_EQ(alerts.back().buttons, (std::vector<std::string>{localizeCopy("OK") + "/Green"}));

    // "OK" (as "Отмена"): a fresh Loading page and the start-up again.
    const auto old = frame->getLoadingPage();
    // Puts the old page into the page area, so that the reset has something to detach.
    frame->showPage(old);
    alertButtons.back().front().callback();
    EXPECT_TRUE(frame->getFailedUrls().empty());
    EXPECT_NE(frame->getLoadingPage(), old);
    EXPECT_EQ(old->getParentFrame(), nullptr);
    EXPECT_EQ(frame->getLoadingPage()->getParentFrame(), frame->getPageArea().get());
    EXPECT_FALSE(frame->getLoadingPage()->isVisible());
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
}

}  // namespace
