#pragma once
// The miner window (farm/MinerWindow.h).
#include "modules/professions/farm/MinerWindow.h"
