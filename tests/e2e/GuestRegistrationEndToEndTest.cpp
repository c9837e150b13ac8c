// The guest registration alert and the rename window against the development server: a new
// player's main screen holds both, closed; a guest whose trial time is over (the double's
// --guest_exceeded) is offered the registration window with the faction's figure, and its button
// restarts the client into the login module's guest registration page.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "gui/ButtonTemplates.h"
#include "gui/GUILazySprite.h"
#include "modules/login/Frame.h"
#include "modules/login/GuestRegistrationWindow.h"
#include "modules/login/pages/Guest.h"
#include "modules/login/pages/GuestRegistration.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "modules/main_screen/WindowRegistry.h"
#include "modules/main_screen/hud/GUIRenameWindow.h"
#include "tests/e2e/EndToEndFixture.h"
#include "world/World.h"

namespace qm::test {
namespace guest_registration_e2e {
namespace {

using MainScreen::WindowCallRecorder;

/// The calls the recorder holds made on the class with the operation.
std::size_t logged(const WindowCallRecorder& recorder, const std::string& cls, const std::string& op) {
    std::size_t n = 0;
    for (const auto& call : recorder.calls())
        if (call.cls == cls && call.op == op) ++n;
    return n;
}

TEST_F(EndToEnd, TheMainScreenHoldsTheGuestRegistrationAndRenameWindowsClosed) {
    WindowCallRecorder callRecorder;
    callRecorder.attach();
    enterAsNewPlayer("windows@example.org", "secret-pass-7", "Оконный");
    if (HasFatalFailure()) return;
    for (int i = 0; i < 10; ++i) frame();
    callRecorder.detach();
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    auto guest = gui->getGuestRegistrationWindow();
    auto rename = gui->getRenameWindow();
    ASSERT_TRUE(guest);
    ASSERT_TRUE(rename);
    EXPECT_EQ(guest->getParentFrame(), gui.get());
    EXPECT_EQ(rename->getParentFrame(), gui.get());
    EXPECT_FALSE(guest->isOpen());
    EXPECT_FALSE(rename->isOpen());
    EXPECT_TRUE(gui->getRegistry()->holds(guest.get()));
    EXPECT_TRUE(gui->getRegistry()->holds(rename.get()));
    // A registered player's enter reply opens nothing; nothing else did either.
    EXPECT_EQ(logged(callRecorder, "Modules::Login::Alert::GuestRegistrationWindow", "open"), 0u);
    EXPECT_EQ(logged(callRecorder, "GUIRenameWindow", "open"), 0u);
    EXPECT_EQ(logged(callRecorder, "GUIRenameWindow", "setup"), 0u);
    EXPECT_FALSE(guest->getContent());
    EXPECT_FALSE(rename->getContent());
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

class GuestExceededEndToEnd : public EndToEnd {
protected:
    std::vector<std::string> extraServerArguments() const override { return {"--guest_exceeded"}; }
};

TEST_F(GuestExceededEndToEnd, AGuestWhoseTimeIsOverIsOfferedTheRegistrationAndReachesItsPage) {
    openLobby();
    if (HasFatalFailure()) return;
    // "Быстрый старт": the faction page, then the guest is made and enters.
    auto login = loginFrame();
    ASSERT_TRUE(login);
    login->showGuestKindSelectPage();
    ASSERT_TRUE(login->isGuestMode());
    const std::size_t before = server.lines().size();
    login->sendCreateGuestRequest(1, 1, "local");
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
    ASSERT_TRUE(framesUntil([this] { return reachedState(4); })) << testing::PrintToString(alerts);
    login.reset();

    // The game's enter reply says the time is over: the window opens centred and asks the
    // double for the faction's figure.
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    ASSERT_TRUE(framesUntil([&] {
        auto window = gui->getGuestRegistrationWindow();
        return window && window->isOpen();
    })) << testing::PrintToString(server.lines());
    std::weak_ptr<Modules::Login::Alert::GuestRegistrationWindow> window = gui->getGuestRegistrationWindow();
    EXPECT_EQ(window.lock()->getAlignment(), 3u);
    EXPECT_EQ(window.lock()->getX(), 560);
    EXPECT_EQ(window.lock()->getY(), 360);
    EXPECT_EQ(window.lock()->getPicturePath(), "files/npcs/figure_1.png");
    ASSERT_TRUE(framesUntil([&] {
        for (const std::string& line : requests(before))
            if (line.rfind("http GET /files/npcs/figure_1.png", 0) == 0) return true;
        return false;
    })) <<
        [&] {
            std::string out;
            for (const std::string& line : server.lines())
                if (line.find("npc") != std::string::npos || line.find("enter") != std::string::npos ||
                    line.find("figure") != std::string::npos)
                    out += line + "\n";
            auto picture = window.lock()->getPicture();
            return out + "picture: " + (picture ? picture->getPath() : std::string("none"));
        }();
    for (const std::string& line : server.lines()) {
        if (line.rfind("cmd enter", 0) == 0) {
            EXPECT_NE(line.find("guestExceeded"), std::string::npos) << line;
        }
    }

    // "Зарегистрироваться": the flag at once; the restart only after the click has returned.
    std::shared_ptr<Gui::Button::ClickableTilesetButton> button;
    for (const auto& child : window.lock()->getContent()->getChildren())
        if (auto b = std::dynamic_pointer_cast<Gui::Button::ClickableTilesetButton>(child)) button = b;
    ASSERT_TRUE(button);
    gui->setLoginFrameFlag(false);
    button->onWidgetEvent(button.get(), 0, GUIWidget::kUiClicked, UiEventPoint());
    button.reset();
    EXPECT_TRUE(gui->getLoginFrameFlag());
    gui->update(0.f);  // the screen's frame hears of the action and queues the restart
    EXPECT_FALSE(window.expired());
    EXPECT_EQ(gui->getState(), MainGUI::kStateWorld);
    const std::vector<int> statesBefore = states();
    const auto lobbies = std::count(statesBefore.begin(), statesBefore.end(), 2);
    frame();  // the queue drains: the restart tears the world down
    EXPECT_TRUE(window.expired());

    // The new login frame restores the guest's saved login, shows the Guest page and goes on to
    // the registration page.
    ASSERT_TRUE(framesUntil([&] {
        const std::vector<int> all = states();
        return std::count(all.begin(), all.end(), 2) > lobbies;
    }));
    ASSERT_TRUE(framesUntil([this] {
        auto frameNow = loginFrame();
        return frameNow && frameNow->getTopPage() && frameNow->getGuestRegistrationPage() &&
               frameNow->getTopPage().get() ==
                   static_cast<Modules::Login::Page::PageBase*>(frameNow->getGuestRegistrationPage().get());
    })) << testing::PrintToString(alerts);
    EXPECT_TRUE(loginFrame()->getGuestPage());
}

}  // namespace
}  // namespace guest_registration_e2e
}  // namespace qm::test
