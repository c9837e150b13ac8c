#pragma once
// One farm point of a contested farm (clan war, "sidians", lighthouse) on the location map.

#include "modules/location/FarmSingleObject.h"

class ClanWarObject : public FarmSingleObject {
public:
    ClanWarObject(AreaMap* owner, const FarmPoint* point) : FarmSingleObject(owner, point) {}
};
