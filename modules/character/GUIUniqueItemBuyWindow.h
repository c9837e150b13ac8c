#pragma once
// The purchase window "uniqueItemBuyWindow" of an item the main store does not sell: the item,
// and one row per shop that sells it elsewhere (its location, name and description) with a
// button that moves the player to that shop's location for the route's price.

#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "modules/main_screen/RecordableWindow.h"

class GUIFrame;
class GUIFrameButton;
class GUIListPanel;

class GUIUniqueItemBuyWindow : public MainScreen::RecordableWindow<GUIWindow2> {
public:
    /// One shop row as built by setup.
    struct ShopRow {
        int npcId = 0;
        int areaId = 0;
        int price = 0;
        std::list<int> route;
        /// The move button; null when the row shows a text or nothing instead.
        std::shared_ptr<GUIFrameButton> moveButton;
        /// The text shown instead of a move button (empty: none).
        std::string actionText;
    };

    GUIUniqueItemBuyWindow();
    void init() override;

    /// Fills the window with the shops of the set (NPC ids) that sell the item template and opens
    /// it; nothing for an empty set.
    void setup(const std::set<int>& sellerNpcIds, int itemTplId);
    /// A move button's action: checks the fight, the level, the teleport item and the money and
    /// sends "teleport", or opens the teleport item's purchase, or explains; the window closes.
    static void moveToShop(GUIUniqueItemBuyWindow* window, int areaId, int price, const std::list<int>& route);

    void onClose() override;

    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIListPanel>& getShopList() const { return m_shopList; }
    const std::shared_ptr<GUIFrameButton>& getCancelButton() const { return m_cancelButton; }
    const std::vector<ShopRow>& getRows() const { return m_rows; }

private:
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIListPanel> m_shopList;
    std::shared_ptr<GUIFrameButton> m_cancelButton;
    std::vector<ShopRow> m_rows;
};
