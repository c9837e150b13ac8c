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
        if (m_stateSet) {
            fight->setInProgress(false);
            fight->setFinishAnnounced(false);
        }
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

    /// The fight runs (or not); the seam ends it when it goes.
    void setInProgress(bool inProgress) {
        FightModel::getInstance()->setInProgress(inProgress);
        m_stateSet = true;
    }
    void setFinishAnnounced(bool value) {
        FightModel::getInstance()->setFinishAnnounced(value);
        m_stateSet = true;
    }
    /// Makes the fighter of the id the fighter's opponent.
    static void setOpponent(const std::shared_ptr<FightUserVO>& fighter, int opponentId) {
        fighter->setOpponentId(opponentId);
    }
    /// Posts a fight-model event.
    static void post(int eventId, const EventParams& params = EventParams()) {
        FightModel::getInstance()->dispatch(eventId, params);
    }

private:
    std::vector<int> m_ids;
    bool m_ownSet = false;
    bool m_stateSet = false;
};

}  // namespace qm::test
