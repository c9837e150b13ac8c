#pragma once
// A farm-point group drawn as one SWF picture; its node tag is the group id.

#include "modules/location/FarmObject.h"

class FarmGroupObject : public FarmObject {
public:
    FarmGroupObject(AreaMap* owner, int groupId) : FarmObject(owner) { setTag(groupId); }

    /// Whether the point hits the action icon of one of the group's points.
    virtual bool hitTestIcons(const cocos2d::CCPoint& /*point*/) { return false; }
};
