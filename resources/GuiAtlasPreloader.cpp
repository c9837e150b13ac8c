/*
 * Requests the GUI atlas description and picture, and can start decoding the picture earlier.
 */
#include "resources/GuiAtlasPreloader.h"

#include <string>

#include "engine/cache/ImageService.h"

namespace {
const std::string kAtlas = "static/data/atlas_gui";
}

GuiAtlasPreloader::GuiAtlasPreloader() : AtlasPreloaderBase("GUI Atlases") {}

void GuiAtlasPreloader::decodeAhead() {
    // Built from the same kAtlas as the request in start(), so both name the same picture.
    Image::decodeAhead(kAtlas + ".png");
}

void GuiAtlasPreloader::start() {
    addRequest(LoadFileInfo(kAtlas + ".plist", ResourcesNeedData::Yes{}), false, false);
    addRequest(LoadFileInfo(kAtlas + ".png", ResourcesNeedData::Yes{}), false, false);
}
