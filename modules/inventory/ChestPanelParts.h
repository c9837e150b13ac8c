#pragma once

#include <memory>
#include <string>

class GUIArrowScroll;
class GUICustomRichTextView;
class GUIFrame;
class GUIItemCells;
class GUITabPanel;
class GUIWidget;

/// Pieces the chest panels (the room's chest, the clan chest, the bag beside them) build alike.
namespace chestparts {

/// The page arrows under the cells: as wide as the panel's inside, outside its layout.
std::shared_ptr<GUIArrowScroll> createPages(GUIWidget* target, int width);

/// The cells grid of bag tiles that fills what the tabs, header and page arrows leave of the panel.
std::shared_ptr<GUIItemCells> createCells(GUIWidget* target, int innerWidth, int freeHeight, const std::string& name);

/// A header figure in bold brown, outside the header's layout (occupancy, weight).
std::shared_ptr<GUICustomRichTextView> createHeaderFigure();

/// Lays `panel` out as a column centred at the top and adds the big tab row (its events go to the
/// panel with `eventId`) at its top; the tabs are returned for the panel to fill.
std::shared_ptr<GUITabPanel> addTabs(GUIFrame& panel, int eventId);

/// The header of a chest side that holds buttons: a row of its caption's width, padded by 8 on
/// the left and right, at least as high as the buttons.
std::shared_ptr<GUIFrame> createButtonHeader(int width);

/// Fills what the tabs, the header and the page arrows leave of `panel` with the cells grid
/// `name` (above the arrows) and lays the panel out; the arrows sit at its bottom left.
std::shared_ptr<GUIItemCells> addCells(GUIFrame& panel, const GUIWidget& tabs, const GUIWidget& header,
                                       const std::shared_ptr<GUIArrowScroll>& pages, const std::string& name);

/// The chest's cells' button: "инф." on a view-only chest, "взять" otherwise; no item actions.
void setChestButtons(GUIItemCells& cells, bool viewOnly);

/// Shows `page` of the cells, or the first page when the cells have fewer now, and sets the
/// arrows to it; the page shown is returned.
int showPage(GUIItemCells& cells, GUIArrowScroll& pages, int page);

/// A page arrow's click (code 320 from `pages`, the page in `point.y`): the page is shown and
/// kept in `page`. False for any other event.
bool turnPage(const GUIWidget* sender, int code, int pointY, const GUIArrowScroll& pages, GUIItemCells& cells,
              int& page);

/// "<b>word: used/capacity</b>", the figures in red when more is used than there is room for.
std::string usageText(const std::string& word, int used, int capacity);

/// Opens the item card of a filled item cell `sender` with its place and house (nothing for any
/// other sender or without a main screen).
void showItemCard(GUIWidget* sender, const std::string& place, int houseId);

}  // namespace chestparts
