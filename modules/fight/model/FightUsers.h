#pragma once
// The fighters of the current fight by fighter id (persId), with the size and the dead count of
// each team. Records are made here from server events (updateUser, readList); the fight model
// dispatches 64 when one is added, 58 when one is removed and 59 when a held record's dead flag
// changed. Main thread only.

#include <map>
#include <memory>

#include "core/events/EventListener.h"
#include "modules/fight/model/FightUserVO.h"

class BaseEvent;

class FightUsers : public EventListener {
public:
    FightUsers();
    ~FightUsers() override;
    FightUsers(const FightUsers&) = delete;
    FightUsers& operator=(const FightUsers&) = delete;

    /// Counts the dead-flag changes (34) of the held records.
    void onEvent(int eventId, EventDispatcher* sender, const EventParams& params) override;

    /// The fighter of the id; empty when it is not in the fight.
    std::shared_ptr<FightUserVO> findUser(int persId) const;
    /// Refreshes the record of the event's "id", or makes and adds it; a persListChange (47)
    /// also dispatches 40 {"fullChange": true} on the record.
    std::shared_ptr<FightUserVO> updateUser(const std::shared_ptr<BaseEvent>& event);
    /// Files the fighter under its id, replacing (removing) one of the same id.
    std::shared_ptr<FightUserVO> addUser(std::shared_ptr<FightUserVO> user);
    void removeUser(int persId);
    /// Replaces every record by the fighters of the list and recounts teams 1 and 2.
    void readList(const core::Amf& list);
    /// Forgets every record; the counts stay.
    void clear();
    int count() const { return static_cast<int>(m_fighters.size()); }
    /// The fighters by ascending id.
    const std::map<int, std::shared_ptr<FightUserVO>>& getAll() const { return m_fighters; }
    int getTeamSize(int team) const;
    int getDeadCount(int team) const;
    /// Another human fighter is on the player's team.
    bool hasHumanAlly() const;

private:
    std::map<int, std::shared_ptr<FightUserVO>> m_fighters;
    std::map<int, int> m_teamSizes;
    std::map<int, int> m_deadCounts;
};
