/*
 * Makes simple cells either from a background picture with padding or from a plain width and
 * height, running init once the object is owned by its shared pointer, and passes their buttons'
 * own actions on to ItemCells::runSimpleCellAction.
 */
#include "modules/item_cells/GUIGameSimpleCell.h"

#include "modules/item_cells/GUISimpleCellActions.h"

std::shared_ptr<GUIGameSimpleCell> GUIGameSimpleCell::create(const std::string& backgroundPath, int padX, int padY,
                                                             const std::string& overlayPath) {
    auto cell = std::make_shared<GUIGameSimpleCell>(backgroundPath, padX, padY, overlayPath);
    cell->init();
    return cell;
}

std::shared_ptr<GUIGameSimpleCell> GUIGameSimpleCell::create(int width, int height, const std::string& overlayPath) {
    auto cell = std::make_shared<GUIGameSimpleCell>(width, height, overlayPath);
    cell->init();
    return cell;
}

void GUIGameSimpleCell::runOwnAction(const std::string& action) {
    ItemCells::runSimpleCellAction(*this, action);
}
