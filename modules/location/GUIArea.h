#pragma once
// A location screen (the main location or a sub-location) showing one area map.

#include <memory>
#include <utility>

class AreaMap;

class GUIArea {
public:
    explicit GUIArea(std::shared_ptr<AreaMap> map) : m_map(std::move(map)) {}

    /// The map of the location's objects (may be empty).
    std::shared_ptr<AreaMap> getMap() const { return m_map; }

private:
    std::shared_ptr<AreaMap> m_map;
};
