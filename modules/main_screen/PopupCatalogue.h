#pragma once
// The catalogue of the popups: one entry for every kind of popup the main screen can show beside
// the widget a player touched. The popup manager shows only the kinds on it (MainGUI::showPopup
// refuses another: false, nothing opens, an error in the log), so a popup kind added to the client
// is also added here.
//
// An entry:
//  - `kind`: the popup's kind, as its callers pass it with the request;
//  - `name`: stable, the audit's and the log's name for it;
//  - `title`: what the player calls it;
//  - `shows`: what the callers put in it, `from`: where a player opens it.

#include <string>
#include <vector>

#include "gui/GUIPopupManager.h"

namespace MainScreen {

struct PopupEntry {
    Gui::PopupType kind;
    const char* name;
    const char* title;
    const char* shows;
    const char* from;
};

/// Every entry, in the order of the kinds.
const std::vector<PopupEntry>& popupCatalogue();
/// The entry of the kind; null when the catalogue has none.
const PopupEntry* findPopupEntry(Gui::PopupType kind);
/// The entry of the name; null when the catalogue has none.
const PopupEntry* findPopupEntry(const std::string& name);

}  // namespace MainScreen
