#pragma once
// The rows of the auction lists and their header. GUILotItem is one lot's row, made of one column
// widget per ColumnSpec: GUIColTitle (picture, item title in its quality colour, seller),
// GUIColTime (time left or the end state), GUIColLevel, GUIColBid (bid and the player's bid
// state) and GUIColBuyout (money, real money or badges). GUILotsHeader holds the column headers;
// a click on an unselected header sorts the page's list by its key.

#include <memory>
#include <string>

#include "gui/GUIFrame.h"
#include "modules/store/ColumnSpec.h"
#include "modules/store/DeferredRow.h"
#include "records/AuctionRecords.h"

class GUIAuctionBasePage;

/// A deferred row (made with deferred true) has its name, its size and its lot at once and makes
/// its panel and columns the first time it is drawn or looked into; otherwise init makes them.
class GUILotItem : public DeferredRow {
public:
    GUILotItem(const Lot& lot, const ColumnSpecs& specs, bool deferred = false);
    ~GUILotItem() override;

    void init() override;
    void setSelected(bool on) override;

    /// The column that the column description's key names; null for an unknown key.
    static std::shared_ptr<GUIWidget> makeColumn(const ColumnSpec& spec, const Lot& lot, int height);

    const Lot& getLot() const { return m_lot; }

protected:
    void buildContent() override;

private:
    ColumnSpecs m_specs;
    Lot m_lot;
    bool m_deferred;
};

class GUIColTitle : public GUIFrame {
public:
    GUIColTitle(const cocos2d::CCSize& size, const Lot& lot, bool hideSeller);
    ~GUIColTitle() override;
    void init() override;

private:
    Lot m_lot;
    bool m_hideSeller;
};

/// The base of the four simple columns: a widget of the column's size holding one display child.
class GUILotColumn : public GUIWidget {
public:
    GUILotColumn(const cocos2d::CCSize& size, const Lot& lot);
    ~GUILotColumn() override;

protected:
    /// Places the child centred and adds it with the engine's child list.
    void addCentred(const std::shared_ptr<GUIWidget>& child);
    /// A "-" in the invert font, centred.
    void addDash();
    Lot m_lot;
};

class GUIColTime : public GUILotColumn {
public:
    using GUILotColumn::GUILotColumn;
    void init() override;
};

class GUIColLevel : public GUILotColumn {
public:
    using GUILotColumn::GUILotColumn;
    void init() override;
};

class GUIColBid : public GUILotColumn {
public:
    using GUILotColumn::GUILotColumn;
    void init() override;
};

class GUIColBuyout : public GUILotColumn {
public:
    using GUILotColumn::GUILotColumn;
    void init() override;
};

class GUILotsHeader : public GUIFrame {
public:
    GUILotsHeader(GUIAuctionBasePage* page, const ColumnSpecs& specs, const std::string& order);
    ~GUILotsHeader() override;
    void init() override;
    void onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) override;

private:
    ColumnSpecs m_specs;
    GUIAuctionBasePage* m_page;
    std::string m_order;
};

class GUIColumnHeader : public GUIWidget {
public:
    GUIColumnHeader(const ColumnSpec& spec, int height);
    ~GUIColumnHeader() override;
    void init() override;
    void setSelected(bool on) override;
    void setPressed(bool on) override;

    const ColumnSpec& getSpec() const { return m_spec; }
    /// The caption shown: the title, or the short title when the title does not fit.
    std::string getCaption() const;

private:
    void applyLook();
    ColumnSpec m_spec;
    std::shared_ptr<class GUILabel> m_label;
};

/// The per-piece amount of a lot's price or buyout: the amount over the "auction" count rounded
/// up; a count below 1 counts as 1.
int lotPricePerPiece(int amount, const Lot& lot);
