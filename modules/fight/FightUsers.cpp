/*
 * Looks up, files and drops shared fighters in a map keyed by id.
 */
#include "modules/fight/FightUsers.h"

std::shared_ptr<FightUserVO> FightUsers::findUser(int persId) const {
    auto it = m_fighters.find(persId);
    return it == m_fighters.end() ? nullptr : it->second;
}

void FightUsers::addUser(const std::shared_ptr<FightUserVO>& user) {
    // A later setId does not move the entry.
    if (user) m_fighters[user->getId()] = user;
}

void FightUsers::removeUser(int persId) {
    m_fighters.erase(persId);
}

void FightUsers::clear() {
    m_fighters.clear();
}
