#include "modules/inventory/ChestPanelParts.h"

#include <algorithm>

#include "gui/GUISprite.h"
#include "gui/cells/GUIItemCells.h"
#include "gui/richtext/GUIRichTextView.h"
#include "gui/widgets/GUIArrowScroll.h"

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

std::shared_ptr<GUIItemCells> createCells(GUIWidget* target, int innerWidth, int freeHeight, const std::string& name) {
    auto tile = GUISprite::create(kBagTile);
    const int tileWidth = tile && tile->getWidth() > 0 ? tile->getWidth() : kFallbackTile;
    const int tileHeight = tile && tile->getHeight() > 0 ? tile->getHeight() : kFallbackTile;
    const int columns = std::max(1, innerWidth / tileWidth);
    const int rows = std::max(1, freeHeight / tileHeight);
    auto cells = GUIItemCells::create(kBagTile, columns, rows, name);
    cells->setCellsTarget(target);
    return cells;
}

std::shared_ptr<GUICustomRichTextView> createHeaderFigure() {
    auto view = GUICustomRichTextView::create(0.f, 0.f);
    view->setAutoWidth(true);
    RichTextStyle style = view->currentStyle();
    style.m_color = cocos2d::ccColor3B{100, 50, 22};
    style.m_bold = true;
    style.setFont("static/data/font/normal.fnt");
    view->pushStyle(style);
    view->setLayoutIgnored(true);
    return view;
}

}  // namespace chestparts
