#pragma once
// What the fight screen's benchmarks share: records made empty, and a duel of the player's
// fighter against one monster, set as the fight in progress for a benchmark's run and taken down
// after it.

#include <memory>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"

namespace qm::bench::fight {

constexpr int kMe = 10;
constexpr int kMonster = 20;

inline core::Amf object() { return core::Amf(core::AmfKind::Array); }

/// A fighter of the team with 100 of 100 health and 50 of 50 mana.
inline core::Amf fighter(int id, int team) {
    core::Amf entry = object();
    entry["id"] = id;
    entry["team"] = team;
    entry["hp"] = 100;
    entry["maxHp"] = 100;
    entry["mp"] = 50;
    entry["maxMp"] = 50;
    return entry;
}

/// The player's fighter (kMe, team 1) facing the monster (kMonster, team 2) in an active fight.
struct Duel {
    Duel() {
        FightModel* fight = FightModel::getInstance();
        me = FightUserVO::create(BaseEvent::create(fighter(kMe, 1), 49));
        monster = FightUserVO::create(BaseEvent::create(fighter(kMonster, 2), 49));
        fight->getUsers().addUser(me);
        fight->getUsers().addUser(monster);
        me->setOpponent(monster);
        fight->setMyUserId(kMe);
        fight->setMyUser(me);
        fight->setPersUser(me);
        fight->setActive(true);
    }
    ~Duel() {
        FightModel* fight = FightModel::getInstance();
        me->clearOpponent();
        fight->reset();
        fight->setMyUser(nullptr);
        fight->setPersUser(nullptr);
        fight->setMyUserId(0);
        fight->setActive(false);
        fight->getUsers().removeUser(kMe);
        fight->getUsers().removeUser(kMonster);
    }
    Duel(const Duel&) = delete;
    Duel& operator=(const Duel&) = delete;

    std::shared_ptr<FightUserVO> me;
    std::shared_ptr<FightUserVO> monster;
};

}  // namespace qm::bench::fight
