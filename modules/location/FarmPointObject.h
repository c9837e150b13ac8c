#pragma once
// One ordinary farm point on the location map.

#include "modules/location/FarmSingleObject.h"

class FarmPointObject : public FarmSingleObject {
public:
    FarmPointObject(AreaMap* owner, const FarmPoint* point) : FarmSingleObject(owner, point) {}
};
