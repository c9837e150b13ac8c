#include "resources/AmfLoader.h"

AmfLoader::AmfLoader() : LoadItemInterface("Мир обновляется", false, boost::none, boost::none, false) {}
