#pragma once
// The party loot dialog's first page: one GUIPartyItem per undistributed item of the player's
// party in a scrolling list (three rows visible). Random-mode items and items with more than one
// "place" entry are not listed. Rows are matched by item id: new data of a listed id updates that
// row, an unlisted id adds one, and a removal takes that id's row from the rows and the list.
// Shown, the page puts its caption into the sheet's caption frame and refreshes the leader's
// controls. Main thread only.

#include <memory>
#include <string>
#include <vector>

#include "gui/widgets/GUIPropertyPage.h"
#include "records/MiscRecords.h"

class GUIListPanel;
class GUIPartyItem;
class GUIPropertySheet;

class LootPage : public GUIPropertyPage {
public:
    /// size: the page area the dialog computed; made with std::make_shared, then init.
    LootPage(const std::string& icon, const std::string& caption, const cocos2d::CCPoint& size);
    ~LootPage() override;

    /// Adds a row when the item is to be listed.
    void addItem(const PartyItem& item);
    /// Empties the list, then one row per item of the party record in id order.
    void rebuild();
    /// New data of an item: its row takes it, or a row is added.
    void updateItem(const PartyItem& item);
    /// The row of the item id, or empty.
    std::shared_ptr<GUIPartyItem> findItem(const std::string& itemId) const;
    /// Takes the item's row away; an unknown id changes nothing.
    void removeItem(const std::string& itemId);
    void onPageShown() override;

    /// Refreshes the leader controls of every leader-mode row.
    void updateDistributionControls();

    void setSheet(const std::shared_ptr<GUIPropertySheet>& sheet) { m_sheet = sheet; }
    const std::vector<std::shared_ptr<GUIPartyItem>>& getRows() const { return m_rows; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::string& getCaption() const { return m_caption; }

private:
    std::vector<std::shared_ptr<GUIPartyItem>> m_rows;
    std::shared_ptr<GUIListPanel> m_list;
    std::weak_ptr<GUIPropertySheet> m_sheet;
    std::string m_caption;
};

namespace PartyLoot {
/// The sheet's caption frame shows the caption alone, in the large bold font.
void showSheetCaption(const std::weak_ptr<GUIPropertySheet>& sheet, const std::string& caption);
}  // namespace PartyLoot
