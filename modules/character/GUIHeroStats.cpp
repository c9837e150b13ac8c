/*
 * Feeds one side's statistics table from the user model: refresh takes the player's own or the
 * shown player's stats by the module flag and, in compare mode, hands over the opposite set too.
 */
#include "modules/character/GUIHeroStats.h"

#include "modules/character/StatsViewImmutable.h"
#include "user/UserVO.h"
#include "world/World.h"

GUIHeroStats::GUIHeroStats(bool module, bool compare) : m_module(module), m_compare(compare) {}

GUIHeroStats::~GUIHeroStats() = default;

std::map<std::string, double> GUIHeroStats::ownStats() {
    std::map<std::string, double> out;
    // Without a user the map stays empty, and refresh still builds a table from it.
    if (UserVO* user = World::getInstance()->getUserVO())
        for (const auto& attr : user->getAttrs()) out[attr.first] = attr.second;
    return out;
}

std::map<std::string, double> GUIHeroStats::profileStats() {
    std::map<std::string, double> out;
    if (UserVO* user = World::getInstance()->getUserVO())
        for (const auto& skill : user->getPubData().getSkills()) out[skill.first] = skill.second;
    return out;
}

void GUIHeroStats::refresh(int width, int height) {
    setSize(width, height);
    // Integer division may drop a unit: width 201 gives 150 and 50.
    const auto widths = columnWidths(width);
    const std::map<std::string, double> shown = m_module ? profileStats() : ownStats();
    std::map<std::string, double> other;
    if (m_compare) other = m_module ? ownStats() : profileStats();
    m_table = showStatsTable(shown, m_compare ? &other : nullptr, {widths.first, widths.second});
}
