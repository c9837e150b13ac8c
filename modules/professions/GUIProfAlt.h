#pragma once
// The farm point tooltip (farm/ProfAlt.h).
#include "modules/professions/farm/ProfAlt.h"
