// The login frame signs in against the development server: a wrong password comes back as the
// server's error over the form; the right one brings the account's character, the Characters
// page and the saved login file.

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "core/events/BusEventIds.h"
#include "game/script/ScriptClient.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/Users.h"
#include "protocol/account/LoginRecords.h"
#include "tests/e2e/EndToEndFixture.h"
#include "world/World.h"

namespace qm::test {
namespace login_e2e {
namespace {

class LoginEndToEnd : public EndToEnd {};

TEST_F(LoginEndToEnd, TheFrameSignsInWithEmailAndPasswordOnTheDouble) {
    // The lobby's login frame signs in here; the game load of the character's creation below is
    // only counted.
    int loadStarts = 0;
    Modules::Login::Frame::setGameLoading({[&loadStarts] { ++loadStarts; }, nullptr, nullptr, nullptr});
    struct RestoreLoading {
        ~RestoreLoading() { Modules::Login::Frame::setGameLoading({}); }
    } restore;
    openLobby();
    if (HasFatalFailure()) return;
    // An account with one character, made beforehand.
    ScriptClient* script = ScriptClient::getInstance();
    script->createAccountWithEmail("login@example.org", "right-pass-9", "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    auto created = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    ASSERT_TRUE(created && created->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    script->createUser(created->m_cookieSet, "Входящий", "1", "1", "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    EXPECT_EQ(loadStarts, 1);
    std::remove(Modules::Login::Frame::savedLoginPath().c_str());

    auto frame = loginFrame();
    ASSERT_TRUE(frame);
    frame->showAuthenticationPage(false);
    ASSERT_EQ(frame->getTopPage(), frame->getAuthenticationPage());

    alerts.clear();
    frame->sendLoginRequest("login@example.org", "wrong-pass");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 2; }));
    auto refused = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    EXPECT_FALSE(refused->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    ASSERT_EQ(alerts.size(), 1u);
    const std::string prefix = "Ошибка сервера: ";
    EXPECT_EQ(alerts[0].rfind(prefix, 0), 0u) << alerts[0];
    EXPECT_GT(alerts[0].size(), prefix.size());
    EXPECT_NE(alerts[0], prefix + "Ошибка сервера");  // the double's own text
    EXPECT_TRUE(frame->isInteractive());
    EXPECT_EQ(frame->getTopPage(), frame->getAuthenticationPage());

    const int refreshes = frame->getUsersPage()->getRefreshCount();
    frame->sendLoginRequest("login@example.org", "right-pass-9");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 3; }));
    EXPECT_EQ(alerts.size(), 1u);
    EXPECT_EQ(frame->getAccount().email, "login@example.org");
    ASSERT_EQ(frame->getAccount().userAmfLongMap.size(), 1u);
    EXPECT_EQ(
        frame->getAccount().userAmfLongMap.begin()->second.m_fields.getString(Varnok::Login::User::kNick),
        "Входящий");
    EXPECT_EQ(frame->getUsersPage()->getRefreshCount(), refreshes + 1);
    EXPECT_EQ(frame->getTopPage(), frame->getUsersPage());
    EXPECT_TRUE(std::ifstream(Modules::Login::Frame::savedLoginPath()).good());
    EXPECT_FALSE(frame->getAccount().cookieSet.empty());
}

}  // namespace
}  // namespace login_e2e
}  // namespace qm::test
