#pragma once
// The game configuration "Config.amf" of the game load; the decoded value goes to the world.

#include "resources/LoadItemInterface.h"

class ConfigLoader : public LoadItemInterface {
public:
    /// Caption "Отступает Изначальный Хаос".
    ConfigLoader();
};
