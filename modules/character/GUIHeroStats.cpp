#include "modules/character/GUIHeroStats.h"

#include "modules/character/StatsViewImmutable.h"
#include "user/UserVO.h"
#include "world/World.h"

GUIHeroStats::GUIHeroStats(bool module, bool compare) : m_module(module), m_compare(compare) {}

GUIHeroStats::~GUIHeroStats() = default;

std::map<std::string, double> GUIHeroStats::ownStats() {
    std::map<std::string, double> out;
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
    const auto widths = columnWidths(width);
    const std::vector<int> columns = {widths.first, widths.second};
    const std::map<std::string, double> shown = m_module ? profileStats() : ownStats();
    if (!m_compare) {
        m_table = StatsViewImmutable::create(shown, columns, true, false, false);
    } else {
        const std::map<std::string, double> other = m_module ? ownStats() : profileStats();
        // Only this side's stats are listed, each with its lead over the other side.
        std::map<std::string, std::vector<double>> pairs = mergeSkillsForCompare(shown, other);
        for (auto it = pairs.begin(); it != pairs.end();)
            it = shown.count(it->first) ? std::next(it) : pairs.erase(it);
        m_table = StatsViewImmutable::create(pairs, columns, true, false, false);
    }
    clear();
    addItem(m_table);
}
