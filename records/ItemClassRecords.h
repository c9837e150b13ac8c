#pragma once
// The classes of item templates: categories, types, subtypes, body parts, qualities, repair
// types and slots (plain records of "itemCategories", "itemTypes", "itemSubtypes", "parts",
// "qualities", "repairTypes" and "slots").

namespace core {
class Amf;
}

class ItemCategory {
public:
    ItemCategory() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit ItemCategory(const core::Amf&) {}
};
class ItemType {
public:
    ItemType() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit ItemType(const core::Amf&) {}
};
class ItemSubType {
public:
    ItemSubType() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit ItemSubType(const core::Amf&) {}
};
class Part {
public:
    Part() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Part(const core::Amf&) {}
};
/// A quality (narrow form: the colour of its reputation ranks, 0xRRGGBB).
class Quality {
public:
    Quality() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Quality(const core::Amf&) {}
    int getRepRankColor() const { return m_repRankColor; }
    void setRepRankColor(int colour) { m_repRankColor = colour; }

private:
    int m_repRankColor = 0;
};
class RepairType {
public:
    RepairType() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit RepairType(const core::Amf&) {}
};
class Slot {
public:
    Slot() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Slot(const core::Amf&) {}
};
