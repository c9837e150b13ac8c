#pragma once
// The static data tables of the game load, each handed to its world setter.

#include "resources/LoadItemInterface.h"

class AmfLoader : public LoadItemInterface {
public:
    /// Caption "Мир обновляется".
    AmfLoader();
};
