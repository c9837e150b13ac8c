/*
 * Applies a damage or heal to its target: the constructor condenses the event into reaction flags
 * and picks the queue, and execute() shows the hit, writes the hit points, handles the mount and
 * runs the nested events. The event's time and index travel with each hit-point write, and an
 * update the target does not accept is skipped unless it is a dodge. The command completes at the
 * end of execute(), or in onEvent() once the awaited death animation has ended.
 */
#include "modules/fight/commands/DamageCmd.h"

#include <climits>
#include <utility>

#include "modules/fight/commands/ClientSteps.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Char.h"
#include "protocol/events/BaseEvent.h"

namespace {

/// The new hit points: current plus the change, 0 when that is below 1.
int hitPointsAfter(int current, int delta) {
    // With 30 points, a change of -45 gives -15 and so 0, while -29 leaves 1.
    const int sum = DamageCmd::addClamped(current, delta);
    return sum < 1 ? 0 : sum;
}

}  // namespace

int DamageCmd::addClamped(int current, int delta) {
    // Added in 64 bits because overflow of a signed int is undefined; INT_MAX plus 10 comes back
    // as INT_MAX.
    const long long sum = static_cast<long long>(current) + static_cast<long long>(delta);
    if (sum > INT_MAX) return INT_MAX;
    if (sum < INT_MIN) return INT_MIN;
    return static_cast<int>(sum);
}

DamageCmd::DamageCmd(const std::string& name, std::shared_ptr<BaseEvent> event, bool async)
    : ServEvt(name, std::move(event)), m_hitParams(core::AmfKind::Array) {
    if (!isValid()) return;
    if (async) m_sync = false;
    if (m_event) {
        const core::Amf& data = m_event->getData();
        // A negative change is a wound: -12 sets the flag, 12 does not. By contrast, "crit",
        // "death" and "block" go by the presence of the key, whatever its value.
        if (data.hasKey("hp") && data.get("hp").toInt() < 0) m_hitParams["wound"].setBool(true);
        if (data.hasKey("crit")) m_hitParams["crit"].setBool(true);
        if (data.hasKey("death")) m_hitParams["death"].setBool(true);
        if (data.hasKey("block")) {
            m_hitParams["block"].setBool(true);
            if (data.hasKey("dmgType") && data.get("dmgType").toInt() > 1)
                m_hitParams["magicShield"].setBool(true);
        }
        // Two forms are passed on, a plain true or a number; an "armor" of any other kind is left
        // out.
        if (const core::Amf* armor = data.find("armor")) {
            if (armor->getKind() == core::AmfKind::True)
                m_hitParams["armor"].setBool(true);
            else if (armor->getKind() == core::AmfKind::Integer || armor->getKind() == core::AmfKind::Double)
                m_hitParams["armor"].setInt(armor->toInt());
        }
        if (data.hasKey("resist")) m_hitParams["resist"].setInt(data.get("resist").toInt());
    }
    fileByFighter("targetId", m_queueNames);
}

void DamageCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    // A target is looked up only with an event, so a non-null target implies m_event, and the code
    // under it can use m_event unchecked.
    const std::shared_ptr<FightUserVO> target =
        m_event ? fight->getUsers().findUser(eventValue("targetId").toInt()) : nullptr;
    const core::Amf& data = m_event ? m_event->getData() : m_hitParams;
    const double time = m_event ? m_event->getTime() : 0.0;
    const int order = m_event ? m_event->getIndex() : 0;
    if (target && (target->acceptsUpdate(time, order) || data.hasKey("dodge"))) {
        const std::shared_ptr<Char> node = target->getChar();
        if (node) {
            // A copy, so the event's own data keeps "mountHp" and "mountDeath" for the steps
            // below.
            core::Amf shown = data;
            shown.erase("mountHp");
            shown.erase("mountDeath");
            if (isInCast()) shown["inCast"].setBool(true);
            if (isInDamage()) shown["inDmg"].setBool(true);
            // Only a command its queue waits for counts the animation. The listener is added
            // before showHit so that the end cannot come unheard.
            if (!m_sync && shown.hasKey("death")) {
                ++m_pendingAnimations;
                node->addListener(Char::kAnimationEndEvent, this);
            }
            node->showHit(shown);
        }

        const bool onScene = (target->isInMyPair() || target->isInObservedPairOnly() || target->isTarget()) &&
                             !target->isInvis();
        if (data.hasKey("hp") && (onScene || target->isMe() || target->isMyDragon())) {
            if (m_hitParams.hasKey("death")) target->setDead(true);
            target->setHpStamped(hitPointsAfter(target->getHp(), data.get("hp").toInt()), time, order, false);
            target->refreshState();
            if (data.hasKey("mountHp") && target->hasLivingMount()) {
                const std::shared_ptr<FightMountVO> mount = target->getMount();
                const int mountHp = data.get("mountHp").toInt();
                mount->setHpStamped(hitPointsAfter(mount->getHp(), mountHp), time, order, false);
                if (node) {
                    // The mount's change is shown as a second hit: with "hp" -20 and "mountHp" -7
                    // the node gets -20 first, then -7.
                    core::Amf second = data;
                    second["hp"].setInt(mountHp);
                    if (isInCast()) second["inCast"].setBool(true);
                    if (isInDamage()) second["inDmg"].setBool(true);
                    node->showHit(second);
                }
                if (data.hasKey("mountDeath")) {
                    mount->setDead(true);
                    CommandsManager::getInstance()->addCommand(std::make_shared<MountDieCmd>(target), {});
                }
            }
        }

        // One level of nesting becomes commands here; deeper levels are their commands' own.
        if (const BaseEventListPtr& nested = m_event->getSubEvents()) {
            CommandsManager* manager = CommandsManager::getInstance();
            for (const std::shared_ptr<BaseEvent>& event : *nested) {
                if (!event) continue;
                auto cmd =
                    std::dynamic_pointer_cast<ServEvt>(manager->createCommand(event->m_evt, event, nested));
                if (!cmd) continue;
                // Urgent makes fileCommand start it right here; queued, it could wait behind this
                // very command, which may be holding the same queue.
                cmd->setUrgent(true);
                cmd->setInDamage(true);
                cmd->setInCast(isInCast());
                manager->applyEventFlags(cmd, core::Amf(), {});
            }
        }

        if (target->isTracked()) target->notifyChanged();
        if (target->isMe() && fight->getCastItemTplId() == 0)
            CommandsManager::getInstance()->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(),
                                                            core::Amf(), {});
    }
    if (m_pendingAnimations == 0) complete();
}

void DamageCmd::onEvent(int eventId, EventDispatcher* sender, const EventParams&) {
    if (eventId != Char::kAnimationEndEvent) return;
    // Each registration serves one ending; removing it keeps a later animation of the node from
    // being counted.
    if (sender) sender->removeListener(Char::kAnimationEndEvent, this);
    if (m_pendingAnimations > 0 && --m_pendingAnimations == 0) complete();
}
