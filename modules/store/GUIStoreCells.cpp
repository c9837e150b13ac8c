/*
 * Splits the list's width into equal columns and fills it with rows of offer slots, giving up one
 * column to the basket while that is shown. The column count and slot width are worked out once,
 * in the constructor. New offers and a switch of mode both end in rebuild, which drops every row
 * and makes new ones in the current mode. A row keeps only copies of its offers until its content
 * is built, so slots are not all made up front.
 */
#include "modules/store/GUIStoreCells.h"

#include <vector>

#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCell.h"
#include "modules/store/DeferredRow.h"

using Gui::Units::S;

namespace {

constexpr float kSlotDelayStep = 0.04f;

}  // namespace

GUIStoreCells::GUIStoreCells(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), height - getPaddingTop() - getPaddingBottom());
    // If S(550) gives 550 and the list's item width is 1700, 1700 / 550 makes 3 columns of 1700 /
    // 3 = 566, and the 2 left over stay unused. Both widths are integers, so the slots together
    // never exceed the row.
    const int unit = static_cast<int>(S(550.f));
    m_columns = unit > 0 ? m_list->getItemWidth() / unit : 0;
    m_cellWidth = m_columns > 0 ? m_list->getItemWidth() / m_columns : m_list->getItemWidth();
    m_columnsWithoutBasket = m_columns;
    // The basket is made one slot wide, so it costs exactly one column. On a one-column list this
    // gives 0, which rebuild turns back into one slot per row.
    m_columnsWithBasket = m_columns - 1;
    m_basket = std::make_shared<GUIStoreBasket>(m_cellWidth, height - getPaddingTop() - getPaddingBottom());
    m_basket->init();
    m_basket->close();
    addChild(m_list);
    addChild(m_basket);
}

GUIStoreCells::~GUIStoreCells() = default;

void GUIStoreCells::setItems(const std::map<int, NpcItem>& offers, const std::string& beltPlace) {
    m_offers.clear();
    for (const auto& entry : offers) m_offers.push_back(entry.second);
    m_beltPlace = beltPlace;
    rebuild();
}

namespace {

/// One row of the grid: its offers' slots are made when the row is first shown or looked into.
class GUIStoreCellsRow : public DeferredRow {
public:
    GUIStoreCellsRow(int width, int cellWidth, int mode, float firstDelay, const std::string& beltPlace)
        : DeferredRow(width, GUIStoreCell::slotHeight()),
          m_cellWidth(cellWidth),
          m_mode(mode),
          m_firstDelay(firstDelay),
          m_beltPlace(beltPlace) {}

    // To be filled before the row is built: buildContent makes slots only for the offers present
    // when it runs.
    std::vector<NpcItem>& offers() { return m_offers; }

protected:
    void buildContent() override {
        float delay = m_firstDelay;
        for (const NpcItem& offer : m_offers) {
            auto slot = std::make_shared<GUIStoreCell>(m_cellWidth, m_mode);
            slot->init();
            slot->setup(offer, 1, delay, m_beltPlace);
            addChild(slot);
            delay += kSlotDelayStep;
        }
        // As high as its slots, which is the height it was made with.
        setAutoHeight(true);
        setLayout(kLayoutHorizontal, 0);
        setLayoutAlign(kAlignLeft | kAlignBottom);
        // The row reads its offers no more after the loop; clear alone would keep the buffer, so
        // shrink_to_fit asks for it back.
        m_offers.clear();
        m_offers.shrink_to_fit();
    }

private:
    int m_cellWidth;
    int m_mode;
    float m_firstDelay;
    std::string m_beltPlace;
    std::vector<NpcItem> m_offers;
};

}  // namespace

void GUIStoreCells::rebuild() {
    m_basket->setOffers(m_offers);
    // Read before clear, while the old rows still define the position; it is set again only after
    // the new rows are laid out.
    const int scroll = m_list->getScrollPosition();
    m_list->clear();
    // Fewer than one column (a list narrower than a slot) still shows one slot per row.
    const int columns = m_columns > 0 ? m_columns : 1;
    const int mode = m_basketShown ? GUIStoreCell::kModeAdd : GUIStoreCell::kModeBuy;
    std::vector<std::shared_ptr<GUIWidget>> rows;
    rows.reserve(m_offers.size() / static_cast<std::size_t>(columns) + 1);
    std::shared_ptr<GUIStoreCellsRow> row;
    int index = 0;
    for (const NpcItem& offer : m_offers) {
        if (index % columns == 0) {
            // The icon delay keeps growing by a step a slot across the rows.
            row = std::make_shared<GUIStoreCellsRow>(m_list->getItemWidth(), m_cellWidth, mode,
                                                     static_cast<float>(index) * kSlotDelayStep, m_beltPlace);
            // With 3 columns, offer 3 starts the second row at 3 * 0.04 = 0.12, and its slots get
            // 0.12, 0.16 and 0.20.
            row->init();
            row->offers().reserve(static_cast<std::size_t>(columns));
            rows.push_back(row);
        }
        row->offers().push_back(offer);
        ++index;
    }
    m_list->addItems(rows);
    m_list->relayout();
    m_list->scrollTo(scroll);
}

void GUIStoreCells::showBasket(bool shown) {
    if (shown == m_basketShown) return;
    m_basketShown = shown;
    m_columns = shown ? m_columnsWithBasket : m_columnsWithoutBasket;
    m_list->clear();
    // Slots keep their width in both modes; the list shrinks by one slot instead. This has to
    // precede rebuild, which takes the row width from the list.
    m_list->setWidth(getInnerWidth() - (shown ? m_cellWidth : 0));
    if (shown) {
        m_basket->setOffers(m_offers);
        m_basket->open();
    } else {
        m_basket->close();
    }
    updateLayout();
    rebuild();
}
