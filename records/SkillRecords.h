#pragma once
// Skills ("skills", by code), skill groups ("skillGroups") and queue teams ("queueTeams"): plain
// records. A missing or null member reads 0, 0.0, false or "".

#include <string>

#include "records/RecordMember.h"

namespace core {
class Amf;
}

/// One character statistic as the client shows it.
class Skill {
public:
    Skill() = default;
    /// Reads "alt", "code", "groupId", "id", "showK", "showRange", "title", "visibility" and
    /// "percent"; "id" is a double.
    explicit Skill(const core::Amf& source);
    QM_PLAIN_MEMBER(double, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, Code, m_code)
    QM_PLAIN_MEMBER(int, GroupId, m_groupId)
    QM_PLAIN_MEMBER(bool, Visibility, m_visibility)
    QM_PLAIN_MEMBER(std::string, Alt, m_alt)
    QM_PLAIN_MEMBER(bool, Percent, m_percent)
    QM_PLAIN_MEMBER(double, ShowK, m_showK)
    QM_PLAIN_MEMBER(double, ShowRange, m_showRange)

private:
    double m_id = 0.0;
    std::string m_title;
    std::string m_code;
    int m_groupId = 0;
    bool m_visibility = false;
    std::string m_alt;
    bool m_percent = false;
    double m_showK = 0.0;
    double m_showRange = 0.0;
};

/// A heading under which statistics are grouped; "id" is a double.
class SkillGroup {
public:
    SkillGroup() = default;
    explicit SkillGroup(const core::Amf& source);
    QM_PLAIN_MEMBER(double, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)

private:
    double m_id = 0.0;
    std::string m_title;
};

/// One team of a queue.
class QueueTeam {
public:
    QueueTeam() = default;
    explicit QueueTeam(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, QueueTplId, m_queueTplId)
    QM_PLAIN_MEMBER(int, Order, m_order)
    QM_PLAIN_MEMBER(std::string, Title, m_title)

private:
    int m_id = 0;
    int m_queueTplId = 0;
    int m_order = 0;
    std::string m_title;
};
