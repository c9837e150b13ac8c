#pragma once
// The hero's statistics table: the player's own attributes, or the shown player's public
// "skills"; in compare mode each of this side's stats beside the other side's. Main thread only.

#include <map>
#include <memory>
#include <string>

#include "modules/character/StatsViews.h"

class StatsViewImmutable;

class GUIHeroStats : public StatsViewBase {
public:
    GUIHeroStats(bool module, bool compare);
    ~GUIHeroStats() override;

    void refresh(int width, int height) override;

    /// The two column widths of a view width: 3/4 and 1/4.
    static std::pair<int, int> columnWidths(int width) { return {3 * width / 4, width / 4}; }
    /// The player's own stats (the attributes of the user model).
    static std::map<std::string, double> ownStats();
    /// The shown player's stats (the public record's "skills").
    static std::map<std::string, double> profileStats();

    const std::shared_ptr<StatsViewImmutable>& getTable() const { return m_table; }

private:
    bool m_module;
    bool m_compare;
    std::shared_ptr<StatsViewImmutable> m_table;
};
