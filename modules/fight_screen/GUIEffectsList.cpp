/*
 * Mirrors a fighter's effects onto a buff strip and passes their arrival, change and removal on to
 * observers. Effects come in through showEffects and addEffect, which subscribe to each one's
 * events; onEvent then routes those events to the removal or change handler. The list keeps only
 * effect and fighter ids, so clear has to look the effects up again in the fight model. Strip and
 * observers are held weakly and locked at each use.
 */
#include "modules/fight_screen/GUIEffectsList.h"

#include "core/events/BusEventIds.h"
#include "modules/buffs/GUIBuffData.h"
#include "modules/fight/model/FightModel.h"

// Calls one listener method, given as a member pointer, on each observer that is still alive; the
// locked pointer keeps an observer alive during its call.
template <class Call>
void GUIEffectsList::tell(Call call, const FightEffectVO* effect) {
    // A copy: an observer may register or leave while it is told.
    const auto observers = m_observers;
    for (const auto& entry : observers)
        if (auto observer = entry.lock()) (observer.get()->*call)(effect);
}

void GUIEffectsList::showEffects(const std::map<int, std::shared_ptr<FightEffectVO>>& effects, bool reset) {
    if (reset) clear();
    for (const auto& [id, effect] : effects)
        if (effect && effect->getItemTplId() != 0) addEffect(effect);
}

void GUIEffectsList::addEffect(const std::shared_ptr<FightEffectVO>& effect) {
    if (!effect) return;
    // Recorded before the observers are told, so one that asks shows() from its callback gets
    // true. Adding the same effect again only overwrites its entry.
    m_effectOwners[effect->getId()] = effect->getTargetId();
    if (!effect->hasListener(BusEvent::kFightEffectDropped, this))
        effect->addListener(BusEvent::kFightEffectDropped, this);
    if (!effect->hasListener(BusEvent::kFightEffectRefreshed, this))
        effect->addListener(BusEvent::kFightEffectRefreshed, this);
    if (auto frame = m_frame.lock()) frame->addBuff(GUIBuffData(*effect));
    tell(&GUIEffectsListListener::onEffectAdded, effect.get());
}

void GUIEffectsList::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    (void)params;
    auto* effect = dynamic_cast<FightEffectVO*>(sender);
    if (!effect) return;
    if (eventId == BusEvent::kFightEffectDropped)
        onEffectRemoved(*effect);
    else if (eventId == BusEvent::kFightEffectRefreshed)
        onEffectChanged(*effect);
}

void GUIEffectsList::unfollow(FightEffectVO& effect) {
    effect.removeListener(BusEvent::kFightEffectDropped, this);
    effect.removeListener(BusEvent::kFightEffectRefreshed, this);
}

void GUIEffectsList::onEffectRemoved(FightEffectVO& effect) {
    // The id goes before the observers are told, so shows() is already false in their callbacks.
    // The effect object is still valid there.
    m_effectOwners.erase(effect.getId());
    unfollow(effect);
    if (auto frame = m_frame.lock()) frame->removeBuff(effect.getId());
    tell(&GUIEffectsListListener::onEffectRemoved, &effect);
}

void GUIEffectsList::onEffectChanged(FightEffectVO& effect) {
    auto frame = m_frame.lock();
    if (!frame) return;
    frame->addBuff(GUIBuffData(effect));
    tell(&GUIEffectsListListener::onEffectChanged, &effect);
}

void GUIEffectsList::clear() {
    if (auto frame = m_frame.lock()) frame->clear();
    // Working from a copy with the records already emptied lets an observer add effects during the
    // loop without disturbing it.
    const auto owners = m_effectOwners;
    m_effectOwners.clear();
    const FightUsers& users = FightModel::getInstance()->getUsers();
    for (const auto& [id, ownerId] : owners) {
        const auto fighter = users.findUser(ownerId);
        // An entry 7 -> 42 means effect 7 is sought among the effects of fighter 42. If either is
        // gone, the entry is passed over and no removal is told.
        const auto effect = fighter ? fighter->getFightEffects().findEffect(id) : nullptr;
        if (!effect) continue;
        unfollow(*effect);
        tell(&GUIEffectsListListener::onEffectRemoved, effect.get());
    }
}

void GUIEffectsList::onRoundChanged(int round) {
    (void)round;
    if (auto frame = m_frame.lock()) frame->updateRounds();
}

void GUIEffectsList::addListener(const std::weak_ptr<GUIEffectsListListener>& observer) {
    // Weak pointers have no equality, so identity is compared through locked ones. An expired
    // handle registers nothing, but the purge still runs.
    const auto wanted = observer.lock();
    bool present = false;
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        const auto live = it->lock();
        if (!live) {
            it = m_observers.erase(it);
            continue;
        }
        if (live == wanted) present = true;
        ++it;
    }
    if (wanted && !present) m_observers.push_back(observer);
}

void GUIEffectsList::removeListener(const std::weak_ptr<GUIEffectsListListener>& observer) {
    // An expired handle locks to null and matches no live entry, so the call then only purges.
    const auto unwanted = observer.lock();
    for (auto it = m_observers.begin(); it != m_observers.end();) {
        const auto live = it->lock();
        if (!live || live == unwanted)
            it = m_observers.erase(it);
        else
            ++it;
    }
}
