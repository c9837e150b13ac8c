// A returning player against the development server, all through the lobby's login frame: the
// Authentication page signs in, the characters page enters with the chosen character, the
// Loading page follows the game load up to the world, and the next start goes straight to the
// characters page with the saved login.

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <boost/any.hpp>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "game/script/ScriptClient.h"
#include "gui/GUILabel.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/login/Frame.h"
#include "modules/login/pages/Authentication.h"
#include "modules/login/pages/Loading.h"
#include "modules/login/pages/Users.h"
#include "modules/login/pages/UsersList.h"
#include "resources/LoadController.h"
#include "resources/LoadItemInterface.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace returning_player_e2e {
namespace {

constexpr const char* kEmail = "returning@example.org";
constexpr const char* kPassword = "return-pass-4";
constexpr const char* kNick = "Возвратный";

class ReturningPlayer : public EndToEnd {
protected:
    /// The account and its character, made beforehand through the command client; the game load
    /// that the accepted creation would start is only counted, and the login it saved is removed.
    void makeAccount() {
        int loads = 0;
        Modules::Login::Frame::setGameLoading({[&loads] { ++loads; }, nullptr, nullptr, nullptr});
        ScriptClient* script = ScriptClient::getInstance();
        script->createAccountWithEmail(kEmail, kPassword, "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountLogin) == 1; }));
        auto created = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
        ASSERT_TRUE(created && created->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
        script->createUser(created->m_cookieSet, kNick, "1", "1", "local");
        ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kAccountEnter) == 1; }));
        auto entered = lastRecord<Varnok::Login::Event::ActionEnter>(BusEvent::kAccountEnter);
        ASSERT_TRUE(entered && entered->m_fields.getBool(Varnok::Login::Event::ActionEnter::kStatus));
        uid = entered->m_fields.getInt(Varnok::Login::Event::ActionEnter::kCid);
        Modules::Login::Frame::setGameLoading({});
        std::remove(Modules::Login::Frame::savedLoginPath().c_str());
        ScriptClient::getInstance()->setUserId(boost::none);
    }
    /// World::restart, then frames until the lobby's new login frame shows that page.
    template <class Page>
    void restartUntil(Page page) {
        const auto lobbies = countOf(2);
        World::getInstance()->restart();
        ASSERT_TRUE(framesUntil([&] { return countOf(2) > lobbies; }));
        ASSERT_TRUE(framesUntil([&] {
            auto login = loginFrame();
            return login && login->getTopPage() && login->getTopPage().get() == page(*login);
        })) << testing::PrintToString(alerts);
    }
    std::size_t countOf(int state) const {
        const std::vector<int> all = states();
        return static_cast<std::size_t>(std::count(all.begin(), all.end(), state));
    }
    /// The double's account lines of that action since line `from`.
    std::vector<std::string> authLines(const std::string& action, std::size_t from = 0) const {
        std::vector<std::string> out;
        const std::vector<std::string> lines = server.lines();
        for (std::size_t i = from; i < lines.size(); ++i)
            if (lines[i].rfind("auth " + action + " ", 0) == 0) out.push_back(lines[i]);
        return out;
    }
    /// A touch at the widget's centre, as the shell sends a click, then the widget pass that
    /// delivers the click.
    static void touch(const std::shared_ptr<GUIWidget>& widget) {
        World* world = World::getInstance();
        auto gui = world->getMainGUI();
        const cocos2d::CCPoint screen = gui->nodeToWorld(widget->getCenterInMainGui());
        const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
        auto point = std::make_shared<cocos2d::CCTouch>(screen.x, height - screen.y);
        world->onTouchesBegan({point});
        world->onTouchesEnded({point});
        gui->updateTree(0.f);
        gui->updateTree(0.f);
    }
    static std::vector<std::string> formNames(const std::string& line) {
        std::vector<std::string> names;
        const std::size_t form = line.find(" form ");
        std::string fields = line.substr(form + 6);
        fields = fields.substr(0, fields.find(' '));
        std::size_t at = 0;
        while (at <= fields.size() && !fields.empty()) {
            std::size_t end = fields.find('&', at);
            if (end == std::string::npos) end = fields.size();
            names.push_back(fields.substr(at, fields.find('=', at) - at));
            at = end + 1;
        }
        std::sort(names.begin(), names.end());
        return names;
    }

    int uid = 0;
};

TEST_F(ReturningPlayer, SignsInChoosesTheCharacterWatchesTheLoadingAndComesBackToTheCharacters) {
    openLobby();
    if (HasFatalFailure()) return;
    makeAccount();
    if (HasFatalFailure()) return;
    restartUntil([](Modules::Login::Frame& f) -> Modules::Login::Page::PageBase* {
        return f.getAuthenticationPage().get();
    });
    if (HasFatalFailure()) return;

    // 1. The form: e-mail and password typed, Return released.
    std::weak_ptr<Modules::Login::Frame> weakFrame = loginFrame();
    auto login = loginFrame();
    auto page = login->getAuthenticationPage();
    page->getEmailEdit()->setText(kEmail);
    page->getPasswordEdit()->setText(kPassword);
    const std::size_t fromLogin = server.lines().size();
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());

    // 2. The double's "login", then the characters in one group.
    ASSERT_TRUE(framesUntil([&] { return login->getTopPage().get() == login->getUsersPage().get(); }))
        << testing::PrintToString(server.lines());
    const std::vector<std::string> logins = authLines("login", fromLogin);
    ASSERT_EQ(logins.size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(formNames(logins[0]), (std::vector<std::string>{"MAC", "email", "mobile", "password"}));
    auto users = login->getUsersPage();
    const auto groups = users->getListPanel()->getGroups();
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0]->getKey(), (std::pair<std::string, std::string>{"Local", "local"}));
    ASSERT_EQ(groups[0]->getItems().size(), 1u);
    EXPECT_EQ(groups[0]->getItems()[0]->getUserId(), uid);

    // 3. The group, the character, Return: the double's "enter" with the character's id.
    touch(groups[0]->getShardButton());
    ASSERT_TRUE(groups[0]->getUserItemsFrame()->isVisible());
    for (int i = 0; i < 3; ++i) frame();  // the list lays the open group out
    touch(groups[0]->getItems()[0]);
    ASSERT_TRUE(users->getEnterButton()->isVisible());
    const std::size_t fromEnter = server.lines().size();
    std::weak_ptr<Modules::Login::Page::Loading::Frame> loading = login->getLoadingPage();
    std::vector<std::string> steps;  // the captions of the game load's steps, in order
    LoadController::setStartObserver(
        [&steps](const std::weak_ptr<LoadViewInterface>&, const LoadController::Items& items) {
            for (const auto& item : items) steps.push_back(item->getCaption());
        });
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    ASSERT_TRUE(framesUntil([&] { return !authLines("enter", fromEnter).empty(); }));
    EXPECT_EQ(formNames(authLines("enter", fromEnter)[0]),
              (std::vector<std::string>{"MAC", "mobile", "uid"}));

    // 4. The Loading page fills: one row per load step, every row but the last done.
    std::vector<bool> done;
    auto readRows = [&] {
        auto view = loading.lock();
        if (!view) return;
        done.clear();
        const auto& list = view->getList();
        for (int i = list->getItemCount() - 1; i >= 0; --i) {
            auto row = std::dynamic_pointer_cast<GUIFrame>(list->getItemAt(i));
            auto left = std::dynamic_pointer_cast<GUIFrame>(row->getChildren().at(0));
            const cocos2d::ccColor3B c = left->getChildren().at(0)->getColor(),
                                     olive = Gui::getNamedColor("oliveDrab");
            done.push_back(c.r == olive.r && c.g == olive.g && c.b == olive.b);
        }
    };
    login.reset();
    users.reset();
    page.reset();
    ASSERT_TRUE(framesUntil([&] {
        readRows();
        return reachedState(4);
    })) << testing::PrintToString(alerts);
    LoadController::setStartObserver(nullptr);
    ASSERT_FALSE(steps.empty());
    // The rows seen while the page lived: at most one per step (a step may end in the frame
    // that leaves the lobby).
    EXPECT_GE(done.size(), 2u);
    EXPECT_LE(done.size(), steps.size());
    for (std::size_t i = 0; i + 1 < done.size(); ++i) EXPECT_TRUE(done[i]) << steps[i];

    // 5. The world state: the login frame is gone with the lobby.
    ASSERT_TRUE(framesUntil([&] { return weakFrame.expired(); }));

    // 6. The game connection enters with the character.
    // Frames run while the answer is awaited: the opened connection reaches the client, which then
    // sends "enter", on its main thread.
    ASSERT_TRUE(framesUntil(
        [&] { return server.waitForLine("cmd enter seq 1 ok", fromEnter, std::chrono::milliseconds(0)); },
        std::chrono::seconds(30)));
    ASSERT_TRUE(framesUntil([this] { return bus.count(BusEvent::kUserStateReloaded) >= 1; }));
    const UserVO* user = World::getInstance()->getUserVO();
    ASSERT_TRUE(user);
    EXPECT_EQ(user->getId(), uid);
    EXPECT_TRUE(user->isMyNick(kNick));

    // 7. The next start: the saved login brings the characters page without the form.
    const std::size_t fromRestart = server.lines().size();
    restartUntil(
        [](Modules::Login::Frame& f) -> Modules::Login::Page::PageBase* { return f.getUsersPage().get(); });
    if (HasFatalFailure()) return;
    const std::vector<std::string> again = authLines("getUsers", fromRestart);
    ASSERT_EQ(again.size(), 1u) << testing::PrintToString(server.lines());
    EXPECT_EQ(formNames(again[0]), (std::vector<std::string>{"MAC", "mobile"}));
    const std::size_t cookies = again[0].find(" cookies ");
    ASSERT_NE(cookies, std::string::npos) << again[0];
    EXPECT_NE(again[0].find("account", cookies), std::string::npos) << again[0];
    EXPECT_FALSE(loginFrame()->getAuthenticationPage()->isVisible());
}

TEST_F(ReturningPlayer, WithTheServerGoneTheConnectionAlertShowsAndThePageUnlocks) {
    openLobby();
    if (HasFatalFailure()) return;
    ASSERT_EQ(server.stop(), 0) << server.stderrText();
    auto login = loginFrame();
    auto page = login->getAuthenticationPage();
    page->getEmailEdit()->setText(kEmail);
    page->getPasswordEdit()->setText(kPassword);
    Model::getInstance()->dispatch(BusEvent::kEnterReleased, EventParams());
    EXPECT_FALSE(login->isInteractive());
    ASSERT_TRUE(framesUntil([this] {
        for (const std::string& alert : alerts)
            if (alert.rfind("Ошибка соединения: ", 0) == 0) return true;
        return false;
    })) << testing::PrintToString(alerts);
    EXPECT_TRUE(login->isInteractive());
    EXPECT_FALSE(login->getBusyIndicator()->isVisible());
    EXPECT_TRUE(page->isVisible());
}

}  // namespace
}  // namespace returning_player_e2e
}  // namespace qm::test
