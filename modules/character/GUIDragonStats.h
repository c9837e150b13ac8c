#pragma once
// The dragon's statistics table: the skills of the player's dragon or of the shown player's
// dragon; in compare mode each of this side's skills beside the other side's. An empty skill map
// keeps the table shown before. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "modules/character/StatsViews.h"

class StatsViewImmutable;

class GUIDragonStats : public StatsViewBase {
public:
    GUIDragonStats(bool module, bool compare);
    ~GUIDragonStats() override;

    void refresh(int width, int height) override;

    /// The skills of the player's own dragon, and of the shown player's dragon.
    static std::map<std::string, double> ownSkills();
    static std::map<std::string, double> profileSkills();

    const std::shared_ptr<StatsViewImmutable>& getTable() const { return m_table; }

private:
    bool m_module;
    bool m_compare;
    std::shared_ptr<StatsViewImmutable> m_table;
};
