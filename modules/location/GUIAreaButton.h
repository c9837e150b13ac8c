#pragma once
// A button placed on the location map (kind 4).

#include "modules/location/MapObject.h"

class GUIAreaButton : public MapObject {
public:
    explicit GUIAreaButton(AreaMap* owner) : MapObject(kButton, owner) {}
};
