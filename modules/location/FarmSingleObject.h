#pragma once
// A gathering object of one farm point; its node tag is the point's id.

#include "modules/location/FarmObject.h"

struct FarmPoint;

class FarmSingleObject : public FarmObject {
public:
    FarmSingleObject(AreaMap* owner, const FarmPoint* point);

    /// Moves the action icon to its place after a state change.
    virtual void placeFarmIcon() {}

    const FarmPoint* getFarmPoint() const { return m_farmPoint; }

protected:
    const FarmPoint* m_farmPoint;
};
