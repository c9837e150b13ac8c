#pragma once
// The bar under an auction lot list. On the search tab: the seller's button, the bid field with
// "raise the bid", "buy out" and, for a store offer, the count picker; on the history tabs the
// "clear history" button and, for the player's own lots, "cancel the auction". The page tells the
// bar what to show; the bar sends the lot commands and records their sequence on the page.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "records/AuctionRecords.h"

class GUIAuctionBasePage;
class GUIAuctionButton;
class GUIAuctionPlayerButton;
class GUIItemCount;
class GUILabel;
class GUIMoney;

/// The caption "Текущая ставка:" with the editable bid amount.
class GUIBidField : public GUIFrame {
public:
    explicit GUIBidField(int width);

    std::shared_ptr<GUIMoney> m_money;
    std::shared_ptr<GUILabel> m_caption;
};

class GUILotActionsPanel : public GUIFrame {
public:
    GUILotActionsPanel(GUIAuctionBasePage* page, const std::string& mode, int width);
    ~GUILotActionsPanel() override;

    /// The lot of the selected row.
    void setLot(const Lot& lot);
    /// Nothing selected; showLimitNote: the server cut the list.
    void clearSelection(bool showLimitNote);
    /// The lot's seller is the player (nicks compared byte for byte).
    bool isMyLot(const Lot& lot) const;

    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// A bid the player's money covers goes to the server; else the bank alert. The sequence sent
    /// (0: nothing sent).
    static int raiseBid(GUIAuctionBasePage* page, const Lot& lot, int price);
    /// A store offer goes to the user model's purchase; a lot the money covers is bought out; else
    /// the bank alert. The sequence sent (0: no "auctionBuyout").
    static int buyoutLot(GUIAuctionBasePage* page, const Lot& lot, int count);
    /// The seller becomes the chat's private addressee and the chat opens in place of the auction.
    static void contactSeller(GUIAuctionBasePage* page, const Lot& lot);

    const Lot& getLot() const { return m_lot; }
    const std::string& getMode() const { return m_mode; }
    GUIAuctionBasePage* getPage() const { return m_page; }

    const std::shared_ptr<GUIAuctionPlayerButton>& getSellerButton() const { return m_sellerButton; }
    const std::shared_ptr<GUIBidField>& getBidField() const { return m_bidField; }
    const std::shared_ptr<GUIAuctionButton>& getBidButton() const { return m_bidButton; }
    const std::shared_ptr<GUIAuctionButton>& getBuyoutButton() const { return m_buyoutButton; }
    const std::shared_ptr<GUIAuctionButton>& getClearHistoryButton() const { return m_clearHistoryButton; }
    const std::shared_ptr<GUIAuctionButton>& getCancelButton() const { return m_cancelButton; }
    const std::shared_ptr<GUILabel>& getLimitNote() const { return m_limitNote; }
    const std::shared_ptr<GUIItemCount>& getCountPicker() const { return m_countPicker; }

private:
    static bool isStoreOffer(const Lot& lot);

    GUIAuctionBasePage* m_page;
    Lot m_lot;
    std::shared_ptr<GUIAuctionPlayerButton> m_sellerButton;
    std::shared_ptr<GUIBidField> m_bidField;
    std::shared_ptr<GUIAuctionButton> m_bidButton;
    std::shared_ptr<GUIAuctionButton> m_buyoutButton;
    std::shared_ptr<GUIAuctionButton> m_clearHistoryButton;
    std::shared_ptr<GUIAuctionButton> m_cancelButton;
    std::shared_ptr<GUILabel> m_limitNote;
    std::shared_ptr<GUIItemCount> m_countPicker;
    std::string m_mode;
};
