#pragma once
// Records of raids, queues, party items, quest goals and user actions, and the packed
// health state of a fighter. RaidType is a narrow form: built from AMF without failing; the
// world's records complete its fields.

#include <string>

#include "records/FieldReaders.h"
#include "records/ItemRecords.h"

/// The player's current timed action. Active when the object carried "title".
class Action {
public:
    Action() = default;
    explicit Action(const core::Amf& source);
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& value) { m_title = value; }
    double getFinishTime() const { return m_finishTime; }
    void setFinishTime(double value) { m_finishTime = value; }
    bool getUserInterrupt() const { return m_userInterrupt; }
    void setUserInterrupt(bool value) { m_userInterrupt = value; }
    bool getActive() const { return m_active; }
    void setActive(bool value) { m_active = value; }

private:
    std::string m_title;
    double m_finishTime = 0.0;
    bool m_userInterrupt = false;
    bool m_active = false;
};

/// The player's raid (plain record). Narrow form.
class RaidType {
public:
    RaidType() = default;
    explicit RaidType(const core::Amf& source);
};

/// The fields of a queue: 0 "id" int; 1 "teamId" int?; 2 "startTime" double?; 3 "queueTplId",
/// 4 "startPriority", 5 "minLevel", 6 "place", 7 "bid", 8 "minBid", 9 "stableBid",
/// 10 "totalBid" int?; 11 "teamInfo", 12 "kindInfo" optional<AmfLongMap<AmfLongMap<int>>>.
/// Optional fields are engaged whenever the member has a value (0 included).
struct QueueDataBase : records::BagRecord {
    enum Field : PropertyBag::Field {
        kId = 0,
        kTeamId = 1,
        kStartTime = 2,
        kQueueTplId = 3,
        kStartPriority = 4,
        kMinLevel = 5,
        kPlace = 6,
        kBid = 7,
        kMinBid = 8,
        kStableBid = 9,
        kTotalBid = 10,
        kTeamInfo = 11,
        kKindInfo = 12,
    };
};

/// One queue (arena or battleground) as the server reports it, with its "info" map read twice:
/// by id and by name, each engaged only when not empty.
class QueueData : public QueueDataBase {
public:
    QueueData() = default;
    explicit QueueData(const core::Amf& source);
    const boost::optional<AmfLongMap<int>>& getInfoById() const { return m_infoById; }
    void setInfoById(const boost::optional<AmfLongMap<int>>& value) { m_infoById = value; }
    const boost::optional<AmfMap<int>>& getInfoByName() const { return m_infoByName; }
    void setInfoByName(const boost::optional<AmfMap<int>>& value) { m_infoByName = value; }

private:
    boost::optional<AmfLongMap<int>> m_infoById;
    boost::optional<AmfMap<int>> m_infoByName;
};

/// Progress of one task goal: 0 "taskGoalId" int; 1 "count" int?; 2 "reached" bool?.
struct GoalData : records::BagRecord {
    GoalData() = default;
    explicit GoalData(const core::Amf& source);
};

/// A task goal's texts: 0 "description", 1 "hint", 2 "alt" string.
struct SimpleTaskGoal : records::BagRecord {
    SimpleTaskGoal() = default;
    explicit SimpleTaskGoal(const core::Amf& source);
};

/// One subpoint of a quest: 0 "subpointId", 1 "order" int; 2 "text", 3 "key" string.
struct Subpoint : records::BagRecord {
    Subpoint() = default;
    explicit Subpoint(const core::Amf& source);
};

/// One item of a party's loot: the item and the member "vote".
class PartyItem : public ItemData {
public:
    PartyItem() = default;
    explicit PartyItem(const core::Amf& source);
    int getVote() const { return m_vote; }
    void setVote(int value) { m_vote = value; }

private:
    int m_vote = 0;
};

/// Two 7-bit values packed in one integer: bits 0-6 and bits 7-13.
class HMState {
public:
    HMState() = default;
    explicit HMState(const core::Amf& source);
    int getFirst() const { return m_first; }
    void setFirst(int value) { m_first = value; }
    int getSecond() const { return m_second; }
    void setSecond(int value) { m_second = value; }

private:
    int m_first = 0;
    int m_second = 0;
};

namespace records {
void readAction(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalAction(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalRaidType(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalQueueDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalGoalDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readPartyItemMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readHMState(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readSimpleTaskGoal(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readSubpoint(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readSubpointLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
