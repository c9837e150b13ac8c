#pragma once
// The parts the two halves of the trade window build alike: the content column with its
// separators, the bold labels, the offered rows looked up by item id and the condition window
// emptied when its button is made again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

class GUIFrame;
class GUILabel;
class GUIListPanel;
class GUITradeCondition;
class GUITradeDialog;
class GUITradeItem;
class GUIWidget;

namespace TradeOffer {

/// One place in a half's content column, listed bottom up.
struct Slot {
    enum Kind { kRow, kSeparator, kFill };
    Kind kind = kRow;
    std::shared_ptr<GUIWidget> row;
};
inline Slot row(std::shared_ptr<GUIWidget> widget) { return {Slot::kRow, std::move(widget)}; }
inline Slot separator() { return {Slot::kSeparator, nullptr}; }
inline Slot fill() { return {Slot::kFill, nullptr}; }

/// The content column of a half: its inner size, vertical, margins of 20 left and right.
std::shared_ptr<GUIFrame> createContent(const GUIFrame& half);

/// A row of a half: width x height, the given layout and spacing, its children centred.
std::shared_ptr<GUIFrame> createRow(int width, int height, int layout, int spacing);

/// Stacks the slots into content: each separator a yellow line at z -1, the one fill slot made by
/// makeFill with the height the other slots and their spacings leave. The half then lays out with
/// content as its only child.
void stackContent(GUIFrame& half, const std::shared_ptr<GUIFrame>& content, const std::vector<Slot>& slots,
                  const std::function<std::shared_ptr<GUIWidget>(int height)>& makeFill);

std::shared_ptr<GUILabel> boldLabel(const std::string& text, const char* colour = "standart");

/// The large note that no item is offered yet, 0.35 of the dialog wide; null without a dialog.
std::shared_ptr<GUILabel> emptyOfferLabel(const GUITradeDialog* dialog, const char* text);

/// The first offered row holding the item id; null when none does (or there is no list).
std::shared_ptr<GUITradeItem> findRow(const GUIListPanel* list, const std::string& itemId);

/// The number of offered rows minus the pending removals, in the localized count text.
std::string countText(const char* format, const GUIListPanel* list, int pendingRemovals);

/// Closes a side's condition window and empties its text (nothing when it is missing).
void clearCondition(const std::shared_ptr<GUITradeCondition>& condition);

}  // namespace TradeOffer
