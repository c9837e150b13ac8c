/*
 * Applies dragonform, stand, animation and effect events to fighters. Most constructors file the
 * command by the "targetId" fighter, but execute() looks that fighter up again when the queue gets
 * there, so one that has left is skipped. Every execute() ends in complete(), whether or not a
 * fighter was found, which lets the queue go on. Changes that bear on items and spells are
 * followed by a refresh step.
 */
#include "modules/fight/commands/StandEffectCmds.h"

#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/model/DragonformVO.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Char.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"

namespace {

/// Files the refresh of the player's items and spells (it runs at once).
void refreshItemStatus() {
    CommandsManager::getInstance()->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(),
                                                    {});
}

std::shared_ptr<FightUserVO> stepFighter(int persId) {
    return FightModel::getInstance()->getUsers().findUser(persId);
}

/// "mountDeath" present and reading as the boolean true.
bool mountDeathOf(const BaseEvent& event) {
    const core::Amf* value = event.getData().find("mountDeath");
    return value && value->toBool();
}

}  // namespace

DragonformChangeCmd::DragonformChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}

void DragonformChangeCmd::execute() {
    const int targetId = eventValue("targetId").toInt();
    if (const std::shared_ptr<FightUserVO> user = m_event ? stepFighter(targetId) : nullptr) {
        // A fighter without a dragonform has nothing to read into, yet the event is still
        // dispatched and the items are refreshed.
        if (const std::shared_ptr<DragonformVO>& dragonform = user->getDragonform())
            dragonform->read(m_event->getData());
        core::Amf params(core::AmfKind::Array);
        params["targetId"].setInt(targetId);
        params["urgent"].setBool(true);
        FightModel::getInstance()->dispatch(BusEvent::kFightDragonformChanged,
                                            EventParams{{"params", params}});
        refreshItemStatus();
    }
    complete();
}

void DragonformActionPointsCmd::execute() {
    // The points go to the own fighter, whatever target the event may name.
    if (const std::shared_ptr<FightUserVO>& user = FightModel::getInstance()->getMyUser())
        user->addDragonformActionPoints(eventValue("actionPoints").toInt());
    complete();
}

ChangeStandCmd::ChangeStandCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}

void ChangeStandCmd::execute() {
    if (const std::shared_ptr<FightUserVO> user =
            m_event ? stepFighter(eventValue("targetId").toInt()) : nullptr) {
        user->setStand(eventValue("stand").toInt());
        // The stand is set first, so listeners see the new one; fighters outside the own duel
        // change without this event.
        if (user->isMe() || user->isMyOpponent())
            FightModel::getInstance()->dispatch(BusEvent::kFightOwnDuelChanged, EventParams());
    }
    complete();
}

AddAnimCmd::AddAnimCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}

void AddAnimCmd::execute() {
    if (const std::shared_ptr<FightUserVO> user =
            m_event ? stepFighter(eventValue("targetId").toInt()) : nullptr)
        if (const std::shared_ptr<Char>& node = user->getChar())
            node->playItemAnimation(eventValue("itemTplId").toInt());
    complete();
}

EffAddCmd::EffAddCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (m_event) fileByFighter("targetId", m_queueNames);
}

void EffAddCmd::execute() {
    if (const std::shared_ptr<FightUserVO> user =
            m_event ? stepFighter(eventValue("targetId").toInt()) : nullptr)
        user->addEffect(m_event);
    // The refresh is filed even when the target was not found.
    refreshItemStatus();
    complete();
}

EffDropCmd::EffDropCmd(const std::string& name, std::shared_ptr<BaseEvent> event, EventPack pack)
    : ServEvt(name, std::move(event)) {
    // An event an earlier effDrop of its message already took (its tag set) gathers nothing.
    if (!isValid() || !m_event || m_event->getTag() != 0) return;
    m_mountDeath = mountDeathOf(*m_event);
    m_drops.push_back(m_event);
    const core::Amf& targetId = eventValue("targetId");
    if (pack) {
        for (const std::shared_ptr<BaseEvent>& other : *pack) {
            // One command gathers all drops of its target. For targets 7, 7 and 9 the first
            // command takes both events of 7 and tags the second, whose own command then gathers
            // nothing; the third handles 9 alone.
            if (!other || other == m_event || other->getType() != EffDrop::kType) continue;
            if (other->getData().get("targetId").toInt() != targetId.toInt()) continue;
            m_drops.push_back(other);
            other->setTag(1);
            // One event with a mount death is enough for the whole batch, and a later event cannot
            // reset it.
            if (!m_mountDeath) m_mountDeath = mountDeathOf(*other);
        }
    }
    fileByFighter("targetId", m_queueNames);
}

void EffDropCmd::execute() {
    // The command's own event keeps tag 0 unless another command took it, so each drop reaches the
    // fighter through one command only.
    if (m_event && m_event->getTag() == 0) {
        if (const std::shared_ptr<FightUserVO> user = stepFighter(eventValue("targetId").toInt()))
            user->onEffectsDropped(m_drops, m_mountDeath);
        m_drops.clear();
        refreshItemStatus();
    }
    complete();
}
