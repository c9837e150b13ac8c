#pragma once
// A bot template of "botTpls" (field bag of 33 fields; field 1 "title"; field list in
// TableRecords.cpp).

#include <string>

#include "records/TableRecord.h"

struct BotTpl : records::BagRecord {
    static constexpr PropertyBag::Field kSkills = 19;     // "skills", AmfMap<double>
    static constexpr PropertyBag::Field kLooks = 21;      // "looks", AmfLongMap<int>
    static constexpr PropertyBag::Field kHairColor = 22;  // "hairColor", string
    static constexpr PropertyBag::Field kSkinTint = 23;   // "skinTint", int

    BotTpl() = default;
    explicit BotTpl(const core::Amf& source);
    static records::FieldList fieldList();

    /// The named skill's value ("maxHp", ...); 0.0 when the template has no such skill.
    double getSkillValue(const std::string& name) const;
    /// The appearance object {"looks", "hairColor", "skinTint"} a player's looks record is built
    /// from: "looks" maps each look id's decimal text to its value, and stays undefined when the
    /// template has no looks.
    core::Amf makeLooksAmf() const;
};
