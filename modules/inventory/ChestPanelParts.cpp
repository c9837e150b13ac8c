/*
 * Builds the shared pieces of a chest panel and handles their paging. A panel is put together from
 * the top: addTabs sets up its column layout, a header follows, and addCells measures what height
 * is left and fills it with the grid. Afterwards showPage and turnPage keep the grid and the page
 * arrows on the same page. No state is held here; the caller owns the page number and passes it
 * in.
 */
#include "modules/inventory/ChestPanelParts.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "gui/GUISprite.h"
#include "gui/GuiUnits.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"
#include "gui/widgets/GUITabPanel.h"
#include "gui/widgets/TabCaption.h"
#include "modules/item_cells/GUIItemCell.h"
#include "modules/item_cells/GUIItemCells.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace chestparts {

namespace {
const char* const kBagTile = "static/data/gui/bagtile.png";
constexpr int kFallbackTile = 40;
}  // namespace

std::shared_ptr<GUIArrowScroll> createPages(GUIWidget* target, int width) {
    auto pages = GUIArrowScroll::create(false, true);
    pages->setSize(width, pages->getHeight());
    pages->setTarget(target, 0);
    pages->setLayoutIgnored(true);
    return pages;
}

// Whole tiles only: with 40 by 40 tiles, 330 by 250 gives 330 / 40 = 8 columns and 250 / 40 = 6
// rows, the remainder staying empty.
std::shared_ptr<GUIItemCells> createCells(GUIWidget* target, int innerWidth, int freeHeight, const std::string& name) {
    auto tile = GUISprite::create(kBagTile);
    // The fallback covers a missing image as well as one of zero size, which would otherwise be a
    // divisor of 0 below.
    const int tileWidth = tile && tile->getWidth() > 0 ? tile->getWidth() : kFallbackTile;
    const int tileHeight = tile && tile->getHeight() > 0 ? tile->getHeight() : kFallbackTile;
    const int columns = std::max(1, innerWidth / tileWidth);
    // The free height may be zero or negative in a low panel; there is still one row.
    const int rows = std::max(1, freeHeight / tileHeight);
    auto cells = GUIItemCells::create(kBagTile, columns, rows, name);
    cells->setCellsTarget(target);
    return cells;
}

std::shared_ptr<GUICustomRichTextView> createHeaderFigure() {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    // Starts from a copy of the view's current style, so whatever is not set here keeps its value.
    RichTextStyle style = view->currentStyle();
    style.m_color = cocos2d::ccColor3B{100, 50, 22};
    style.m_bold = true;
    style.setFont("static/data/font/normal.fnt");
    view->pushStyle(style);
    view->setLayoutIgnored(true);
    return view;
}

std::shared_ptr<GUITabPanel> addTabs(GUIFrame& panel, int eventId) {
    panel.setLayout(GUIFrame::kLayoutVertical, 0);
    panel.setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);  // 17
    auto tabs = GUITabPanel::createBig(std::max(1, panel.getInnerWidth()));
    tabs->setTarget(&panel, eventId);
    panel.addChild(tabs, 3.f, 1);
    return tabs;
}

std::shared_ptr<GUIFrame> createButtonHeader(int width) {
    using Gui::Units::S;
    auto header = createTabCaption(std::max(1, width), true);
    header->setLayout(GUIFrame::kLayoutHorizontal, S(8.f));
    header->setLayoutAlign(GUIWidget::kAlignCenterY | GUIWidget::kAlignLeft);  // 6
    header->setPadding(S(8.f), 0, S(8.f), 0);
    // The caption's own height is kept when it exceeds S(36).
    header->setSize(header->getWidth(), std::max(header->getHeight(), S(36.f)));
    return header;
}

std::shared_ptr<GUIItemCells> addCells(GUIFrame& panel, const GUIWidget& tabs, const GUIWidget& header,
                                       const std::shared_ptr<GUIArrowScroll>& pages, const std::string& name) {
    // The arrows are ignored by the layout, so their height has to be subtracted here or the grid
    // would cover them.
    const int free = panel.getInnerHeight() - tabs.getHeight() - header.getHeight() - pages->getHeight();
    auto cells = createCells(&panel, std::max(1, panel.getInnerWidth()), free, name);
    panel.addChild(cells, 1.f, 3);
    panel.addChild(pages, 4.f, 4);
    panel.updateLayout();
    // The layout skips the arrows, hence the position by hand, inside the panel's padding.
    pages->setPosition(panel.getPaddingLeft(), panel.getPaddingBottom(),
                       GUIWidget::kAlignLeft | GUIWidget::kAlignBottom);
    return cells;
}

void setChestButtons(GUIItemCells& cells, bool viewOnly) {
    cells.setActionMask(0);
    if (viewOnly)
        cells.setDefaultButtonStyle(localizeCopy("инф."), "Blue");
    else
        cells.setDefaultButtonStyle(localizeCopy("взять"), "Red");
}

int showPage(GUIItemCells& cells, GUIArrowScroll& pages, int page) {
    // Pages count from 0: with 3 pages left, page 3 falls back to 0, while page 2 stays.
    if (page >= cells.getPageCount()) page = 0;
    cells.showPage(page);
    pages.setPageCount(cells.getPageCount());
    pages.setPage(page);
    return page;
}

bool turnPage(const GUIWidget* sender, int code, int pointY, const GUIArrowScroll& pages, GUIItemCells& cells,
              int& page) {
    // Returning before the assignment leaves the caller's page untouched for events of other
    // widgets or codes.
    if (sender != &pages || code != 320) return false;
    page = pointY;
    cells.showPage(page);
    return true;
}

// Used 12 of 10 gives "<b>word: {sys 12/10, 0xFF0000}</b>"; a full 10/10 is still plain.
std::string usageText(const std::string& word, int used, int capacity) {
    const std::string figures = std::to_string(used) + "/" + std::to_string(capacity);
    if (capacity < used) return "<b>" + word + ": {sys " + figures + ", 0xFF0000}</b>";
    return "<b>" + word + ": " + figures + "</b>";
}

void showItemCard(GUIWidget* sender, const std::string& place, int houseId) {
    auto* cell = dynamic_cast<GUIItemCell*>(sender);
    auto gui = World::getInstance()->getMainGUI();
    // The cast also yields null for a null sender, so that case ends here too.
    if (!cell || !gui || cell->isEmpty()) return;
    EventParams params;
    params["itemTplId"] = cell->getItemId();
    params["itemData"] = cell->getItemData();
    params["npcItem"] = cell->getNpcItem();
    params["place"] = place;
    params["houseId"] = houseId;
    gui->showItemInfo(params);
}

}  // namespace chestparts
