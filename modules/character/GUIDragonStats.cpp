/*
 * Copies the skills of one dragon, or of two in compare mode, into maps sorted by code and has the
 * base class make a new table from them on refresh.
 */
#include "modules/character/GUIDragonStats.h"

#include "modules/character/GUIDragonView.h"
#include "modules/character/StatsViewImmutable.h"
#include "user/DragonVO.h"

namespace {

std::map<std::string, double> skillsOf(bool module) {
    std::map<std::string, double> out;
    // Declared outside the if so that it is still alive while the dragon is read; no dragon gives
    // an empty map.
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
    std::map<std::string, double> other;
    if (m_compare) other = m_module ? ownSkills() : profileSkills();
    // Integer division can drop a pixel: an inner width of 402 gives columns of 301 and 100.
    m_table = showStatsTable(shown, m_compare ? &other : nullptr, {inner * 3 / 4, inner / 4});
}
