#pragma once
// The own half of the trade window: the number of offered items, the bag grid to pick from, the
// offered rows, the money offered with the tax the trade costs, the own condition button and the
// agreement buttons. Rows follow the server's bag item updates only; the player's actions go out
// as the trade commands. The money and tax checks here are display only: the server checks again.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/ItemRecords.h"

class GUIArrowScroll;
class GUIItemCells;
class GUILabel;
class GUIListPanel;
class GUIMoney;
class GUITradeDialog;
class GUITradeItem;

class GUIMyTradeFrame : public GUIFrame {
public:
    /// dialog may be null (a frame outside a trade window: no labels that need its width).
    GUIMyTradeFrame(GUITradeDialog* dialog, int width, int height);
    ~GUIMyTradeFrame() override;

    void onOpen() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void rebuildAgreementButtons();
    void updateAgreeButtonState();
    void rebuildMoneyRow(int amount);
    /// Recomputes the tax without the row of the excluded item id (empty: all rows).
    void updateTax(const std::string& excludedId);
    void rebuildItemArea();
    void rebuildConditionButtons();
    void updateCountLabel(int pendingRemovals);
    /// Follows the server's count of an own item in the trade (0 removes its row).
    void setItemCount(const ItemData& item, int count);
    /// Offers count pieces of the item; the server answers with the item's new trade count.
    int requestAddItem(const ItemData& item, int count);
    /// Removes the first row whose close button was clicked and tells the server.
    void removeRequestedItem();
    void onMoneyEntered();
    /// The opponent's clan (0: none) decides which clan items the bag grid offers; refills it.
    void setOpponentClan(int clanId);

    /// The tax for the offered money and rows as the trade computes it.
    static int computeTax(int offered, double itemSum, int taxMult);

    bool isAgreed() const { return m_agreed; }
    void setAgreed(bool agreed);
    int getTax() const { return m_tax; }
    bool isOfferShown() const { return m_offerShown; }
    int getBagPage() const { return m_bagPage; }
    int getOfferedMoney() const;
    std::shared_ptr<GUITradeItem> findRow(const std::string& itemId) const;

    const std::shared_ptr<GUIWidget>& getCloseButton() const { return m_closeButton; }
    const std::shared_ptr<GUIWidget>& getAgreeButton() const { return m_agreeButton; }
    const std::shared_ptr<GUIWidget>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUIWidget>& getAddItemButton() const { return m_addItemButton; }
    const std::shared_ptr<GUIWidget>& getCloseBagButton() const { return m_closeBagButton; }
    const std::shared_ptr<GUIWidget>& getConditionButton() const { return m_conditionButton; }
    const std::shared_ptr<GUIMoney>& getMoneyInput() const { return m_moneyInput; }
    const std::shared_ptr<GUIFrame>& getTaxFrame() const { return m_taxFrame; }
    const std::string& getTaxText() const { return m_taxText; }
    const std::shared_ptr<GUIListPanel>& getOfferList() const { return m_offerList; }
    const std::shared_ptr<GUIFrame>& getOfferListFrame() const { return m_offerListFrame; }
    const std::shared_ptr<GUIFrame>& getEmptyOfferFrame() const { return m_emptyOfferFrame; }
    /// The bag's page arrows and grid (the grid is made on first need).
    const std::shared_ptr<GUIArrowScroll>& getPageArrows();
    const std::shared_ptr<GUIItemCells>& getBagGrid();
    const std::shared_ptr<GUILabel>& getCountLabel() const { return m_countLabel; }

private:
    void clearOpponentAgreement();
    void refillBagGrid();
    /// Takes the row out of the offer (told to the server only when the player removed it).
    void dropRow(const std::shared_ptr<GUITradeItem>& row, bool tellServer);

    GUITradeDialog* m_dialog;
    bool m_agreed = false;
    bool m_offerShown = true;
    int m_bagPage = 0;
    int m_tax = 0;
    int m_oppClanId = 0;
    int m_gridColumns = 1;
    int m_gridRows = 1;
    std::string m_taxText;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIFrame> m_agreementRow;
    std::shared_ptr<GUIWidget> m_closeButton;
    std::shared_ptr<GUIWidget> m_agreeButton;
    std::shared_ptr<GUIWidget> m_cancelButton;
    std::shared_ptr<GUIFrame> m_moneyRow;
    std::shared_ptr<GUIMoney> m_moneyInput;
    std::shared_ptr<GUIFrame> m_taxFrame;
    std::shared_ptr<GUIFrame> m_itemArea;
    std::shared_ptr<GUIFrame> m_emptyOfferFrame;
    std::shared_ptr<GUIWidget> m_addItemButton;
    std::shared_ptr<GUIWidget> m_closeBagButton;
    std::shared_ptr<GUIFrame> m_conditionRow;
    std::shared_ptr<GUIWidget> m_conditionButton;
    std::shared_ptr<GUIFrame> m_offerListFrame;
    std::shared_ptr<GUIListPanel> m_offerList;
    std::shared_ptr<GUIArrowScroll> m_pageArrows;
    std::shared_ptr<GUIItemCells> m_bagGrid;
    std::shared_ptr<GUILabel> m_countLabel;
};
