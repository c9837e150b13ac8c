// The main screen's answers to the item cells' requests: the windows that carry them out are
// not there yet, so each request is recorded in the window call log.

#include <string>

#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallLog.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"

namespace {

void record(const char* op, std::string args) {
    MainScreen::WindowCallLog::record("MainGUI", op, std::move(args));
}

}  // namespace

void MainGUI::openCollections(int collectionId) {
    record("openCollections", std::to_string(collectionId));
}

void MainGUI::openRepairWindow(const ItemData& item, bool onArea) {
    record("openRepairWindow", item.getId() + "," + (onArea ? "true" : "false"));
}

bool MainGUI::isItemOnArea(const std::string& /*itemId*/) const {
    return false;
}

void MainGUI::openRecommendedItems(const std::vector<const Slot*>& slots) {
    std::string ids;
    for (const Slot* slot : slots) {
        if (!ids.empty()) ids += ",";
        ids += std::to_string(slot ? slot->getId() : 0);
    }
    record("openRecommendedItems", ids);
}
