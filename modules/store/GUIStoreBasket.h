#pragma once
// The store's basket beside the offer grid: entries of offer and count, the totals per currency
// (game money, real money, each badge) and one purchase of the whole basket. Filled from the
// slots through bus event 382; emptied by a successful result of its own purchase (122).
// Main thread only.

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <set>

#include "gui/GUIFrame.h"
#include "records/NpcShopRecords.h"

class GUICustomRichTextView;
class GUIFrameButton;
class GUIListPanel;

class GUIStoreBasket : public GUIFrame {
public:
    /// Sums above this are refused.
    static constexpr std::int64_t kMaxSum = 2000000000;

    GUIStoreBasket(int width, int height);
    ~GUIStoreBasket() override;

    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;
    void onClose() override;

    /// Adds the offers to the table or replaces their copies.
    void setOffers(const std::list<NpcItem>& offers);
    /// The count the offer may take now, or -1 when it cannot be added.
    int getAllowedCount(int offerId, int requested) const;
    void rebuildList();
    void updateTotals();
    /// Hands every shown entry to the purchase flow at once; nothing for an empty basket.
    void buy();
    void clearEntries();

    const std::map<int, int>& getEntries() const { return m_entries; }
    const std::map<int, NpcItem>& getOfferTable() const { return m_offers; }
    const std::set<int>& getPendingOffers() const { return m_pending; }
    bool isWaitingForResult() const { return m_waiting; }
    const std::shared_ptr<GUIListPanel>& getList() const { return m_list; }
    const std::shared_ptr<GUICustomRichTextView>& getMoneyLine() const { return m_moneyLine; }
    const std::shared_ptr<GUICustomRichTextView>& getRealLine() const { return m_realLine; }
    const std::string& getMoneyText() const { return m_moneyText; }
    const std::string& getRealText() const { return m_realText; }
    const std::shared_ptr<GUIFrameButton>& getClearButton() const { return m_clearButton; }
    const std::shared_ptr<GUIFrameButton>& getBuyButton() const { return m_buyButton; }

private:
    void add(int offerId, int count);
    bool sameCurrency(const NpcItem& entry, const NpcItem& added) const;

    std::shared_ptr<GUIListPanel> m_list;
    std::shared_ptr<GUICustomRichTextView> m_realLine;
    std::shared_ptr<GUICustomRichTextView> m_moneyLine;
    std::shared_ptr<GUIFrameButton> m_clearButton;
    std::shared_ptr<GUIFrameButton> m_buyButton;
    std::map<int, int> m_entries;
    std::map<int, NpcItem> m_offers;
    /// The offers of the lines handed to the purchase flow; only their results are looked at.
    std::set<int> m_pending;
    bool m_waiting = false;
    std::string m_moneyText;
    std::string m_realText;
};
