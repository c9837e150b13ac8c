#pragma once
// The first start-up step: the GUI texture atlases.

#include "resources/LoadItemInterface.h"

class GuiAtlasPreloader : public LoadItemInterface {
public:
    /// Caption "GUI Atlases".
    GuiAtlasPreloader();
};
