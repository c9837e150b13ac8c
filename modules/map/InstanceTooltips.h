#pragma once
// The instance information of a world-map point: the instances whose entrance the point is. Least
// form: the instance tooltip frame of the ids.

#include <list>
#include <memory>
#include <vector>

#include "modules/map/GUIInstAltFrame.h"

class GUIMiniInstAlt : public GUIInstAltFrame {
public:
    explicit GUIMiniInstAlt(const std::vector<int>& ids)
        : GUIInstAltFrame(std::list<int>(ids.begin(), ids.end())) {}
};
