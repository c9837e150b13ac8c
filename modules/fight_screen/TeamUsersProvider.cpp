/*
 * Turns the fighters of the fight in progress into a filtered, ordered list of ids, and makes row
 * widgets from it one at a time. The refresh is the only place that fills the list; the setters
 * store a changed value and run it again. Rows are not kept here: each request looks the id up in
 * the fight anew, so an id may outlive its fighter until the next refresh.
 */
#include "modules/fight_screen/TeamUsersProvider.h"

#include <algorithm>
#include <cstdint>

#include "core/utils/ServerNumbers.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight_screen/GUITeamUser.h"

namespace {

// Without the zero check, an unknown player id of 0 would claim each fighter whose owner id is 0.
bool teamOwnedByPlayer(const FightUserVO& fighter, int myId) {
    return myId != 0 && fighter.getOwnerId() == myId;
}

}  // namespace

TeamUsersProvider::TeamUsersProvider(const std::string& teamKey) : m_teamKey(teamKey) {}

int TeamUsersProvider::getCount() {
    return static_cast<int>(m_ids.size());
}

void TeamUsersProvider::clear() {
    m_ids.clear();
}

std::string TeamUsersProvider::shownName(const FightUserVO& fighter) {
    return GUITeamUser::displayName(fighter);
}

void TeamUsersProvider::refresh() {
    m_ids.clear();
    FightModel& fight = *FightModel::getInstance();
    const std::shared_ptr<FightUserVO> me = fight.getMyUser();
    if (!me) return;
    // The two teams sum to 3, so team 1 faces 3 - 1 = 2 and team 2 faces 1. The subtraction is
    // done in 64 bits because a very negative team would overflow an int.
    m_team = m_teamKey == "my" ? me->getTeam() : Utils::clampedInteger<int>(3 - std::int64_t{me->getTeam()});
    for (const auto& entry : fight.getUsers().getAll()) {
        const FightUserVO& fighter = *entry.second;
        if (fighter.getTeam() != m_team) continue;
        if (!m_showDead && fighter.isDead()) continue;
        if (!m_searchText.empty() && shownName(fighter).find(m_searchText) == std::string::npos) continue;
        m_ids.push_back(static_cast<std::uint32_t>(entry.first));
    }
    const int myId = me->getId();
    // Ranks: the player, the player's dragon, the player's other fighters, everybody else.
    auto rank = [&fight, myId](std::uint32_t id) {
        const auto fighter = fight.getUsers().findUser(static_cast<int>(id));
        if (!fighter) return 3;
        if (fight.isMe(*fighter)) return 0;
        if (fighter->isMyDragon()) return 1;
        if (teamOwnedByPlayer(*fighter, myId)) return 2;
        return 3;
    };
    // Stability keeps the order of the walk above within a rank: 5, 7, 10 with the player as 10
    // becomes 10, 5, 7.
    std::stable_sort(m_ids.begin(), m_ids.end(),
                     [&rank](std::uint32_t a, std::uint32_t b) { return rank(a) < rank(b); });
    notifyChanged(CollectionChangesListener<int>::kReset, {});
}

std::shared_ptr<GUIWidget> TeamUsersProvider::getItem(const int& index) {
    const FightModel& fight = *FightModel::getInstance();
    // The negative test must come before the cast, which would turn -1 into a huge index.
    if (index < 0 || static_cast<std::size_t>(index) >= m_ids.size() || index >= fight.getUsers().count())
        return nullptr;
    const int id = static_cast<int>(m_ids[static_cast<std::size_t>(index)]);
    const auto fighter = fight.getUsers().findUser(id);
    if (!fighter) return nullptr;
    auto row = GUITeamUser::create(id, true, true, true, m_rowHeight);
    // Uses the same ownership test as the ranks, so the dragon and the player's other fighters get
    // the own-row width.
    const bool own = fighter->isMyDragon() || teamOwnedByPlayer(*fighter, fight.getMyUserId());
    row->setRowWidth(own ? m_ownRowWidth : m_rowWidth);
    row->setShowDead(m_showDead);
    return row;
}

void TeamUsersProvider::setSearchText(const std::string& text) {
    if (text == m_searchText) return;
    m_searchText = text;
    refresh();
}

void TeamUsersProvider::setSizes(int rowWidth, int ownRowWidth, int rowHeight) {
    if (rowWidth == m_rowWidth && ownRowWidth == m_ownRowWidth && rowHeight == m_rowHeight) return;
    m_rowWidth = rowWidth;
    m_ownRowWidth = ownRowWidth;
    m_rowHeight = rowHeight;
    refresh();
}

void TeamUsersProvider::setShowDead(bool showDead) {
    if (showDead == m_showDead) return;
    m_showDead = showDead;
    refresh();
}
