#pragma once
// Skills ("skills", by code), skill groups ("skillGroups") and queue teams ("queueTeams"): plain
// records.

class Skill {};
class SkillGroup {};
class QueueTeam {};
