#pragma once
// A farm-point group drawn as a hit region of the location picture (kind 5); its node tag is the
// group id.

#include "modules/location/CommonFarmObject.h"
#include "modules/location/RazmapObject2.h"

class MinerFarmObject : public RazmapObject2, public CommonFarmObject {
public:
    MinerFarmObject(AreaMap* owner, int groupId) : RazmapObject2(kGathering, owner) { setTag(groupId); }
};
