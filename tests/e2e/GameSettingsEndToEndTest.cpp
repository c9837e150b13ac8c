// The game settings against the development server: checking "Использовать HTTP-протокол" on
// the login screen before signing in makes the next game connection the HTTPS channel; in the
// game, the settings window opened from the button panel stores the player's settings and modes
// on the double, its HTTP switch reconnects over the transport it names, and a language flag
// sends the "langs" mask.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/platform/LocalSettings.h"
#include "game/sender/CommandSender.h"
#include "game/sender/GameClient.h"
#include "gui/CheckBox.h"
#include "modules/login/pages/GameSettings.h"
#include "gui/GUILazySprite.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/service/settings/GUIGlobalSettings.h"
#include "modules/service/settings/GUIMainSettingsPage.h"
#include "modules/service/settings/GUINetworkSettingsPage.h"
#include "gui/widgets/GUIPropertySheet.h"
#include "tests/e2e/EndToEndFixture.h"
#include "tests/e2e/LocationScreenFixture.h"

namespace qm::test {
namespace game_settings_e2e {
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


class SettingsWindowEndToEnd : public EndToEndOnLocation {
protected:
    SettingsWindowEndToEnd() : EndToEndOnLocation("settings", "settings_") {}
    void TearDown() override {
        LocalSettings::setTcpDisabled(false);
        EndToEndOnLocation::TearDown();
    }

    std::shared_ptr<GUIGlobalSettings> settings() const { return gui() ? gui()->getGlobalSettingsWindow() : nullptr; }
    static cocos2d::CCPoint centreOf(GUIWidget& widget) {
        return widget.nodeToWorld(cocos2d::CCPoint(widget.getWidth() / 2.f, widget.getHeight() / 2.f));
    }
    /// The button panel's "Настройки" clicked where it is drawn; the window opens.
    void openSettings() {
        auto button = gui()->getButtonPanel()->findButton("settings");
        ASSERT_TRUE(button);
        ASSERT_TRUE(stepsUntil([&] { return button->getButtonFrame()->isVisible(); }));
        click(centreOf(*button->getButtonFrame()));
        ASSERT_TRUE(stepsUntil([&] { return settings() && settings()->isOpen(); }));
        for (int i = 0; i < 5; ++i) step();
    }
    /// A click on the control where it is drawn, then frames until the double logged a line
    /// holding every part.
    void clickAndWait(const std::shared_ptr<GUIWidget>& control, const std::vector<std::string>& parts) {
        ASSERT_TRUE(control);
        std::vector<std::size_t> before;
        for (const std::string& part : parts) before.push_back(countLines(part));
        click(centreOf(*control));
        for (std::size_t i = 0; i < parts.size(); ++i)
            ASSERT_TRUE(stepsUntil([&] { return countLines(parts[i]) > before[i]; }))
                << parts[i] << "\n" << testing::PrintToString(server.lines());
    }
    /// The "enter" lines of the double so far.
    std::vector<std::string> enters() const {
        std::vector<std::string> out;
        for (const std::string& line : server.lines())
            if (line.rfind("cmd enter seq", 0) == 0) out.push_back(line);
        return out;
    }
};

TEST_F(SettingsWindowEndToEnd, OptionsAndModesReachTheDoubleAndComeBackAtTheNextEntry) {
    enterAsNewPlayer("settings@example.org", "secret-pass-81", "Настройщик");
    if (HasFatalFailure()) return;
    const int uid = user()->getId();
    openSettings();
    if (HasFatalFailure()) return;
    auto page = settings()->getMainPage();
    ASSERT_TRUE(page);
    EXPECT_FALSE(page->getOptionBox(GUIMainSettingsPage::kNoHelmet)->isChecked());

    // "Не отображать шлем": the mode and the whole settings object.
    clickAndWait(page->getOptionBox(GUIMainSettingsPage::kNoHelmet),
                 {"cmd setMode seq", "mode noHelmet toggle true", "key globalSettings"});
    if (HasFatalFailure()) return;
    EXPECT_TRUE(page->getOptionBox(GUIMainSettingsPage::kNoHelmet)->isChecked());
    EXPECT_TRUE(settings()->isOpen());

    // Music: silenced, the shown location's music stops; raised again, it starts again.
    ASSERT_TRUE(stepsUntil([&] { return area() && area()->isMapReady() && !area()->getMusicUrl().empty(); }));
    const std::string track = area()->getMusicUrl();
    click(centreOf(*page->getMusicLess()));
    EXPECT_EQ(page->getMusicVolume(), 0);
    EXPECT_TRUE(area()->getMusicUrl().empty());
    click(centreOf(*page->getMusicMore()));
    EXPECT_EQ(page->getMusicVolume(), 1);
    EXPECT_EQ(area()->getMusicUrl(), track);

    // The "de" flag: the "langs" mask as a whole number (the double's "de" bit is 2).
    ASSERT_TRUE(page->getLanguageBox("de"));
    EXPECT_EQ(page->getLanguageRow()->getChildren().size(), 5u);
    clickAndWait(page->getLanguageBox("de"), {"mode langs toggle 2"});
    if (HasFatalFailure()) return;
    EXPECT_EQ(user()->getChatLangs() & 2, 2);

    // A new entry: the stored settings check the box again and "mode" carries the helmet.
    signInAgain("settings@example.org", "secret-pass-81", uid);
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] {
        auto again = settings() ? settings()->getMainPage() : nullptr;
        return again && again->getOptionBox(GUIMainSettingsPage::kNoHelmet)->isChecked();
    }));
    EXPECT_TRUE(user()->getMode().getBool(1));  // "noHelmet"
    EXPECT_EQ(user()->getChatLangs() & 2, 2);
    EXPECT_TRUE(settings()->getMainPage()->getLanguageBox("de")->isChecked());
    for (const std::string& line : server.lines()) {
        if (line.rfind("cmd setMode", 0) == 0 || line.rfind("cmd storeCustomData", 0) == 0) {
            EXPECT_EQ(line.find(" error"), std::string::npos) << line;
        }
    }
}

TEST_F(SettingsWindowEndToEnd, TheHttpSwitchReconnectsOverTheTransportItNames) {
    enterAsNewPlayer("transport@example.org", "secret-pass-82", "Связной");
    if (HasFatalFailure()) return;
    // The player entered over TCP.
    ASSERT_FALSE(enters().empty());
    EXPECT_NE(enters().back().find("(tcp#"), std::string::npos) << enters().back();
    openSettings();
    if (HasFatalFailure()) return;
    auto network = settings()->getNetworkPage();
    ASSERT_TRUE(network);
    settings()->getSheet()->selectPage(network);
    for (int i = 0; i < 3; ++i) step();
    auto box = network->getHttpBox();
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->isChecked());

    BusRecorder resets({BusEvent::kConnectionReset});
    struct Step {
        bool checked;
        const char* label;  // of the next "enter"
    };
    for (const Step& next : {Step{true, "(channel "}, Step{false, "(tcp#"}}) {
        SCOPED_TRACE(next.label);
        const std::size_t entered = enters().size();
        const std::size_t posts = countLines("http POST /game/");
        const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
        click(centreOf(*box));
        EXPECT_EQ(box->isChecked(), next.checked);
        EXPECT_EQ(LocalSettings::isTcpDisabled(), next.checked);
        ASSERT_TRUE(stepsUntil([&] { return enters().size() > entered; })) << testing::PrintToString(server.lines());
        const std::string line = enters().back();
        EXPECT_NE(line.find(" ok "), std::string::npos) << line;
        EXPECT_NE(line.find(next.label), std::string::npos) << line;
        if (next.checked) {
            EXPECT_TRUE(stepsUntil([&] { return countLines("http POST /game/") > posts; }));
        }
        // The player's state came again over the new connection.
        ASSERT_TRUE(stepsUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }))
            << testing::PrintToString(alerts);
    }
    ASSERT_EQ(resets.count(BusEvent::kConnectionReset), 2u);
    for (const EventParams& params : resets.of(BusEvent::kConnectionReset))
        EXPECT_EQ(boost::any_cast<std::string>(params.at("reason")), "newLoginAndOldData");
}

}  // namespace
}  // namespace game_settings_e2e
}  // namespace qm::test
