#pragma once
// The effects a fighter carries, by effect id. Least form: the effects are stored and listed;
// masks, immunities and the stun and mount counts stay empty.

#include <map>
#include <memory>

#include "core/amf/Amf.h"
#include "modules/fight/model/FightEffectVO.h"

class FightEffects {
public:
    using Effects = std::map<int, std::shared_ptr<FightEffectVO>>;

    /// Replaces the whole set by the list's effect objects (a dense array or an object of
    /// effect objects); each effect is stored under its "id".
    void setEffects(const core::Amf& list, int persId) {
        (void)persId;
        m_effects.clear();
        auto take = [this](const core::Amf& object) {
            auto effect = std::make_shared<FightEffectVO>(object);
            m_effects[effect->getId()] = effect;
        };
        for (auto it = list.elementsBegin(); it != list.elementsEnd(); ++it) take(*it);
        for (auto it = list.membersBegin(); it != list.membersEnd(); ++it) take(it->second);
    }
    /// The effect of the id; empty when absent.
    std::shared_ptr<FightEffectVO> findEffect(int id) const {
        auto it = m_effects.find(id);
        return it == m_effects.end() ? nullptr : it->second;
    }
    /// Stores the effect under its id, replacing one of the same id.
    void insertEffect(const std::shared_ptr<FightEffectVO>& effect) {
        if (effect) m_effects[effect->getId()] = effect;
    }
    void clear() { m_effects.clear(); }
    const Effects& getEffects() const { return m_effects; }

    int getStunCount() const { return 0; }
    int getMountEffectId() const { return 0; }
    /// The effects hold at least count of the spell group.
    bool hasSpellGroupCount(int groupId, int count) const {
        (void)groupId;
        (void)count;
        return false;
    }

private:
    Effects m_effects;
};
