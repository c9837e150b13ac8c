// The main screen's HUD against the development server: once a new player reaches the world, the
// menu column holds its fifteen buttons and the bottom panel's belt bar shows the kit's two potion
// stacks, whose templates the panel appended to the stored belt list.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "devserver/content/WorldFacts.h"
#include "gui/cells/GUICell.h"
#include "gui/cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/hud/GUIBottomPanel.h"
#include "modules/main_screen/hud/GUIButtonPanel.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace {

std::vector<std::pair<int, int>> beltShown(const GUIItemCells& cells) {
    std::vector<std::pair<int, int>> out;
    for (int k = 0; k < cells.getChildCount(); ++k)
        if (auto cell = cells.getCellAt(k); cell && !cell->isEmpty())
            out.emplace_back(cell->getItemId(), cell->getCount());
    return out;
}

TEST_F(EndToEnd, TheMainScreenShowsTheMenuColumnAndTheKitsBelt) {
    enterAsNewPlayer("hud@example.org", "secret-pass-7", "Поясной");
    if (HasFatalFailure()) return;
    std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
    ASSERT_TRUE(gui);
    auto buttons =
        std::dynamic_pointer_cast<GUIButtonPanel>(gui->findChildByName("GUIButtonPanel", false, false));
    ASSERT_TRUE(buttons);
    EXPECT_EQ(buttons->getItemCount(), 15);
    EXPECT_TRUE(buttons->findButton("auction"));
    EXPECT_TRUE(buttons->findButton("exit"));

    std::shared_ptr<GUIBottomPanel> bottom = gui->getBottomPanel();
    ASSERT_TRUE(bottom);
    std::vector<std::pair<int, int>> expected;
    for (const devcontent::BeltStack& stack : devcontent::kStartBelt)
        expected.emplace_back(stack.itemTplId, stack.count);
    ASSERT_TRUE(framesUntil([&] { return beltShown(*bottom->getBeltCells()) == expected; }))
        << testing::PrintToString(beltShown(*bottom->getBeltCells()));
    EXPECT_EQ(bottom->getBeltItemCount(), 5);
    EXPECT_EQ(bottom->getBeltCells()->getPlace(), "belt");
    const std::vector<int>& list = World::getInstance()->getUserVO()->getBeltList("belt");
    EXPECT_EQ(list, (std::vector<int>{devcontent::kPotionItemTpl, devcontent::kSecondPotionItemTpl}));
    EXPECT_TRUE(server.waitForLine("key beltArticles")) << testing::PrintToString(server.lines());
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace qm::test
