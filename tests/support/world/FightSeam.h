#pragma once
// Fighters of a test fight: put into the fight model's fighter list and taken out again when the
// seam goes (the fight model is process-wide). Header only.

#include <memory>
#include <vector>

#include "modules/fight/FightModel.h"
#include "modules/fight/FightUserVO.h"

namespace qm::test {

class FightSeam {
public:
    FightSeam() = default;
    FightSeam(const FightSeam&) = delete;
    FightSeam& operator=(const FightSeam&) = delete;
    ~FightSeam() {
        for (int id : m_ids) FightModel::getInstance()->getUsers().removeUser(id);
    }

    /// Adds the fighter with its health and mana; the returned record may be changed later.
    std::shared_ptr<FightUserVO> addFighter(int persId, int hp, int maxHp, int mp, int maxMp) {
        auto fighter = std::make_shared<FightUserVO>(persId);
        fighter->setHp(hp);
        fighter->setMaxHp(maxHp);
        fighter->setMp(mp);
        fighter->setMaxMp(maxMp);
        FightModel::getInstance()->getUsers().addUser(fighter);
        m_ids.push_back(persId);
        return fighter;
    }

private:
    std::vector<int> m_ids;
};

}  // namespace qm::test
