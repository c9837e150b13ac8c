// The main screen's HUD against the development server: once a new player reaches the world, the
// menu column holds its fifteen buttons and the bottom panel's belt bar shows the kit's two potion
// stacks, whose templates the panel appended to the stored belt list; the player panel's avatar
// is composed from the character's two looks, each archive read once.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "game/account/CrossShard.h"
#include "game/script/ScriptClient.h"
#include "gui/cells/GUICell.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIAvatarCircle.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "modules/main_screen/hud/GUIPersPanel.h"
#include "net/download/ResourcePath.h"
#include "resources/ResourceManager.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace hud_e2e {
namespace {

// Pairs each filled cell's item template id with its count, in child order. Children that are no
// cell and cells that are empty are skipped, so the result has no gaps: with cells 0 and 1 filled
// and the rest empty it holds two pairs. Comparing it checks ids, counts and order, not the exact
// slots.
std::vector<std::pair<int, int>> beltShown(const GUIItemCells& cells) {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < cells.getChildCount(); ++k)
        if (auto cell = cells.getCellAt(k); cell && !cell->isEmpty())
            out.emplace_back(cell->getItemId(), cell->getCount());
    return out;
}

TEST_F(EndToEnd, TheMainScreenShowsTheMenuColumnAndTheKitsBelt) {
    enterAsNewPlayer("hud@example.org", "secret-pass-7", "Поясной");
    // A fatal assertion inside the helper only leaves the helper, so the test has to stop itself
    // here before it touches a world that was never entered.
    if (HasFatalFailure()) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    auto buttons =
        std::dynamic_pointer_cast<GUIButtonPanel>(gui->findChildByName("GUIButtonPanel", false, false));
    // Null both when no child has that name and when the child is of another type, so this one
    // check covers the two cases.
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->getItemCount(), 15);
    EXPECT_TRUE(buttons->findButton("auction"));
    EXPECT_TRUE(buttons->findButton("exit"));

    std::shared_ptr<GUIBottomPanel> bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom);
    std::vector<std::pair<int, int>> expected;
    for (const devcontent::BeltStack& stack : devcontent::kStartBelt)
        expected.emplace_back(stack.itemTplId, stack.count);
    // The cells fill some frames after entry, hence the polling. The whole list must match at
    // once; on a timeout the message prints what the belt really showed.
    ASSERT_TRUE(framesUntil([&] { return beltShown(*bottom->getBeltCells()) == expected; }))
        << testing::PrintToString(beltShown(*bottom->getBeltCells()));
    // Not the number of filled cells: the kit fills fewer, and beltShown() leaves the empty ones
    // out.
    EXPECT_EQ(bottom->getBeltItemCount(), 5);
    EXPECT_EQ(bottom->getBeltCells()->getPlace(), "belt");
    const std::vector<int>& list = World::getInstance()->getUserVO()->getBeltList("belt");
    EXPECT_EQ(list, (std::vector<int>{devcontent::kPotionItemTpl, devcontent::kSecondPotionItemTpl}));
    EXPECT_TRUE(server.waitForLine("key beltArticles")) << testing::PrintToString(server.lines());
    // Extra frames give a late alert time to arrive; an immediate check would only show that none
    // had come yet.
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

TEST_F(EndToEnd, ThePlayerPanelComposesTheAvatarFromTheCharactersLooks) {
    enterAsNewPlayer("avatar@example.org", "secret-pass-8", "Портретный");
    if (HasFatalFailure()) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    std::shared_ptr<GUIPersPanel> panel = gui->getPersPanel();
    ASSERT_TRUE(panel);
    auto avatar = panel->getAvatar();
    // Both conditions matter: the part count below is only final once no archive is pending.
    ASSERT_TRUE(framesUntil([&] { return avatar->isShown() && avatar->getPending().empty(); }))
        << testing::PrintToString(requests(0));
    EXPECT_TRUE(avatar->isLooksMode());
    EXPECT_EQ(avatar->getParts().size(), std::size(devcontent::kStartLooks));
    EXPECT_EQ(avatar->getHairColor(), devcontent::kStartHairColor);
    // The double's log may lag behind the client: wait for both lines, then count.
    for (const devcontent::LookFacts& look : devcontent::kStartLooks)
        EXPECT_TRUE(server.waitForLine(std::string("http GET /") + look.archive)) << look.archive;
    // A repeated request would need some frames to reach the log, so they run before the lines are
    // copied and counted.
    for (int i = 0; i < 10; ++i) frame();
    const std::vector<std::string> lines = requests(0);
    for (const devcontent::LookFacts& look : devcontent::kStartLooks) {
        // The status is part of the prefix: a line starting with the archive's name and 200
        // counts, one with 404 does not.
        const std::string target = std::string("http GET /") + look.archive + " 200";
        // Exactly one: zero means the archive was never served, two that it was fetched again.
        EXPECT_EQ(std::count_if(lines.begin(), lines.end(),
                                [&](const std::string& line) { return line.rfind(target, 0) == 0; }),
                  1)
            << look.archive << "\n"
            << testing::PrintToString(lines);
    }
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);

    // A restart and a new sign-in: the portrait is composed again from the file cache, with no
    // request for the archives.
    // A restart drops the cache writes still pending: wait until both archives are in the cache.
    const std::shared_ptr<ResourceManager> resources = ResourceManager::getInstance();
    ASSERT_TRUE(framesUntil([&] {
        for (const devcontent::LookFacts& look : devcontent::kStartLooks)
            if (resources->findAnyVersion(ResourcePath(look.archive)).isEmpty()) return false;
        return true;
    }));
    World* world = World::getInstance();
    // Both values are taken before restart(): the id is needed for enter() below, and the log
    // length marks where the second session's lines begin.
    const int uid = world->getUserVO()->getId();
    const std::size_t from = server.lines().size();
    world->restart();
    // A single entry of 2 does not end this wait; the second one does.
    ASSERT_TRUE(framesUntil([this] {
        const std::vector<int> all = states();
        return std::count(all.begin(), all.end(), 2) >= 2;
    }));
    bool directory = false;
    CrossShard::getInstance()->load([&directory] { directory = true; });
    ASSERT_TRUE(framesUntil([&directory] { return directory; }));
    ScriptClient* script = ScriptClient::getInstance();
    // Counted before the command, because the first session's login is already on the bus. If one
    // was recorded, the wait ends at the second. The enter and reload waits below work the same
    // way.
    const std::size_t logins = bus.count(BusEvent::kAccountLogin);
    script->loginWithEmail("avatar@example.org", "secret-pass-8");
    ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kAccountLogin) > logins; }));
    auto login = lastRecord<Varnok::Login::Event::ActionLogin>(BusEvent::kAccountLogin);
    // The event's arrival alone does not mean success, so its status is checked before the cookies
    // are handed to enter().
    ASSERT_TRUE(login && login->m_fields.getBool(Varnok::Login::Event::ActionLogin::kStatus));
    const std::size_t enters = bus.count(BusEvent::kAccountEnter);
    script->enter(login->m_cookieSet, uid, "local");
    ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kAccountEnter) > enters; }));
    const std::size_t reloads = bus.count(BusEvent::kUserStateReloaded);
    world->startGameLoading();
    ASSERT_TRUE(framesUntil([&] { return bus.count(BusEvent::kUserStateReloaded) > reloads; }));
    // The main screen and its panel are looked up anew on every poll, since either may still be
    // null while loading runs.
    ASSERT_TRUE(framesUntil([&] {
        auto again = world->getMainGUI() ? world->getMainGUI()->getPersPanel() : nullptr;
        return again && again->getAvatar()->isShown() && again->getAvatar()->getParts().size() == 2u;
    }));
    // Matches the folder rather than the two archive names, so a request for any look fails the
    // test. The first session's requests lie before the mark and are not seen.
    for (const std::string& line : requests(from))
        EXPECT_EQ(line.find("/files/looks/"), std::string::npos) << line;
}

}  // namespace
}  // namespace hud_e2e
}  // namespace qm::test
