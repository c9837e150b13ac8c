// The Authentication page: the compaction of the form, the failure panel, Return, the staff
// access code and the staff panel's administrator sign-in.

#include <gtest/gtest.h>

#include "core/events/Model.h"
#include "gui/GUIFrameButton.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIFilledRect.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/tests/LoginScreenTestSupport.h"

namespace {

using Modules::Login::Page::Authentication::setStaffAccessCode;
using qm::test::LoginScreenTest;

// Tests the sign-in page through a real frame and a local HTTP server that records requests. A
// test sets the page's state, clicks or presses Return, waits with waitRequests() and then checks
// which account actions went out and which panels show. Request counts run from the start of the
// test, so a step that must send nothing is proved by an unchanged count. The staff access code is
// shared beyond a single page, so the fixture clears it before the frame is built and again
// afterwards.
class AuthenticationPage : public LoginScreenTest {
protected:
    void SetUp() override {
        LoginScreenTest::SetUp();
        setStaffAccessCode("");
        frame = makeFrame();
        page = frame->getAuthenticationPage();
        ASSERT_NE(page, nullptr);
    }
    void TearDown() override {
        // The dispatcher is a singleton, so the edited field is detached before the page that owns
        // it goes away.
        cocos2d::CCIMEDispatcher::getInstance()->detachDelegateWithIME(
            cocos2d::CCIMEDispatcher::getInstance()->getCurrentDelegate());
        setStaffAccessCode("");
        // Watches the frame without owning it. The page, the fixture's pointer and the base's list
        // of frames are all released before the check, so a frame still alive is held by something
        // else, such as a callback that captured it.
        const std::weak_ptr<Modules::Login::Frame> gone = frame;
        page.reset();
        frame.reset();
        frames.clear();
        EXPECT_TRUE(gone.expired()) << "the login frame outlives its test";
        LoginScreenTest::TearDown();
    }

    /// Return as the shell sends it: the press goes to the field being edited, the release
    /// (without a modifier) is bus event 10.
    static void pressReturn(bool modifier = false) {
        auto ime = cocos2d::CCIMEDispatcher::getInstance();
        // The press goes out before the release, as with a real key. Without a field being edited
        // there is nobody to type into, and just the release is sent.
        if (ime->getCurrentDelegate()) ime->dispatchInsertText("\n", 1);
        if (!modifier) Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    }

    /// The account requests sent so far ("login", "adminEnter", ...).
    std::vector<std::string> actions() {
        // Leaves 50 ms for an unwanted request to arrive before the list is taken; the result
        // holds the actions in the order the server received them.
        qm::test::pumpBusFor(std::chrono::milliseconds(50));
        std::vector<std::string> out;
        for (const auto& request : server->requests()) out.push_back(qm::test::actionOf(request));
        return out;
    }

    // Waits for the total number of requests, then for the frame to take the reply, so that the
    // checks after it see the page at rest.
    bool waitRequests(std::size_t count) {
        if (!server->waitForRequests(count)) return false;
        return qm::test::pumpBusUntil([&] { return !frame->getBusyIndicator()->isVisible(); });
    }

    std::shared_ptr<Modules::Login::Frame> frame;
    std::shared_ptr<Modules::Login::Page::Authentication::Frame> page;
};

TEST_F(AuthenticationPage, TheFormCompactsStepByStepAsThePageGetsLower) {
    const int width = page->getWidth();
    // Counts the gaps between the children that take part in the layout. It has to be called while
    // the separator is hidden and the spacer shown, as that is the state the heights below are
    // computed from.
    auto layoutGaps = [this] {
        int shown = 0;
        for (const auto& child : page->getChildren())
            if (child->isVisible() && !child->isLayoutIgnored()) ++shown;
        return shown - 1;
    };
    // Resizing is followed by setPageHidden(false), which makes the page fit its form to the new
    // height.
    auto fitTo = [&](int height) {
        page->setSize(width, height);
        page->setPageHidden(false);
    };
    fitTo(4000);
    EXPECT_EQ(page->getSpacing(), S(20.f));
    EXPECT_TRUE(page->getSeparator()->isVisible());
    EXPECT_TRUE(page->getSpacer()->isVisible());
    // The height of the form with the separator and full spacing but no spacer. At exactly this
    // height nothing is left for the spacer, which makes the separator give way and its room go to
    // the spacer.
    const int used = 4000 - page->getSpacer()->getHeight();
    fitTo(used);  // no room left: the separator goes first
    EXPECT_FALSE(page->getSeparator()->isVisible());
    EXPECT_EQ(page->getSpacing(), S(20.f));
    EXPECT_GT(page->getSpacer()->getHeight(), 0);
    const int withoutSeparator = used - page->getSpacer()->getHeight();
    const int gaps = layoutGaps();
    // Each height leaves one pixel at the narrower spacing. If the form without separator takes
    // 500 with 8 gaps, and S() returns its argument, then 500 - 10 * 8 + 1 = 421: a spacing of 10
    // needs 420, while 20 doesn't fit. The same sum for a spacing of 2 gives 357. At 10 pixels
    // nothing fits, so the spacer is hidden as well.
    const struct {
        int height;
        int spacing;
        bool spacer;
    } cases[] = {{withoutSeparator - (S(20.f) - S(10.f)) * gaps + 1, S(10.f), true},
                 {withoutSeparator - (S(20.f) - S(2.f)) * gaps + 1, S(2.f), true},
                 {10, S(2.f), false}};
    for (const auto& c : cases) {
        fitTo(c.height);
        EXPECT_FALSE(page->getSeparator()->isVisible()) << c.height;
        EXPECT_EQ(page->getSpacing(), c.spacing) << c.height;
        EXPECT_EQ(page->getForgotRow()->getSpacing(), c.spacing) << c.height;
        EXPECT_EQ(page->getSpacer()->isVisible(), c.spacer) << c.height;
        // Checked for the hidden spacer too: running out of room must not give it a negative
        // height.
        EXPECT_GE(page->getSpacer()->getHeight(), 0) << c.height;
    }
    fitTo(4000);  // tall again: everything back
    EXPECT_EQ(page->getSpacing(), S(20.f));
    EXPECT_TRUE(page->getSeparator()->isVisible());
    EXPECT_TRUE(page->getSpacer()->isVisible());
}

TEST_F(AuthenticationPage, TheFailureStateShowsOnlyTheRetryPanel) {
    EXPECT_FALSE(page->getFailurePanel()->isVisible());
    // Both flags are needed for the panel: the saved login has failed and the player hasn't asked
    // to sign in anew.
    page->setReauthenticate(false);
    page->setSavedLoginFailed(true);
    EXPECT_TRUE(page->getFailurePanel()->isVisible());
    for (const auto& child : page->getChildren())
        if (child != page->getFailurePanel() && child != page->getHiddenPanel())
            EXPECT_FALSE(child->isVisible());

    // Retry runs the saved login again: the page stays visible while "getUsers" is in flight.
    Varnok::Login::Account account;
    account.email = "a@x.ru";
    account.mergeCookies({{"ACCOUNT", "v"}});
    frame->setAccount(account);
    // The retry button repeats a stored login, so an account with a cookie is saved first. The
    // request it leads to is getUsers and not login, since no password is typed.
    frame->saveLogin();
    click(page->getRetryButton());
    ASSERT_TRUE(waitRequests(1));
    EXPECT_EQ(actions(), (std::vector<std::string>{"getUsers"}));
    EXPECT_TRUE(page->isVisible());

    // Off and on again brings the failure panel back for the second button, which gives up the
    // saved login and returns to the form.
    page->setSavedLoginFailed(false);
    page->setSavedLoginFailed(true);
    click(page->getReauthenticateButton());
    EXPECT_FALSE(page->getFailurePanel()->isVisible());
    EXPECT_TRUE(page->getEmailEdit()->getParent()->isVisible());
    EXPECT_TRUE(page->getSignInButton()->isVisible());
}

TEST_F(AuthenticationPage, ReturnInTheEmailFieldOnlyMovesTheFocus) {
    page->getEmailEdit()->attachWithIME();
    cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText("a@x.ru", 6);
    // The press moves the focus to the password field, and the release follows when that field is
    // already attached. It still must not sign in, or Return after the address would send an empty
    // password.
    pressReturn();
    EXPECT_TRUE(page->getPasswordEdit()->isAttached());
    EXPECT_FALSE(frame->getBusyIndicator()->isVisible());
    cocos2d::CCIMEDispatcher::getInstance()->dispatchInsertText("pw", 2);
    pressReturn(true);  // Shift or Ctrl held: the release is not event 10
    EXPECT_FALSE(frame->getBusyIndicator()->isVisible());
    pressReturn();
    ASSERT_TRUE(waitRequests(1));
    // Exactly one request in the whole test, so neither the Return in the email field nor the one
    // with a modifier sent anything.
    ASSERT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(qm::test::actionOf(server->requests()[0]), "login");
    EXPECT_EQ(server->requests()[0].formField("email"), "a@x.ru");
    EXPECT_EQ(server->requests()[0].formField("password"), "pw");
}

TEST_F(AuthenticationPage, ReturnSignsInWhileTheFailurePanelShows) {
    page->setReauthenticate(false);
    page->setSavedLoginFailed(true);
    // No field is attached, so just the release event is sent. It signs in with the form's
    // contents, unlike the retry button, which would ask for getUsers.
    pressReturn();
    ASSERT_TRUE(waitRequests(1));
    EXPECT_EQ(actions(), (std::vector<std::string>{"login"}));
    // A hidden page does not answer.
    page->setVisible(false);
    pressReturn();
    EXPECT_EQ(actions().size(), 1u);
}

TEST_F(AuthenticationPage, TheAccessCodeTogglesTheStaffPanelWithoutARequest) {
    // Set after the frame was built, so the page has to look the code up when the sign-in is used.
    setStaffAccessCode("*472#");
    page->getPasswordEdit()->setText("kept");
    EXPECT_FALSE(page->getHiddenPanel()->isVisible());
    page->getEmailEdit()->setText("*472#");
    click(page->getSignInButton());
    EXPECT_TRUE(page->getHiddenPanel()->isVisible());
    EXPECT_EQ(page->getEmailEdit()->getText(), "");
    page->getEmailEdit()->setText("*472#");
    // The second time the code is confirmed by Return from the password field, so both ways of
    // signing in recognise it. The password text survives the two toggles.
    page->getPasswordEdit()->attachWithIME();
    pressReturn();
    EXPECT_FALSE(page->getHiddenPanel()->isVisible());
    EXPECT_EQ(page->getPasswordEdit()->getText(), "kept");
    EXPECT_TRUE(actions().empty());

    // Other texts of five letters, as long as the code. The Cyrillic one takes ten bytes in UTF-8.
    // Both have to go out as ordinary addresses.
    const std::vector<std::string> others{"abcde", "абвгд"};
    for (std::size_t i = 0; i < others.size(); ++i) {
        page->getEmailEdit()->setText(others[i]);
        click(page->getSignInButton());
        // Requests add up over the loop: pass i waits for i + 1 of them and then reads number i.
        ASSERT_TRUE(waitRequests(i + 1)) << others[i];
        EXPECT_EQ(server->requests()[i].formField("email"), others[i]);
    }
}

// This test sets no code, so the same text is nothing special: it is sent as the address and the
// staff panel stays hidden.
TEST_F(AuthenticationPage, WithoutAConfiguredCodeTheCodeTextSignsIn) {
    page->getEmailEdit()->setText("*472#");
    click(page->getSignInButton());
    ASSERT_TRUE(waitRequests(1));
    EXPECT_EQ(server->requests()[0].formField("email"), "*472#");
    EXPECT_FALSE(page->getHiddenPanel()->isVisible());
}

TEST_F(AuthenticationPage, TheStaffPanelSignsAnAdministratorIntoTheSelectedShard) {
    // Test shards on: the panel shows without the code.
    qm::test::deliverDirectory(directory("127.0.0.1"), true);
    frame->setShardTest(true);
    ASSERT_TRUE(frame->isShardTest());
    // Makes the page update itself after the switch to test shards, which is what brings up the
    // staff panel here.
    page->setPageHidden(false);
    EXPECT_TRUE(page->getHiddenPanel()->isVisible());
    EXPECT_TRUE(page->getTestShardCheckBox()->isChecked());
    EXPECT_FALSE(page->getAdminFields()->isVisible());
    click(page->getAdminCheckBox());
    EXPECT_TRUE(page->getAdminFields()->isVisible());
    EXPECT_TRUE(page->getShardGrid()->isVisible());
    ASSERT_EQ(page->getShardGrid()->getChildren().size(), 1u);
    // With a single shard in the grid it is already selected, so the sign-in below needs no click
    // on a shard.
    EXPECT_EQ(page->getSelectedShardCode(), "s1");

    // The text of this field is sent as "nick". Left empty it is sent empty and doesn't hold up
    // the request.
    page->getAdminUidEdit()->setText("");
    page->getAdminLoginEdit()->setText("adm");
    page->getAdminPasswordEdit()->setText("secret");
    click(page->getAdminSignInButton());
    ASSERT_TRUE(waitRequests(1));
    const qm::test::HttpRequest request = server->requests()[0];
    EXPECT_EQ(qm::test::actionOf(request), "adminEnter");
    EXPECT_EQ(request.formField("nick"), "");
    EXPECT_EQ(request.formField("login"), "adm");
    // md5hex("secret" + md5hex("secret")), computed with md5sum.
    EXPECT_EQ(request.formField("password"), "b8e53d6ed48066fc75044ed770aab9f6");
}

TEST_F(AuthenticationPage, AnEmptyShardListLeavesTheAdministratorSignInInert) {
    // The language has a shard list without entries, although the default still names s1. That
    // name alone must not become the selection.
    core::Amf empty;
    empty["shards"]["en"] = core::Amf();
    empty["shardForLang"]["*"].setString("s1");
    qm::test::deliverDirectory(empty);
    // Rebuilds the grid from the new directory; with no button there is no selected code, and the
    // click below sends nothing.
    page->refreshShardButtons();
    EXPECT_TRUE(page->getShardGrid()->getChildren().empty());
    EXPECT_EQ(page->getSelectedShardCode(), "");
    page->getAdminLoginEdit()->setText("adm");
    click(page->getAdminSignInButton());
    EXPECT_TRUE(actions().empty());
}

}  // namespace
