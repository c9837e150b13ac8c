#pragma once
// Mount templates ("mountTpls") and the effect offsets of animated bodies ("mountEffectsOffset",
// "dragonformEffectsOffset"): plain records; a missing or null member reads 0, "" or an empty
// map.

#include <string>

#include "records/AmfContainers.h"
#include "records/RecordMember.h"

class MountTpl {
public:
    MountTpl() = default;
    explicit MountTpl(const core::Amf& source);

    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, Picture, m_picture)
    QM_PLAIN_MEMBER(int, Quality, m_quality)
    QM_PLAIN_MEMBER(std::string, MaleFightSwfMobile, m_maleFightSwfMobile)
    QM_PLAIN_MEMBER(std::string, MaleUISwfMobile, m_maleUISwfMobile)
    QM_PLAIN_MEMBER(std::string, FemaleFightSwfMobile, m_femaleFightSwfMobile)
    QM_PLAIN_MEMBER(std::string, FemaleUISwfMobile, m_femaleUISwfMobile)
    QM_PLAIN_MEMBER(int, GroupId, m_groupId)
    /// Skill values by skill name ("mountMaxHp", ...).
    QM_PLAIN_MEMBER(AmfMap<double>, Skills, m_skills)
    QM_PLAIN_MEMBER(int, ItemTplId, m_itemTplId)
    QM_PLAIN_MEMBER(std::string, Description, m_description)

    /// The named skill's value; 0.0 when the mount has no such skill.
    double getSkillValue(const std::string& name) const;

private:
    int m_id = 0;
    std::string m_title;
    std::string m_picture;
    int m_quality = 0;
    std::string m_maleFightSwfMobile;
    std::string m_maleUISwfMobile;
    std::string m_femaleFightSwfMobile;
    std::string m_femaleUISwfMobile;
    int m_groupId = 0;
    AmfMap<double> m_skills;
    int m_itemTplId = 0;
    std::string m_description;
};

/// Where an effect sits on a rider's body for one animation label and gender.
class MountEffectOffset {
public:
    MountEffectOffset() = default;
    explicit MountEffectOffset(const core::Amf& source);

    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, AnimLabel, m_animLabel)
    QM_PLAIN_MEMBER(int, Gender, m_gender)
    QM_PLAIN_MEMBER(int, Dx, m_dx)
    QM_PLAIN_MEMBER(int, Dy, m_dy)

private:
    int m_id = 0;
    std::string m_animLabel;
    int m_gender = 0;
    int m_dx = 0;
    int m_dy = 0;
};

/// Where an effect sits on a dragonform's body for one animation label.
class DragonformEffectOffset {
public:
    DragonformEffectOffset() = default;
    explicit DragonformEffectOffset(const core::Amf& source);

    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, AnimLabel, m_animLabel)
    QM_PLAIN_MEMBER(int, Dx, m_dx)
    QM_PLAIN_MEMBER(int, Dy, m_dy)

private:
    int m_id = 0;
    std::string m_animLabel;
    int m_dx = 0;
    int m_dy = 0;
};
