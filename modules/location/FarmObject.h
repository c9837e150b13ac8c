#pragma once
// The common part of the SWF-drawn gathering objects (kind 5).

#include "modules/location/CommonFarmObject.h"
#include "modules/location/SwfObject2.h"

class FarmObject : public SwfObject2, public CommonFarmObject {
public:
    explicit FarmObject(AreaMap* owner) : SwfObject2(kGathering, owner) {}

    /// The player's farm data as a whole changed.
    virtual void onFarmDataChanged() {}
    /// The object's own farm point changed.
    virtual void onFarmPointChanged() {}
};
