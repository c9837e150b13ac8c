#pragma once
// The battleground the player takes part in: template, phase, teams, participants with their
// roles and scores, and the named counters. A reset of the user record keeps it.

#include <map>
#include <string>

#include "core/amf/Amf.h"
#include "records/UserRecords.h"

struct Attr;
struct BgRole;

/// One participant: the public user data with the role, the score and the "left" flag.
class BgUser : public BaseUser {
public:
    BgUser() = default;
    /// The public bag, then "roleId", "score" and "unbound".
    explicit BgUser(const core::Amf& source);

    int getRoleId() const { return m_roleId; }
    void setRoleId(int value) { m_roleId = value; }
    int getScore() const { return m_score; }
    void setScore(int value) { m_score = value; }
    bool isUnbound() const { return m_unbound; }
    void setUnbound(bool value) { m_unbound = value; }

private:
    int m_roleId = 0;
    int m_score = 0;
    bool m_unbound = false;
};

/// Participants by id: an array by index, an object by member names that are decimal 32-bit
/// integers (other names are skipped); a later element replaces an earlier one of equal key.
std::map<int, BgUser> readBgUsers(const core::Amf& source);

class BgVO {
public:
    /// An inactive, empty record.
    BgVO() = default;
    /// An active record filled from the server's battleground info.
    explicit BgVO(const core::Amf& source);

    /// Reads the keys present: "phaseId", "tplId", "phaseFinishTime", "winnerTeam", "team",
    /// "users", "attrs"; then indexes every participant's role by nick.
    void update(const core::Amf& source);

    int getTeam() const { return m_team; }
    void setTeam(int value) { m_team = value; }
    int getPhaseId() const { return m_phaseId; }
    void setPhaseId(int value) { m_phaseId = value; }
    int getTplId() const { return m_tplId; }
    void setTplId(int value) { m_tplId = value; }
    double getPhaseFinishTime() const { return m_phaseFinishTime; }
    void setPhaseFinishTime(double value) { m_phaseFinishTime = value; }
    bool isFinished() const { return m_finished; }
    void setFinished(bool value) { m_finished = value; }
    int getWinnerTeam() const { return m_winnerTeam; }
    void setWinnerTeam(int value) { m_winnerTeam = value; }
    const std::map<int, BgUser>& getUsers() const { return m_users; }
    void setUsers(const std::map<int, BgUser>& users) {
        if (&users != &m_users) m_users = users;
    }
    const std::map<std::string, double>& getAttrs() const { return m_attrs; }
    void setAttrs(const std::map<std::string, double>& attrs) {
        if (&attrs != &m_attrs) m_attrs = attrs;
    }
    bool isActive() const { return m_active; }

    /// Adds to the named counter, creating it with the value.
    void addAttr(const std::string& name, double value) { m_attrs[name] += value; }
    /// The named counter, 0 when absent.
    double getAttr(const std::string& name) const;
    /// The "attrs" record named by the current phase's "attr"; null without a phase or record.
    const Attr* getPhaseAttr() const;
    /// The "bgRoles" record of the participant's role; null when the nick is not indexed.
    const BgRole* getRole(const std::string& nick) const;
    /// The changes below reach the first participant (in id order) with that nick; an unknown
    /// nick changes nothing.
    void addScore(const std::string& nick, int delta);
    void setUserUnbound(const std::string& nick, bool unbound);
    /// Stores the area id under the participant's field 18 "areaId".
    void setUserArea(const std::string& nick, int areaId);

private:
    BgUser* findUser(const std::string& nick);

    int m_team = 0;
    int m_phaseId = 0;
    int m_tplId = 0;
    double m_phaseFinishTime = 0.0;
    bool m_finished = false;
    int m_winnerTeam = 0;
    std::map<int, BgUser> m_users;
    std::map<std::string, double> m_attrs;
    bool m_active = false;
    std::map<std::string, int> m_roleByNick;
};
