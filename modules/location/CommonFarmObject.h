#pragma once
// The click and point-at contract of every gathering object.

#include "engine/base/CCGeometry.h"

struct FarmPoint;

class CommonFarmObject {
public:
    virtual ~CommonFarmObject() = default;

    /// The player clicked the object (its position in world space).
    virtual void onClick(const cocos2d::CCPoint& /*position*/) {}
    /// Tracks the object when the farm point is one of its own.
    virtual void pointAtFarmPoint(const FarmPoint* /*point*/) {}
};
