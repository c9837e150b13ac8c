#pragma once
// The game's simple cell: the toolkit's picture cell whose buttons also run the game's own actions
// of its custom data ("dropGift", "replyGift", "toChat": ItemCells::runSimpleCellAction). Every
// simple cell the game's windows make is one. Main thread only.

#include <memory>
#include <string>

#include "gui/cells/GUISimpleCell.h"

class GUIGameSimpleCell : public GUISimpleCell {
public:
    using GUISimpleCell::GUISimpleCell;

    static std::shared_ptr<GUIGameSimpleCell> create(const std::string& backgroundPath, int padX, int padY,
                                                     const std::string& overlayPath);
    static std::shared_ptr<GUIGameSimpleCell> create(int width, int height, const std::string& overlayPath);

protected:
    void runOwnAction(const std::string& action) override;
};
