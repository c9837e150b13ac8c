/*
 * Hands a clicked picture cell's custom data to the medal card; other events and senders return
 * false, while a matching click returns true even without a main screen.
 */
#include "modules/character/CharacterCellClick.h"

#include "gui/cells/GUISimpleCell.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

bool openCharacterCellInfo(GUIWidget* sender, int code) {
    if (code != GUIWidget::kUiClicked) return false;
    auto* cell = dynamic_cast<GUISimpleCell*>(sender);
    if (!cell) return false;
    World* world = World::getInstance();
    if (const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr)
        gui->openMedalInfo(cell->getCustomData());
    return true;
}
