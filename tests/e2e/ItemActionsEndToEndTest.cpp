// Item actions against the development server: the potion of the starting bag is set for
// automatic use and moved to the belt through its cell's actions; the double's answers come
// back into the player's bag and the grid shows them.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/amf/Amf.h"
#include "devserver/content/WorldFacts.h"
#include "game/sender/CommandSender.h"
#include "gui/cells/GUICellButton.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "tests/e2e/EndToEndFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace item_actions_e2e {
namespace {

class ItemActionsEndToEnd : public EndToEnd {
protected:
    static bool run(GUIItemCell& cell, const std::string& action) {
        core::Amf params(core::AmfKind::Array);
        params["action"] = action;
        return cell.runAction(*GUICellButton::create(params));
    }
    static std::shared_ptr<GUIItemCell> cellOf(GUIItemCells& grid, int itemTplId) {
        for (int k = 0; k < grid.getChildCount(); ++k)
            if (auto cell = grid.getCellAt(k); cell && cell->getItemId() == itemTplId) return cell;
        return nullptr;
    }
};

TEST_F(ItemActionsEndToEnd, ThePotionGoesToTheBeltAndItsAutoUseComesBack) {
    enterAsNewPlayer("belt@example.org", "secret-pass-5", "Поясник");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    UserVO* user = world->getUserVO();
    ASSERT_TRUE(gui && user);
    EXPECT_EQ(user->getSkill("beltSize"), devcontent::kBeltSize);
    EXPECT_EQ(user->getSkill("moroksBeltSize"), devcontent::kMoroksBeltSize);

    // Room for the whole starting bag on the first page, whatever place the sort gives the potion.
    auto grid = GUIItemCells::create("static/data/gui/userInfo/cellBig.png", 6, 5, "bag");
    gui->addChild(grid, 1.f, 0);
    grid->filterBag(-1, 0, {});
    grid->showPage(0);
    auto potion = cellOf(*grid, devcontent::kPotionItemTpl);
    ASSERT_TRUE(potion);

    // Automatic use: sent, answered by the whole set, shown as the tick of the cell's box.
    int seq = getNextCommandSeq();
    EXPECT_TRUE(run(*potion, "autouse"));
    EXPECT_TRUE(answered("setAutoUse", seq, true));
    ASSERT_TRUE(framesUntil([&] { return user->isAutoUse(devcontent::kPotionItemTpl); }));
    grid->refreshCells();
    potion = cellOf(*grid, devcontent::kPotionItemTpl);
    ASSERT_TRUE(potion);
    potion->setActionsDirty();
    potion->setHovered(true);
    potion->showActions();
    bool ticked = false;
    for (const auto& child : potion->getActionsFrame()->getChildren())
        if (auto* button = dynamic_cast<GUICellButton*>(child.get()))
            if (button->getParams().get("action").toString() == "autouse")
                ticked = button->getParams().get("icon").toString() == "static/data/gui/checkbox.png";
    EXPECT_TRUE(ticked);
    potion->setHovered(false);

    // To the belt: the double moves the unit, the item info brings the counts back.
    ASSERT_EQ(user->getBag().countByTemplate(devcontent::kPotionItemTpl, "bag"), 1);
    // Counted before the command: the moved item's event can be read in the same frames as the reply.
    const int onBelt = user->getBag().countByTemplate(devcontent::kPotionItemTpl, "belt");
    seq = getNextCommandSeq();
    EXPECT_TRUE(run(*potion, "tobelt"));
    EXPECT_TRUE(answered("itemToBelt", seq, true)) << testing::PrintToString(server.lines());
    ASSERT_TRUE(framesUntil(
        [&] { return user->getBag().countByTemplate(devcontent::kPotionItemTpl, "belt") == onBelt + 1; }));
    EXPECT_EQ(user->getBag().countByTemplate(devcontent::kPotionItemTpl, "bag"), 0);
    grid->filterBag(-1, 0, {});
    grid->showPage(0);
    EXPECT_FALSE(cellOf(*grid, devcontent::kPotionItemTpl));
    EXPECT_TRUE(alerts.empty()) << testing::PrintToString(alerts);
}

}  // namespace
}  // namespace item_actions_e2e
}  // namespace qm::test
