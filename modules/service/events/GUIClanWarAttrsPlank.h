#pragma once
// The clan's war attributes as a row of icons, each followed by its value, ordered by the
// attributes' "code"; attributes without an icon are left out.

#include <memory>

#include "gui/GUIFrame.h"

class GUIClanWarAttrsPlank : public GUIFrame {
public:
    GUIClanWarAttrsPlank();
    static std::shared_ptr<GUIClanWarAttrsPlank> create();
    /// Rebuilds the row from the player's clan.
    void rebuild();
};
