#include "modules/store/GUIStoreCells.h"

#include <vector>

#include "gui/GuiUnits.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCell.h"

using Gui::Units::S;

GUIStoreCells::GUIStoreCells(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutHorizontal, 0);
    setLayoutAlign(kAlignLeft | kAlignTop);
    m_list = GUIListPanel::create(false, false);
    m_list->setSize(getInnerWidth(), height - getPaddingTop() - getPaddingBottom());
    const int unit = static_cast<int>(S(550.f));
    m_columns = unit > 0 ? m_list->getItemWidth() / unit : 0;
    m_cellWidth = m_columns > 0 ? m_list->getItemWidth() / m_columns : m_list->getItemWidth();
    m_columnsWithoutBasket = m_columns;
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

void GUIStoreCells::rebuild() {
    m_basket->setOffers(m_offers);
    const int scroll = m_list->getScrollPosition();
    m_list->clear();
    // Fewer than one column (a list narrower than a slot) still shows one slot per row.
    const int columns = m_columns > 0 ? m_columns : 1;
    std::shared_ptr<GUIFrame> row;
    int index = 0;
    float delay = 0.f;
    for (const NpcItem& offer : m_offers) {
        if (index % columns == 0) {
            row = std::make_shared<GUIFrame>();
            row->init();
            row->setWidth(m_list->getItemWidth());
            row->setAutoHeight(true);
            row->setLayout(kLayoutHorizontal, 0);
            row->setLayoutAlign(kAlignLeft | kAlignBottom);
            m_list->addItem(row);
        }
        auto slot = std::make_shared<GUIStoreCell>(m_cellWidth, m_basketShown ? GUIStoreCell::kModeAdd
                                                                               : GUIStoreCell::kModeBuy);
        slot->init();
        slot->setup(offer, 1, delay, m_beltPlace);
        row->addChild(slot);
        row->updateLayout();
        ++index;
        delay += 0.04f;
    }
    m_list->relayout();
    m_list->scrollTo(scroll);
}

void GUIStoreCells::showBasket(bool shown) {
    if (shown == m_basketShown) return;
    m_basketShown = shown;
    m_columns = shown ? m_columnsWithBasket : m_columnsWithoutBasket;
    m_list->clear();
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
