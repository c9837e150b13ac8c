// The login screen's game settings against the development server: checking "Использовать
// HTTP-протокол" before signing in makes the next game connection the HTTPS channel.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/LocalSettings.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "gui/CheckBox.h"
#include "modules/login/pages/GameSettings.h"
#include "tests/e2e/EndToEndFixture.h"

namespace qm::test {
namespace {

std::shared_ptr<Gui::Default::CheckBox> findCheckBox(const std::shared_ptr<GUIWidget>& root) {
    if (auto box = std::dynamic_pointer_cast<Gui::Default::CheckBox>(root)) return box;
    if (auto frame = std::dynamic_pointer_cast<GUIFrame>(root))
        for (const auto& child : frame->getChildren())
            if (auto box = findCheckBox(child)) return box;
    return nullptr;
}

TEST_F(EndToEnd, TheHttpBoxOfTheLoginScreenMakesTheNextGameConnectionHttps) {
    openLobby();
    if (HasFatalFailure()) return;
    auto login = loginFrame();
    ASSERT_TRUE(login);
    login->showGameSettingsPage();
    auto box = findCheckBox(login->getGameSettingsPage());
    ASSERT_TRUE(box);
    ASSERT_FALSE(box->isChecked());
    box->getAction()();
    ASSERT_TRUE(box->isChecked());
    EXPECT_TRUE(LocalSettings::isTcpDisabled());
    login->goBack();

    login->sendCreateAccountRequest("http@example.org", "secret-pass-8", "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
    login->sendCreateUserRequest("Почтовый", 1, 1, "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kUserStateReloaded) >= 1; }))
        << testing::PrintToString(server.lines());

    EXPECT_TRUE(std::dynamic_pointer_cast<Varnok::Network::CurlGameClient>(
        CommandSender::getInstance()->getGameClient()));
    EXPECT_TRUE(server.waitForLine("cmd enter seq 1 ok (channel ")) << testing::PrintToString(server.lines());
    bool posted = false;
    for (const std::string& line : server.lines()) {
        if (line.rfind("http POST /game/", 0) == 0) posted = true;
        // No "enter" over the framed TCP connection.
        if (line.rfind("cmd enter seq", 0) == 0) {
            EXPECT_NE(line.find("(channel "), std::string::npos) << line;
        }
    }
    EXPECT_TRUE(posted) << testing::PrintToString(server.lines());
    LocalSettings::setTcpDisabled(false);
}

}  // namespace
}  // namespace qm::test
