/*
 * Turns one cast message into animations and their consequences. The constructor finds both
 * fighters, chooses the queue and, for a reflected cast, builds a second cast with the roles
 * exchanged. Then execute gathers the nested effects and damage commands in m_subCommands and
 * starts the animations, while m_pendingAnimations counts the ends still awaited. The gathered
 * commands and counters are released by flush(), called when the reaction starts and again at
 * completion; it clears what it has applied, so the second call adds nothing. A sync cast does not
 * listen to the nodes and completes within execute.
 */
#include "modules/fight/commands/CastCmd.h"

#include <utility>

#include <boost/any.hpp>

#include "core/amf/Amf.h"
#include "core/log/Logger.h"
#include "core/utils/Format.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/commands/CommandsManager.h"
#include "modules/fight/commands/DamageCmd.h"
#include "modules/fight/commands/ItemStatusDispatchCmd.h"
#include "modules/fight/model/FightModel.h"
#include "modules/fight/model/FightUserVO.h"
#include "modules/fight/scene/Char.h"
#include "protocol/events/BaseEvent.h"
#include "protocol/events/FightEvents.h"
#include "records/ItemTpl.h"
#include "world/World.h"

namespace {

/// The fighter a node event names ("persId", an int); empty otherwise.
std::shared_ptr<FightUserVO> nodeEventFighter(const EventParams& params) {
    auto it = params.find("persId");
    if (it == params.end()) return nullptr;
    // The pointer form of any_cast gives null when the value is not an int, where the value form
    // would throw.
    const int* id = boost::any_cast<int>(&it->second);
    return id ? FightModel::getInstance()->getUsers().findUser(*id) : nullptr;
}

// A null fighter matches nothing, so an expired weak pointer and a missing fighter are not taken
// for the same one.
bool isSameFighter(const std::shared_ptr<FightUserVO>& a, const std::weak_ptr<FightUserVO>& b) {
    return a && a == b.lock();
}

}  // namespace

CastCmd::CastCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_timeout = 6.5f;
    if (!isValid() || !m_event) return;
    FightModel* fight = FightModel::getInstance();
    const std::shared_ptr<FightUserVO> caster = fight->getUsers().findUser(eventValue("persId").toInt());
    const std::shared_ptr<FightUserVO> target = fight->getUsers().findUser(eventValue("targetId").toInt());
    m_actor = caster;
    m_target = target;

    // A cast of a duel on the scene holds its queue; any other passes.
    m_sync = !(caster && (fight->isInMyPair(caster->getId()) || fight->isInObservedPair(caster->getId())));

    // Both ends must belong to a pair for the cast to enter that pair's queue, and pair1 is tried
    // first, so a cast that fits both goes there. When either fighter is unknown the queue names
    // stay as the base class left them.
    if (caster && target) {
        const bool a1 = caster->isMe() || caster->isMyOpponent() || fight->isInPairOf(target, caster);
        const bool t1 = target->isMe() || target->isMyOpponent() || fight->isInPairOf(caster, target);
        const bool a2 =
            caster->isObserved() || caster->isObservedOpponent() || fight->isInPairOf(target, caster);
        const bool t2 =
            target->isObserved() || target->isObservedOpponent() || fight->isInPairOf(caster, target);
        if (a1 && t1)
            setQueueNames(CommandQueues::pair1);
        else if (a2 && t2)
            setQueueNames(CommandQueues::pair2);
        else
            addQueueNames(CommandQueues::pairs);
    }

    // Builds the returning cast: persId 5 and targetId 9 become persId 9 and targetId 5. The copy
    // gets "reflectResult" but not "reflect", so its own constructor does not build a further one.
    if (m_event->getData().hasKey("reflect")) {
        const core::Amf& data = m_event->getData();
        core::Amf copy(core::AmfKind::Array);
        copy["evt"].setString(m_event->m_evt);
        copy["targetId"] = data.get("persId");
        copy["persId"] = data.get("targetId");
        for (const char* key : {"itemTplId", "evtTime", "evtId"})
            if (data.hasKey(key)) copy[key] = data.get(key);
        copy["reflectResult"].setBool(true);
        std::shared_ptr<BaseEvent> reflected = BaseEvent::create(copy, FightCast::kType);
        // The nested effects travel with the returning cast. m_reflected, set below, keeps execute
        // from making commands of them here too, which would run them twice.
        reflected->setSubEvents(m_event->getSubEvents());
        reflected->setTime(m_event->getTime());
        reflected->setIndex(m_event->getIndex());
        // Added before execute gathers anything, and flush goes from the front, so the returning
        // cast is filed ahead of the damage numbers.
        m_subCommands.push_back(std::make_shared<CastCmd>(name, reflected));
        m_reflected = true;
    }
}

// Needs m_event, which execute has checked before its calls. When the manager makes no command for
// the object, nothing is kept.
void CastCmd::addDamage(const core::Amf& data) {
    std::shared_ptr<BaseEvent> event = BaseEvent::create(data, Damage::kType);
    // The cast's moment: the fighter's stamps judge it as the cast itself.
    event->setTime(m_event->getTime());
    event->setIndex(m_event->getIndex());
    if (auto cmd = CommandsManager::getInstance()->createCommand(event->m_evt, event, nullptr)) {
        cmd->setUrgent(true);
        m_subCommands.push_back(cmd);
    }
}

void CastCmd::execute() {
    if (!m_event) {
        complete();
        return;
    }
    CommandsManager* manager = CommandsManager::getInstance();
    const core::Amf& data = m_event->getData();
    // The mana change, like the damage and kill counters below, is only remembered here; flush
    // applies it at the moment of the hit.
    m_mp = data.get("mp").toInt();
    const std::shared_ptr<FightUserVO> caster = m_actor.lock();
    const std::shared_ptr<FightUserVO> target = m_target.lock();
    const int targetId = data.get("targetId").toInt();

    if (caster) {
        if (caster->isMe()) {
            m_dmg = data.get("dmg").toInt();
            m_killedUsers = data.get("statKilledUsers").toInt();
        }
        if (caster->isMe() || caster->isObserved()) {
            // "mastery" wins over "dragonExp" by presence, not by size: mastery 3 with dragonExp
            // 10 shows 3, and mastery 0 with dragonExp 10 shows nothing. The number is addressed
            // to the caster, not to the target of the cast.
            const int gain = data.hasKey("mastery")     ? data.get("mastery").toInt()
                             : data.hasKey("dragonExp") ? data.get("dragonExp").toInt()
                                                        : 0;
            if (gain != 0) {
                core::Amf shown(core::AmfKind::Array);
                shown["evt"].setString("damage");
                shown["mastery"].setInt(gain);
                shown["targetId"].setInt(caster->getId());
                if (data.hasKey("dragonExp")) shown["dragonExp"].setBool(true);
                if (data.hasKey("dmgType")) shown["dmgType"] = data.get("dmgType");
                addDamage(shown);
            }
        }
        m_meInvolved = caster->isMe() || (target && target->isMe());
    } else {
        m_meInvolved = target && target->isMe();
    }

    core::Amf reaction(core::AmfKind::Array);
    if (!m_reflected) {
        // One level of nesting becomes commands here; deeper levels are their commands' own.
        if (const BaseEventListPtr& nested = m_event->getSubEvents()) {
            for (const std::shared_ptr<BaseEvent>& event : *nested) {
                if (!event) continue;
                auto cmd =
                    std::dynamic_pointer_cast<ServEvt>(manager->createCommand(event->m_evt, event, nested));
                // Only ServEvt commands can take the cast's marks below; anything else the manager
                // returns is dropped.
                if (!cmd) continue;
                cmd->setUrgent(true);
                cmd->setInCast(true);
                cmd->setSync(true);
                cmd->setSyncId(data.get("evtId").toInt());
                m_subCommands.push_back(cmd);
                // All the effects are kept for the flush, but only those on the cast's own target
                // shape its reaction. The first damage supplies the hit parameters while the
                // reaction is still empty; a second damage carrying "death" then adds just the
                // death mark.
                if (event->getData().get("targetId").toInt() != targetId) continue;
                auto damage = std::dynamic_pointer_cast<DamageCmd>(cmd);
                if (reaction.isEmpty() && event->getType() == Damage::kType && damage)
                    reaction = damage->getHitParams();
                else if (event->getData().hasKey("death"))
                    reaction["death"].setBool(true);
            }
        }
    }

    const bool hasNode = (caster && caster->getChar()) || (target && target->getChar());
    const int spellId = data.get("itemTplId").toInt();
    const ItemTpl* spell = World::getInstance()->getItemTpl(spellId);
    const bool watched = (caster && caster->isTarget()) ||
                         (target && (target->isTarget() || target->isMyDragon() || target->isPersUser()));
    // A cast with an unknown spell, or with fighters that are neither on a node nor watched, skips
    // the display and the spell counters. Its gathered commands still go out, through onComplete.
    if (spell && (hasNode || watched)) {
        // A dodge or a reflection is recorded twice: in the reaction for the target's node and as
        // a damage command for the flush.
        if (data.hasKey("dodge")) {
            reaction["dodge"].setBool(true);
            core::Amf shown(core::AmfKind::Array);
            shown["evt"].setString("damage");
            shown["dodge"].setBool(true);
            shown["targetId"] = data.get("targetId");
            addDamage(shown);
        }
        if (data.hasKey("reflect")) {
            reaction["reflect"].setBool(true);
            core::Amf shown(core::AmfKind::Array);
            shown["evt"].setString("damage");
            shown["reflect"].setBool(true);
            shown["targetId"] = data.get("targetId");
            addDamage(shown);
        }
        if (data.hasKey("reflectResult")) reaction["reflectResult"].setBool(true);

        if (caster) {
            // The raw count is raised first and the other count then catches up with it: raw 2
            // becomes 3, and a count of 1 takes two steps. A count already at or above the raw one
            // is not lowered.
            caster->incRawSpellUsedCount(spellId);
            const int raw = caster->getRawSpellUsedCnt().get(std::to_string(spellId)).toInt();
            while (caster->getSpellUsedCount(spellId) < raw) caster->incSpellUsedCount(spellId);
        }

        // A dead caster or a dead target gets no animation, so nothing is awaited; a cast without
        // a target may still play the attack.
        if (caster && !caster->isDead() && (!target || !target->isDead())) {
            // With an empty reaction and no second animation in the spell the target has nothing
            // to play.
            if (target && target->getChar() && !target->isDead() &&
                !(reaction.isEmpty() && spell->getSpellAnim2().empty())) {
                // For a cast on oneself both roles share one node, whose end listeners are dropped
                // at the first report, so only the attack is counted.
                if (target != caster) ++m_pendingAnimations;
                if (!m_sync) {
                    target->getChar()->addListener(Char::kAnimationEndEvent, this);
                    target->getChar()->addListener(Char::kReactionStartEvent, this);
                    target->getChar()->addListener(Char::kResetDoneEvent, this);
                }
                const int casterId = caster->getId();
                // The steps run only after both animations have been counted. A node that reports
                // its end at once therefore cannot bring the counter to zero before the attack has
                // started.
                m_steps.push_back([target, reaction, spell, caster, casterId] {
                    target->setReacting(true);
                    if (const std::shared_ptr<Char>& node = target->getChar())
                        node->react(reaction, spell, casterId);
                });
            }
            // The target counts as dead before its reaction plays, so a later cast at it starts no
            // animations.
            if (target && !reaction.isEmpty() && reaction.hasKey("death")) target->setDead(true);
            if (!caster->getChar()) {
                Varnok::Log::Logger::getInstance()->write(
                    Varnok::Log::Category::kGeneral,
                    formatString("!!! _actor->getChar() is null id=%i, itemId=%i\n",
                                 data.get("persId").toInt(), spellId),
                    std::string());
            }
            // The returning cast plays no attack of its own; it shows only the reaction of its
            // target.
            if (caster->getChar() && !data.hasKey("reflectResult")) {
                ++m_pendingAnimations;
                caster->setStand(data.get("stand").toInt());
                if (!m_sync) {
                    caster->getChar()->addListener(Char::kAnimationEndEvent, this);
                    caster->getChar()->addListener(Char::kResetDoneEvent, this);
                }
                m_steps.push_back([caster, target, spell] {
                    caster->setAttacking(true);
                    if (caster->getChar() && target) caster->getChar()->attack(spell, target->getId());
                });
            }
            // Each step lets its fighters go once it has run.
            while (!m_steps.empty()) {
                std::function<void()> step = std::move(m_steps.front());
                m_steps.pop_front();
                step();
            }
            m_steps.clear();
        }
    }

    // An animation may have ended inside its step and completed the command already, hence the
    // isFinished test.
    if (!isFinished() && (m_pendingAnimations == 0 || m_sync)) complete();
}

void CastCmd::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != Char::kReactionStartEvent && eventId != Char::kAnimationEndEvent &&
        eventId != Char::kResetDoneEvent)
        return;
    const std::shared_ptr<FightUserVO> user = nodeEventFighter(params);
    const std::shared_ptr<Char> node = user ? user->getChar() : nullptr;
    // The hit: the gathered commands go out now, while the end listeners stay and the counter is
    // untouched.
    if (eventId == Char::kReactionStartEvent) {
        if (node) node->removeListener(Char::kReactionStartEvent, this);
        flush();
        return;
    }
    auto it = params.find("animation");
    if (it != params.end()) {
        const std::string* label = boost::any_cast<std::string>(&it->second);
        // The end of an "enter" animation is not what the cast waits for; the listeners stay in
        // place.
        if (label && *label == "enter") return;
    }
    // Both are removed together, so an end followed by a reset of the same node is counted once.
    if (node) {
        node->removeListener(Char::kAnimationEndEvent, this);
        node->removeListener(Char::kResetDoneEvent, this);
    }
    (void)sender;
    // For a cast on oneself both conditions hold, and the single report clears both flags.
    if (isSameFighter(user, m_actor)) user->setAttacking(false);
    if (isSameFighter(user, m_target)) user->setReacting(false);
    if (--m_pendingAnimations <= 0) {
        m_pendingAnimations = 0;
        complete();
    }
}

// Also covers casts whose reaction never started, for instance without a target node: their
// commands are released here. The listeners go first, so later node events do not reach a finished
// cast.
void CastCmd::onComplete() {
    removeFromAllDispatchers();
    flush();
    if (auto caster = m_actor.lock()) caster->setAttacking(false);
    if (auto target = m_target.lock()) target->setReacting(false);
}

void CastCmd::flush() {
    CommandsManager* manager = CommandsManager::getInstance();
    FightModel* fight = FightModel::getInstance();
    while (!m_subCommands.empty()) {
        // Taken off the list before it is handed over, so a flush reached from within that command
        // cannot file it a second time.
        std::shared_ptr<BaseCmd> cmd = std::move(m_subCommands.front());
        m_subCommands.erase(m_subCommands.begin());
        cmd->setTime(getTime());
        manager->applyEventFlags(cmd, core::Amf(), {});
    }
    if (m_dmg > 0) {
        fight->setDmg(m_dmg);
        m_dmg = 0;
    }
    if (m_killedUsers > 0) {
        fight->setKilledUsers(m_killedUsers);
        m_killedUsers = 0;
    }
    // The change may have either sign, hence the test against zero. An invisible fighter's mana is
    // left alone unless it is the player or the player's dragon, and the remembered change is
    // dropped in either case.
    if (m_mp != 0) {
        const std::shared_ptr<FightUserVO> caster = m_actor.lock();
        if (caster && !(caster->isInvis() && !caster->isMe() && !caster->isMyDragon())) {
            caster->setMpStamped(DamageCmd::addClamped(caster->getMp(), m_mp),
                                 m_event ? m_event->getTime() : 0.0, m_event ? m_event->getIndex() : 0,
                                 false);
            caster->refreshState();
        }
        m_mp = 0;
    }
    // Comes last, so the item refresh is filed after the effects and follows the mana change.
    if (m_meInvolved) {
        m_meInvolved = false;
        fight->setCastItemTplId(0);
        manager->applyEventFlags(std::make_shared<ItemStatusDispatchCmd>(), core::Amf(), {});
    }
}
