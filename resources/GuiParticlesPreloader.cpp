#include "resources/GuiParticlesPreloader.h"

GuiParticlesPreloader::GuiParticlesPreloader()
    : LoadItemInterface("Отступает Изначальный Хаос", false, boost::none, boost::none, false) {}
