/*
 * Keeps a fighter's effects by id together with what is derived from them: three immunity masks, a
 * stun count and the mount effect. Inserting updates all of these step by step. A drop corrects
 * the stun count and mount effect at once, but a mask bit may come from several effects, so the
 * masks are rebuilt from the remaining set by recount. A full list first drops what it leaves out,
 * then inserts its own objects.
 */
#include "modules/fight/model/FightEffects.h"

#include <algorithm>
#include <string>
#include <vector>

#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "records/AmfContainers.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

// "itemTpls" fields: the spell's damage-type bits, its spell groups (group -> rounds) and the
// kind of target it is aimed at.
constexpr PropertyBag::Field kEffectSpellDmgType = 30;
constexpr PropertyBag::Field kEffectSpellGroup = 31;
constexpr PropertyBag::Field kEffectSpellTargetType = 35;

const std::string kStunsEffectType = "stuns";
const std::string kMountsEffectType = "mounts";

}  // namespace

std::shared_ptr<FightEffectVO> FightEffects::addEffect(const core::Amf& object) {
    auto effect = std::make_shared<FightEffectVO>(object);
    insertEffect(effect);
    return effect;
}

void FightEffects::insertEffect(const std::shared_ptr<FightEffectVO>& effect) {
    if (!effect) return;
    const int id = effect->getId();
    auto it = m_effects.find(id);
    // An empty pointer stored under the id counts as no effect.
    const bool isNew = it == m_effects.end() || !it->second;
    m_effects[id] = effect;
    mergeMasks(effect);
    // An effect sent again must not count a second stun, since its one drop takes off just one.
    if (!isNew) return;
    if (effect->getType() == kStunsEffectType)
        setStunCount(getStunCount() + 1);
    else if (effect->getType() == kMountsEffectType)
        setMountEffectId(id);
}

void FightEffects::mergeMasks(const std::shared_ptr<FightEffectVO>& effect) {
    // An effect without immunities stays out: its direct and bot-caster flags start at 3 and would
    // open both masks to everything.
    if (!effect || effect->getImmuns() < 1) return;
    setImmunsMask(getImmunsMask() | effect->getImmuns());
    setDirectMask(getDirectMask() | effect->getDirect());
    setBotCastMask(getBotCastMask() | effect->getBotCast());
}

void FightEffects::recount() {
    setImmunsMask(0);
    setDirectMask(0);
    setBotCastMask(0);
    for (const auto& entry : m_effects) mergeMasks(entry.second);
}

std::shared_ptr<FightEffectVO> FightEffects::findEffect(int id) const {
    auto it = m_effects.find(id);
    return it == m_effects.end() ? nullptr : it->second;
}

bool FightEffects::dropEffect(const std::shared_ptr<BaseEvent>& record) {
    if (!record) return false;
    auto it = m_effects.find(record->getData().get("id").toInt());
    if (it == m_effects.end() || !it->second) return false;
    // Held here: the effect's listeners may change the set while it dispatches.
    const int id = it->first;
    const std::shared_ptr<FightEffectVO> effect = it->second;
    if (effect->getType() == kStunsEffectType)
        setStunCount(getStunCount() - 1);
    else if (effect->getType() == kMountsEffectType)
        setMountEffectId(0);
    effect->dispatch(BusEvent::kFightEffectDropped, EventParams());
    // Looked up anew, because a listener may have erased the entry or put another effect under the
    // id; that other effect stays.
    auto stored = m_effects.find(id);
    if (stored != m_effects.end() && stored->second == effect) m_effects.erase(stored);
    return true;
}

void FightEffects::dropEffects(const std::list<std::shared_ptr<BaseEvent>>& records) {
    bool dropped = false;
    // The call stands left of the "or", so it runs for each record; the other way round, the first
    // success would skip the rest.
    for (const auto& record : records) dropped = dropEffect(record) || dropped;
    if (dropped) recount();
}

void FightEffects::setEffects(const core::Amf& list, int persId) {
    // Points into the list without copying; the map orders the objects by position or decimal key,
    // and they are inserted in that order.
    std::map<int, const core::Amf*> objects;
    if (list.size() > 0) {
        int position = 0;
        for (auto it = list.elementsBegin(); it != list.elementsEnd(); ++it) objects[position++] = &*it;
    } else {
        for (auto it = list.membersBegin(); it != list.membersEnd(); ++it) {
            int key = 0;
            if (records::parseLongKey(it->first, key)) objects[key] = &it->second;
        }
    }
    std::vector<int> keptIds;
    keptIds.reserve(objects.size());
    for (const auto& entry : objects) keptIds.push_back(entry.second->get("id").toInt());
    // The binary search below needs the ids sorted.
    std::sort(keptIds.begin(), keptIds.end());

    std::list<std::shared_ptr<BaseEvent>> drops;
    bool mountDeath = false;
    for (const auto& [id, effect] : m_effects) {
        if (std::binary_search(keptIds.begin(), keptIds.end(), id)) continue;
        // Records are collected first and dropped after the loop, as dropping erases from the map
        // walked here.
        drops.push_back(BaseEvent::create(effect ? effect->getRaw() : core::Amf(), EffDrop::kType));
        if (effect && effect->isMountDeath()) mountDeath = true;
    }
    if (!drops.empty()) {
        auto fighter = FightModel::getInstance()->getUsers().findUser(persId);
        // The address is compared because a set outside the fight may carry the id of a fighter in
        // it.
        if (fighter && &fighter->getFightEffects() == this)
            fighter->onEffectsDropped(drops, mountDeath);
        else
            dropEffects(drops);  // a record outside the fight still loses the effects left out
    }

    for (const auto& entry : objects) {
        auto effect = std::make_shared<FightEffectVO>(*entry.second);
        // The carrier is the given fighter, whatever "targetId" the object held.
        effect->setTargetId(persId);
        insertEffect(effect);
    }
}

bool FightEffects::isImmune(const ItemTpl* spell, bool casterIsBot) const {
    if (!spell) return false;
    const int oppTarget = World::getInstance()->getFightConst("spellTargetType", "opp");
    // A spell aimed at the opponent gives 1, another gives 2: a direct mask of 1 meets the first
    // alone, a mask of 3 meets both.
    const int direct = spell->m_fields.getInt(kEffectSpellTargetType) == oppTarget ? FightEffectVO::kYes : FightEffectVO::kNo;
    const int botCast = casterIsBot ? FightEffectVO::kYes : FightEffectVO::kNo;
    return (spell->m_fields.getInt(kEffectSpellDmgType) & getImmunsMask()) != 0 && (direct & getDirectMask()) != 0 &&
           (getBotCastMask() & botCast) != 0;
}

bool FightEffects::hasSpellGroupCount(int groupId, int count) const {
    if (count <= 0) return false;
    World* world = World::getInstance();
    int found = 0;
    for (const auto& entry : m_effects) {
        const ItemTpl* tpl = entry.second ? world->getItemTpl(entry.second->getItemTplId()) : nullptr;
        if (!tpl) continue;
        // Only the group id matters, not its rounds. With a count of 2, the second effect whose
        // template names the group ends the walk.
        for (const auto& group : tpl->m_fields.getIntMap<AmfLongMap<int>>(kEffectSpellGroup))
            if (group.first == groupId && ++found == count) return true;
    }
    return false;
}

void FightEffects::clear() {
    m_effects.clear();
    setImmunsMask(0);
    setDirectMask(0);
    setBotCastMask(0);
    setStunCount(0);
    setMountEffectId(0);
}
