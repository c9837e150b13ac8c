#pragma once
// What the hero, dragon and dragonform tabs of the character panels share: the grid of option
// buttons over a page switcher with the sub-pages ("Экипировка", "Характеристики", …), and the
// character window's presets mode the options turn on and off. Main thread only.

#include <functional>
#include <memory>
#include <string>

#include "core/events/EventParams.h"

class EventDispatcher;
class GUICharacterInfoPage;
class GUICharacterInfoStatsPage;
class GUIFrame;
class GUIOptionButtons;
class GUIOptionItem;
class GUIPageSwitcher;
class GUIPropertyPage;
class GUIWidget;

namespace CharacterSubPages {

/// The option grid: `columns` buttons of 280 a row (plus 40), two rows of 80.
std::shared_ptr<GUIOptionButtons> createOptions(int columns);

/// An option titled `title` (localized) aimed at `target`; empty when the grid makes none.
std::shared_ptr<GUIOptionItem> addOption(GUIOptionButtons& options, const char* title, GUIWidget* target);

/// The switcher of the sub-pages: the tab's inner width, and its inner height less the options'
/// height and 20.
std::shared_ptr<GUIPageSwitcher> createSwitcher(const GUIFrame& tab, const GUIOptionButtons& options);

/// Selects the option (when both exist) and shows its sub-page.
void showSubPage(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& option,
                 GUIPageSwitcher& switcher, const std::shared_ptr<GUIPropertyPage>& page);

/// A sub-page other than the presets under its option; the presets for `place` go off when
/// `leavePresets`. Nothing without a switcher.
void showBesidePresets(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& option,
                       GUIPageSwitcher* switcher, const std::shared_ptr<GUIPropertyPage>& page, bool leavePresets,
                       const std::string& place);

/// "Комплекты": the equipment sub-page under the presets option, with the presets for `place` on.
/// Nothing without a switcher.
void showPresets(GUIOptionButtons* options, const std::shared_ptr<GUIOptionItem>& presetsOption,
                 GUIPageSwitcher* switcher, const std::shared_ptr<GUIPropertyPage>& equipmentPage,
                 const std::string& place);

/// The options of an equipment tab (the hero's, the dragonform's) and the sub-pages they show.
struct EquipmentOptions {
    GUIOptionButtons* options;
    GUIPageSwitcher* switcher;
    const std::shared_ptr<GUIOptionItem>& equipmentOption;
    const std::shared_ptr<GUIOptionItem>& statsOption;
    const std::shared_ptr<GUIOptionItem>& presetsOption;
    const std::shared_ptr<GUIOptionItem>& undressOption;
    std::shared_ptr<GUIPropertyPage> equipmentPage;
    std::shared_ptr<GUIPropertyPage> statsPage;
    bool leavePresets;  // the statistics turn the presets off (the player's own panel)
    std::string place;  // the presets' item place
};

/// A click on one of the tab's options: the equipment (`showEquipment`), the statistics beside
/// the presets, the presets, or the undress question (`askUndress`). False when the sender is
/// none of the options.
bool clickEquipmentOption(GUIWidget* sender, const EquipmentOptions& tab, const std::function<void()>& showEquipment,
                          const std::function<void()>& askUndress);

/// A data event for the equipment and statistics sub-pages (either may not be made yet).
void refreshSubPages(GUICharacterInfoPage* equipment, GUICharacterInfoStatsPage* stats, int eventId,
                     EventDispatcher* sender, const EventParams& params);

/// Hides the switcher (telling its page) and the options; either may be empty.
void hideContent(GUIPageSwitcher* switcher, GUIOptionButtons* options);

/// The character window's presets for the item place `place` ("slots", "dragon", …) on or off.
void setPresetsMode(bool on, const std::string& place);

}  // namespace CharacterSubPages
