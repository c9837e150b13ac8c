#pragma once
// A statue on the location map: an SWF object built from server data, filed in the SWF list.

#include "modules/location/SwfObject2.h"

class StatueObject : public SwfObject2 {
public:
    explicit StatueObject(AreaMap* owner) : SwfObject2(owner) {}
};
