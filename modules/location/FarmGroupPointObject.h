#pragma once
// One point of a farm-point group drawn as one picture; made only by its group.

#include "modules/location/FarmObject.h"

struct FarmPoint;

class FarmGroupPointObject : public FarmObject {
public:
    FarmGroupPointObject(AreaMap* owner, const FarmPoint* point);

    const FarmPoint* getFarmPoint() const { return m_farmPoint; }

private:
    const FarmPoint* m_farmPoint;
};
