// Progress, notice and display queries: running NPC actions, the online bonus, new tickets and
// complaints, the faction's map area and the stored display choices.

#include <cmath>

#include "game/script/ScriptClient.h"

#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Read-only queries over data the player's model and the world tables already hold. Some compare a
// stored time with the server clock or with the time a list was last seen; others look a value up
// by id, kind or name. An id of 0 means that nothing matched, and a missing map entry reads as
// "no" rather than as an error.
constexpr std::uint8_t kNpcActionFinishAttrField = 7;  // "attrActionFinish"
constexpr std::uint8_t kOnlineBonusTimeField = 0;      // "time"
constexpr std::uint8_t kMentorTicketTimeField = 5;
constexpr std::uint8_t kNewComplaintTimeField = 9;
constexpr std::uint8_t kProgressAreaKindField = 9;  // "kind"
constexpr std::uint8_t kAreaMapPosXField = 17;
constexpr std::uint8_t kAreaMapPosYField = 18;
constexpr std::uint8_t kModeLangsField = 3;

}  // namespace

// The action's record names the user attribute that holds its finish time. At server time 100 a
// stored 130 is still running, while a stored 100 is finished. If several run, the lowest id is
// returned.
int UserVO::getRunningNpcActionId() const {
    const double now = getServerTime();
    const auto actions = World::getInstance()->getNpcActions();  // a copy: ids in ascending order
    for (const auto& entry : actions) {
        auto attr = m_data->m_attrs.find(entry.second.m_fields.getString(kNpcActionFinishAttrField));
        if (attr != m_data->m_attrs.end() && attr->second - now > 0) return entry.first;
    }
    return 0;
}

bool UserVO::hasOnlineBonus() const {
    return m_data->m_onlineBonus.getDouble(kOnlineBonusTimeField) > 0;
}

int UserVO::countNewMentorTickets() const {
    int count = 0;
    // A ticket dated exactly at the seen time counts as seen.
    for (const auto& entry : m_data->m_mentorTickets)
        if (entry.second.getDouble(kMentorTicketTimeField) > m_data->m_mentorTicketsSeenTime) ++count;
    return count;
}

int UserVO::countNewComplaints() const {
    int count = 0;
    for (const auto& entry : m_data->m_complaints)
        if (entry.second.getDouble(kNewComplaintTimeField) > m_data->m_complaintsSeenTime) ++count;
    return count;
}

int UserVO::getKindMapAreaId() const {
    const int kind = getKind();
    // An area with either coordinate at 0 is passed over, even when its kind matches.
    for (const auto& entry : World::getInstance()->getAreas()) {
        const PropertyBag& area = entry.second.m_fields;
        // NaN counts as placed, like any non-zero position.
        if (area.getInt(kProgressAreaKindField) == kind && area.getDouble(kAreaMapPosXField) != 0.0 &&
            area.getDouble(kAreaMapPosYField) != 0.0)
            return entry.first;
    }
    return 0;
}

bool UserVO::isDeadShown(const std::string& side) const {
    // Any side other than "my", an empty one included, reads the opponent's flag.
    return side == "my" ? m_data->m_myshowDeadCheck : m_data->m_oppshowDeadCheck;
}

bool UserVO::getMapSetting(const std::string& name) const {
    auto it = m_data->m_mapSettings.find(name);
    return it != m_data->m_mapSettings.end() && it->second;
}

int UserVO::getChatLangs() const {
    return m_data->m_mode.getInt(kModeLangsField);
}
