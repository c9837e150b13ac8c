/*
 * Keeps the fight model's list of fighters in step with the server: single changes, packed health
 * updates, whole lists, departures, resurrections and the own fighter's dragon. Each execute()
 * looks up or rebuilds records in the shared list, changes them, then raises the model's events or
 * files an item status refresh. Unknown fighters are skipped, and every path ends in complete() so
 * that the command is finished even when it had nothing to do.
 */
#include "modules/fight/commands/FighterListCmds.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <utility>

#include "core/amf/Amf.h"
#include "core/events/BusEventIds.h"
#include "core/props/ParamAccess.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"

namespace {

/// A decimal text as a number; 0 for a text that does not start with one.
long long decimal(const std::string& text) {
    errno = 0;
    // Reading stops at the first character that is not a digit, so "12ab" gives 12. A number too
    // large is held at the limit of long long instead of wrapping.
    return std::strtoll(text.c_str(), nullptr, 10);
}

bool sameTeamClanMate(const std::shared_ptr<FightUserVO>& own, const FightUserVO& user) {
    return own && own->getTeam() == user.getTeam() && user.isClanMate();
}

}  // namespace

// ---- PersListChangeCmd ----

void PersListChangeCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (!m_event || fight->isMe(eventValue("id").toInt())) {
        complete();
        return;
    }
    if (const std::shared_ptr<FightUserVO> user = fight->getUsers().updateUser(m_event)) {
        // The flag is tested first, so the event goes out only on the change: the first fighter
        // who is neither an ally nor a bot makes the fight PvP. The ally flag below works the same
        // way.
        if (!fight->isPvp() && !user->isAlly() && user->isBot() == 0) {
            fight->setPvp(true);
            fight->dispatch(BusEvent::kFightBecamePvp, EventParams());
        }
        if (!fight->isAllyPresent() && user->isBot() == 0 && !user->isPersUser() && user->isAlly()) {
            fight->setAllyPresent(true);
            fight->dispatch(BusEvent::kFightAllyPresent, EventParams());
        }
        if (sameTeamClanMate(fight->getMyUser(), *user)) FightModel::fileItemStatus();
    }
    complete();
}

// ---- PersListStateCmd ----

void PersListStateCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    bool refresh = false;
    if (m_event) {
        const std::shared_ptr<FightUserVO> own = fight->getMyUser();
        for (const auto& [name, value] : amfToStringMap(m_event->getData())) {
            if (name == "evt") continue;
            const long long id = decimal(name);
            // Checked before narrowing: 4294967301 cut to 32 bits would become 5 and change the
            // wrong fighter.
            if (id < INT_MIN || id > INT_MAX) continue;
            const std::shared_ptr<FightUserVO> user = fight->getUsers().findUser(static_cast<int>(id));
            if (!user) continue;
            if (user->isTracked()) {
                // Their exact values come with their own events.
                refresh = true;
            } else {
                // Read before the new value overwrites it; the dead flag below depends on the step
                // between the two.
                const int before = user->getHpPercent();
                // Two percentages share one number: the low seven bits are health, the next seven
                // mana. 5195 is 40 * 128 + 75, so health 75 and mana 40.
                const unsigned long long word = static_cast<unsigned long long>(decimal(value));
                const int after = static_cast<int>(word & 127u);
                user->setHpPercent(after);
                user->setMpPercent(static_cast<int>((word >> 7) & 127u));
                // Only a crossing of zero touches the flag: 30 to 0 sets it, 0 to 20 clears it, 0
                // to 0 leaves it alone.
                if (after == 0 && before >= 1)
                    user->setDead(1);
                else if (after > 0 && before == 0)
                    user->setDead(0);
                user->notifyChanged();
            }
            if (sameTeamClanMate(own, *user)) refresh = true;
        }
    }
    // Filed once after the loop, however many fighters asked for it.
    if (refresh) FightModel::fileItemStatus();
    complete();
}

// ---- PersListCmd ----

PersListCmd::PersListCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pairs);
}

void PersListCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) {
        // Without the own fighter (a list before the fight state) there is no record to keep.
        const std::shared_ptr<FightUserVO> own = fight->getMyUser();
        if (own) own->setFightGraphPointId(eventValue("fightGraphPointId").toInt());
        core::Amf list = eventValue("persList");
        // readUsersList() is handed only the list, so the event's time and index have to travel
        // inside it.
        list["evtTime"] = m_event->getTime();
        list["evtId"] = m_event->getIndex();
        // The local pointer keeps the own fighter's record alive through clear(); the same object
        // is added again once the new list has been read.
        fight->getUsers().clear();
        fight->readUsersList(list);
        if (own) fight->getUsers().addUser(own);
    }
    fight->dispatch(BusEvent::kFightUsersApplied, EventParams());
    fight->dispatch(BusEvent::kFightUsersListRead, EventParams());
    complete();
}

// ---- PersUnboundCmd ----

PersUnboundCmd::PersUnboundCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    fileByFighter("id", {});
}

void PersUnboundCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    const int id = eventValue("id").toInt();
    if (const std::shared_ptr<FightUserVO> user = m_event ? fight->getUsers().findUser(id) : nullptr) {
        if (user->isTarget()) {
            // A target of "persId" 0 for the fighter's team empties that side. It is done before
            // the record is removed or marked, while the fighter can still be asked for its team.
            core::Amf none(core::AmfKind::Array);
            none["persId"] = 0;
            none["team"] = user->getTeam();
            fight->readTarget(none, false);
        }
        if (user->isObserved()) {
            fight->setObserved(core::Amf(), false);
            fight->dispatch(BusEvent::kFightObservedCleared, EventParams());
        }
        // The presence of the key decides, whatever its value. Without it the record stays in the
        // list, and the unbound mark is set after the update so that the update cannot override
        // it.
        if (m_event->getData().hasKey("delete")) {
            fight->getUsers().removeUser(id);
        } else {
            user->update(m_event);
            user->setUnbound(1);
        }
    }
    fight->dispatch(BusEvent::kFighterUnbound, EventParams());
    complete();
}

// ---- ResurrectCmd ----

ResurrectCmd::ResurrectCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_sync = false;
    fileByFighter("targetId", m_queueNames);
}

void ResurrectCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) {
        if (const std::shared_ptr<FightUserVO> user =
                fight->getUsers().findUser(eventValue("targetId").toInt())) {
            user->setHpStamped(eventValue("hp").toInt(), m_event->getTime(), m_event->getIndex(), true);
            user->setMp(0);
            // A maximum of 0 (data can make it so) gives 0 instead of a division by zero.
            int percent = 0;
            // Rounded up, so a fighter with any health left does not show 0: 1 of 300 gives 1, and
            // 250 of 400 gives 62.5, then 63.
            if (user->getMaxHp() > 0) {
                const float exact = std::ceil(static_cast<float>(user->getHp()) * 100.0f /
                                              static_cast<float>(user->getMaxHp()));
                // Converting a float outside the range of int is undefined, so the limits are
                // tested first. The upper constant is stored as 2147483648, the first value that
                // no longer fits.
                percent = exact >= 2147483647.0f    ? INT_MAX
                          : exact <= -2147483648.0f ? INT_MIN
                                                    : static_cast<int>(exact);
            }
            user->setHpPercent(percent);
            user->setDead(0);
            user->setReady(true);
            if (user->isPersUser()) {
                fight->onResurrect();
                FightModel::fileItemStatus();
            }
        }
        // Sent even when the target is not in the list, but not without an event.
        fight->dispatch(BusEvent::kFightResurrected, EventParams{{"amf", core::Amf(m_event->getData())}});
    }
    complete();
}

// ---- PersDragonInfoCmd ----

PersDragonInfoCmd::PersDragonInfoCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    m_urgent = true;
}

void PersDragonInfoCmd::execute() {
    FightModel* fight = FightModel::getInstance();
    if (m_event) {
        fight->readPersDragon(m_event->getData());
        if (const std::shared_ptr<FightUserVO> own = fight->getMyUser()) {
            own->setSummonedDragonId(own->getId());
            own->setSwitchedToDragon(true);
            // Runs last, when the own record already carries the dragon id and the switched mark.
            fight->readPairState();
        }
    }
    fight->dispatch(BusEvent::kFightOwnFighterInfo, EventParams());
    fight->dispatch(BusEvent::kFightObserveReset, EventParams());
    complete();
}
