#pragma once
// The GUI particle effects of the game load (loaded once per process):
// "static/data/particles/qmr_fx.ptc" and its image.

#include "resources/ParticlesPreloaderBase.h"

class GuiParticlesPreloader : public ParticlesPreloaderBase {
public:
    /// Caption "Отступает Изначальный Хаос".
    GuiParticlesPreloader() = default;

    void start() override;
};
