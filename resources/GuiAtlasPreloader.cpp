#include "resources/GuiAtlasPreloader.h"

#include <string>

GuiAtlasPreloader::GuiAtlasPreloader() : AtlasPreloaderBase("GUI Atlases") {}

void GuiAtlasPreloader::start() {
    static const std::string kAtlas = "static/data/atlas_gui";
    addRequest(LoadFileInfo(kAtlas + ".plist", ResourcesNeedData::Yes{}), false, false);
    addRequest(LoadFileInfo(kAtlas + ".png", ResourcesNeedData::Yes{}), false, false);
}
