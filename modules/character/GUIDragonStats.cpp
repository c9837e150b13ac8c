#include "modules/character/GUIDragonStats.h"

#include "modules/character/GUIDragonView.h"
#include "modules/character/StatsViewImmutable.h"
#include "user/DragonVO.h"

namespace {

std::map<std::string, double> skillsOf(bool module) {
    std::map<std::string, double> out;
    DragonVO scratch;
    if (const DragonVO* dragon = GUIDragonView::shownDragon(module, scratch))
        for (const auto& skill : dragon->getSkills()) out[skill.first] = skill.second;
    return out;
}

}  // namespace

GUIDragonStats::GUIDragonStats(bool module, bool compare) : m_module(module), m_compare(compare) {}

GUIDragonStats::~GUIDragonStats() = default;

std::map<std::string, double> GUIDragonStats::ownSkills() { return skillsOf(false); }

std::map<std::string, double> GUIDragonStats::profileSkills() { return skillsOf(true); }

void GUIDragonStats::refresh(int width, int height) {
    setSize(width, height);
    const std::map<std::string, double> shown = m_module ? profileSkills() : ownSkills();
    if (shown.empty()) return;
    const int inner = std::max(0, getWidth() - getPaddingLeft() - getPaddingRight());
    const std::vector<int> columns = {inner * 3 / 4, inner / 4};
    if (!m_compare) {
        m_table = StatsViewImmutable::create(shown, columns, true, false, false);
    } else {
        const std::map<std::string, double> other = m_module ? ownSkills() : profileSkills();
        // Only this side's skills are listed, each with its lead over the other side.
        std::map<std::string, std::vector<double>> pairs = mergeSkillsForCompare(shown, other);
        for (auto it = pairs.begin(); it != pairs.end();)
            it = shown.count(it->first) ? std::next(it) : pairs.erase(it);
        m_table = StatsViewImmutable::create(pairs, columns, true, false, false);
    }
    clear();
    addItem(m_table);
}
