#pragma once
// The "settings" record of the static data (a field bag). Fields read by the client include
// 34 "changeAreaDelay" int (seconds), 69 "condTeleport" expression, 76 "pingTimeout"
// optional<int> (milliseconds).

#include "records/FieldReaders.h"

struct Settings : records::BagRecord {};
