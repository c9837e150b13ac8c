#pragma once
// The classes of item templates: categories, types, subtypes, body parts, qualities, repair
// types and slots (plain records of "itemCategories", "itemTypes", "itemSubtypes", "parts",
// "qualities", "repairTypes" and "slots").

#include "core/amf/Amf.h"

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
class Quality {
public:
    Quality() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit Quality(const core::Amf&) {}
};
class RepairType {
public:
    RepairType() = default;
    /// Reads nothing yet: its fields come with the record's own reader.
    explicit RepairType(const core::Amf&) {}
};
/// A slot of the character ("slots"): its id and the five masks it matches by.
class Slot {
public:
    Slot() = default;
    explicit Slot(const core::Amf& source)
        : m_id(source.get("id").toInt()),
          m_mask(source.get("mask").toInt()),
          m_dragonMask(source.get("dragonMask").toInt()),
          m_mountMask(source.get("mountMask").toInt()),
          m_shipMask(source.get("shipMask").toInt()),
          m_dragonFormMask(source.get("dragonFormMask").toInt()) {}
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getMask() const { return m_mask; }
    void setMask(int value) { m_mask = value; }
    int getDragonMask() const { return m_dragonMask; }
    void setDragonMask(int value) { m_dragonMask = value; }
    int getMountMask() const { return m_mountMask; }
    void setMountMask(int value) { m_mountMask = value; }
    int getShipMask() const { return m_shipMask; }
    void setShipMask(int value) { m_shipMask = value; }
    int getDragonFormMask() const { return m_dragonFormMask; }
    void setDragonFormMask(int value) { m_dragonFormMask = value; }

private:
    int m_id = 0;
    int m_mask = 0;
    int m_dragonMask = 0;
    int m_mountMask = 0;
    int m_shipMask = 0;
    int m_dragonFormMask = 0;
};
