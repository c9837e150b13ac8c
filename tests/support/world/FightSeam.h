#pragma once
// Fighters of a test fight: put into the fight model's fighter list and taken out again when the
// seam goes (the fight model is process-wide), with the player's own fighter, its round, the
// spell cooldowns, the spell groups' locks and cost factors and the running cast, all cleared
// again when the seam goes. Fighters are made
// through the record's own reader; FightStateBuilder makes whole fight-state objects for the
// model's reader. Header only.

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"

namespace qm::test {

/// A "fightState" object as the server sends it: the fight info, the fighters of "persList",
/// "persSelf" (a copy of the own entry with its pair state) and optional "persDragon".
class FightStateBuilder {
public:
    using Members = std::initializer_list<std::pair<const char*, core::Amf>>;

    /// An object with the members.
    static core::Amf object(Members members = {}) {
        core::Amf out(core::AmfKind::Array);
        for (const auto& [key, value] : members) out[key] = value;
        return out;
    }
    /// A fighter entry: id, team, hp and mp (full), plus the members.
    static core::Amf fighter(int id, int team, int hp, int mp, Members members = {}) {
        core::Amf entry = object({{"id", id}, {"team", team}, {"hp", hp}, {"maxHp", hp}, {"mp", mp}, {"maxMp", mp}});
        for (const auto& [key, value] : members) entry[key] = value;
        return entry;
    }

    FightStateBuilder() : m_state(object({{"evt", "fightState"}, {"persList", object()}})) {}

    /// A fight info member ("id", "title", "closed", "vars", ...).
    FightStateBuilder& info(const char* key, const core::Amf& value) {
        m_state[key] = value;
        return *this;
    }
    /// Adds the fighter to "persList".
    FightStateBuilder& add(const core::Amf& entry) {
        m_state["persList"][std::to_string(entry.get("id").toInt())] = entry;
        return *this;
    }
    /// Adds the player's fighter to "persList" and as "persSelf"; its pair state names the
    /// opponent (0: none), whether it acts and the seconds left.
    FightStateBuilder& self(const core::Amf& entry, int opponentId = 0, bool active = true, double remained = 30.0) {
        add(entry);
        core::Amf self = entry;
        core::Amf pair = object({{"active", active}, {"remained", remained}});
        if (opponentId != 0) pair["opp"] = m_state["persList"][std::to_string(opponentId)];
        self["pairState"] = pair;
        m_state["persSelf"] = self;
        return *this;
    }
    /// Sets a member of "persSelf" (its pair state included: "pairState").
    FightStateBuilder& selfMember(const char* key, const core::Amf& value) {
        m_state["persSelf"][key] = value;
        return *this;
    }
    const core::Amf& build() const { return m_state; }

private:
    core::Amf m_state;
};

class FightSeam {
public:
    FightSeam() = default;
    FightSeam(const FightSeam&) = delete;
    FightSeam& operator=(const FightSeam&) = delete;
    ~FightSeam() {
        FightModel* fight = FightModel::getInstance();
        if (m_stateRead) {
            fight->reset();
            fight->setMyUserId(0);
            fight->setTeam(0);
        }
        for (const auto& fighter : m_fighters) fighter->clearOpponent();
        for (int id : m_ids) fight->getUsers().removeUser(id);
        if (m_stateSet) {
            fight->setActive(false);
            fight->setFinishAnnounced(false);
        }
        if (m_ownSet) {
            fight->setMyUserId(0);
            fight->setMyUser(nullptr);
            fight->setSpellCd({});
            fight->setCastItemTplId(0);
        }
        if (m_groupsSet) fight->resetSpellGroups();
    }

    /// A record of the id read through the record's reader, not added to the fight.
    static std::shared_ptr<FightUserVO> makeFighter(int persId) {
        return FightUserVO::create(BaseEvent::create(FightStateBuilder::object({{"id", persId}}), 49));
    }
    /// A mount of the id read through the mount's reader.
    static std::shared_ptr<FightMountVO> makeMount(int id) {
        return FightMountVO::create(BaseEvent::create(FightStateBuilder::object({{"id", id}}), 32));
    }
    /// A fighter read from the object (a fighter-list entry) and added to the fight.
    std::shared_ptr<FightUserVO> addFighter(const core::Amf& entry) {
        auto fighter = FightUserVO::create(BaseEvent::create(entry, 49));
        FightModel::getInstance()->getUsers().addUser(fighter);
        m_ids.push_back(fighter->getId());
        m_fighters.push_back(fighter);
        return fighter;
    }
    /// Adds the fighter with its health and mana; the returned record may be changed later.
    std::shared_ptr<FightUserVO> addFighter(int persId, int hp, int maxHp, int mp, int maxMp) {
        return addFighter(FightStateBuilder::object(
            {{"id", persId}, {"hp", hp}, {"maxHp", maxHp}, {"mp", mp}, {"maxMp", maxMp}}));
    }

    /// Adds the player's own fighter at the round.
    std::shared_ptr<FightUserVO> addMyFighter(int persId, int round) {
        auto fighter = addFighter(persId, 100, 100, 100, 100);
        fighter->setRound(round);
        FightModel::getInstance()->setMyUserId(persId);
        FightModel::getInstance()->setMyUser(fighter);
        m_ownSet = true;
        return fighter;
    }
    /// Reads the fight state as the fight-state command does (the model reset first); the seam
    /// resets the model when it goes.
    void readState(const core::Amf& state) {
        FightModel* fight = FightModel::getInstance();
        fight->reset();
        fight->readPersList(state);
        m_stateRead = true;
    }
    /// Spell group -> the round until which it is blocked; posts 74 as a read state does.
    void setSpellCd(std::map<int, int> table) {
        FightModel::getInstance()->setSpellCd(table);
        FightModel::getInstance()->dispatch(BusEvent::kFightStateRead, EventParams());
        m_ownSet = true;
    }
    /// The running cast; posts 74 as a read state does.
    void setCastItemTplId(int itemTplId) {
        FightModel::getInstance()->setCastItemTplId(itemTplId);
        FightModel::getInstance()->dispatch(BusEvent::kFightStateRead, EventParams());
        m_ownSet = true;
    }

    /// The fighter's spell sources of the source type: one per item template, keyed by its id in
    /// decimal (as the book is keyed).
    static void setSpellSources(const std::shared_ptr<FightUserVO>& fighter, int srcType,
                                std::initializer_list<int> itemTplIds) {
        FightUserVO::Spells spells = fighter->getSpells();
        spells[srcType].clear();
        for (int tpl : itemTplIds) {
            SpellSrc source;
            source.setSrcType(srcType);
            source.setSrcId(tpl);
            source.setItemTplId(tpl);
            spells[srcType][std::to_string(tpl)] = source;
        }
        fighter->setSpells(spells);
    }
    /// A spell group of "spellGroups" (made known by resetSpellGroups) locked until the round
    /// (raised, never lowered) with the cost factor; the seam resets the groups when it goes.
    void setSpellGroup(int groupId, int lockRound, double costFactor) {
        FightModel* fight = FightModel::getInstance();
        fight->raiseSpellGroupCooldown(groupId, lockRound);
        fight->setSpellGroupFactor(groupId, costFactor);
        m_groupsSet = true;
    }

    /// The fight runs (or not); the seam ends it when it goes.
    void setInProgress(bool inProgress) {
        FightModel::getInstance()->setActive(inProgress);
        m_stateSet = true;
    }
    void setFinishAnnounced(bool value) {
        FightModel::getInstance()->setFinishAnnounced(value);
        m_stateSet = true;
    }
    /// Makes the fighter of the id (empty when not in the fight) the fighter's opponent.
    static void setOpponent(const std::shared_ptr<FightUserVO>& fighter, int opponentId) {
        fighter->setOpponent(FightModel::getInstance()->getUsers().findUser(opponentId));
    }
    /// Posts a fight-model event.
    static void post(int eventId, const EventParams& params = EventParams()) {
        FightModel::getInstance()->dispatch(eventId, params);
    }

private:
    std::vector<int> m_ids;
    std::vector<std::shared_ptr<FightUserVO>> m_fighters;
    bool m_ownSet = false;
    bool m_stateSet = false;
    bool m_stateRead = false;
    bool m_groupsSet = false;
};

}  // namespace qm::test
