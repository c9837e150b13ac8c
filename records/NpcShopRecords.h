#pragma once
// NPC shop offers ("npcItems", a field bag, also carried by the "processStore" reply) and offer
// groups ("npcItemGroups", a plain record).

#include <string>

#include "records/FieldReaders.h"

/// One offer of an NPC shop. An absent condition is the empty expression: no condition.
struct NpcItem : records::BagRecord {
    enum Field : PropertyBag::Field {
        kId = 0,               // "id", int
        kNpcId = 1,            // "npcId", int: the NPC that sells it
        kItemTplId = 2,        // "itemTplId", int: the item template sold
        kPrice = 3,            // "price", int
        kMoneyType = 4,        // "moneyType", int: the currency of the price
        kNpcItemGroupId = 5,   // "npcItemGroupId", int: the NpcItemGroup
        kCluster = 6,          // "cluster", int
        kCondVisible = 7,      // "condVisible", expression: the offer is shown
        kCondBuy = 8,          // "condBuy", expression: the offer may be bought
        kCondBestDeal = 9,     // "condBestDeal", expression: shown as a best deal
        kHidden = 10,          // "hidden", bool
        kAutoUse = 11,         // "autoUse", bool
        kBadge = 12,           // "badge", int
        kBestDeal = 13,        // "bestdeal", bool
        kRestricted = 14,      // "restricted", string
        kKey = 15,             // "key", string
        kSingle = 16,          // "single", bool
        kDiscount = 17,        // "discount", int
        kDiscountBgIcon = 18,  // "discountBgIcon", string
    };
    NpcItem() = default;
    explicit NpcItem(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Empties the bag and reads the 19 fields of one offer.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
    static records::FieldList fieldList();
};

/// A purchase group: at most "maxCnt" purchases of its offers per period.
class NpcItemGroup {
public:
    NpcItemGroup() = default;
    explicit NpcItemGroup(const core::Amf& source)
        : m_id(source.get("id").toInt()),
          m_maxCnt(source.get("maxCnt").toInt()),
          m_title(source.get("title").toString()) {}
    int getId() const { return m_id; }
    void setId(int value) { m_id = value; }
    int getMaxCnt() const { return m_maxCnt; }
    void setMaxCnt(int value) { m_maxCnt = value; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& value) { m_title = value; }

private:
    int m_id = 0;
    int m_maxCnt = 0;
    std::string m_title;
};
