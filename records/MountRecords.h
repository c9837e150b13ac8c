#pragma once
// Mount templates ("mountTpls") and the effect offsets of animated bodies ("mountEffectsOffset",
// "dragonformEffectsOffset"): plain records.

#include "core/amf/Amf.h"

class MountTpl {
public:
    MountTpl() = default;
    /// Reads "quality" and "groupId"; the other fields come with the record's own reader.
    explicit MountTpl(const core::Amf& source)
        : m_quality(source.get("quality").toInt()), m_groupId(source.get("groupId").toInt()) {}
    int getQuality() const { return m_quality; }
    void setQuality(int value) { m_quality = value; }
    int getGroupId() const { return m_groupId; }
    void setGroupId(int value) { m_groupId = value; }

private:
    int m_quality = 0;
    int m_groupId = 0;
};
class MountEffectOffset {
public:
    MountEffectOffset() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit MountEffectOffset(const core::Amf&) {}
};
class DragonformEffectOffset {
public:
    DragonformEffectOffset() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit DragonformEffectOffset(const core::Amf&) {}
};
