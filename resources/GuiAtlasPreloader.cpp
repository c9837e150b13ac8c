#include "resources/GuiAtlasPreloader.h"

GuiAtlasPreloader::GuiAtlasPreloader()
    : LoadItemInterface("GUI Atlases", false, boost::none, boost::none, false) {}
