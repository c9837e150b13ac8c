#pragma once
// The rows the recommended enchantments and items windows share: one entry row per recommended
// item template (cell, name, kind, required level, availability notice) with its ways to get it
// ("Купить", "Создать", "Поиск"), and the windows' click handling. Main thread only.

#include <functional>
#include <memory>
#include <string>

class GUICustomRichTextView;
class GUIFrame;
class GUIItemCell;
class GUIListPanel;
class GUIWidget;

namespace RecommendedRows {

/// Widget event ids of the rows.
constexpr int kEntryEvent = -172, kCraftEvent = -147, kBuyEvent = -78, kSearchEvent = -115;

/// Keeps the row's cell under its template id; a later cell of the same id replaces the earlier.
using StoreCell = std::function<void(int itemTplId, const std::shared_ptr<GUIItemCell>& cell)>;
/// The cell kept for the template id; null when none.
using FindCell = std::function<std::shared_ptr<GUIItemCell>(int itemTplId)>;

/// Builds the row of the template into the list; the window receives its clicks.
void addEntryRow(GUIWidget* window, GUIListPanel& list, int itemTplId, const StoreCell& store, const FindCell& find);
/// "Создать" for a craftable template; "Поиск" for a tradable one or a hidden grouped offer,
/// else "Купить" for an offer that may be bought.
void addActionButtons(GUIWidget* window, GUIFrame& buttons, int itemTplId, const FindCell& find);
/// The red sign with the failed condition's message when the item cannot be had now.
void showAvailability(int itemTplId, GUIItemCell& cell, GUIFrame& noticeRow,
                      const std::shared_ptr<GUICustomRichTextView>& message);
/// Clicks (310) of the rows: the item card, the card in its buying state, the auction or the
/// professions. True when the event was a row's.
bool handleClick(GUIWidget* sender, int eventId, const FindCell& find);
/// A click in either window: "Продолжить" (`continueButton`) closes it, the others go to the rows.
void handleWindowClick(GUIWidget* sender, int eventId, const GUIWidget* continueButton,
                       const std::function<void()>& close, const FindCell& find);

}  // namespace RecommendedRows
