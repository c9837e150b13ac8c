/*
 * Plain value records that copy their data out of an AMF object once, in the explicit constructor,
 * and keep no link to it afterwards. Each constructor reads its members by key and converts them
 * at once, so later access through the QM_PLAIN_MEMBER accessors involves no parsing. The records
 * are independent of one another; where one refers to another it holds a bare integer id. Default
 * construction gives the same zero, false and empty values that absent members read as, so the two
 * cases cannot be told apart.
 */
#pragma once
// The classes of item templates: categories, types, subtypes, body parts, qualities, repair
// types and slots (plain records of "itemCategories", "itemTypes", "itemSubtypes", "parts",
// "qualities", "repairTypes" and "slots"). A missing or null member reads 0, false or "".

#include <string>

#include "records/HtmlColor.h"
#include "records/RecordMember.h"

namespace core {
// A forward declaration is enough because the constructors take the source by reference; the file
// that defines them includes the full type.
class Amf;
}

class ItemCategory {
public:
    ItemCategory() = default;
    explicit ItemCategory(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, BigPicture, m_bigPicture)

private:
    // These initialisers serve the default constructor; the AMF constructor sets every member from
    // its own list instead.
    int m_id = 0;
    std::string m_title;
    std::string m_bigPicture;
};

class ItemType {
public:
    ItemType() = default;
    explicit ItemType(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, Order, m_order)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, BigPicture, m_bigPicture)

private:
    int m_id = 0;
    int m_order = 0;
    std::string m_title;
    std::string m_bigPicture;
};

class ItemSubType {
public:
    ItemSubType() = default;
    explicit ItemSubType(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, Order, m_order)
    /// The ItemType id.
    QM_PLAIN_MEMBER(int, TypeId, m_typeId)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, BigPicture, m_bigPicture)

private:
    int m_id = 0;
    int m_order = 0;
    // Stored as read: nothing here checks that a type with this id exists, and 0 also stands for a
    // missing member.
    int m_typeId = 0;
    std::string m_title;
    std::string m_bigPicture;
};

/// A body part.
class Part {
public:
    Part() = default;
    explicit Part(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, Code, m_code)
    QM_PLAIN_MEMBER(bool, Above, m_above)
    QM_PLAIN_MEMBER(bool, Pair, m_pair)
    QM_PLAIN_MEMBER(bool, Replacement, m_replacement)

private:
    int m_id = 0;
    int m_code = 0;
    bool m_above = false;
    bool m_pair = false;
    bool m_replacement = false;
};

/// An item quality; the colours are parsed from "#RRGGBB" texts (0 when absent).
class Quality {
public:
    Quality() = default;
    explicit Quality(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(int, Code, m_code)
    QM_PLAIN_MEMBER(HtmlColor, Color, m_color)
    QM_PLAIN_MEMBER(HtmlColor, RepRankColor, m_repRankColor)

private:
    int m_id = 0;
    std::string m_title;
    int m_code = 0;
    // Packed as 0xRRGGBB, so "#FF8000" becomes 0xFF8000: red 255, green 128, blue 0. Black is 0
    // too and looks the same as an absent colour.
    HtmlColor m_color;
    HtmlColor m_repRankColor;
};

class RepairType {
public:
    RepairType() = default;
    explicit RepairType(const core::Amf& source);
    QM_PLAIN_MEMBER(double, CostRate, m_costRate)
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, ItemDmg, m_itemDmg)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(int, Type, m_type)

private:
    // Declared first and so initialised first, which matches the order of the constructor's list.
    // It is the one fractional member of this record.
    double m_costRate = 0.0;
    int m_id = 0;
    int m_itemDmg = 0;
    std::string m_title;
    int m_type = 0;
};

/// An equipment slot.
class Slot {
public:
    Slot() = default;
    explicit Slot(const core::Amf& source);
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(int, Mask, m_mask)
    QM_PLAIN_MEMBER(int, DragonMask, m_dragonMask)
    QM_PLAIN_MEMBER(int, MountMask, m_mountMask)
    QM_PLAIN_MEMBER(int, ShipMask, m_shipMask)
    QM_PLAIN_MEMBER(int, DragonFormMask, m_dragonFormMask)
    QM_PLAIN_MEMBER(int, Parts, m_parts)
    QM_PLAIN_MEMBER(int, Order, m_order)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(std::string, EmptyDescr, m_emptyDescr)
    QM_PLAIN_MEMBER(std::string, Picture, m_picture)

private:
    int m_id = 0;
    int m_mask = 0;
    int m_dragonMask = 0;
    int m_mountMask = 0;
    int m_shipMask = 0;
    int m_dragonFormMask = 0;
    // From this member on, the AMF constructor assigns in its body, so the initial value is in
    // place until then.
    int m_parts = 0;
    int m_order = 0;
    std::string m_title;
    std::string m_emptyDescr;
    std::string m_picture;
};
