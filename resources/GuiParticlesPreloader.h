#pragma once
// The GUI particle effects of the game load (loaded once per process).

#include "resources/LoadItemInterface.h"

class GuiParticlesPreloader : public LoadItemInterface {
public:
    /// Caption "Отступает Изначальный Хаос".
    GuiParticlesPreloader();
};
