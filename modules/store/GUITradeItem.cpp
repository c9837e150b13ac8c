/*
 * Shows one traded item as a row with its cell, its title and, if a removal callback was given, a
 * close button. The title gets the width that the cell and the button leave, so those two are made
 * first. A click does not remove the row here: it sets a flag and queues the callback on the main
 * thread.
 */
#include "modules/store/GUITradeItem.h"

#include "core/names/FontPaths.h"
#include "core/thread/MainThreadQueue.h"
#include "core/utils/Format.h"
#include "gui/GUILabel.h"
#include "gui/GUILazySprite.h"
#include "gui/GuiUnits.h"
#include "gui/Tileset.h"
#include "modules/item_cells/GUIItemCell.h"
#include "records/ItemClassRecords.h"
#include "records/ItemTpl.h"
#include "world/World.h"

using Gui::Units::S;

namespace tradeitem {

constexpr const char* kCellImage = "static/data/gui/userInfo/cellSmall.png";
constexpr const char* kCloseImage = "static/data/gui/notification/close_button.png";
constexpr const char* kRowPanel = "static/data/gui/panels/panel_light_yellow";

// The template attached to the item wins; otherwise the world is asked by template id. The result
// can be null, and the title then stays empty and in its default colour.
const ItemTpl* templateOf(const ItemData& item) {
    if (const ItemTpl* tpl = item.getItemTpl()) return tpl;
    World* world = World::getInstance();
    return world ? world->getItemTpl(item.getItemTplId()) : nullptr;
}

}  // namespace tradeitem

GUITradeItem::GUITradeItem(const ItemData& item, int count, int width, std::function<void()> onRemove)
    : GUIFrame(width, S(90.f)), m_item(item), m_count(count), m_onRemove(std::move(onRemove)) {
    setLayout(kLayoutHorizontal, S(10.f));
    setLayoutAlign(kAlignLeft | kAlignCenterY);
    setPadding(S(10.f), 0, S(10.f), 0);

    m_cell = GUIItemCell::create(tradeitem::kCellImage, "attack", Gui::getItemInfoOverlayPath());
    m_cell->setActionMask(0);
    m_cell->setItemData(m_item, m_count, 0.f);

    int closeWidth = 0;
    if (m_onRemove) {
        m_closeButton = GUISpriteButton::create(tradeitem::kCloseImage);
        m_closeButton->setTarget(this, 0);
        closeWidth = m_closeButton->getWidth() + S(10.f);
    }

    // At a scale of 1, a row 600 wide with 10 of padding on both sides, a close width of 50 and a
    // cell of 80 leaves 600 - 20 - 50 - 80 - 30 = 420. Without a callback the close width is 0 and
    // the title gains that space.
    const int titleWidth =
        getWidth() - getPaddingLeft() - getPaddingRight() - closeWidth - m_cell->getWidth() - S(30.f);
    auto titleFrame = GUIFrame::create(titleWidth, 0);
    titleFrame->setAutoHeight(true);
    titleFrame->setLayout(kLayoutHorizontal, 0);
    titleFrame->setLayoutAlign(kAlignLeft | kAlignCenterY);
    const ItemTpl* tpl = tradeitem::templateOf(m_item);
    m_titleLabel = GUILabel::create(tpl ? tpl->m_fields.getString(ItemTplBase::kTitle) : std::string(),
                                    Gui::getNormalBoldFontPath(), titleWidth, 0, false);
    if (tpl)
        if (const Quality* quality = World::getInstance()->getQuality(tpl->m_fields.getInt(ItemTplBase::kQuality)))
            m_titleLabel->setColor(Utils::colorFromInt(quality->getColor().value));
    titleFrame->addChild(m_titleLabel);
    titleFrame->updateLayout();

    // The horizontal layout runs right to left by rising order: equal orders keep adding order.
    addChild(m_cell);
    addChild(titleFrame);
    if (m_closeButton) addChild(m_closeButton);
    if (auto panel = Tileset::create(0, tradeitem::kRowPanel, 8)) addDecoration(panel);
    updateLayout();
}

GUITradeItem::~GUITradeItem() {
    // The button is shared and may outlive the row, so it must not keep the row as its target.
    if (m_closeButton) m_closeButton->setTarget(nullptr, 0);
}

void GUITradeItem::setCount(int count) {
    m_count = count;
    if (m_cell) m_cell->setCount(count);
}

void GUITradeItem::onWidgetEvent(GUIWidget* sender, int /*eventId*/, int code, const UiEventPoint& /*point*/) {
    if (!m_closeButton || sender != m_closeButton.get() || code != kUiClicked) return;
    // Raised before the callback is queued, so the request is already visible while the removal is
    // still waiting.
    m_removeRequested = true;
    // Queued, not called directly: the callback may destroy this row, and the button's click is
    // still being handled on it.
    if (m_onRemove) MainThreadQueue::getInstance()->post(m_onRemove);
}
