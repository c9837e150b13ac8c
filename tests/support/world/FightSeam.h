#pragma once
// Fighters of a test fight: put into the fight model's fighter list and taken out again when the
// seam goes (the fight model is process-wide), with the player's own fighter, its round, the
// spell cooldowns and the running cast, all cleared again when the seam goes. Header only.

#include <map>
#include <memory>
#include <utility>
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
        FightModel* fight = FightModel::getInstance();
        for (int id : m_ids) fight->getUsers().removeUser(id);
        if (m_ownSet) {
            fight->setMyUserId(0);
            fight->setSpellCd({});
            fight->setCastItemTplId(0);
        }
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

    /// Adds the player's own fighter at the round.
    std::shared_ptr<FightUserVO> addMyFighter(int persId, int round) {
        auto fighter = addFighter(persId, 100, 100, 100, 100);
        fighter->setRound(round);
        FightModel::getInstance()->setMyUserId(persId);
        m_ownSet = true;
        return fighter;
    }
    /// Spell group -> the round until which it is blocked.
    void setSpellCd(std::map<int, int> table) {
        FightModel::getInstance()->setSpellCd(std::move(table));
        m_ownSet = true;
    }
    void setCastItemTplId(int itemTplId) {
        FightModel::getInstance()->setCastItemTplId(itemTplId);
        m_ownSet = true;
    }

private:
    std::vector<int> m_ids;
    bool m_ownSet = false;
};

}  // namespace qm::test
