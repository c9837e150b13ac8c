// Item cells against the development server: a grid over the new player's bag shows the starting
// kit with its pictures read from the double, and resting the pointer on a wearable of the bag
// shows the item card compared with the item worn in the same slot.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "devserver/content/WorldFacts.h"
#include "gui/GUILazySprite.h"
#include "gui/tooltips/GUIAltManager.h"
#include "modules/item_cells/GUICellAlt.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "tests/e2e/EndToEndGLFixture.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace qm::test {
namespace item_cells_e2e {
namespace {

class ItemCellsEndToEnd : public EndToEndWithGL {
protected:
    ItemCellsEndToEnd() : EndToEndWithGL("cells") {}
};

TEST_F(ItemCellsEndToEnd, BagGridShowsTheKitWithPicturesAndAWearableIsComparedWithTheWornOne) {
    enterAsNewPlayer("cells@example.org", "secret-pass-4", "Хранитель");
    if (HasFatalFailure()) return;
    World* world = World::getInstance();
    std::shared_ptr<MainGUI> gui = world->getMainGUI();
    ASSERT_TRUE(gui);
    ASSERT_TRUE(gui->getAltManager());

    auto grid = GUIItemCells::create("static/data/gui/userInfo/cellBig.png", 6, 3, "bag");
    gui->addChild(grid, 1.f, 0);
    grid->setPosition(gui->getWidth() / 2, gui->getHeight() / 2,
                      GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    grid->filterBag(-1, 0, {});
    grid->showPage(0);
    ASSERT_EQ(grid->countFilledCells(), devcontent::kGeneratedItemTpls);
    // Every picture is read from the double and shown.
    ASSERT_TRUE(framesUntil([&] {
        for (int k = 0; k < grid->getChildCount(); ++k) {
            auto cell = grid->getCellAt(k);
            if (!cell->isEmpty() && (!cell->getIcon()->isVisible() || !cell->getIcon()->getTexture()))
                return false;
        }
        return true;
    })) << testing::PrintToString(requests(0));
    for (int k = 0; k < grid->getChildCount(); ++k) {
        auto cell = grid->getCellAt(k);
        if (cell->isEmpty()) continue;
        EXPECT_EQ(cell->getIcon()->getImageWidth(), 64) << cell->getItemId();
    }

    // A bag wearable for the slot the kit wears (slot 1): the pointer rests on it.
    std::shared_ptr<GUIItemCell> wearable;
    for (int k = 0; k < grid->getChildCount() && !wearable; ++k) {
        auto cell = grid->getCellAt(k);
        const ItemTpl* tpl = cell->getItemTemplate();
        if (tpl && tpl->m_fields.getInt(ItemTplBase::kSlotId) == 1 && cell->getItemData().getSlot() == 0)
            wearable = cell;
    }
    ASSERT_TRUE(wearable);
    ASSERT_FALSE(world->getUserVO()->getWornItemForSlot(1).isEmpty());
    const cocos2d::CCPoint centre = wearable->getCenterInMainGui();
    const cocos2d::CCPoint screen = gui->nodeToWorld(centre);
    const float height = cocos2d::CCDirector::getInstance()->getWinSize().height;
    world->onTouchHover(std::make_shared<cocos2d::CCTouch>(screen.x, height - screen.y));
    // The widget tree's update pass (the director's, which these frames do not run) counts the
    // hover delay.
    ASSERT_TRUE(wearable->isHovered());
    ASSERT_TRUE(framesUntil(
        [&] {
            gui->updateTree(0.05f);
            return std::dynamic_pointer_cast<GUICellAlt>(gui->getAltManager()->getAlt()) != nullptr;
        },
        std::chrono::seconds(10)));
    auto card = std::dynamic_pointer_cast<GUICellAlt>(gui->getAltManager()->getAlt());
    ASSERT_TRUE(card->getFirst() && card->getSecond());
    EXPECT_EQ(card->getFirst()->getItem().getItemTplId(), wearable->getItemId());
    // The second card is the worn item of the same kind of slot (items carry the slot's mask).
    const auto& worn = card->getSecond()->getItem();
    const ItemTpl* wornTpl = records::lookupItemTpl(worn.getItemTplId());
    ASSERT_TRUE(wornTpl);
    EXPECT_EQ(wornTpl->m_fields.getInt(ItemTplBase::kSlotId), 1);
    EXPECT_EQ(world->getUserVO()->getWornItemForSlot(worn.getSlot()).getItemTplId(), worn.getItemTplId());
}

}  // namespace
}  // namespace item_cells_e2e
}  // namespace qm::test
