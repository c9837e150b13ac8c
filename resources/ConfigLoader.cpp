/*
 * Supplies only the caption and settings of the configuration step.
 */
#include "resources/ConfigLoader.h"

ConfigLoader::ConfigLoader()
    : LoadItemInterface("Отступает Изначальный Хаос", false, boost::none, boost::none, false) {}
