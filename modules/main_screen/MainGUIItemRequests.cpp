// The main screen's answers to the item cells' requests: the collections, repair and
// recommended-equipment windows.

#include <string>

#include "engine/platform/Platform.h"
#include "modules/bank/GUIRecommendedItemsWindow.h"
#include "modules/location/GUIAreaItemsWindow.h"
#include "modules/bank/GUIRepairWindow.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/spellbook/collections/CollectionsWindow.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "user/UserVO.h"
#include "world/World.h"

void MainGUI::openCollections(int collectionId) {
    // Checked before the access gate, so a missing window does not lead to a refusal alert. The
    // title passed to the gate is what makes a refusal visible.
    if (!m_collectionsWindow) return;
    if (!checkModuleAccess("collections", localizeCopy("Коллекции"), 0)) return;
    // An unknown collection opens nothing.
    if (!World::getInstance()->getCollection(collectionId)) return;
    m_collectionsWindow->openOnCollection(collectionId, false);
}

void MainGUI::openRepairWindow(const ItemData& item, bool onArea) {
    if (!m_repairWindow) return;
    // A window still open for another item is closed before setup receives the new one.
    m_repairWindow->close();
    m_repairWindow->setup(item, onArea ? 1 : 0);
}

// False whenever the area items window is missing or closed, even if the item could be found. With
// the window open, a null user also gives false.
bool MainGUI::isItemOnArea(const std::string& itemId) const {
    if (!m_areaItemsWindow || !m_areaItemsWindow->isOpen()) return false;
    World* world = World::getInstance();
    return world->getUserVO() && world->getUserVO()->getCpyItems().findItem(itemId) != nullptr;
}

void MainGUI::openRecommendedItems(const std::vector<const Slot*>& slots) {
    if (m_recommendedItemsWindow) m_recommendedItemsWindow->setup(slots);
}
