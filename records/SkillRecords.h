#pragma once
// Skills ("skills", by code), skill groups ("skillGroups") and queue teams ("queueTeams"): plain
// records.

namespace core {
class Amf;
}

class Skill {
public:
    Skill() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Skill(const core::Amf&) {}
};
class SkillGroup {
public:
    SkillGroup() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit SkillGroup(const core::Amf&) {}
};
class QueueTeam {
public:
    QueueTeam() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit QueueTeam(const core::Amf&) {}
};
