#pragma once
// The catalogue of the main screen's windows: one entry for every window, panel and page a player
// can open, and for every part of the HUD. MainGUI::openModule opens only what is on it (a name
// that is not is refused: false, nothing opens), and every window the window registry makes lives
// in a slot that an entry names, so a window added to the screen is also added here.
//
// An entry:
//  - `name`: stable, and the module name MainGUI::openModule takes for it;
//  - `slot`: the main screen's slot holding the window (its number in MainGUISlots.h), 0 for a
//    site page or the exit question, which have no window of their own;
//  - `title`: what the player calls it (its button's caption or the window's title);
//  - `opening`: how a player opens it (below), `scene`: where;
//  - `needs`: what the opening needs besides the scene, "" nothing (for a `Call`, the MainGUI
//    opener and the state it is given);
//  - `hotKey`: the key (an SDL scancode, without modifiers) that opens it too, 0 none; the main
//    screen's key handler reads it here. A key of a `Menu` or `Button` entry first asks the module
//    gate, which shows its refusal under the title.
// How a player opens a window:
//  - `Hud`: it is on the screen while its scene shows;
//  - `Menu`: a click on its item in the main menu (the button panel's item of the module name);
//  - `Button`: a click on its button on the HUD (bag, shop, battles, chat, location fights, bank);
//  - `Module`: a link, a hot key or another window's button: MainGUI::openModule(name, params);
//  - `Call`: a state of the game or a reply of the server: the MainGUI opener in `needs`;
//  - `Site`: a page of the game site opened in the browser, no window;
//  - `Lobby`: the lobby before the world.
// The tabs and pages of a window are the tabs of the tab strips (GUITabPanel) inside it: a player
// opens each with a click on its tab. windowTabs gives them, tabName their stable names.

#include <memory>
#include <string>
#include <vector>

class GUITab;
class GUIWidget;

namespace MainScreen {

enum class WindowOpening { Hud, Menu, Button, Module, Call, Site, Lobby };
enum class WindowScene { World, Fight, Sea, Lobby };

struct WindowEntry {
    const char* name;
    int slot;
    const char* title;
    WindowOpening opening;
    WindowScene scene;
    const char* needs;
    int hotKey = 0;
};

/// Every entry, in slot order; the site pages and the exit question last.
const std::vector<WindowEntry>& windowCatalogue();
/// The entry of the name; null when the catalogue has none.
const WindowEntry* findWindowEntry(const std::string& name);
/// The entry the key opens; null for none.
const WindowEntry* findWindowEntryOfKey(int scancode);
/// The entries of a slot (several where a window shows different states: the bag and the
/// character's tabs, the player's own information and another player's).
std::vector<const WindowEntry*> windowEntriesOfSlot(int slot);
/// The tabs of every tab strip inside the window that is on show, in the order they are drawn
/// (depth first, each strip's tabs in strip order); tabs of strips inside a hidden page are not.
std::vector<std::shared_ptr<GUITab>> windowTabs(GUIWidget& window);
/// "<entry name>/<caption>" of the tab: its caption text, else its tooltip, else "#<tag>".
std::string tabName(const WindowEntry& entry, const GUITab& tab);
const char* openingName(WindowOpening opening);

}  // namespace MainScreen
