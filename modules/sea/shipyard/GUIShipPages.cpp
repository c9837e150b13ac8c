#include "modules/sea/shipyard/GUIShipPages.h"

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/names/FontPaths.h"
#include "engine/platform/Platform.h"
#include "gui/DefaultStyles.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/Tileset.h"
#include "gui/cells/GUIItemCells.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUIProgressBar.h"
#include "modules/character/HeroSlotCell.h"
#include "modules/main_screen/WindowCallLog.h"
#include "modules/sea/shipyard/GUIShipRows.h"
#include "records/AmfContainers.h"
#include "records/ItemClassRecords.h"
#include "records/Settings.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

constexpr PropertyBag::Field kSeaportShipSlots = 5;  // "seaportSettings" "shipSlots"
const char* const kPageStateTiles = "static/data/gui/tilesets/progressbars/progressBarPanel";
const char* const kPageBagTile = "static/data/gui/bagtile.png";
constexpr int kShipEvents[] = {BusEvent::kShipInfo, BusEvent::kShipStateChanged, BusEvent::kShipItemChanged,
                               BusEvent::kShipItemDropped};

void recordPageCall(const char* cls, const char* op, std::string args = std::string()) {
    MainScreen::WindowCallLog::record(cls, op, std::move(args));
}

void stopShipEvents(EventListener* listener) {
    for (int id : kShipEvents) Model::getInstance()->removeListener(id, listener);
}

}  // namespace

// ---- GUIShipEquipmentPanel ----

GUIShipEquipmentPanel::GUIShipEquipmentPanel(int width, int editable) : m_editable(editable) {
    setSize(width, 0);
    setLayout(kLayoutHorizontal, S(8.f));
    setAutoHeight(true);
    World* world = World::getInstance();
    const PropertyBag& seaport = world->getSeaportSettings().m_fields;
    if (!seaport.count(kSeaportShipSlots)) return;
    for (const auto& entry : seaport.get<AmfMap<int>>(kSeaportShipSlots)) {
        const Slot* slot = world->findSlotByShipMask(entry.second);
        if (!slot) continue;
        auto cell = std::make_shared<HeroSlotCell>(std::string(), "shipSlot", slot->getPicture(), 1, true,
                                                   scaleToScreen(2.f));
        cell->init();
        // An editable cell takes items through its source; a read-only one takes no input.
        if (m_editable)
            cell->setSource(std::string());
        else
            cell->setInteractive(false);
        cell->setSlotId(entry.second);
        addChild(cell);
    }
}

void GUIShipEquipmentPanel::reset() {
    m_shipId.clear();
    // Setting a source makes a cell take items: a read-only panel's cells keep none.
    if (m_editable)
        for (const auto& child : getChildren())
            if (auto cell = std::dynamic_pointer_cast<HeroSlotCell>(child)) cell->setSource(cell->getSource());
    stopShipEvents(this);
}

void GUIShipEquipmentPanel::refresh() {
    recordPageCall("GUIShipEquipmentPanel", "refresh", m_shipId);
}

// ---- GUIUpgradeShipPage ----

GUIUpgradeShipPage::GUIUpgradeShipPage(int width, int height, int editable) {
    setSize(width, height);
    setPadding(0, S(2.f), S(8.f), 0);

    m_placeholder =
        GUILabel::create(localize(std::string("Выберите корабль")), "static/data/font/normal.fnt", 0, 1, false);
    m_placeholder->setColor(Gui::getNamedColor("title"));
    m_placeholder->setPosition(width / 2, height / 2, 3);
    addChild(m_placeholder);

    m_content = GUIFrame::create();
    m_content->setSize(getInnerWidth(), getInnerHeight());
    m_content->setHidden(true);
    m_content->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    m_content->setClipping(true, true);

    m_background = GUILazySprite::create(std::string(), 0.f);
    m_background->setPosition(m_content->getWidth() / 2, m_content->getHeight() / 2, 3);
    m_background->setHidden(true);
    m_background->addListener(GUISprite::kImageChangedEvent, this);
    m_content->addChild(m_background);

    m_topPanel = std::make_shared<GUIShipTopPanel>(m_content->getInnerWidth());
    m_topPanel->init();
    m_topPanel->setPosition(m_content->getWidth() / 2, m_content->getHeight() - m_content->getPaddingTop(), 0x11);
    m_content->addChild(m_topPanel);

    m_equipment = std::make_shared<GUIShipEquipmentPanel>(m_content->getInnerWidth(), editable);
    m_equipment->init();
    m_equipment->setPosition(m_content->getWidth() / 2, m_content->getPaddingBottom() + S(16.f), 0x21);
    m_content->addChild(m_equipment);

    addChild(m_content);
}

GUIUpgradeShipPage::~GUIUpgradeShipPage() {
    if (m_background) m_background->removeListener(GUISprite::kImageChangedEvent, this);
}

void GUIUpgradeShipPage::reset() {
    m_placeholder->setHidden(false);
    m_content->setHidden(true);
    m_topPanel->reset();
    m_equipment->reset();
    m_background->load(std::string(), 0.f);
    m_background->setHidden(true);
}

void GUIUpgradeShipPage::setShip(const std::string& shipId) {
    recordPageCall("GUIUpgradeShipPage", "setShip", shipId);
}

// ---- GUIStatsShipPage ----

GUIStatsShipPage::GUIStatsShipPage(int width, int height) {
    setSize(width, height);
    setPadding(S(16.f), S(16.f), S(16.f), S(16.f));
    setLayout(kLayoutVertical, S(8.f));
    setLayoutAlign(0x14);
    m_statsFrame = GUIFrame::create();
    m_statsFrame->setWidth(getInnerWidth());
    m_statsFrame->setPadding(S(4.f), S(4.f), S(4.f), S(4.f));
    m_statsFrame->setAutoHeight(true);
    m_statsFrame->setLayout(kLayoutVertical, 0);
    addChild(m_statsFrame);
    m_titleLabel = GUILabel::create("", "static/data/font/normal_bold.fnt", 0, 0, false);
    m_titleLabel->setColor(Gui::getNamedColor("title"));
    addChild(m_titleLabel);
}

void GUIStatsShipPage::refresh(const std::string& shipId) {
    recordPageCall("GUIStatsShipPage", "refresh", shipId);
}

// ---- GUIBagShipPage ----

GUIBagShipPage::GUIBagShipPage(int width, int height) {
    setSize(width, height);
    setLayout(kLayoutVertical, 0);
    setLayoutAlign(0x11);
    m_pager = GUIArrowScroll::create(false, true);
    m_pager->setTarget(this, 0);
    m_pager->setWidth(getInnerWidth());
    m_pager->setLayoutIgnored(true);
    m_pager->setPosition(getPaddingLeft(), getPaddingBottom(), 0x24);
    addChild(m_pager, 0, 4);

    auto tile = GUISprite::create(kPageBagTile);
    const int tileWidth = tile ? tile->getWidth() : 0;
    const int tileHeight = tile ? tile->getHeight() : 0;
    m_columns = tileWidth > 0 ? getInnerWidth() / tileWidth : 0;
    const int room = getHeight() - getPaddingTop() - getPaddingBottom() - m_pager->getHeight();
    m_rows = tileHeight > 0 && room > 0 ? room / tileHeight : 0;
    m_cells = GUIItemCells::create(kPageBagTile, m_columns, m_rows, "bag");
    addChild(m_cells, 0, 3);
}

void GUIBagShipPage::refresh(const std::string& shipId) {
    recordPageCall("GUIBagShipPage", "refresh", shipId);
}
