#pragma once
// The effects a fighter carries, by effect id, with the masks that make it immune to spells
// (OR of the immunities of its effects that have any), its stun count and its mount effect.
// Held by value in the fighter record. Main thread only.

#include <list>
#include <map>
#include <memory>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightEffectVO.h"

class BaseEvent;
class ItemTpl;

class FightEffects {
public:
    using Effects = std::map<int, std::shared_ptr<FightEffectVO>>;

    virtual ~FightEffects() = default;

    virtual int getImmunsMask() const { return m_immunsMask; }
    virtual void setImmunsMask(int value) { m_immunsMask = value; }
    virtual int getDirectMask() const { return m_directMask; }
    virtual void setDirectMask(int value) { m_directMask = value; }
    virtual int getBotCastMask() const { return m_botCastMask; }
    virtual void setBotCastMask(int value) { m_botCastMask = value; }
    /// The number of "stuns" effects held.
    virtual int getStunCount() const { return m_stunCount; }
    virtual void setStunCount(int value) { m_stunCount = value; }
    /// The id of the "mounts" effect; 0 when none.
    virtual int getMountEffectId() const { return m_mountEffectId; }
    virtual void setMountEffectId(int value) { m_mountEffectId = value; }

    /// Makes the effect of the object, inserts it and returns it.
    std::shared_ptr<FightEffectVO> addEffect(const core::Amf& object);
    /// Stores the effect under its id (replacing one of the same id) and merges its masks; only
    /// an id not stored yet counts a stun or becomes the mount effect.
    void insertEffect(const std::shared_ptr<FightEffectVO>& effect);
    /// An effect with immunities adds them and its direct and bot-caster flags to the masks.
    void mergeMasks(const std::shared_ptr<FightEffectVO>& effect);
    /// The masks anew from the stored effects (the stun count and mount effect stay).
    void recount();
    /// The effect of the id; empty when absent.
    std::shared_ptr<FightEffectVO> findEffect(int id) const;
    /// Takes off the effect that the effDrop record names (its "id"): it dispatches 66 and is
    /// removed; false when none is stored. The masks are not recomputed.
    bool dropEffect(const std::shared_ptr<BaseEvent>& record);
    /// dropEffect for each record, then one recount when any was taken off.
    void dropEffects(const std::list<std::shared_ptr<BaseEvent>>& records);
    /// Replaces the whole set by the list's objects (a dense array, or members named by decimal
    /// keys): the effects left out go through the fighter's onEffectsDropped as effDrop records;
    /// each object becomes an effect of the fighter persId.
    void setEffects(const core::Amf& list, int persId);
    /// The spell cannot touch the fighter: its damage type, its directness (aimed at the
    /// opponent or not) and the caster's kind (bot or not) all meet the masks. False for no
    /// template.
    bool isImmune(const ItemTpl* spell, bool casterIsBot) const;
    /// count effects come from item templates whose "spellGroup" names the group.
    bool hasSpellGroupCount(int groupId, int count) const;

    /// Forgets every effect and resets the masks and counts.
    void clear();
    const Effects& getEffects() const { return m_effects; }

private:
    int m_immunsMask = 0;
    int m_directMask = 0;
    int m_botCastMask = 0;
    int m_stunCount = 0;
    int m_mountEffectId = 0;
    Effects m_effects;
};
