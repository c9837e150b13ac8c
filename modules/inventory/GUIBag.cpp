/*
 * Shows the bag's items as a paged grid with a strip of type tabs, a title line and a slot count.
 * Data flows from the user's bag through rebuild: rebuildTabs settles which tab is valid,
 * rebuildCells filters the grid by it and counts the slots, and updateWeightText prints that
 * count. Bus and fight events mostly clear m_built or m_fightStateApplied, and update or onOpen
 * later do the work those flags ask for. The current tab, page and tab scroll outlive a closing,
 * while the cells and the tabs do not.
 */
#include "modules/inventory/GUIBag.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/utils/ServerNumbers.h"
#include "engine/platform/Platform.h"
#include "gui/ButtonTemplates.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/fight/model/FightModel.h"
#include "modules/inventory/GUIAllItemsTabSettingsPanel.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "modules/main_screen/WindowCallRecorder.h"
#include "records/ItemClassRecords.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "user/UserVO.h"
#include "world/World.h"

using Gui::Units::S;

namespace bagwin {

const char* const kBagTile = "static/data/gui/bagtile.png";
const char* const kTabAllIcon = "static/data/gui/icons/tabAll.png";
const char* const kTabRepairIcon = "static/data/gui/icons/tabRepair.png";
const char* const kSwitchTileset = "static/data/gui/tilesets/general/buttons/btn_light_yellow_shadow_h34_";
constexpr PropertyBag::Field kKindSubtype = 2;
constexpr PropertyBag::Field kSettingsSurvival = 86;  // "survival"
constexpr int kFightEvents[] = {BusEvent::kFightItemStatus, BusEvent::kFightStateRead, BusEvent::kFightFinished};
constexpr int kBusEvents[] = {BusEvent::kUserInfoApplied, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped,
                              BusEvent::kBagFilterSaved};

/// The item type id through template "kindId", kind field 2, subtype "typeId"; -1 without one.
int typeIdOfTemplate(int itemTplId) {
    // The walk goes template, kind, subtype, type, and a gap at any step ends it. The -1 it then
    // gives has the same value as kAllItemsTab, so selectTemplateTab tests for it before using the
    // result as a tab.
    World* world = World::getInstance();
    const ItemTpl* tpl = world->getItemTpl(itemTplId);
    if (!tpl) return -1;
    const ItemKind* kind = world->getItemKind(tpl->m_fields.getInt(ItemTplBase::kKindId));
    if (!kind) return -1;
    const ItemSubType* subtype = world->getItemSubType(kind->m_fields.getInt(kKindSubtype));
    return subtype ? subtype->getTypeId() : -1;
}

UserVO* user() {
    World* world = World::getInstance();
    return world ? world->getUserVO() : nullptr;
}

}  // namespace bagwin

using namespace bagwin;

// The tab strip, header and page arrows are made before the grid because the row count comes from
// the height they leave. No item is read here: m_built stays false, so the first opening fills the
// window.
GUIBag::GUIBag(float width, float height, int tabStripRightInset)
    : GUIFrame(static_cast<int>(width), static_cast<int>(height)) {
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(kAlignCenterX | kAlignTop);  // 0x11
    clearFlags(kFlagOpen);
    setVisible(false);
    setDraggable(false);
    setRaiseOnActivate(false);
    const int inner = std::max(1, getInnerWidth());

    m_tabs = GUITabPanel::createBig(inner);
    m_tabs->setSidePaddings(0, tabStripRightInset);
    m_tabs->setKeepScrollOnPress(true);
    m_tabs->setTarget(this, kTabsEventId);
    m_tabs->addTab(GUILazySprite::create(kTabAllIcon, 0.f), kAllItemsTab, false, 0.f);
    m_tabs->setTabAltText(kAllItemsTab, localizeCopy("Все предметы"));
    addChild(m_tabs, 2.f, 1);

    m_header = createTabCaption(std::max(1, getWidth()), true);
    m_header->setLayout(kLayoutHorizontal, 0);
    m_header->setLayoutAlign(kAlignCenterY | kAlignRight);  // 10
    m_header->setPadding(S(8.f), m_header->getPaddingBottom(), S(8.f), m_header->getPaddingTop());
    m_titleText = localizeCopy("Все предметы");
    m_title = GUILabel::create(m_titleText, "static/data/font/large_bold.fnt", 0, 1, false);
    m_title->setColor(Gui::getNamedColor("title"));
    // layoutTitle places the title by hand, so the header's right-aligned layout must leave it
    // out.
    m_title->setLayoutIgnored(true);
    m_settingsButton = GUISpriteButton::create(Gui::getGearIconPath());
    m_settingsButton->setTarget(this, 0);
    m_weightText = GUICustomRichTextView::create(0.f, 0.f);
    m_weightText->setAutoWidth(true);
    RichTextStyle style = m_weightText->currentStyle();
    style.m_color = cocos2d::ccColor3B{100, 50, 22};
    style.m_bold = true;
    style.setFont("static/data/font/normal.fnt");
    m_weightText->pushStyle(style);
    m_switchButton = Gui::Default::createTextButton(
        kSwitchTileset, kSwitchTileset, "static/data/font/normal_bold.fnt", Gui::getNamedColor("title"),
        localizeCopy("Персонаж"), [] {
            EventParams params;
            params["switch"] = std::string("pers");
            Model::getInstance()->post(BusEvent::kPersWindowSwitch, params);
        });
    m_switchButton->setLayoutIgnored(true);
    m_header->addChild(m_title);
    m_header->addChild(m_weightText);
    m_header->addChild(m_settingsButton);
    m_header->addChild(m_switchButton);
    m_switchButton->setPosition(m_header->getPaddingLeft(), m_header->getHeight() / 2, kAlignLeft | kAlignCenterY);
    addChild(m_header, 1.f, 2);

    // The panel is not added as a child here; setParentFrame hangs it into the frame that holds
    // the bag, and a click on the gear gives it its place.
    m_settingsPanel = std::make_shared<GUIAllItemsTabSettingsPanel>();
    m_settingsPanel->init();
    m_settingsPanel->setLayoutIgnored(true);
    m_settingsPanel->close();

    m_pages = GUIArrowScroll::create(false, true);
    m_pages->setSize(inner, m_pages->getHeight());
    m_pages->setTarget(this, 0);
    addChild(m_pages, 4.f, 4);

    m_grid = GUIFrame::createAutoSized();
    m_grid->setLayout(kLayoutVertical, 0);
    m_grid->setPadding(m_grid->getPaddingLeft(), m_grid->getPaddingBottom(), S(8.f), m_grid->getPaddingTop());
    auto tile = GUISprite::create(kBagTile);
    // A missing or stand-in tile (no atlas frame, a few pixels wide) counts cells of the usual size:
    // measured as it is, a 5 px stand-in made some 15,000 cells.
    constexpr int kFallbackTile = 40;
    const int tileWidth = tile ? std::max(tile->getWidth(), kFallbackTile) : kFallbackTile;
    const int tileHeight = tile ? std::max(tile->getHeight(), kFallbackTile) : kFallbackTile;
    const int columns = std::max(1, getInnerWidth() / tileWidth);
    // The height left for cells once the other three parts and the grid's padding are taken off.
    // It can be negative in a small window, say -50 / 40 = -1, and the clamp below turns that into
    // one row.
    const int free = getInnerHeight() - m_tabs->getHeight() - m_header->getHeight() - m_pages->getHeight() -
                     m_grid->getPaddingTop() - m_grid->getPaddingBottom();
    const int rows = std::max(1, free / tileHeight);
    // The grid takes its full size now and makes its cells at the first fill (a closed bag shows
    // none, and the main screen makes this window at every entry into the world).
    m_cells = GUIItemCells::create(kBagTile, 0, 0, "bag");
    m_cells->setCellsTarget(this);
    m_cellColumns = columns;
    m_cellRows = rows;
    const int cellHeight = tile ? static_cast<int>(tile->getImageHeight() * tile->getScaleY()) : 0;
    m_cells->setSize(m_cells->getPaddingLeft() + m_cells->getPaddingRight() + columns * m_cells->getCellWidth(),
                     m_cells->getPaddingBottom() + m_cells->getPaddingTop() + rows * cellHeight);
    m_grid->addChild(m_cells);
    addChild(m_grid, 3.f, 3);
    updateLayout();

    // Both models are given a plain this, so the destructor has to take it out again, from the
    // same two lists of ids.
    for (int id : kFightEvents) FightModel::getInstance()->addListener(id, this);
    for (int id : kBusEvents) Model::getInstance()->addListener(id, this);
}

GUIBag::~GUIBag() {
    for (int id : kFightEvents) FightModel::getInstance()->removeListener(id, this);
    for (int id : kBusEvents) Model::getInstance()->removeListener(id, this);
}

// ---- counting and texts ----------------------------------------------------------------------

int GUIBag::countItemsOfTab(int tab) {
    UserVO* vo = user();
    if (!vo) return 0;
    int count = 0;
    for (const auto& entry : vo->getBag().getItems()) {
        const ItemData& item = entry.second;
        if (item.getPlace("bag") == 0) continue;
        if (tab == kRepairTab) {
            // A maximum of 0 means there is no durability to lose, so such an item does not count.
            // With a maximum of 50, a durability of 30 counts as damaged and 50 does not.
            const int max = item.getMaxDurability();
            if (max != 0 && item.getDurability() < max) ++count;
        } else if (typeIdOfTemplate(item.getItemTplId()) == tab) {
            ++count;
        }
    }
    return count;
}

std::string GUIBag::weightText(int used, int capacity) {
    const std::string word = localizeCopy("Вес");
    // Only a real overrun turns red: 30 of 30 stays plain, 32 of 30 becomes {sys 32/30, 0xFF0000}.
    // The colour needs 8 characters and the closing zero, which fits the buffer of 16.
    if (capacity < used) {
        char colour[16];
        std::snprintf(colour, sizeof colour, "0x%06X", 0xFF0000);
        return word + "<b>: {sys " + std::to_string(used) + "/" + std::to_string(capacity) + ", " + colour + "}</b>";
    }
    return word + "<b>: " + std::to_string(used) + "/" + std::to_string(capacity) + "</b>";
}

// ---- the rebuild -----------------------------------------------------------------------------

void GUIBag::rebuild() {
    // The order matters. rebuildTabs may move m_tab back to the all-items tab, rebuildCells
    // filters by m_tab and sets m_usedSlots, and updateWeightText prints m_usedSlots; run earlier,
    // the text would show the old count.
    rebuildTabs();
    rebuildCells();
    updateWeightText();
    m_built = true;
    m_fightStateApplied = true;
    ++m_rebuildCount;
}

void GUIBag::rebuildTabs() {
    // The scroll is read before clearTabs loses it. After a closing the strip is empty, and the
    // value onClose saved must stay.
    if (m_tabs->getTabCount() > 0) m_tabScroll = m_tabs->getFirstVisible();
    m_tabs->clearTabs();
    m_tabs->addTab(GUILazySprite::create(kTabAllIcon, 0.f), kAllItemsTab, false, 0.f);
    m_tabs->setTabAltText(kAllItemsTab, localizeCopy("Все предметы"));

    World* world = World::getInstance();
    std::vector<ItemType> types;
    for (const auto& entry : world->getItemTypes()) types.push_back(entry.second);
    std::sort(types.begin(), types.end(), [](const ItemType& a, const ItemType& b) { return a.getOrder() < b.getOrder(); });
    for (const ItemType& type : types) {
        // A type without items gets no tab. If it was the current one, for instance because its
        // last item was dropped, the bag goes back to all items.
        if (countItemsOfTab(type.getId()) != 0) {
            m_tabs->addTab(GUILazySprite::create(type.getBigPicture(), 0.f), type.getId(), false, 0.f);
            m_tabs->setTabAltText(type.getId(), localizeCopy(type.getTitle()));
        } else if (m_tab == type.getId()) {
            m_tab = kAllItemsTab;
            m_tabScroll = 0;
        }
    }
    const bool survival = world->getSettings().m_fields.getDouble(kSettingsSurvival) > 0;
    // The repair tab needs at least one damaged item, and a survival setting above 0 suppresses it
    // even then. In both cases a current repair tab gives way to the all-items tab.
    if (countItemsOfTab(kRepairTab) == 0 || survival) {
        if (m_tab == kRepairTab) {
            m_tab = kAllItemsTab;
            m_tabScroll = 0;
        }
    } else {
        m_tabs->addTab(GUILazySprite::create(kTabRepairIcon, 0.f), kRepairTab, false, 0.f);
        m_tabs->setTabAltText(kRepairTab, localizeCopy("Ремонт"));
    }
    // A current tab that is no item type at all has no tab either.
    if (m_tabs->indexOfTag(m_tab) < 0) {
        m_tab = kAllItemsTab;
        m_tabScroll = 0;
    }
    m_tabs->selectTab(m_tab, true);
    m_tabs->setRange(m_tabScroll, m_tabs->getVisibleCount());
}

// Const for callers, yet the first call builds the cells, which is why m_cellsMade is mutable.
// Code that must not create cells, such as applyFightState and onClose, uses m_cells behind a
// check of m_cellsMade instead.
const std::shared_ptr<GUIItemCells>& GUIBag::getCells() const {
    if (!m_cellsMade) {
        m_cellsMade = true;
        m_cells->build(m_cellColumns, m_cellRows);
    }
    return m_cells;
}

void GUIBag::rebuildCells() {
    getCells();
    if (m_tab == kAllItemsTab) {
        const std::list<int>& types = m_settingsPanel->getShownTypes();
        m_cells->filterBagByLevel(types, m_settingsPanel->getQualities(), m_settingsPanel->getMinLevel(),
                                  m_settingsPanel->getMaxLevel());
    } else {
        m_cells->filterBag(m_tab, 0, {});
    }
    // Pages count from 0. When the filter leaves fewer pages, the grid returns to the first, not
    // the last: page 3 with three pages left becomes 0. The check must follow the filtering, which
    // decides the page count.
    if (m_page >= m_cells->getPageCount()) m_page = 0;
    m_cells->showPage(m_page);
    m_pages->setPageCount(m_cells->getPageCount());
    m_pages->setPage(m_page);

    m_settingsButton->setVisible(false);
    if (m_tab == kAllItemsTab) {
        m_titleText = localizeCopy("Все предметы");
        m_settingsButton->setVisible(true);
    } else if (m_tab == kRepairTab) {
        m_titleText = localizeCopy("Ремонт");
    } else if (const ItemType* type = World::getInstance()->getItemType(m_tab)) {
        m_titleText = localizeCopy(type->getTitle());
    }
    layoutTitle();

    UserVO* vo = user();
    // Counted over the whole bag, not the filtered tab, so switching tabs does not change the
    // figure.
    m_usedSlots = vo ? vo->getBag().countOccupied("bag") : 0;
    m_cells->refreshCells();
    m_cells->selectCellsByItemIds(m_findTarget.getIds());
}

void GUIBag::updateWeightText() {
    UserVO* vo = user();
    const int capacity = vo ? Utils::serverInt(vo->getAttr("bagSize")) : 0;
    m_weightText->setText(weightText(m_usedSlots, capacity));
    m_header->updateLayout();
    layoutTitle();
}

void GUIBag::layoutTitle() {
    // The title gets the line left of the count and the gear. If S returned its argument, an inner
    // width of 400 with a count of 80 would leave 400 - 80 - 12 = 308; a visible gear of 30 takes
    // 42 more, giving 266 and a centre at 133.
    int free = m_header->getInnerWidth() - m_weightText->getWidth() - S(12.f);
    if (m_settingsButton->isVisible()) free -= S(12.f) + m_settingsButton->getWidth();
    m_title->setText(m_titleText, std::max(0, free), 1, false);  // centred in the free line
    m_title->setPosition(free / 2, m_header->getHeight() / 2, kAlignCenterX | kAlignCenterY);
}

// ---- entry points ----------------------------------------------------------------------------

void GUIBag::invalidate() {
    m_built = false;
    if (isOpen()) rebuild();
}

void GUIBag::refreshCells() {
    MainScreen::WindowCallRecorder::record("GUIBag", "refreshCells");
    // getCells would build the cells of a closed bag, so a closed bag is only marked.
    if (isOpen())
        getCells()->refreshCells();
    else
        m_built = false;
}

void GUIBag::showQuestTarget(const TargetObjectVO& target) {
    MainScreen::WindowCallRecorder::record("GUIBag", "showQuestTarget", target.getSubType());
    // Stored even while closed, because onOpen applies it later. A target without ids replaces the
    // old one but switches no tab.
    m_findTarget = target;
    if (isOpen() && !m_findTarget.getIds().empty()) applyFindTarget();
}

void GUIBag::clearQuestTargets() {
    MainScreen::WindowCallRecorder::record("GUIBag", "clearQuestTargets");
    m_findTarget = TargetObjectVO();
    m_built = false;
    if (isOpen()) rebuild();
}

// The strip must already list the tabs, since the index is looked up there. A type without items
// has no tab: nothing scrolls, and the closing rebuild moves m_tab back to all items. With
// fallBack false an unresolved template keeps the current tab, though the page still returns to
// the first.
void GUIBag::selectTemplateTab(int itemTplId, bool fallBack) {
    const int type = typeIdOfTemplate(itemTplId);
    if (type != -1)
        m_tab = type;
    else if (fallBack)
        m_tab = kAllItemsTab;
    const int index = m_tabs->indexOfTag(m_tab);
    if (type != -1 && index >= 0) m_tabs->setRange(index, m_tabs->getVisibleCount());
    if (type != -1 && index >= 0) m_tabScroll = m_tabs->getFirstVisible();
    m_page = 0;
    rebuild();
}

void GUIBag::applyFindTarget() {
    const std::vector<int>& ids = m_findTarget.getIds();
    // The strip must list the type's tab before it can scroll to it.
    if (!m_built) rebuild();
    selectTemplateTab(ids.empty() ? 0 : ids.front(), true);
}

void GUIBag::showItemTplTab(int itemTplId) {
    if (!m_built) rebuild();
    selectTemplateTab(itemTplId, false);
}

void GUIBag::applyFightState() {
    if (m_cellsMade) m_cells->updateUsability();
    m_fightStateApplied = true;
}

void GUIBag::resetGear() { m_settingsButton->load(Gui::getGearIconPath(), 0.f); }

// ---- events ------------------------------------------------------------------------------------

void GUIBag::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    const bool fromFight = sender == FightModel::getInstance();
    if (fromFight && (eventId == BusEvent::kFightItemStatus || eventId == BusEvent::kFightStateRead ||
                      eventId == BusEvent::kFightFinished)) {
        m_fightStateApplied = false;
        if (isOpen()) applyFightState();
        if (eventId == BusEvent::kFightItemStatus) m_built = false;
    } else if (eventId == BusEvent::kBagFilterSaved) {
        resetGear();
        m_built = false;
    } else if (eventId == BusEvent::kUserInfoApplied || eventId == BusEvent::kBagItemChanged ||
               eventId == BusEvent::kBagItemDropped) {
        // Marking is enough: ten item events between two updates cost one rebuild.
        m_built = false;
    }
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIBag::update(float dt) {
    if (isOpen() && !m_built) rebuild();
    GUIFrame::update(dt);
}

void GUIBag::onOpen() {
    // The goal's tab can be chosen once the strip is filled. The last check matters when the bag
    // was built while closed, say by showItemTplTab, and a fight then finished; a rebuild during
    // the opening sets that flag itself.
    if (!m_built) rebuild();
    if (!m_findTarget.getIds().empty()) applyFindTarget();
    if (!m_fightStateApplied) applyFightState();
    GUIFrame::onOpen();
}

void GUIBag::onClose() {
    m_settingsPanel->close();
    resetGear();
    GUIFrame::onClose();
    if (m_cellsMade) {
        // The cells go with their items; the next opening makes them again.
        m_cells->setItems({});
        m_cells->showPage(0);
        m_cells->releaseCells();
        m_cellsMade = false;
    }
    // Saved before the strip is emptied, as rebuildTabs reads no scroll from a strip without tabs.
    // m_tab and m_page stay, so the next opening returns to them if they still exist.
    m_tabScroll = m_tabs->getFirstVisible();
    m_tabs->clearTabs();
    m_built = false;
}

void GUIBag::setParentFrame(GUIFrame* frame) {
    GUIFrame::setParentFrame(frame);
    // The filter panel is a sibling of the bag, not its child, so it has to follow when the bag
    // gets a new frame. The comparison keeps it from being added twice; a null frame leaves it
    // where it is.
    if (frame && m_settingsPanel && m_settingsPanel->getParentFrame() != frame) {
        if (GUIFrame* old = m_settingsPanel->getParentFrame()) old->removeChild(m_settingsPanel, false);
        frame->addChild(m_settingsPanel, 0.f, 0);
    }
}

void GUIBag::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (!sender) return;
    if (eventId == kTabsEventId && code == GUITabPanel::kUiTabSelected) {
        // For this event point.y carries the tab's tag. Refilling the cells is enough, since
        // choosing a tab changes neither the bag's contents nor the slot count.
        m_tab = point.y;
        m_page = 0;
        rebuildCells();
        if (m_settingsPanel->isOpen()) {
            resetGear();
            m_settingsPanel->close();
        }
        return;
    }
    if (sender == m_pages.get() && code == 320) {
        m_page = point.y;
        rebuildCells();
        return;
    }
    if (sender == m_settingsButton.get() && code == kUiClicked) {
        resetGear();
        if (m_settingsPanel->isOpen()) {
            m_settingsPanel->close();
            return;
        }
        GUIFrame* parent = m_settingsPanel->getParentFrame();
        // The panel belongs to another frame, so the point goes from the button through world
        // space into that frame. With a button 30 wide and S returning its argument, it starts at
        // x 15 + 80 = 95 and y -20, and the panel's top right corner is put there.
        const cocos2d::CCPoint corner = m_settingsButton->nodeToWorld(cocos2d::CCPoint(
            static_cast<float>(m_settingsButton->getWidth() / 2 + S(80.f)), static_cast<float>(-S(20.f))));
        const cocos2d::CCPoint local = parent ? parent->worldToNode(corner) : corner;
        m_settingsPanel->open();
        m_settingsPanel->setPosition(static_cast<int>(local.x), static_cast<int>(local.y), kAlignRight | kAlignTop);
        return;
    }
    if (eventId == MainGUI::kItemCellEventId && code == kUiClicked) {
        auto* cell = dynamic_cast<GUIItemCell*>(sender);
        World* world = World::getInstance();
        auto gui = world ? world->getMainGUI() : nullptr;
        if (!cell || !gui || cell->isEmpty()) return;
        EventParams params;
        params["place"] = std::string("bag");
        params["itemTplId"] = cell->getItemId();
        params["itemData"] = cell->getItemData();
        gui->showItemInfo(params);
    }
}
