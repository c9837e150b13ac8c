/*
 * Builds and drives the option buttons and page switcher that character tabs share. The options
 * are created first, because the switcher takes the height they leave free. A click is matched to
 * an option by pointer, then the option is selected, its page shown and the presets mode of the
 * character window set to suit. Nothing is stored here: the caller owns the widgets and passes
 * them in each time.
 */
#include "modules/character/CharacterSubPages.h"

#include <algorithm>

#include "engine/platform/Platform.h"
#include "gui/GuiUnits.h"
#include "gui/widgets/GUIOptionButtons.h"
#include "gui/widgets/GUIOptionItem.h"
#include "gui/widgets/GUIPageSwitcher.h"
#include "modules/character/GUIPersWindow.h"
#include "modules/character/StatsViews.h"
#include "modules/main_screen/MainGUI.h"
#include "world/World.h"

namespace CharacterSubPages {

using Gui::Units::S;

// The width holds the given number of 280-unit columns plus 40 spare, and the height holds two
// rows of 80.
std::shared_ptr<GUIOptionButtons> createOptions(int columns) {
    auto options = GUIOptionButtons::create(S(40.f) + columns * S(280.f), 2 * S(80.f), S(280.f));
    options->setLayout(GUIFrame::kLayoutGrid, 0);
    return options;
}

std::shared_ptr<GUIOptionItem> addOption(GUIOptionButtons& options, const char* title, GUIWidget* target) {
    auto option = options.createItem(localize(title), "", true);
    if (option) option->setTarget(target, 0);
    return option;
}

std::shared_ptr<GUIPageSwitcher> createSwitcher(const GUIFrame& tab, const GUIOptionButtons& options) {
    // A tab too low for its options gives a height of 0, never a negative one.
    const int height = std::max(0, tab.getInnerHeight() - options.getHeight() - S(20.f));
    return GUIPageSwitcher::create(tab.getInnerWidth(), height, nullptr, true);
}

void showSubPage(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& option,
                 GUIPageSwitcher& switcher, const std::shared_ptr<GUIPropertyPage>& page) {
    if (options && option) options->select(option, true);
    switcher.showPage(page, false);
}

// Without a switcher nothing happens, so the presets mode cannot change while the page stays. With
// leavePresets false the mode is left as it was.
void showBesidePresets(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& option,
                       GUIPageSwitcher* switcher, const std::shared_ptr<GUIPropertyPage>& page, bool leavePresets,
                       const std::string& place) {
    if (!switcher) return;
    showSubPage(options, option, *switcher, page);
    if (leavePresets) setPresetsMode(false, place);
}

void showPresets(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& presetsOption,
                 GUIPageSwitcher* switcher, const std::shared_ptr<GUIPropertyPage>& equipmentPage,
                 const std::string& place) {
    if (!switcher) return;
    showSubPage(options, presetsOption, *switcher, equipmentPage);
    setPresetsMode(true, place);
}

// Returns true only when the sender is one of the tab's options. Options a tab lacks may be null;
// each is checked before the comparison.
bool clickEquipmentOption(GUIWidget* sender, const EquipmentOptions& tab, const std::function<void()>& showEquipment,
                          const std::function<void()>& askUndress) {
    if (!sender) return false;
    if (tab.equipmentOption && sender == tab.equipmentOption.get()) {
        showEquipment();
    } else if (tab.statsOption && sender == tab.statsOption.get()) {
        showBesidePresets(tab.options, tab.statsOption, tab.switcher, tab.statsPage, tab.leavePresets, tab.place);
    } else if (tab.presetsOption && sender == tab.presetsOption.get()) {
        showPresets(tab.options, tab.presetsOption, tab.switcher, tab.equipmentPage, tab.place);
    } else if (tab.undressOption && sender == tab.undressOption.get()) {
        askUndress();
    } else {
        return false;
    }
    return true;
}

void refreshSubPages(GUICharacterInfoPage* equipment, GUICharacterInfoStatsPage* stats, int eventId,
                     EventDispatcher* sender, const EventParams& params) {
    if (equipment) equipment->onDataEvent(eventId, sender, params);
    if (stats) stats->refreshStats();
}

void hideContent(GUIPageSwitcher* switcher, GUIOptionButtons* options) {
    if (switcher) {
        switcher->notifyHidden();
        switcher->setVisible(false);
    }
    if (options) options->setVisible(false);
}

// Does nothing while the world, the main screen or the character window is absent, so the mode is
// not remembered for a window opened later.
void setPresetsMode(bool on, const std::string& place) {
    World* world = World::getInstance();
    const std::shared_ptr<MainGUI> gui = world ? world->getMainGUI() : nullptr;
    if (const std::shared_ptr<GUIPersWindow> window = gui ? gui->getPersWindow() : nullptr)
        window->showPresets(on, place);
}

}  // namespace CharacterSubPages
