#pragma once
// The party loot dialog. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"
#include "records/MiscRecords.h"

/// The dialog's page of the party's items.
class LootPage {
public:
    /// Adds the item, or replaces the one of the same id.
    void updateItem(const PartyItem& item) {
        MainScreen::WindowCallLog::record("LootPage", "updateItem", item.getId());
    }
    void removeItem(const std::string& itemId) {
        MainScreen::WindowCallLog::record("LootPage", "removeItem", itemId);
    }
};

class GUIPartyLootDialog : public MainScreen::LeastWindow {
public:
    GUIPartyLootDialog() : LeastWindow("GUIPartyLootDialog", "GUIPartyLootDialog") {}
    /// Rebuilds its items, then shows the party's drop mode.
    void refresh() { logCall("refresh"); }
    /// Shows the party's drop mode.
    void onDropModeChanged() { logCall("onDropModeChanged"); }
    LootPage& getLootPage() { return m_lootPage; }

private:
    LootPage m_lootPage;
};
