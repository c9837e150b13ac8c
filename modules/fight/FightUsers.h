#pragma once
// The fighters of the current fight by fighter id (persId); empty without a fight. Main thread
// only.

#include <map>
#include <memory>

#include "modules/fight/FightUserVO.h"

class FightUsers {
public:
    /// The fighter of the id; empty when it is not in the fight.
    std::shared_ptr<FightUserVO> findUser(int persId) const;
    /// Files the fighter under its id, replacing one of the same id.
    void addUser(const std::shared_ptr<FightUserVO>& user);
    void removeUser(int persId);
    void clear();
    int count() const { return static_cast<int>(m_fighters.size()); }
    /// The fighters by ascending id.
    const std::map<int, std::shared_ptr<FightUserVO>>& getAll() const { return m_fighters; }

private:
    std::map<int, std::shared_ptr<FightUserVO>> m_fighters;
};
