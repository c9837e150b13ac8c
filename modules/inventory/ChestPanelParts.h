#pragma once

#include <memory>
#include <string>

class GUIArrowScroll;
class GUICustomRichTextView;
class GUIItemCells;
class GUIWidget;

/// Pieces the chest panels (the room's chest, the clan chest, the bag beside them) build alike.
namespace chestparts {

/// The page arrows under the cells: as wide as the panel's inside, outside its layout.
std::shared_ptr<GUIArrowScroll> createPages(GUIWidget* target, int width);

/// The cells grid of bag tiles that fills what the tabs, header and page arrows leave of the panel.
std::shared_ptr<GUIItemCells> createCells(GUIWidget* target, int innerWidth, int freeHeight, const std::string& name);

/// A header figure in bold brown, outside the header's layout (occupancy, weight).
std::shared_ptr<GUICustomRichTextView> createHeaderFigure();

}  // namespace chestparts
