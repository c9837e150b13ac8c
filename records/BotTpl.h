#pragma once
// A bot template of "botTpls" (field bag; field 1 "title").

#include "records/FieldReaders.h"

struct BotTpl : records::BagRecord {};
