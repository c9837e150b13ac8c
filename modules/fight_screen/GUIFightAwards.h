#pragma once
// The awards part of the fight results: the heading, the main values, additional awards and
// attribute gains, the dropped items with their sale, the carcasses to butcher and the party's
// loot. Main thread only.

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gui/GUIFrame.h"
#include "records/FightResultRecords.h"
#include "records/ItemRecords.h"

class GUICustomRichTextView;
class GUIItemCells;
class GUILabel;
class GUIDropAwards;
class GUICorpseAwards;

/// Sizes the grid for that many items in the width: as many columns as fit (at least one), no
/// more than the items, and the rows they need.
void fitItemCellsGrid(std::shared_ptr<GUIItemCells> cells, int count, int width);

class GUIFightAwards : public GUIFrame {
public:
    explicit GUIFightAwards(int width);
    ~GUIFightAwards() override;
    static std::shared_ptr<GUIFightAwards> create(int width);

    void setResult(const FightResultVO& result);
    /// The drop panel recounts its items from the bag.
    void refresh();
    bool hasUnbutcheredCorpses() const;
    /// Sends the ticked sale of the drop panel (the results window calls it once, when it closes).
    void sendSale();

    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUICustomRichTextView>& getTitle() const { return m_title; }
    const std::shared_ptr<GUIFrame>& getContent() const { return m_content; }
    const std::shared_ptr<GUIDropAwards>& getDrop() const { return m_drop; }
    const std::shared_ptr<GUICorpseAwards>& getCorpses() const { return m_corpses; }

private:
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUICustomRichTextView> m_title;
    std::shared_ptr<GUIFrame> m_content;
    std::shared_ptr<GUIDropAwards> m_drop;
    std::shared_ptr<GUICorpseAwards> m_corpses;
};

class GUIMainAwards : public GUIFrame {
public:
    GUIMainAwards(int width, const FightResultVO& result);
    ~GUIMainAwards() override;
    static std::shared_ptr<GUIMainAwards> create(int width, const FightResultVO& result);
};

class GUIAdditionalAwards : public GUIFrame {
public:
    GUIAdditionalAwards(int width, const FightResultVO& result);
    ~GUIAdditionalAwards() override;
    static std::shared_ptr<GUIAdditionalAwards> create(int width, const FightResultVO& result);
};

class GUIDropAwards : public GUIFrame {
public:
    using SaleList = std::vector<std::pair<std::string, std::vector<std::pair<std::string, int>>>>;

    GUIDropAwards(int width, const FightResultVO& result);
    ~GUIDropAwards() override;
    static std::shared_ptr<GUIDropAwards> create(int width, const FightResultVO& result);

    void rebuild();
    /// Sends "dropItem" for the sale list when the box is ticked and the price is positive.
    void sendSale();

    FightResultVO& getResult() { return m_result; }
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }
    const std::shared_ptr<GUILabel>& getEmptyLabel() const { return m_emptyLabel; }
    const std::shared_ptr<GUIWidget>& getSellBox() const { return m_sellBox; }
    int getSellPrice() const { return m_sellPrice; }
    const SaleList& getSellItems() const { return m_sellItems; }
    const std::map<std::string, ItemData>& getBagSnapshot() const { return m_bagSnapshot; }

private:
    /// The count shown for the dropped item: the record's, adjusted by its "bag" change since
    /// the snapshot; 0 when the item is not in the bag.
    int shownCount(const std::string& itemId, int count, const ItemData** item) const;

    FightResultVO m_result;
    std::shared_ptr<GUIItemCells> m_cells;
    std::map<std::string, ItemData> m_bagSnapshot;
    std::shared_ptr<GUILabel> m_emptyLabel;
    std::shared_ptr<GUIWidget> m_sellBox;
    int m_sellPrice = 0;
    SaleList m_sellItems;
};

class GUICorpseAwards : public GUIFrame {
public:
    GUICorpseAwards(int width, const FightResultVO& result, std::shared_ptr<GUIDropAwards> dropPanel);
    ~GUICorpseAwards() override;
    static std::shared_ptr<GUICorpseAwards> create(int width, const FightResultVO& result,
                                                   std::shared_ptr<GUIDropAwards> dropPanel);

    void init() override;
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

    void rebuildCells();
    bool hasCorpses() const;
    const std::shared_ptr<GUIFrame>& getCells() const { return m_cells; }

private:
    FightResultVO m_result;
    std::shared_ptr<GUIFrame> m_cells;
    std::shared_ptr<GUIDropAwards> m_dropPanel;
};

class GUIPartyDropAwardsTemporary : public GUIFrame {
public:
    GUIPartyDropAwardsTemporary(int width, const FightResultVO& result);
    ~GUIPartyDropAwardsTemporary() override;
    static std::shared_ptr<GUIPartyDropAwardsTemporary> create(int width, const FightResultVO& result);

    void rebuild();
    const std::shared_ptr<GUIItemCells>& getCells() const { return m_cells; }

private:
    FightResultVO m_result;
    std::shared_ptr<GUIItemCells> m_cells;
};
