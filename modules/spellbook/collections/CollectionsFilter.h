#pragma once
// The widgets of the collections window's filter popup, for the window's members and the tests.

#include <memory>

#include "gui/CheckBox.h"
#include "modules/spellbook/collections/CollectionsWindow.h"

class GUIFilterLevel;
class GUIFrame;
class GUIQualityFiltersButton;
class GUIQualityFiltersFrame;

namespace Modules {
namespace Collections {

struct Window::FilterWidgets {
    std::shared_ptr<GUIFrame> popup;
    std::shared_ptr<GUIQualityFiltersButton> qualityButton;
    std::shared_ptr<GUIQualityFiltersFrame> qualityFrame;
    std::shared_ptr<GUIFilterLevel> level;
    std::shared_ptr<Gui::Default::CheckBox> notCollected;
    std::shared_ptr<Gui::Default::CheckBox> available;
    std::shared_ptr<GUIWidget> saveButton;
    std::shared_ptr<GUIWidget> cancelButton;
    std::shared_ptr<GUIWidget> resetButton;
};

}  // namespace Collections
}  // namespace Modules
