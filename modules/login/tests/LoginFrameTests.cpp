// The login frame: its page stack, the busy guard, the account requests it sends, the replies it
// takes and the start-up decision.

#include <cerrno>
#include <fstream>
#include <functional>

#include <boost/optional/optional_io.hpp>

#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/ConfirmReset.h"
#include "modules/login/pages/GetReset.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/KindSelect.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/pages/Manage.h"
#include "modules/login/pages/Merge.h"
#include "modules/login/pages/Users.h"
#include "modules/login/tests/LoginTestSupport.h"

using Modules::Login::Frame;
using Modules::Login::Page::PageBase;
using LoginUser = Varnok::Login::User;
using Varnok::Network::Http::Cookie;
using Varnok::Network::Http::CookieSet;
using namespace qm::test;
namespace LoginEvent = Varnok::Login::Event;

namespace {

using Users = AmfLongMap<LoginUser>;

// The map key is the place in the reply and is separate from the uid: {3, character(2)} puts uid 2
// under key 3.
Users usersOf(std::initializer_list<std::pair<const int, LoginUser>> list) {
    Users users;
    for (const auto& entry : list) users.insert(entry);
    return users;
}

// By default a registered character of kind 1. The reply test below passes 128 in the flags to get
// a guest.
LoginUser character(int uid, int flags = 0, int kind = 1) {
    LoginUser u;
    u.m_fields.setInt(LoginUser::kUid, uid);
    u.m_fields.setInt(LoginUser::kFlags, flags);
    u.m_fields.setInt(LoginUser::kKind, kind);
    return u;
}

// Feeds a login reply straight to the bus without the server. Users left as none keep the field
// unset, which the frame treats differently from an empty map. The flush delivers the event, so
// the frame has reacted when this returns.
void postLogin(bool status, const boost::optional<Users>& users, const std::string& email = "reply@x.ru",
               const CookieSet& cookies = {}) {
    auto event = std::make_shared<LoginEvent::ActionLogin>();
    event->m_fields[LoginEvent::ActionLogin::kStatus] = status;
    if (users) event->m_fields[LoginEvent::ActionLogin::kUsers] = users;
    event->m_email = email;
    event->m_cookieSet = cookies;
    Model::getInstance()->post(BusEvent::kAccountLogin, {{"event", event}});
    Model::getInstance()->flush();
}

// The same shortcut for replies that carry nothing but a status. It sets no error text, which the
// failure case of the code test relies on.
void postCodeReply(bool status) {
    auto event = std::make_shared<LoginEvent::ActionNoAdditionalData>();
    event->m_fields[LoginEvent::ActionNoAdditionalData::kStatus] = status;
    Model::getInstance()->post(BusEvent::kAccountNoAdditionalData, {{"event", event}});
    Model::getInstance()->flush();
}

// Tests that the file can be opened for reading; an empty file counts as existing.
bool fileExists(const std::string& path) {
    return std::ifstream(path).good();
}

class LoginFrame : public LoginFrameFixture {};

// ---- the host ------------------------------------------------------------------------------------

TEST_F(LoginFrame, ThePageStackPushesDeeperPagesAgainAndGoesBackToTheFormerTop) {
    auto frame = makeFrame();
    ASSERT_EQ(frame->getTopPage(), frame->getAuthenticationPage());  // nothing saved
    frame->showAuthenticationPage(false);                            // already on top: nothing
    EXPECT_EQ(frame->getPageStack().size(), 1u);

    frame->showKindSelectPage();
    frame->showGetResetPage();
    // The stack is now Authentication, KindSelect, GetReset, KindSelect. The same page object
    // stands in it twice.
    frame->showKindSelectPage();  // deeper: pushed again
    EXPECT_EQ(frame->getPageStack().size(), 4u);
    // Removes only the upper KindSelect. That page is then hidden, although its lower entry is
    // still in the stack.
    EXPECT_TRUE(frame->goBack());
    EXPECT_EQ(frame->getTopPage(), frame->getGetResetPage());
    EXPECT_TRUE(frame->getGetResetPage()->isVisible());
    EXPECT_FALSE(frame->getKindSelectPage()->isVisible());

    struct Case {
        const char* what;
        std::function<void()> show;
        bool result;
    };
    // Going back from any of these pages changes nothing. Only the result differs: Loading returns
    // true, as if the request had been dealt with, and the other three return false.
    const Case roots[] = {{"Authentication", [&] { frame->showAuthenticationPage(false); }, false},
                          {"Users", [&] { frame->showUsersPage(); }, false},
                          {"Guest", [&] { frame->showGuestPage(); }, false},
                          {"Loading", [&] { frame->showPage(frame->getLoadingPage()); }, true}};
    for (const Case& c : roots) {
        SCOPED_TRACE(c.what);
        c.show();
        // Top and depth are taken after the page is shown, so the checks measure goBack() alone.
        const auto top = frame->getTopPage();
        const std::size_t depth = frame->getPageStack().size();
        EXPECT_EQ(frame->goBack(), c.result);
        EXPECT_EQ(frame->getTopPage(), top);
        EXPECT_EQ(frame->getPageStack().size(), depth);
    }

    // One page that is not a root: nothing to go back to.
    auto lone = std::make_shared<Modules::Login::Frame>(false);
    // This frame is made without init() or setupWidgets(), so its stack starts empty and the page
    // shown next is its only entry.
    auto page = std::make_shared<Modules::Login::Page::KindSelect::Frame>(lone.get());
    lone->showPage(page);
    EXPECT_FALSE(lone->goBack());
    EXPECT_FALSE(lone->getLoadView());  // no Loading page yet
    EXPECT_TRUE(frame->getLoadView());
}

TEST_F(LoginFrame, ASecondRequestWhileOneIsInFlightIsDropped) {
    auto frame = makeFrame();
    HttpReply held = amfReply([] {
        core::Amf a;
        a["status"].setBool(false);
        a["error"].setString("no");
        return a;
    }());
    // The server keeps the answer back until release(), so the second request is certain to come
    // while the first is in flight.
    held.waitForRelease = true;
    {
        std::lock_guard<std::mutex> lock(mutex);
        replies["login"] = held;
    }
    frame->sendLoginRequest("a@x.ru", "one");
    frame->sendLoginRequest("b@x.ru", "two");
    EXPECT_FALSE(frame->isInteractive());
    EXPECT_TRUE(frame->getBusyIndicator()->isVisible());
    // Waiting for the request before releasing makes sure that the held reply is the one being let
    // go.
    ASSERT_TRUE(server->waitForRequests(1));
    server->release();
    ASSERT_TRUE(waitIdle(*frame));
    EXPECT_EQ(server->requestCount(), 1u);
    EXPECT_EQ(server->requests()[0].formField("email"), "a@x.ru");
    EXPECT_TRUE(frame->isInteractive());
    // The title of the alert is fixed, and its text is the error from the reply.
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Ошибка сервера");
    EXPECT_EQ(alerts[0].text, "no");
}

// ---- requests ------------------------------------------------------------------------------------

TEST_F(LoginFrame, EachRequestPostsItsActionWithExactlyItsFields) {
    auto frame = makeFrame();
    Varnok::Login::Account account;
    account.cookieSet.insert({"account", "ACC-SECRET-1"});
    // Kind 2 differs from the default of 1, so the event checked after the loop must have taken
    // its value from this character.
    account.userAmfLongMap[0] = character(7, 0, 2);
    frame->setAccount(account);

    struct Case {
        const char* action;
        std::function<void()> send;
        std::map<std::string, std::string> fields;
        bool cookies;
    };
    // Each row lists all the fields that belong to its action, apart from the common ones removed
    // below. The last flag demands the account cookie where it is true; where it is false, nothing
    // is checked about cookies.
    const Case cases[] = {
        {"login",
         [&] { frame->sendLoginRequest("e@x.ru", "pw1"); },
         {{"email", "e@x.ru"}, {"password", "pw1"}},
         false},
        {"login", [&] { frame->sendLoginRequest("", ""); }, {{"email", ""}, {"password", ""}}, false},
        {"enter", [&] { frame->sendEnterRequest("s1"); }, {}, true},
        {"enter", [&] { frame->sendEnterUserRequest(7, "s1"); }, {{"uid", "7"}}, true},
        {"createUser",
         [&] { frame->sendCreateUserRequest("Hero", 1, 2, "s1"); },
         {{"nick", "Hero"}, {"kind", "1"}, {"gender", "2"}},
         true},
        {"createAccount",
         [&] { frame->sendCreateAccountRequest("n@x.ru", "pw2", "s1"); },
         {{"email", "n@x.ru"}, {"password", "pw2"}},
         false},
        {"createGuest",
         [&] { frame->sendCreateGuestRequest(2, 1, "s1"); },
         {{"kind", "2"}, {"gender", "1"}},
         false},
        {"guestPostRegister",
         [&] { frame->sendRegisterGuestRequest("G", "g@x.ru", "pw3", "s1"); },
         {{"nick", "G"}, {"email", "g@x.ru"}, {"password", "pw3"}},
         true},
        {"mergeAccount",
         [&] { frame->sendMergeAccountRequest("m@x.ru", "pw4", "s1"); },
         {{"email", "m@x.ru"}, {"password", "pw4"}},
         false},
        {"getUsers",
         [&] { frame->sendGetUsersRequest("u@x.ru", "pw5", "s1"); },
         {{"email", "u@x.ru"}, {"password", "pw5"}},
         false},
        {"changePassword",
         [&] { frame->sendChangePasswordRequest("old6", "new6", "s1"); },
         {{"oldPassword", "old6"}, {"newPassword", "new6"}},
         false},
        {"getResetPasswordCode",
         [&] { frame->sendGetResetCodeRequest("r@x.ru", "s1"); },
         {{"email", "r@x.ru"}},
         false},
        {"confirmResetPasswordCode",
         [&] { frame->sendConfirmResetCodeRequest("C0DE", "new7", "s1"); },
         {{"resetCode", "C0DE"}, {"newPassword", "new7"}},
         false},
    };
    std::size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        c.send();
        // The count grows by one with each case. Waiting for idle as well is needed because a
        // request sent while the frame is busy is dropped, and the next case would then never
        // reach the server.
        ASSERT_TRUE(server->waitForRequests(++sent));
        ASSERT_TRUE(waitIdle(*frame));
        // Requests go out one at a time, so the last one recorded belongs to this case.
        const HttpRequest request = server->requests().back();
        EXPECT_EQ(request.target, std::string("/auth.php?action=") + c.action + "&output=amf");
        std::map<std::string, std::string> fields;
        // These two fields are not part of the table. The first is checked on its own below; the
        // second is left out of the comparison.
        for (const auto& f : request.formFields())
            if (f.first != "mobile" && f.first != "MAC") fields[f.first] = f.second;
        // Comparing whole maps also catches a field that should not be sent, such as a uid in the
        // plain enter request.
        EXPECT_EQ(fields, c.fields);
        EXPECT_EQ(request.formField("mobile"), "desktop");
        if (c.cookies) EXPECT_NE(request.header("cookie").find("account=ACC-SECRET-1"), std::string::npos);
    }
    // The faction of the first character went to the player with the enter.
    ASSERT_GE(bus.count(BusEvent::kKindChanged), 1u);
    // The first event comes from the first enter request and carries the kind 2 set on the account
    // above.
    EXPECT_EQ(boost::any_cast<int>(bus.of(BusEvent::kKindChanged)[0].at("kind")), 2);
    // A guest request gave the account the current shard as its guest shard.
    EXPECT_EQ(frame->getAccount().guestShardCode, boost::make_optional(std::string("s1")));
    const std::string log = allLogText();
    // The masked form must be present, otherwise the search for secrets below would also pass on a
    // log that holds no requests.
    EXPECT_NE(log.find("password=********"), std::string::npos);
    // Covers passwords, the account cookie and the reset code.
    for (const char* secret : {"pw1", "pw2", "pw5", "ACC-SECRET-1", "C0DE", "new7"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

// ---- replies -------------------------------------------------------------------------------------

TEST_F(LoginFrame, LoginRepliesChooseThePageAndKeepTheAccount) {
    struct Case {
        const char* what;
        boost::optional<Users> users;
        const char* top;
        bool accountFromReply;
        boost::optional<std::string> guestShardAfter;
    };
    // No users and an empty map both lead to KindSelect, but only the empty map takes over the
    // account from the reply. A single guest decides for the Guest page even after a registered
    // character. Only the last case, with registered characters alone, forgets the guest shard.
    const Case cases[] = {
        {"no users", boost::none, "KindSelect", false, std::string("kept")},
        {"empty users", Users(), "KindSelect", true, std::string("kept")},
        {"a guest after a registered character", usersOf({{0, character(1)}, {1, character(2, 128)}}),
         "Guest", true, std::string("kept")},
        {"only registered characters", usersOf({{0, character(1)}, {3, character(2)}}), "Users", true,
         boost::none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets a new frame, so neither the page stack nor the account carries over.
        auto frame = makeFrame();
        Varnok::Login::Account before;
        before.email = "before@x.ru";
        before.guestShardCode = std::string("kept");
        frame->setAccount(before);
        postLogin(true, c.users, "reply@x.ru", {{"account", "A2"}});
        const auto top = frame->getTopPage();
        ASSERT_TRUE(top);
        // The pages belong to the frame of this pass, so the table above can only name them.
        const std::map<std::string, std::shared_ptr<PageBase>> pages{
            {"KindSelect", frame->getKindSelectPage()},
            {"Guest", frame->getGuestPage()},
            {"Users", frame->getUsersPage()}};
        EXPECT_EQ(top, pages.at(c.top));
        // KindSelect is put over the Users page, so going back from it leads to Users.
        if (std::string(c.top) == "KindSelect") {
            ASSERT_GE(frame->getPageStack().size(), 2u);
            EXPECT_EQ(frame->getPageStack()[frame->getPageStack().size() - 2], frame->getUsersPage());
        }
        EXPECT_EQ(frame->getAccount().email, c.accountFromReply ? "reply@x.ru" : "before@x.ru");
        // The cookie set compares names only, without regard to case: a key of ACCOUNT with an
        // empty value finds the cookie account=A2.
        EXPECT_EQ(frame->getAccount().cookieSet.count(Cookie{"ACCOUNT", ""}), c.accountFromReply ? 1u : 0u);
        EXPECT_EQ(frame->getAccount().guestShardCode, c.guestShardAfter);
        // The login is saved in every case, also where the reply brought no users and the old
        // account was kept.
        EXPECT_TRUE(fileExists(Frame::savedLoginPath()));
        EXPECT_TRUE(frame->getAuthenticationPage()->isReauthenticate());
        // Without this the next makeFrame() would find the saved login and start from it instead
        // of from the form.
        std::remove(Frame::savedLoginPath().c_str());
    }
}

TEST_F(LoginFrame, ALoginReplyOverTheManagePageSetsUpTheMergeAndChangesNothing) {
    auto frame = makeFrame();
    Varnok::Login::Account before;
    before.email = "mine@x.ru";
    frame->setAccount(before);
    // The reply event carries no password, so the one for the merge has to be stored before the
    // reply arrives.
    frame->setMergePassword("other-pw");
    // Having Manage on top is what makes the frame take the login reply as the other account of a
    // merge, not as a new sign-in.
    frame->showManagePage();
    postLogin(true, usersOf({{0, character(1)}, {1, character(2)}}), "other@x.ru", {{"account", "OTHER"}});
    EXPECT_EQ(frame->getTopPage(), frame->getMergePage());
    EXPECT_EQ(frame->getMergePage()->getOtherEmail(), "other@x.ru");
    EXPECT_EQ(frame->getMergePage()->getOtherPassword(), "other-pw");
    EXPECT_EQ(frame->getMergePage()->getOtherUserCount(), 2u);
    // The player's own account stays as it was: the email is not replaced, the cookie OTHER is not
    // taken over and no login is saved.
    EXPECT_EQ(frame->getAccount().email, "mine@x.ru");
    EXPECT_TRUE(frame->getAccount().cookieSet.empty());
    EXPECT_FALSE(fileExists(Frame::savedLoginPath()));
}

TEST_F(LoginFrame, CodeRepliesFollowTheTopPage) {
    auto frame = makeFrame();
    // The account and the page hold different addresses, so the alert shows which one is used: the
    // one typed on the GetReset page.
    frame->getAccount().email = "account@x.ru";
    frame->showGetResetPage();
    frame->getGetResetPage()->setEmail("typed@x.ru");
    // The reply does not say which request it answers; the frame decides by the page on top. From
    // GetReset it goes on to ConfirmReset.
    postCodeReply(true);
    EXPECT_EQ(frame->getTopPage(), frame->getConfirmResetPage());
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].title, "Информациия");
    EXPECT_EQ(alerts[0].text, "На почтовый ящик typed@x.ru выслано письмо с дальнейшими инструкциями");
    EXPECT_EQ(alerts[0].buttons, std::vector<std::string>{"Ввести код/Green"});
    EXPECT_FALSE(alerts[0].exclusive);
    EXPECT_TRUE(alerts[0].closeOnButton);

    postCodeReply(true);  // ConfirmReset on top
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    // Coming back after a new password must not look like a saved login that was refused.
    EXPECT_FALSE(frame->getAuthenticationPage()->isSavedLoginFailed());
    ASSERT_EQ(alerts.size(), 2u);
    EXPECT_EQ(alerts[1].text, "Вы успешно сменили пароль доступа в игру.");
    EXPECT_EQ(alerts[1].buttons, std::vector<std::string>{"OK/Green"});

    frame->showManagePage();
    postCodeReply(true);  // a password change: back from Manage
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    EXPECT_EQ(alerts.size(), 3u);

    frame->showKindSelectPage();
    postCodeReply(true);  // an unrelated page: nothing
    EXPECT_EQ(frame->getTopPage(), frame->getKindSelectPage());
    EXPECT_EQ(alerts.size(), 3u);

    frame->getAccount().guestShardCode = std::string("g");
    // Failure is handled before the page matters: KindSelect, which ignored the success above,
    // still gets an alert. As the event has no error text, the title is used as the text too.
    postCodeReply(false);  // a failure: the server's error, the guest shard forgotten
    ASSERT_EQ(alerts.size(), 4u);
    EXPECT_EQ(alerts[3].title, "Ошибка сервера");
    EXPECT_EQ(alerts[3].text, "Ошибка сервера");
    EXPECT_FALSE(frame->getAccount().guestShardCode);
}

// ---- start-up ------------------------------------------------------------------------------------

TEST_F(LoginFrame, StartUpFollowsTokenIdentitySavedLoginOrTheForm) {
    // A successful answer with an empty users array, shared by the three token cases below.
    core::Amf answer;
    answer["status"].setBool(true);
    answer["users"] = core::Amf(core::AmfKind::Array);
    reply("checkCrossProjectToken", answer);

    {
        SCOPED_TRACE("a token");
        // The token has to be in place before makeFrame(), because the start-up decision is made
        // while the frame is set up.
        Platform::getLaunchToken() = "TOKEN-1";
        auto frame = makeFrame();
        ASSERT_TRUE(server->waitForRequests(1));
        EXPECT_EQ(server->requests()[0].target, "/auth.php?action=checkCrossProjectToken&output=amf");
        EXPECT_EQ(server->requests()[0].formField("token"), "TOKEN-1");
        // The token is used up when it is sent, so a later frame does not send it again.
        EXPECT_TRUE(Platform::getLaunchToken().empty());
        // The form stays hidden while the token is being checked and appears once the answer has
        // been handled.
        EXPECT_TRUE(frame->getAuthenticationPage()->isPageHidden());
        ASSERT_TRUE(waitIdle(*frame));
        EXPECT_FALSE(frame->getAuthenticationPage()->isPageHidden());
    }
    {
        SCOPED_TRACE("a token with test shards on");
        deliverDirectory(directory(true), true);
        // The test source is switched on first, so the check below shows that a start with a token
        // turns it off.
        setShardDirectorySource(true);
        Platform::getLaunchToken() = "TOKEN-2";
        auto frame = makeFrame();
        // The server's record runs on through all the blocks: this is request 2, found at index 1.
        ASSERT_TRUE(server->waitForRequests(2));
        EXPECT_EQ(server->requests()[1].formField("token"), "TOKEN-2");
        EXPECT_FALSE(getShardDirectorySource());
        ASSERT_TRUE(waitIdle(*frame));
    }
    {
        SCOPED_TRACE("a token and a launch user");
        // Here the account argument is empty and only the user is given. The token is sent, and
        // the exact count of 3 shows that no enter request goes with it.
        setLaunchArguments("127.0.0.1:1", "", "u");
        Platform::getLaunchToken() = "TOKEN-3";
        auto frame = makeFrame();
        ASSERT_TRUE(waitIdle(*frame));
        ASSERT_EQ(server->requestCount(), 3u);
        EXPECT_EQ(server->requests()[2].formField("token"), "TOKEN-3");
    }
    {
        SCOPED_TRACE("a launch identity");
        // With both account and user given and no token waiting, the frame enters with that
        // identity directly.
        setLaunchArguments("127.0.0.1:1", "a", "u");
        // Built by hand instead of with makeFrame(), because the old cookie must be in the account
        // before setupWidgets() makes the start-up decision.
        auto frame = std::make_shared<Frame>(false);
        frame->init();
        frame->setSize(800, 600);
        frame->getAccount().cookieSet.insert({"USER", "old"});
        frame->setupWidgets();
        frames.push_back(frame);
        ASSERT_TRUE(waitIdle(*frame));
        ASSERT_EQ(server->requestCount(), 4u);
        const HttpRequest request = server->requests()[3];
        EXPECT_EQ(request.target, "/auth.php?action=enter&output=amf");
        // The launch user replaces the old USER cookie despite the different case of its name;
        // both values side by side would fail the check for old.
        EXPECT_NE(request.header("cookie").find("user=u"), std::string::npos) << request.header("cookie");
        EXPECT_NE(request.header("cookie").find("account=a"), std::string::npos);
        EXPECT_EQ(request.header("cookie").find("old"), std::string::npos);
        EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
        // Clears the identity, or the next block would enter with it instead of showing the form.
        setLaunchArguments("", "", "");
    }
    {
        SCOPED_TRACE("nothing saved");
        // The token sign-ins above saved a login: without it the form shows and nothing is sent.
        std::remove(Frame::savedLoginPath().c_str());
        auto frame = makeFrame();
        EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
        EXPECT_FALSE(frame->getAuthenticationPage()->isSavedLoginFailed());
        // A request that must not happen cannot be waited for, so the bus runs for a while to give
        // a stray one time to show up in the count.
        qm::test::pumpBusFor(std::chrono::milliseconds(200));
    }
    // Three tokens and one enter; the last block added nothing.
    EXPECT_EQ(server->requestCount(), 4u);
}

TEST_F(LoginFrame, ASavedLoginOfAShardTheDirectoryLacksShowsTheForm) {
    // The first frame only writes the file; the second one reads it at start-up.
    auto first = makeFrame();
    Varnok::Login::Account account;
    account.email = "gone@x.ru";
    // The directory has no shard of this code, so the saved login cannot be used. The form is
    // shown without a failure mark, and nothing is left pending or sent.
    account.guestShardCode = std::string("nowhere");
    first->setAccount(account);
    first->saveLogin();
    auto frame = makeFrame();
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
    EXPECT_FALSE(frame->getAuthenticationPage()->isSavedLoginFailed());
    EXPECT_FALSE(frame->isStartPending());
    EXPECT_EQ(server->requestCount(), 0u);
}

TEST_F(LoginFrame, LogoutForgetsTheAccountAndTheFileAtOnce) {
    auto frame = makeFrame();
    Varnok::Login::Account account;
    account.email = "bye@x.ru";
    frame->setAccount(account);
    frame->saveLogin();
    frame->showUsersPage();
    // Makes sure there is a file to remove, so the check after the logout means something.
    ASSERT_TRUE(fileExists(Frame::savedLoginPath()));
    // No flush or wait follows, so the account, the file and the page must all be reset by the
    // time logout() returns.
    frame->logout();
    EXPECT_TRUE(frame->getAccount().isEmpty());
    EXPECT_FALSE(fileExists(Frame::savedLoginPath()));
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());
}

}  // namespace

// The line over the login pages where the settings folder cannot be made: the folder, the reason
// in words, and whether the game's own folder keeps the settings instead.
TEST(LoginSettingsNotice, NamesTheFolderTheReasonAndWhereTheSettingsGo) {
    struct Case {
        std::string folder;
        int error;
        bool kept;
        std::string expected;
    };
    // Error 0 gives an empty notice. Otherwise the text has up to three parts: the folder, the
    // reason for the error and, depending on kept, where the settings go. An empty folder is a
    // case of its own: ENOENT is not put into words, and the notice names HOME instead.
    const Case cases[] = {
        {"/home/p/.local/share", 0, false, ""},
        {"/f/.local/share", ENOTDIR, true,
         "Не удалось создать папку настроек «/f/.local/share»: в пути файл, а не папка. Настройки "
         "сохраняются в папке игры."},
        {"/ro/share", EACCES, false,
         "Не удалось создать папку настроек «/ro/share»: нет прав на запись. Настройки и вход не сохранятся."},
        {"/ro/share", EROFS, true,
         "Не удалось создать папку настроек «/ro/share»: диск только для чтения. Настройки сохраняются в "
         "папке игры."},
        {"/full", ENOSPC, false,
         "Не удалось создать папку настроек «/full»: нет места на диске. Настройки и вход не сохранятся."},
        {"", ENOENT, true, "Не задана домашняя папка (HOME). Настройки сохраняются в папке игры."},
    };
    for (const Case& c : cases) {
        // The error number is part of the trace because /ro/share appears twice, with EACCES and
        // with EROFS.
        SCOPED_TRACE(c.folder + " " + std::to_string(c.error));
        EXPECT_EQ(Modules::Login::settingsFolderNotice(c.folder, c.error, c.kept), c.expected);
    }
}
