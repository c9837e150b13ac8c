#pragma once
// The world map window. Narrow form: the states of its map filter boxes ("proffs", "clan",
// "naviFarm", "naviClanFarm", "naviPretenderFarm"), true when ticked; a box never set is clear.

#include <map>
#include <string>

class GUIMap {
public:
    bool isFilterChecked(const std::string& name) const {
        auto it = m_filters.find(name);
        return it != m_filters.end() && it->second;
    }
    void setFilterChecked(const std::string& name, bool checked) { m_filters[name] = checked; }

private:
    std::map<std::string, bool> m_filters;
};
