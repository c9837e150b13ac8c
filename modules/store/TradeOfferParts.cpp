/*
 * Builds and fills the layout frames of a trade half and answers small queries about its offered
 * rows. A half's column comes from createContent, and stackContent then measures the given slots,
 * sizes the filling widget from what is left and attaches the column to the half. The remaining
 * functions keep no state: they make labels, or read the list or condition window passed to them
 * and accept a null one.
 */
#include "modules/store/TradeOfferParts.h"

#include <algorithm>

#include "core/names/FontPaths.h"
#include "core/utils/Format.h"
#include "engine/platform/Platform.h"
#include "gui/GUIFrame.h"
#include "gui/GUIFrameButton.h"
#include "gui/GUILabel.h"
#include "gui/GuiUnits.h"
#include "gui/NamedColors.h"
#include "gui/richtext/GUIRichTextEdit.h"
#include "gui/widgets/GUIListPanel.h"
#include "modules/store/GUITradeCondition.h"
#include "modules/store/GUITradeDialog.h"
#include "modules/store/GUITradeItem.h"

using Gui::Units::S;

namespace TradeOffer {

namespace {
constexpr const char* kSeparatorImage = "static/data/gui/separators/horizontal_yellow.png";
}  // namespace

std::shared_ptr<GUIFrame> createContent(const GUIFrame& half) {
    auto content = GUIFrame::create(half.getInnerWidth(), half.getInnerHeight());
    content->setLayout(GUIFrame::kLayoutVertical, S(8.f));
    content->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    content->setPadding(S(20.f), 0, S(20.f), 0);
    return content;
}

std::shared_ptr<GUIFrame> createRow(int width, int height, int layout, int spacing) {
    auto frame = GUIFrame::create(width, height);
    frame->setLayout(layout, spacing);
    frame->setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignCenterY);
    return frame;
}

// Works in two passes, since the fill's height is known only after every other widget is measured.
// With an inner height of 400, spacing 8, rows of 50 and 40 and a separator of 2, the rest is 400
// - 92 = 308, less 3 gaps of 8, so makeFill receives 284.
void stackContent(GUIFrame& half, const std::shared_ptr<GUIFrame>& content, const std::vector<Slot>& slots,
                  const std::function<std::shared_ptr<GUIWidget>(int height)>& makeFill) {
    std::vector<std::shared_ptr<GUIWidget>> widgets;
    widgets.reserve(slots.size());
    int rest = content->getInnerHeight();
    int others = 0;
    for (const Slot& slot : slots) {
        std::shared_ptr<GUIWidget> widget;
        if (slot.kind == Slot::kSeparator) widget = GUISeparator::create(kSeparatorImage, 0, false);
        else if (slot.kind == Slot::kRow) widget = slot.row;
        if (widget) {
            rest -= widget->getHeight();
            ++others;
        }
        // The null of a fill slot or an empty row is pushed too, so that widgets[i] keeps matching
        // slots[i] in the second pass.
        widgets.push_back(widget);
    }
    // With the fill added, n other widgets make n + 1 children and so n gaps, which is why the
    // count is not reduced by one.
    rest -= others * content->getSpacing();
    for (std::size_t i = 0; i < slots.size(); ++i) {
        // When the fixed widgets already exceed the column, the fill is asked for height 0, not a
        // negative one. The rest is not divided, so the slots should hold a single fill.
        if (slots[i].kind == Slot::kFill) widgets[i] = makeFill(std::max(0, rest));
        if (slots[i].kind == Slot::kSeparator) content->addChild(widgets[i], -1.f);
        else if (widgets[i]) content->addChild(widgets[i]);
    }
    content->updateLayout();

    half.setLayout(GUIFrame::kLayoutVertical, 0);
    half.setLayoutAlign(GUIWidget::kAlignCenterX | GUIWidget::kAlignTop);
    half.addChild(content);
    half.updateLayout();
}

std::shared_ptr<GUILabel> boldLabel(const std::string& text, const char* colour) {
    auto label = GUILabel::create(text, Gui::getNormalBoldFontPath(), 0, 0, false);
    // The named colour, darkened in its hue where the window's tan face swallows it ("red" 4:1).
    label->setColor(Gui::readableOn(Gui::getNamedColor(colour), cocos2d::ccColor3B{210, 190, 150}));
    return label;
}

std::shared_ptr<GUILabel> emptyOfferLabel(const GUITradeDialog* dialog, const char* text) {
    if (!dialog) return nullptr;
    auto label = GUILabel::create(localize(std::string(text)), Gui::getLargeFontPath(),
                                  static_cast<int>(dialog->getWidth() * 0.7 * 0.5), 1, false);
    label->setColor(Gui::getNamedColor("standart"));
    return label;
}

// Scans from the first entry; list entries of another widget type fail the cast and are passed
// over.
std::shared_ptr<GUITradeItem> findRow(const GUIListPanel* list, const std::string& itemId) {
    if (!list) return nullptr;
    for (int i = 0; i < list->getItemCount(); ++i) {
        auto row = std::dynamic_pointer_cast<GUITradeItem>(list->getItemAt(i));
        if (row && row->getItemId() == itemId) return row;
    }
    return nullptr;
}

// Rows awaiting removal are still in the list, so they are subtracted here: 5 rows with 2 pending
// show 3. A null list counts as 0 rows.
std::string countText(const char* format, const GUIListPanel* list, int pendingRemovals) {
    const int rows = list ? list->getItemCount() : 0;
    return formatString(localize(std::string(format)), rows - pendingRemovals);
}

void clearCondition(const std::shared_ptr<GUITradeCondition>& condition) {
    if (!condition) return;
    condition->close();
    condition->getTextBox()->setText(std::string());
}

}  // namespace TradeOffer
