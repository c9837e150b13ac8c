#pragma once
// The collection purchase window. Placeholder window: its module completes it; until then it records
// the calls made on it in the window call log.

#include <memory>
#include <string>

#include "modules/main_screen/LeastForm.h"

namespace Template {
struct Collection;
}  // namespace Template

class GUICollectionBuyWnd : public MainScreen::LeastWindow {
public:
    GUICollectionBuyWnd() : LeastWindow("GUICollectionBuyWnd", "GUICollectionBuyWnd") {}

    void setup(const std::shared_ptr<const Template::Collection>& /*collection*/) { logCall("setup"); }
};
