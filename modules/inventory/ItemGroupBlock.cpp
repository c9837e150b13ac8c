/*
 * Builds one framed block of item cells under a title and appends it to the caller's list panel.
 * The outer vertical frame takes its width from the list, an inner grid takes its width from the
 * outer frame, and both grow in height with their content. Cells go into the grid first, then grid
 * and title go into the block, which is laid out before the list receives it. Whether the player
 * can buy an item is asked once per cell, while the block is being built.
 */
#include "modules/inventory/ItemGroupBlock.h"

#include "core/names/FontPaths.h"
#include "gui/GUIFrame.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUICell.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/inventory/ItemButtons.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace Gui {
namespace {

constexpr std::uint32_t kGroupBlockAlignTopCentre = 17;
constexpr const char* kGroupBlockCellBackground = "static/data/gui/bottom/bottom_cell.png";
constexpr cocos2d::ccColor3B kGroupBlockOutOfReach{255, 0, 0};

}  // namespace

bool addItemGroupBlock(const std::shared_ptr<GUIListPanel>& list, const std::vector<int>& ids,
                       const std::string& title) {
    if (!list || ids.empty()) return false;
    auto block = GUIFrame::create(list->getInnerWidth(), 0);
    block->setLayout(GUIFrame::kLayoutVertical, S(8.f));
    block->setLayoutAlign(kGroupBlockAlignTopCentre);
    block->setAutoHeight(true);
    block->setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    block->addDecoration(Tileset::create(0, "static/data/gui/panels/panel10", 8));

    // Measured after the padding is set, so the grid's width follows the block's inner space and
    // not the list's.
    auto grid = GUIFrame::create(block->getInnerWidth(), 0);
    grid->setLayout(GUIFrame::kLayoutGrid, S(8.f));
    grid->setLayoutAlign(kGroupBlockAlignTopCentre);
    grid->setAutoHeight(true);
    World* world = World::getInstance();
    for (int id : ids) {
        // An id without a template is skipped. If no id has one, the block is still added with its
        // title over an empty grid, and the result is still true.
        if (!world->getItemTpl(id)) continue;
        auto cell = GUIItemCell::create(kGroupBlockCellBackground, "levelup", Gui::getItemInfoOverlayPath());
        cell->setItemId(id, 0.f);
        // Red over what the player cannot buy yet.
        if (Gui::Item::isOutOfReachNow(id))
            cell->showOverlay(kGroupBlockOutOfReach);
        else
            cell->hideOverlay();
        grid->addChild(cell, 0.f, 0);
    }
    auto label = GUILabel::create(title, Gui::getNormalBoldFontPath(), block->getInnerWidth(), 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    // A vertical frame stacks upwards: the title above the grid.
    block->addChild(grid);
    block->addChild(label);
    // Runs after both children are in, because the block starts at height 0 and takes its height
    // from them.
    block->updateLayout();
    list->addItem(block);
    return true;
}

}  // namespace Gui
