#pragma once
// ResourcesNeedData travels with every download, so it is defined with the transport; this is
// its name for the resources subsystem.
#include "net/download/ResourcesNeedData.h"
