#pragma once
// The net window (farm/NetWindow.h).
#include "modules/professions/farm/NetWindow.h"
