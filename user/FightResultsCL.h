#pragma once
// The results of the player's finished fights, by fight id.

#include <map>
#include <string>

#include "core/props/PropertyBag.h"

class FightResultsCL {
public:
    const std::map<std::string, PropertyBag>& getResults() const { return m_results; }
    std::map<std::string, PropertyBag>& getResults() { return m_results; }
    void reset() { m_results.clear(); }

private:
    std::map<std::string, PropertyBag> m_results;
};
