#pragma once
// The world map's catacomb map and capture-the-flag icons.

#include "modules/map/GUICaptureTheFlag.h"
#include "modules/map/GUICatacombMap.h"
