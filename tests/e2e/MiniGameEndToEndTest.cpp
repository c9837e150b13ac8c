// The garden mini-game against the development server: the "Сад загадок" button of the first
// location opens the mini-game window on the generated garden without a command; each click on an
// object fades it, and after the third find the win alert's exit walks the win link to the second
// location and closes the window.

#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <string>
#include <vector>

#include "devserver/content/MiniGameFacts.h"
#include "gui/GUIAlertButtonWithTag.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/service/minigames/GUIMiniGameWindow.h"
#include "modules/service/minigames/MiniGameControllerV1.h"
#include "tests/e2e/LocationScreenFixture.h"
#include "world/World.h"

namespace qm::test {
namespace {

namespace dc = devcontent;

class MiniGameEndToEnd : public EndToEndOnLocation {
protected:
    MiniGameEndToEnd() : EndToEndOnLocation("minigame", "minigame_") {}

    void SetUp() override {
        EndToEndOnLocation::SetUp();
        if (HasFatalFailure()) return;
        MainGUI::setAlertObserver([this](const std::string& title, const std::string& text,
                                         const std::list<GUIAlertButtonWithTag>& buttons, bool, bool) {
            gameAlerts.push_back(title + ": " + text);
            lastButtons = buttons;
        });
    }
    void TearDown() override {
        MainGUI::setAlertObserver(nullptr);
        EndToEndOnLocation::TearDown();
    }
    std::shared_ptr<GUIMiniGameWindow> game() const { return window<GUIMiniGameWindow>("miniGameWindow"); }
    /// The window point of a garden object's centre.
    cocos2d::CCPoint objectPoint(const std::string& name) const {
        const auto& objects = game()->getController()->getObjects();
        const auto it = objects.find(name);
        if (it == objects.end() || !it->second) return cocos2d::CCPoint(-1, -1);
        const gameswf::matrix& m = it->second->getMatrix();
        return game()->getContentNode()->nodeToWorld(cocos2d::CCPoint(m.m_[0][2] / 20.f, m.m_[1][2] / 20.f));
    }

    std::vector<std::string> gameAlerts;
    std::list<GUIAlertButtonWithTag> lastButtons;
};

TEST_F(MiniGameEndToEnd, TheGardenIsPlayedToItsExitWithoutACommandUntilTheWalk) {
    enterAsNewPlayer("garden@example.org", "secret-pass-49", "Садовник");
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return shows(dc::kStartAreaId); })) << testing::PrintToString(server.lines());
    const std::size_t before = commands().size();
    ASSERT_TRUE(World::getInstance()->getMiniGame(dc::kGardenMiniGameId)) << "the garden's record is loaded";
    ASSERT_TRUE(button(dc::miniGameLinkId(dc::kAreaCount))) << "the garden's button stands";

    // 1. The button opens the window on the garden; the loader hides; nothing is sent. No picture
    // of the location lies over the button (a map click picks pictures first).
    EXPECT_EQ(map()->pick(buttonOf(dc::miniGameLinkId(dc::kAreaCount)), false).get(),
              static_cast<MapObject*>(button(dc::miniGameLinkId(dc::kAreaCount)).get()));
    clickLinkButton(dc::miniGameLinkId(dc::kAreaCount));
    if (HasFatalFailure()) return;
    ASSERT_TRUE(stepsUntil([&] { return game() && game()->isOpen() && game()->getStarts() == 1; }))
        << "window " << (game() ? 1 : 0) << " open " << (game() && game()->isOpen()) << " starts "
        << (game() ? game()->getStarts() : -1) << " " << testing::PrintToString(serverLines("swf/minigames"));
    ASSERT_TRUE(stepsUntil([&] { return !gui()->isLoaderShown(); }));
    EXPECT_EQ(game()->getGameSize().width, dc::kGardenMiniGameWidth);
    const auto& objects = game()->getController()->getObjects();
    for (const char* name : {"apple", "pear", "key"}) ASSERT_TRUE(objects.count(name)) << name;

    // 2. Each object is clicked at its screen point; it fades to its "found" look.
    for (const char* name : {"apple", "pear", "key"}) {
        const cocos2d::CCPoint at = objectPoint(name);
        const auto shown = shoot(std::string("before_") + name);
        ASSERT_TRUE(shown);
        const Rgb colour = pixel(*shown, at);
        click(at);
        const auto after = shoot(std::string("after_") + name);
        ASSERT_TRUE(after);
        EXPECT_FALSE(near(pixel(*after, at), colour, 10)) << name << " " << text(colour);
        EXPECT_EQ(objects.at(name)->getLabel(), "found") << name;
    }
    EXPECT_EQ(commands().size(), before) << testing::PrintToString(commands());

    // 3. 1.5 s later the win alert with the exit; the exit walks the win link.
    ASSERT_TRUE(stepsUntil([&] { return !gameAlerts.empty(); }));
    EXPECT_NE(gameAlerts.back().find(dc::kGardenWinText), std::string::npos) << gameAlerts.back();
    ASSERT_FALSE(lastButtons.empty());
    EXPECT_EQ(lastButtons.front().text, dc::kGardenExitText);
    lastButtons.front().callback();
    ASSERT_TRUE(stepsUntil([&] { return !commandsWith("processLink").empty() && shows(2); }))
        << testing::PrintToString(commands());
    EXPECT_NE(commandsWith("processLink").front().find("link " + std::to_string(dc::kGardenWinLinkId)),
              std::string::npos)
        << commandsWith("processLink").front();
    EXPECT_EQ(user()->getData().m_areaId, 2);
    EXPECT_FALSE(game()->isOpen());
}

}  // namespace
}  // namespace qm::test
