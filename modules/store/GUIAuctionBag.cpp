/*
 * Shows the bag items that may become lots as a paged grid, sized from the tile image and the
 * space left by the header and the pager. Bag events on the bus lead to refresh(), which filters
 * the bag again and brings the grid and the pager to the same page. A pager event changes the page
 * without filtering again. A click on a cell just opens the item's card, so no lot is started from
 * here.
 */
#include "modules/store/GUIAuctionBag.h"

#include <algorithm>

#include "core/events/BusEventIds.h"
#include "core/events/Model.h"
#include "core/log/Logger.h"
#include "engine/platform/Platform.h"
#include "gui/GUILabel.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

using Gui::Units::S;

namespace {

const char* const kBagTile = "static/data/gui/bagtile.png";
/// Tradable items (2) that are not clan items (4).
constexpr int kLotFilterFlags = 6;
constexpr int kCellActionMask = 2112;

}  // namespace

GUIAuctionBag::GUIAuctionBag(int width, int height) : GUIFrame(width, height) {}

// Takes off the three listeners added by init(), so the bus doesn't keep a pointer to a destroyed
// widget.
GUIAuctionBag::~GUIAuctionBag() {
    for (int id : {BusEvent::kBagItemsChanged, BusEvent::kBagItemChanged, BusEvent::kBagItemDropped})
        Model::getInstance()->removeListener(id, this);
}

void GUIAuctionBag::init() {
    GUIFrame::init();
    const int width = getWidth();
    const int height = getHeight();
    const int spacing = S(8.f);
    setLayout(kLayoutVertical, spacing);
    setLayoutAlign(kAlignCenterX | kAlignTop);

    auto header = GUIFrame::create(width, S(80.f));
    // A missing panel image leaves the header without a background, while its caption and height
    // stay the same.
    if (auto face = Tileset::createVertical(0, "static/data/gui/panels/panel11B.png",
                                            "static/data/gui/panels/panel11C.png",
                                            "static/data/gui/panels/panel11T.png", 8)) {
        // As the lot form's header: dense enough for the white caption to read over the window.
        face->setOpacity(208, false);
        header->addDecoration(face);
    }
    auto caption = GUILabel::create(localize("Создание лота"), "static/data/font/invert.fnt", 0, 0, false);
    caption->setLayoutIgnored(true);
    caption->setPosition(header->getWidth() / 2, header->getHeight() / 2, kAlignCenterX | kAlignCenterY);
    header->addChild(caption);

    // Made before the grid is measured, because the pager's height is taken from the space for the
    // rows.
    m_pager = GUIArrowScroll::create(false, true);
    m_pager->setTarget(this, 0);
    m_pager->setSize(width - S(16.f), m_pager->getHeight());

    // Without the tile image the cell size is unknown: no cells (one per pixel would be hundreds
    // of thousands).
    auto tile = GUISprite::create(kBagTile);
    const int tileWidth = tile ? tile->getWidth() : 0;
    const int tileHeight = tile ? tile->getHeight() : 0;
    // Two gaps separate the three stacked parts. With a height of 600, gaps of 8, a pager of 40
    // and a header of 80, 600 - 16 - 40 - 80 leaves 464, which holds 7 rows of a 64-pixel tile.
    const int gridHeight = height - 2 * spacing - m_pager->getHeight() - header->getHeight();
    // A loaded tile gives at least one column and one row even in too small a space; zero is kept
    // for the missing image.
    const int columns = tileWidth > 0 ? std::max(1, width / tileWidth) : 0;
    const int rows = tileHeight > 0 ? std::max(1, gridHeight / tileHeight) : 0;
    if (columns == 0 || rows == 0)
        Varnok::Log::Logger::getInstance()->write(Varnok::Log::Category::kErrors, "GUIAuctionBag::init()",
                                                  std::string("no cell tile ") + kBagTile);
    m_cells = GUIItemCells::create(kBagTile, columns, rows, "bag");
    m_cells->setCellsTarget(this);
    m_cells->setActionMask(kCellActionMask);

    addChild(m_pager);
    addChild(m_cells);
    addChild(header);

    Model* bus = Model::getInstance();
    bus->addListener(BusEvent::kBagItemsChanged, this);
    bus->addListener(BusEvent::kBagItemChanged, this);
    bus->addListener(BusEvent::kBagItemDropped, this);
    // The bus reports changes only, so the first fill has to be asked for, once the grid and the
    // pager both exist.
    refresh();
}

// Filtering comes first because it settles the page count. If page 2 of three was shown and two
// pages remain, 2 >= 2 sends the view back to page 0. The same test turns an empty result into
// page 0.
void GUIAuctionBag::refresh() {
    m_cells->filterBag(GUIItemCells::kAllTypes, kLotFilterFlags, {});
    if (m_page >= m_cells->getPageCount()) m_page = 0;
    m_cells->showPage(m_page);
    m_pager->setPageCount(m_cells->getPageCount());
    m_pager->setPage(m_page);
}

void GUIAuctionBag::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId == BusEvent::kBagItemsChanged || eventId == BusEvent::kBagItemChanged ||
        eventId == BusEvent::kBagItemDropped)
        refresh();
    GUIFrame::onEvent(eventId, sender, params);
}

void GUIAuctionBag::onWidgetEvent(GUIWidget* sender, int eventId, int code, const UiEventPoint& point) {
    if (sender && sender == m_pager.get() && code == 320) {
        // The pager passes the new page in point.y. Storing it lets a later bag event refill the
        // grid without losing the player's place.
        m_page = point.y;
        m_cells->showPage(m_page);
        return;
    }
    if (code == kUiClicked && eventId == kCellClickId) {
        // Other senders may use the same event id, so anything that isn't an item cell is ignored.
        auto* cell = dynamic_cast<GUIItemCell*>(sender);
        if (!cell) return;
        std::shared_ptr<MainGUI> gui = World::getInstance()->getMainGUI();
        if (!gui) return;
        EventParams params;
        // The place tells the card which state to open in; the other entries carry the clicked
        // cell's template, item data and store offer.
        params["place"] = std::string("lot");
        params["itemTplId"] = cell->getItemId();
        params["itemData"] = cell->getItemData();
        params["npcItem"] = cell->getNpcItem();
        gui->showItemInfo(params);
    }
}
