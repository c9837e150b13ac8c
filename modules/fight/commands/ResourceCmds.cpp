/*
 * Applies changes of mana, rage, spell cost and spell item counts to the own fighter, a named
 * fighter or the player's bag. The constructors only choose queues, and execute() looks up its
 * fighter or item when the queue gets there. A missing one is skipped or loses its spell source,
 * and the command completes in either case so that its queue can go on.
 */
#include "modules/fight/commands/ResourceCmds.h"

#include <algorithm>
#include <climits>
#include <utility>

#include "core/amf/Amf.h"
#include "core/utils/ServerNumbers.h"
#include "modules/fight/commands/CommandQueues.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// The sum is formed in long long, so two int values cannot overflow before the result is brought
// back into int range.
int clampedSum(long long a, long long b) {
    return Utils::clampedInteger<int>(a + b);
}

/// The first bag item (id order) of the template that lists the place (any place when empty).
const ItemData* findSpellItem(const Bag& bag, int itemTplId, const std::string& place) {
    // The result points into the bag, so a caller must copy what it needs before it changes the
    // bag.
    for (const auto& entry : bag.getItems()) {
        const ItemData& item = entry.second;
        if (item.getItemTplId() != itemTplId) continue;
        if (place.empty() || item.getPlaceType().getPlaces().count(place) != 0) return &item;
    }
    return nullptr;
}

}  // namespace

// ---- RageCmd ----

RageCmd::RageCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    if (isValid()) addQueueNames(CommandQueues::pair1);
}

void RageCmd::execute() {
    // Without the own fighter there is no rage to change.
    if (const auto& own = FightModel::getInstance()->getMyUser())
        own->addDragonformRage(eventValue("rage").toInt());
    complete();
}

// ---- ManaCmd ----

ManaCmd::ManaCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    // Outside an active fight the command keeps the "fight" queue from the base constructor.
    if (isValid()) fileByFighter("targetId", m_queueNames);
}

void ManaCmd::execute() {
    // A missing event gives a null user, so the block below can use m_event without testing it
    // again.
    const std::shared_ptr<FightUserVO> user =
        m_event ? FightModel::getInstance()->getUsers().findUser(eventValue("targetId").toInt()) : nullptr;
    if (user) {
        if (m_event->getData().hasKey("mp")) {
            // "mp" is added to the current mana, so 120 with an "mp" of -30 becomes 90; the
            // event's time and index go along as the stamp.
            user->setMpStamped(clampedSum(user->getMp(), eventValue("mp").toInt()), m_event->getTime(),
                               m_event->getIndex(), false);
            user->refreshState();
        }
        if (user->isMe()) FightModel::fileItemStatus();
    }
    complete();
}

// ---- SpellCostCmd ----

SpellCostCmd::SpellCostCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}

void SpellCostCmd::execute() {
    // Without the own fighter there is no cost to change.
    const auto& own = FightModel::getInstance()->getMyUser();
    if (m_event && own) own->setSpellCost(eventValue("groupId").toInt(), eventValue("k").toServerDouble());
    complete();
}

// ---- SpellCountChangeCmd ----

SpellCountChangeCmd::SpellCountChangeCmd(const std::string& name, std::shared_ptr<BaseEvent> event)
    : ServEvt(name, std::move(event)) {
    addQueueNames(CommandQueues::pair1);
}

void SpellCountChangeCmd::execute() {
    UserVO* player = World::getInstance()->getUserVO();
    if (!m_event || !player) {
        complete();
        return;
    }
    FightModel* fight = FightModel::getInstance();
    const int itemTplId = eventValue("itemTplId").toInt();
    const int count = eventValue("cnt").toInt();
    const std::string place = eventValue("place").toString();
    Bag& bag = player->getBag();
    const ItemData* found = findSpellItem(bag, itemTplId, place);
    if (!found) {
        // With no item there is no key to name, so the source is removed by its template id.
        fight->removeSpellSource(std::string(), itemTplId);
        complete();
        return;
    }
    // The key is copied because the bag changes below and the found pointer may not outlive that.
    const std::string key = found->getId();
    bool changed = false;
    // A held item's count changes only with the answer to this client's own request.
    if (!found->isHeld() || !m_event->m_replyTo.empty()) {
        FightModel::addToBagPlace(key, place, count);
        changed = true;
    }
    // The flag is cleared on a copy that is then written back, as the lookup gives read-only
    // access.
    if (const ItemData* item = bag.findItem(key); item && item->isHeld()) {
        ItemData cleared = *item;
        cleared.setHeld(false);
        bag.updateItem(cleared);
    }
    // The item is looked up afresh after both changes. A count of 1 with "cnt" -1 now reads 0, so
    // the spell source is removed; with 1 or more left it is added.
    const ItemData* item = bag.findItem(key);
    if (!item || item->getPlace(place) < 1)
        fight->removeSpellSource(key, 0);
    else
        fight->addSpellSourceKey(key);
    if (changed) fight->refreshBagViews();
    complete();
}
