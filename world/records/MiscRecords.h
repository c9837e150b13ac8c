#pragma once
// Records of raids, queues, party items, quest goals and user actions, and the packed
// health state of a fighter. Narrow forms: built from AMF without failing; the world's records
// complete their fields.

#include "world/records/FieldReaders.h"

/// A user action in progress (plain record). Narrow form.
class Action {
public:
    Action() = default;
    explicit Action(const core::Amf& source);
};

/// The player's raid (plain record). Narrow form.
class RaidType {
public:
    RaidType() = default;
    explicit RaidType(const core::Amf& source);
};

/// One queue the player stands in (bag record). Narrow form.
struct QueueData : records::BagRecord {
    QueueData() = default;
    explicit QueueData(const core::Amf& source);
};

/// One goal of a task (bag record). Narrow form.
struct GoalData : records::BagRecord {
    GoalData() = default;
    explicit GoalData(const core::Amf& source);
};

/// One item of a party's loot (bag record). Narrow form.
struct PartyItem : records::BagRecord {
    PartyItem() = default;
    explicit PartyItem(const core::Amf& source);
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
}  // namespace records
