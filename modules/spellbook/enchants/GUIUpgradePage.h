#pragma once
// The item upgrade tab of the enchant window: the item with its title and kind on top, then one
// row per upgrade of its template (by "order", then id; administrator-only upgrades for
// administrators alone). A row shows the ingredients with the player's stock, the price, the
// resulting item and "Улучшить предмет"; it rebuilds itself when the bag or the money changes.
// Main thread only.

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "gui/GUIFrame.h"
#include "gui/widgets/GUIPropertyPage.h"
#include "records/ItemRecords.h"

class GUIPropertySheet;

/// One upgrade of the item: the recipe line in its panel and the button under it.
class UpgradePageItem : public GUIFrame {
public:
    UpgradePageItem(const ItemData& item, int upgradeId, int width);
    ~UpgradePageItem() override;

    /// Collects the ingredients, builds the row and listens to the bag and the money.
    void init() override;
    /// Clears the row and builds it again from the current bag.
    void rebuild();
    /// 145 of a watched template, 146 naming one, 113: rebuild.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    /// Checks the money, then sends the upgrade and closes the enchant window.
    void onUpgradeClicked();

    int getUpgradeId() const { return m_upgradeId; }
    const std::set<int>& getWatchedTemplates() const { return m_watchedTemplates; }
    bool isBlocked() const { return m_blocked; }
    std::shared_ptr<GUIWidget> getButton() const { return m_button; }
    std::shared_ptr<GUIFrame> getRecipeLine() const { return m_recipeLine; }
    std::shared_ptr<GUIFrame> getMoneyBox() const { return m_moneyBox; }
    /// The red reason text; empty while the upgrade is possible.
    const std::string& getBlockedText() const { return m_blockedText; }

private:
    int m_upgradeId;
    ItemData m_item;
    std::set<int> m_watchedTemplates;
    /// Copies, in their "order": the row rebuilds on the bus's events, which may come after the
    /// table was stored again.
    std::vector<ItemUpgradeIngredient> m_ingredients;
    bool m_blocked = false;
    std::string m_blockedText;
    std::shared_ptr<GUIWidget> m_button;
    std::shared_ptr<GUIFrame> m_recipeLine;
    std::shared_ptr<GUIFrame> m_moneyBox;
};

/// "Улучшить предмет" on the light-green h44 faces; its click runs the row's onUpgradeClicked.
/// The row owns the button: the action keeps a plain pointer to it.
std::shared_ptr<GUIWidget> createUpgradeButton(const std::string& caption, UpgradePageItem* row);

class GUIUpgradePage : public GUIPropertyPage {
public:
    GUIUpgradePage(const std::string& name, const std::shared_ptr<GUIPropertySheet>& sheet, const ItemData& item);
    ~GUIUpgradePage() override;

    /// Builds the header and the rows.
    void init() override;
    /// The caption "Усиливаемый предмет" in the sheet's header; posts the help topic.
    void onPageShown() override;

    std::shared_ptr<GUIFrame> getHeader() const { return m_header; }
    std::shared_ptr<GUIFrame> getList() const { return m_list; }
    /// The rows in list order.
    const std::vector<std::shared_ptr<UpgradePageItem>>& getRows() const { return m_rows; }

private:
    std::weak_ptr<GUIPropertySheet> m_sheet;
    ItemData m_item;  // only until init builds the rows
    std::shared_ptr<GUIFrame> m_header;
    std::shared_ptr<GUIFrame> m_list;
    std::vector<std::shared_ptr<UpgradePageItem>> m_rows;
};
