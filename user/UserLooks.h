#pragma once
// The appearance record lives with the records (public data of other players holds one).
#include "records/UserLooks.h"
