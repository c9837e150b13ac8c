#pragma once
// NPC shop offers ("npcItems", a field bag: 1 "npcId", 2 "itemTplId") and offer groups
// ("npcItemGroups", a plain record).

#include <string>

#include "records/FieldReaders.h"

struct NpcItem : records::BagRecord {
    enum Field : PropertyBag::Field {
        kNpcId = 1,      // "npcId", int
        kItemTplId = 2,  // "itemTplId", int
    };
    NpcItem() = default;
    explicit NpcItem(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Reads the fields the offer index needs; the rest come with the record's own reader.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source) {
        PropertyBag::readInt(bag, source, kNpcId, "npcId");
        PropertyBag::readInt(bag, source, kItemTplId, "itemTplId");
    }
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
