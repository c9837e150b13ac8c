#include "modules/store/GUIStore.h"

#include <algorithm>
#include <vector>

#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUIStoreBasket.h"
#include "modules/store/GUIStoreCells.h"
#include "modules/store/StoreOfferOrder.h"
#include "records/NpcShopRecords.h"
#include "world/World.h"

GUIStore::~GUIStore() = default;

void GUIStore::showOffers(int npcId) {
    World* world = World::getInstance();
    if (!m_cells) {
        fitToScreen(kAspect);
        m_cells = std::make_shared<GUIStoreCells>(getInnerWidth(), getInnerHeight());
        m_cells->init();
        m_cells->setPosition(getPaddingLeft(), getPaddingBottom(), kAlignLeft | kAlignBottom);
        addChild(m_cells);
        m_cells->showBasket(true);
    }
    std::vector<NpcItem> offers;
    for (const auto& entry : world->getNpcItems()) {
        const NpcItem& offer = entry.second;
        if (offer.m_fields.getInt(NpcItem::kNpcId) != npcId || offer.m_fields.getBool(NpcItem::kHidden)) continue;
        if (!world->checkVisibleCondition(offer)) continue;
        offers.push_back(offer);
    }
    std::stable_sort(offers.begin(), offers.end(), compareStoreOffers);
    auto& shown = m_cells->getOffers();
    shown.assign(offers.begin(), offers.end());
    m_cells->setBeltPlace("");
    m_cells->getList()->scrollTo(0);
    m_cells->rebuild();
}

void GUIStore::onClose() {
    LeastWindow::onClose();
    if (!m_cells) return;
    m_cells->getList()->clear();
    m_cells->getBasket()->clearEntries();
}
