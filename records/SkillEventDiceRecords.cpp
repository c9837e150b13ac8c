// Readers of the skill, skill group, queue team, game event and event group records, and of the
// dice player's own members.
#include "core/amf/Amf.h"
#include "records/GameEventRecords.h"
#include "records/SkillRecords.h"
#include "records/UserRecords.h"

// Every member is assigned from its key, so nothing depends on the order of these lines. The group
// id is an int here while SkillGroup keeps its id as a double, so code matching the two compares
// across types.
Skill::Skill(const core::Amf& source) {
    m_alt = source.get("alt").toString();
    m_code = source.get("code").toString();
    m_groupId = source.get("groupId").toInt();
    m_id = source.get("id").toServerDouble();
    m_showK = source.get("showK").toServerDouble();
    m_showRange = source.get("showRange").toServerDouble();
    m_title = source.get("title").toString();
    m_visibility = source.get("visibility").toBool();
    m_percent = source.get("percent").toBool();
}

SkillGroup::SkillGroup(const core::Amf& source)
    : m_id(source.get("id").toServerDouble()), m_title(source.get("title").toString()) {}

QueueTeam::QueueTeam(const core::Amf& source)
    : m_id(source.get("id").toInt()),
      m_queueTplId(source.get("queueTplId").toInt()),
      m_order(source.get("order").toInt()),
      m_title(source.get("title").toString()) {}

// Takes the two area members from nested elements and the rest from plain values. The event group
// is kept only as an id of the same type as EventGroup's own; no group is looked up here. The
// level bounds are stored as given, without checking that the minimum is below the maximum.
Event::Event(const core::Amf& source)
    : m_description(source.get("description").toString()),
      m_freeAssaults(source.get("freeAssaults").toBool()),
      m_id(source.get("id").toInt()),
      m_infoUrl(source.get("infoUrl").toString()),
      m_maxLevel(source.get("maxLevel").toInt()),
      m_minLevel(source.get("minLevel").toInt()),
      m_title(source.get("title").toString()),
      m_eventGroupId(source.get("eventGroupId").toInt()),
      m_areas(source.get("areas")),
      m_calendarAreas(source.get("calendarAreas")) {}

EventGroup::EventGroup(const core::Amf& source)
    : m_id(source.get("id").toInt()),
      m_infoUrl(source.get("infoUrl").toString()),
      m_maxLevel(source.get("maxLevel").toInt()),
      m_minLevel(source.get("minLevel").toInt()),
      m_title(source.get("title").toString()) {}

// The base class reads the user fields from the same element first. The dice members are then read
// only if their key exists, so a missing key leaves the member's initial value.
DicePlayer::DicePlayer(const core::Amf& source) : BaseUser(source) {
    // A present key is read even when its value is null.
    if (source.hasKey("score")) m_score = source.get("score").toInt();
    if (source.hasKey("looser")) m_looser = source.get("looser").toBool();
    if (source.hasKey("winner")) m_winner = source.get("winner").toBool();
    if (source.hasKey("prize")) m_prize = source.get("prize").toInt();
    if (source.hasKey("bot")) m_bot = source.get("bot").toBool();
    // Builds a new value from the nested element and replaces the member whole.
    if (source.hasKey("rolls")) m_rolls = Rolls(source.get("rolls"));
    if (source.hasKey("nextRollDices")) m_nextRollDices = AmfLongMap<int>(source.get("nextRollDices"));
}
