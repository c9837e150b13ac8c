/*
 * Builds mount templates and effect offsets from one AMF element each, copying named members into
 * typed fields in the constructors. Nothing refers to the source afterwards, so skill lookups by
 * name use the record's own map.
 */
#include "records/MountRecords.h"

#include "core/amf/Amf.h"

// "skills" goes whole to the map's constructor, while the other members are converted one by one
// with toInt or toString.
MountTpl::MountTpl(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_title(s.get("title").toString()),
      m_picture(s.get("picture").toString()),
      m_quality(s.get("quality").toInt()),
      m_maleFightSwfMobile(s.get("maleFightSwfMobile").toString()),
      m_maleUISwfMobile(s.get("maleUISwfMobile").toString()),
      m_femaleFightSwfMobile(s.get("femaleFightSwfMobile").toString()),
      m_femaleUISwfMobile(s.get("femaleUISwfMobile").toString()),
      m_groupId(s.get("groupId").toInt()),
      m_skills(s.get("skills")),
      m_itemTplId(s.get("itemTplId").toInt()),
      m_description(s.get("description").toString()) {}

double MountTpl::getSkillValue(const std::string& name) const {
    // A skill stored as 0.0 and an absent one give the same result, so callers cannot tell them
    // apart.
    auto it = m_skills.find(name);
    return it == m_skills.end() ? 0.0 : it->second;
}

MountEffectOffset::MountEffectOffset(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_animLabel(s.get("animLabel").toString()),
      m_gender(s.get("gender").toInt()),
      m_dx(s.get("dx").toInt()),
      m_dy(s.get("dy").toInt()) {}

DragonformEffectOffset::DragonformEffectOffset(const core::Amf& s)
    : m_id(s.get("id").toInt()),
      m_animLabel(s.get("animLabel").toString()),
      m_dx(s.get("dx").toInt()),
      m_dy(s.get("dy").toInt()) {}
