/*
 * Offers the bag items that one chest accepts, split into tabs by type. setHouse is both the entry
 * point and the refresh: it rebuilds the tabs, filters the grid and prints the slot count, in that
 * order, and the bus events run it again with the same house. accepts decides which types get a
 * tab, while filterBag fills the grid, so the two have to agree. Until setHouse is first called
 * the panel does not listen to the bus.
 */
#include "modules/inventory/GUIChestBag.h"

#include <algorithm>
#include <set>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "data/AchievementToItemRecords.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/cells/GUICell.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/inventory/ChestPanelParts.h"
#include "modules/inventory/HouseFields.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace chestbag {

const char* const kTabAllIcon = "static/data/gui/icons/tabAll.png";
constexpr PropertyBag::Field kKindSubtype = 2;
constexpr PropertyBag::Field kTplNoWeight = 20;
constexpr int kBusEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemDropped, BusEvent::kBagItemChanged};

int typeIdOf(int itemTplId) {
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    if (!tpl) return -1;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    if (!kind) return -1;
    const ItemSubType* subtype = world->getItemSubType(kind->m_fields.getInt(kKindSubtype));
    return subtype ? subtype->getTypeId() : -1;
}

/// The house's accepted kind ids; empty: every kind.
std::set<int> acceptedKinds(const House& house) {
    // A missing kinds field and an empty one mean the same, no restriction. find comes first so
    // that get is not asked for an absent field. The map's values are the kind ids, not its keys.
    std::set<int> kinds;
    const auto found = house.m_fields.find(HouseField::kItemKinds);
    if (found == house.m_fields.end()) return kinds;
    for (const auto& entry : house.m_fields.get<AmfLongMap<int>>(HouseField::kItemKinds)) kinds.insert(entry.second);
    return kinds;
}

}  // namespace chestbag


GUIChestBag::GUIChestBag(int width, int height) : GUIFrame(width, height) {
    m_tabs = chestparts::addTabs(*this, kTabsEventId);
    addAllItemsTab();

    m_header = createTabCaption(std::max(1, getWidth()), true);
    m_captionText = localizeCopy("Все предметы");
    m_caption = GUILabel::create(m_captionText, "static/data/font/large_bold.fnt", 0, 1, false);
    m_caption->setColor(Gui::getNamedColor("title"));
    m_caption->setLayoutIgnored(true);
    m_weightText = chestparts::createHeaderFigure();
    m_header->addChild(m_caption);
    m_header->addChild(m_weightText);
    addChild(m_header, 2.f, 2);

    m_pages = chestparts::createPages(this, std::max(1, getInnerWidth()));
    m_cells = chestparts::addCells(*this, *m_tabs, *m_header, m_pages, "bag");
    m_cells->setActionMask(0);
    m_cells->setDefaultButtonStyle(localizeCopy("добавить"), "Cyan");
    m_weightText->setPosition(m_header->getWidth() - m_header->getPaddingRight() - S(4.f), m_header->getHeight() / 2,
                              kAlignRight | kAlignCenterY);
}

GUIChestBag::~GUIChestBag() {
    if (m_listening)
        for (int id : chestbag::kBusEvents) Model::getInstance()->removeListener(id, this);
}

void GUIChestBag::addAllItemsTab() {
    m_tabs->addTab(GUILazySprite::create(chestbag::kTabAllIcon, 0.f), kAllItemsTab, false, 0.f);
    m_tabs->setTabAltText(kAllItemsTab, localizeCopy("Все предметы"));
}

// An item must lie in the bag, have a known template without the kTplNoWeight flag, and be of an
// accepted kind. With kinds 3 and 5 accepted, kind 4 is refused; with an empty set every kind
// passes. A clan house also refuses what cannot be traded.
bool GUIChestBag::accepts(const House& house, const ItemData& item) {
    if (item.getPlace("bag") <= 0) return false;
    const ItemTpl* tpl = World::getInstance()->getItemTpl(item.getItemTplId());
    if (!tpl || tpl->m_fields.getBool(chestbag::kTplNoWeight)) return false;
    const std::set<int> kinds = chestbag::acceptedKinds(house);
    if (!kinds.empty() && !kinds.count(tpl->m_fields.getInt(ItemTplBase::kKindId))) return false;
    return !house.m_fields.getBool(HouseField::kClan) || item.getTradable();
}

int GUIChestBag::countEligibleItems(int typeId) const {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    UserVO* user = world->getUserVO();
    if (!house || !user) return 0;
    int count = 0;
    for (const auto& entry : user->getBag().getItems()) {
        const ItemData& item = entry.second;
        if (!accepts(*house, item)) continue;
        if (typeId != kAllItemsTab && chestbag::typeIdOf(item.getItemTplId()) != typeId) continue;
        ++count;
    }
    return count;
}

void GUIChestBag::setHouse(int houseId) {
    m_houseId = houseId;
    // rebuildTabs may change m_tab, refresh filters by it and sets m_bagCount, and updateWeight
    // prints that count, so the order is fixed.
    rebuildTabs();
    refresh();
    updateWeight();
    // Events come back through setHouse, so without this check each one would register the panel
    // again.
    if (!m_listening) {
        for (int id : chestbag::kBusEvents) Model::getInstance()->addListener(id, this);
        m_listening = true;
    }
}

void GUIChestBag::rebuildTabs() {
    m_tabs->clearTabs();
    addAllItemsTab();
    World* world = World::getInstance();
    // Pointers, not copies: the container behind getItemTypes must stay alive and unchanged until
    // the loop below ends.
    std::vector<const ItemType*> types;
    for (const auto& entry : world->getItemTypes()) types.push_back(&entry.second);
    std::sort(types.begin(), types.end(), [](const ItemType* a, const ItemType* b) { return a->getId() < b->getId(); });
    for (const ItemType* type : types) {
        if (countEligibleItems(type->getId()) > 0) {
            m_tabs->addTab(GUILazySprite::create(type->getBigPicture(), 0.f), type->getId(), false, 0.f);
            m_tabs->setTabAltText(type->getId(), type->getTitle());
        } else if (m_tab == type->getId()) {
            m_tab = kAllItemsTab;
        }
    }
    // Covers a current tab whose id is not among the world's types, which the loop never compares.
    if (m_tabs->indexOfTag(m_tab) < 0) m_tab = kAllItemsTab;
    m_tabs->selectTab(m_tab, false);
}

void GUIChestBag::refresh() {
    World* world = World::getInstance();
    const House* house = world->getHouse(m_houseId);
    // An unknown house leaves the grid, the caption and the count as they were.
    if (!house) return;
    m_cells->filterBag(m_tab, house->m_fields.getBool(HouseField::kClan) ? 3 : 1, chestbag::acceptedKinds(*house));
    m_page = chestparts::showPage(*m_cells, *m_pages, m_page);
    if (m_tab == kAllItemsTab)
        m_captionText = localizeCopy("Все предметы");
    else if (const ItemType* type = world->getItemType(m_tab))
        m_captionText = type->getTitle();
    layoutCaption();
    UserVO* user = world->getUserVO();
    // All occupied bag slots, including items this chest refuses, since the figure is set against
    // the size of the whole bag.
    m_bagCount = user ? user->getBag().countOccupied("bag") : 0;
}

void GUIChestBag::updateWeight() {
    UserVO* user = World::getInstance()->getUserVO();
    const int size = user ? Utils::serverInt(user->getAttr("bagSize")) : 0;
    m_weightText->setText(chestparts::usageText(localizeCopy("Вес"), m_bagCount, size));
    m_weightWidth = m_weightText->getWidth();
    // refresh already placed the caption, but with the width of the previous figure; now the new
    // width is known.
    layoutCaption();
}

void GUIChestBag::layoutCaption() {
    // With a header of 400, a figure of 100 and S returning its argument, 300 is left: the text
    // may take 300 - 16 = 284 and is centred at 150.
    const int width = m_header->getWidth() - m_weightWidth;
    m_caption->setText(m_captionText, std::max(0, width - S(16.f)), 1, false);
    m_caption->setPosition(width / 2, m_header->getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

void GUIChestBag::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (eventId == kTabsEventId && code == GUITabPanel::kUiTabSelected) {
        m_tab = point.y;
        m_page = 0;
        refresh();
        return;
    }
    if (chestparts::turnPage(sender, code, point.y, *m_pages, *m_cells, m_page)) return;
    // Reached when turnPage did not claim the event. The card is given the house id along with the
    // place, which ties it to this chest.
    if (eventId == MainGUI::kItemCellEventId && code == kUiClicked)
        chestparts::showItemCard(sender, "bag", m_houseId);
}

void GUIChestBag::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    // A house id of 0 means none is set, so there is nothing to filter for. Otherwise the panel
    // rebuilds at once for each of these events, keeping m_tab and m_page where they still fit.
    if ((eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
         eventId == BusEvent::kBagItemDropped) &&
        m_houseId != 0)
        setHouse(m_houseId);
    GUIFrame::onEvent(eventId, sender, params);
}
