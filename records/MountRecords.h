#pragma once
// Mount templates ("mountTpls") and the effect offsets of animated bodies ("mountEffectsOffset",
// "dragonformEffectsOffset"): plain records.

namespace core {
class Amf;
}

class MountTpl {
public:
    MountTpl() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit MountTpl(const core::Amf&) {}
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
