#pragma once
// The lot list of every auction tab: the column headers, the rows of the lots the server sends for
// the page's filter and mode, the empty-list label and the actions bar. The search tab (empty
// mode) also shows, first, the global store's offer of the item whose title was searched exactly.
// The page acts only on the replies to the last command it sent (by sequence number).

#include <list>
#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/store/ColumnSpec.h"
#include "records/AuctionRecords.h"
#include "records/NpcShopRecords.h"

class GUILabel;
class GUIListPanel;
class GUILotActionsPanel;
class GUILotsHeader;
class GUILotItem;

class GUIAuctionBasePage : public GUIFrame {
public:
    static constexpr int kLotRowEvent = -51;

    GUIAuctionBasePage(const cocos2d::CCSize& size, const std::string& mode);
    ~GUIAuctionBasePage() override;

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    /// Empties the list and sends the current filter; the builder's result (-1: refused).
    int query();
    /// Stores the filter and queries.
    int setFilter(const std::string& title, int minLevel, int maxLevel, int kindId, int categoryId,
                  const std::list<int>& qualities, const std::list<int>& trends);
    /// Puts a bag item up as a lot; the builder's result.
    int startLot(const std::string& itemId, int count, int price, int buyout);
    void clearList();
    void addLot(const Lot& lot);
    /// The global store's offer whose item title equals the searched title (any letter case) and
    /// that passes the filter; an empty offer when none.
    NpcItem findShopOffer() const;
    /// The row of a store offer; a lot without store flags when the offer cannot be shown.
    Lot makeShopLot(const NpcItem& offer) const;

    /// A command sent for this page: its reply (204) refreshes the list. -1 keeps nothing pending.
    void setPendingSeq(int seq) { m_pendingSeq = seq > 0 ? seq : 0; }
    int getPendingSeq() const { return m_pendingSeq; }
    void setOrder(const std::string& order) { m_order = order; }
    const std::string& getOrder() const { return m_order; }
    const std::string& getMode() const { return m_mode; }
    const std::string& getTitleFilter() const { return m_title; }
    bool hasFinishedLots() const { return m_hasFinishedLots; }
    int getSelectedRow() const { return m_selectedRow; }
    const NpcItem& getShopOffer() const { return m_shopOffer; }

    const ColumnSpecs& getRowColumns() const { return m_rowColumns; }
    const ColumnSpecs& getHeaderColumns() const { return m_headerColumns; }
    const std::shared_ptr<GUILotsHeader>& getHeader() const { return m_header; }
    const std::shared_ptr<GUIListPanel>& getLotList() const { return m_lotList; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUILotActionsPanel>& getActionsPanel() const { return m_actionsPanel; }
    /// The row at the position counted from the top, its columns made; null outside the list.
    std::shared_ptr<GUILotItem> rowAt(int position) const;
    int rowCount() const;

private:
    /// A row of the page (targeted at it) that makes its columns when first shown.
    std::shared_ptr<GUILotItem> makeRow(const Lot& lot);
    /// The list item at the position counted from the top, as it is (its columns perhaps not made).
    std::shared_ptr<GUIWidget> itemAt(int position) const;
    /// The position of a row counted from the top; -1 when it is not in the list.
    int positionOf(const GUIWidget* row) const;

    ColumnSpecs m_rowColumns;
    ColumnSpecs m_headerColumns;
    std::string m_order = "buyout";
    std::shared_ptr<GUILotsHeader> m_header;
    std::shared_ptr<GUIListPanel> m_lotList;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUILotActionsPanel> m_actionsPanel;
    int m_pendingSeq = 0;
    int m_selectedRow = -1;
    NpcItem m_shopOffer;
    std::string m_mode;
    std::string m_title;
    int m_minLevel = 0;
    int m_maxLevel = 0;
    int m_kindId = 0;
    int m_categoryId = 0;
    std::list<int> m_qualities;
    std::list<int> m_trends;
    bool m_hasFinishedLots = false;
    int m_savedScroll = 0;
};
