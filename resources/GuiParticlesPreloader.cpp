/*
 * Queues the GUI particle effects file and its image, both with their data needed.
 */
#include "resources/GuiParticlesPreloader.h"

void GuiParticlesPreloader::start() {
    addRequest(LoadFileInfo("static/data/particles/qmr_fx.ptc", ResourcesNeedData::Yes{}), false, false);
    addRequest(LoadFileInfo("static/data/particles/qmr_fx.png", ResourcesNeedData::Yes{}), false, false);
}
