#pragma once
// Game event templates of "events" and their groups of "eventGroups" (plain records). A missing
// or null member reads 0, false, "" or an empty map. "infoUrl" comes from the server and is only
// stored; windows open it through the main screen's URL gate (http and https only).

#include <string>

#include "records/AmfContainers.h"
#include "records/RecordMember.h"

class Event {
public:
    Event() = default;
    explicit Event(const core::Amf& source);
    QM_PLAIN_MEMBER(std::string, Description, m_description)
    QM_PLAIN_MEMBER(bool, FreeAssaults, m_freeAssaults)
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, InfoUrl, m_infoUrl)
    QM_PLAIN_MEMBER(int, MaxLevel, m_maxLevel)
    QM_PLAIN_MEMBER(int, MinLevel, m_minLevel)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(int, EventGroupId, m_eventGroupId)
    QM_PLAIN_MEMBER(AmfLongMap<int>, Areas, m_areas)
    QM_PLAIN_MEMBER(AmfLongMap<int>, CalendarAreas, m_calendarAreas)

private:
    std::string m_description;
    bool m_freeAssaults = false;
    int m_id = 0;
    std::string m_infoUrl;
    int m_maxLevel = 0;
    int m_minLevel = 0;
    std::string m_title;
    int m_eventGroupId = 0;
    AmfLongMap<int> m_areas;
    AmfLongMap<int> m_calendarAreas;
};

class EventGroup {
public:
    EventGroup() = default;
    explicit EventGroup(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, InfoUrl, m_infoUrl)
    QM_PLAIN_MEMBER(int, MaxLevel, m_maxLevel)
    QM_PLAIN_MEMBER(int, MinLevel, m_minLevel)
    QM_PLAIN_MEMBER(std::string, Title, m_title)

private:
    int m_id = 0;
    std::string m_infoUrl;
    int m_maxLevel = 0;
    int m_minLevel = 0;
    std::string m_title;
};
