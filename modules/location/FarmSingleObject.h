#pragma once
// A gathering object of one farm point; its node tag is the point's id. A click opens the
// resource-point tooltip window.

#include "modules/location/FarmObject.h"

struct FarmPoint;

class FarmSingleObject : public FarmObject {
public:
    FarmSingleObject(AreaMap* owner, const FarmPoint* point);

    void onClick(const cocos2d::CCPoint& position) override;
    /// Tracks the object when the template is its own point.
    void pointAtFarmPoint(const FarmPoint* point) override;
    /// Moves the action icon to its place after a state change: over the selector of a planted
    /// point on a map, else under the selector's origin.
    virtual void placeFarmIcon();

    /// The point, as the table holds it now (its id is kept: the table may be stored again while
    /// the location shows).
    const FarmPoint* getFarmPoint() const;
    int getFarmPointId() const { return getTag(); }

protected:
    void placeFarmIconAfterLabel() override { placeFarmIcon(); }

    bool m_hasPoint;
};
