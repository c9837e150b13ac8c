#pragma once
// The first start-up step: the GUI texture atlas ("static/data/atlas_gui" .plist and .png).

#include "resources/AtlasPreloaderBase.h"

class GuiAtlasPreloader : public AtlasPreloaderBase {
public:
    /// Caption "GUI Atlases" (not translated).
    GuiAtlasPreloader();

    void start() override;

    /// Starts decoding the atlas picture of the installed files (Image::decodeAhead), for the
    /// step to take when it reads the same file.
    static void decodeAhead();
};
