/*
 * Keeps a map of fighter records together with per-team tallies that move with it. addUser and
 * removeUser adjust both and join or leave the record's dead-flag event, so a later death or
 * revival reaches onEvent, which corrects the dead tally. updateUser and readList turn server data
 * into records and hand new ones to addUser. getTeamSize and getDeadCount answer from the tallies
 * without walking the map.
 */
#include "modules/fight/model/FightUsers.h"

#include <string>

#include "core/events/BusEventIds.h"
#include "modules/fight/model/FightModel.h"
#include "protocol/events/BaseEvent.h"
#include "records/AmfContainers.h"

namespace {
constexpr int kPersListChangeType = 47;
constexpr int kPersListType = 49;

int intParam(const EventParams& params, const char* key) {
    auto it = params.find(key);
    // The pointer form of any_cast gives null for a value of another type instead of throwing, so
    // a missing key and a wrong type both end as 0.
    const int* value = it == params.end() ? nullptr : boost::any_cast<int>(&it->second);
    return value ? *value : 0;
}
}  // namespace

FightUsers::FightUsers() : m_teamSizes{{1, 0}, {2, 0}}, m_deadCounts{{1, 0}, {2, 0}} {}

FightUsers::~FightUsers() = default;

std::shared_ptr<FightUserVO> FightUsers::findUser(int persId) const {
    auto it = m_fighters.find(persId);
    return it == m_fighters.end() ? nullptr : it->second;
}

std::shared_ptr<FightUserVO> FightUsers::updateUser(const std::shared_ptr<BaseEvent>& event) {
    if (!event) return nullptr;
    const int id = event->getData().get("id").toInt();
    std::shared_ptr<FightUserVO> user = findUser(id);
    if (user)
        user->update(event);
    else
        user = addUser(FightUserVO::create(event));
    // Comes after the branch, so a record just added is already held when its listeners hear of
    // the change.
    if (event->getType() == kPersListChangeType) user->notifyChanged(EventParams{{"fullChange", true}});
    return user;
}

std::shared_ptr<FightUserVO> FightUsers::addUser(std::shared_ptr<FightUserVO> user) {
    if (!user) return user;
    const int id = user->getId();
    // The old record leaves first and takes its share of the tallies along: replacing one of five
    // team 1 fighters by another goes from 5 to 4 and back to 5.
    if (m_fighters.count(id) != 0) removeUser(id);
    m_fighters[id] = user;
    user->addListener(BusEvent::kFighterDeadChanged, this);
    m_teamSizes[user->getTeam()] += 1;
    if (user->isDead()) m_deadCounts[user->getTeam()] += 1;
    FightModel::getInstance()->dispatch(BusEvent::kFighterAdded, EventParams{{"persId", id}});
    return user;
}

void FightUsers::removeUser(int persId) {
    auto it = m_fighters.find(persId);
    if (it == m_fighters.end()) return;
    // The record is still in the map while its removal is dispatched, so a listener can look it
    // up; this copy keeps it alive past the erase.
    std::shared_ptr<FightUserVO> user = it->second;
    user->removeListener(BusEvent::kFighterDeadChanged, this);
    m_teamSizes[user->getTeam()] -= 1;
    if (user->isDead()) m_deadCounts[user->getTeam()] -= 1;
    FightModel::getInstance()->dispatch(BusEvent::kFighterRemoved, EventParams{{"persId", persId}});
    m_fighters.erase(persId);
}

void FightUsers::readList(const core::Amf& list) {
    // Zeroed before the reading because addUser counts the entries up from here.
    m_teamSizes[1] = 0;
    m_teamSizes[2] = 0;
    m_deadCounts[1] = 0;
    m_deadCounts[2] = 0;
    m_fighters.clear();
    auto take = [this](const core::Amf& entry) {
        addUser(FightUserVO::create(BaseEvent::create(entry, kPersListType)));
    };
    if (list.size() > 0) {
        for (auto it = list.elementsBegin(); it != list.elementsEnd(); ++it) take(*it);
        return;
    }
    // Sorted by the number in the key, so 2 comes before 10; a key that does not parse is skipped.
    std::map<int, const core::Amf*> byIndex;
    for (auto it = list.membersBegin(); it != list.membersEnd(); ++it) {
        int index = 0;
        if (records::parseLongKey(it->first, index)) byIndex[index] = &it->second;
    }
    for (const auto& [index, entry] : byIndex) take(*entry);
}

void FightUsers::clear() {
    m_fighters.clear();
}

int FightUsers::getTeamSize(int team) const {
    auto it = m_teamSizes.find(team);
    return it == m_teamSizes.end() ? 0 : it->second;
}

int FightUsers::getDeadCount(int team) const {
    auto it = m_deadCounts.find(team);
    return it == m_deadCounts.end() ? 0 : it->second;
}

bool FightUsers::hasHumanAlly() const {
    for (const auto& [id, user] : m_fighters)
        if (user->isBot() == 0 && !user->isPersUser() && user->isAlly()) return true;
    return false;
}

void FightUsers::onEvent(int eventId, EventDispatcher* sender, const EventParams& params) {
    if (eventId != BusEvent::kFighterDeadChanged) return;
    const int persId = intParam(params, "persId");
    // Only the record held under that id counts: an older record of the same id that a list
    // replaced may still be alive elsewhere and die.
    auto user = findUser(persId);
    if (user && user.get() == sender) {
        // The flag already has its new value here, so dead means one more and alive one fewer.
        if (user->isDead())
            m_deadCounts[user->getTeam()] += 1;
        else
            m_deadCounts[user->getTeam()] -= 1;
    }
    FightModel::getInstance()->dispatch(BusEvent::kFightDeadCountChanged, EventParams());
}
