/*
 * Answers skill lookups and rebuilds a template's appearance as an AMF object, both from its field
 * bag.
 */
#include "records/BotTpl.h"

#include "core/amf/Amf.h"
#include "core/utils/Format.h"
#include "records/AmfContainers.h"

double BotTpl::getSkillValue(const std::string& name) const {
    const auto& skills = m_fields.get<AmfMap<double>>(kSkills);
    auto it = skills.find(name);
    return it == skills.end() ? 0.0 : it->second;
}

core::Amf BotTpl::makeLooksAmf() const {
    core::Amf result;
    core::Amf looks;
    // The first keyed write makes "looks" an object; look 7 with value 3 becomes member "7"
    // holding 3.
    for (const auto& [id, value] : m_fields.get<AmfLongMap<int>>(kLooks))
        looks[Utils::intToString(id)] = core::Amf(value);
    result["looks"] = looks;
    result["hairColor"] = core::Amf(m_fields.getString(kHairColor));
    result["skinTint"] = core::Amf(m_fields.getInt(kSkinTint));
    return result;
}
