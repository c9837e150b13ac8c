#pragma once
// One item instance and the nested item records.

#include <map>
#include <string>

#include "records/FieldReaders.h"

/// 0 "enchants", 1 "enchants2" AmfMap<int>; 2 "quality" int.
struct EnchantsInfo : records::BagRecord {
    EnchantsInfo() = default;
    explicit EnchantsInfo(const core::Amf& source);
};

/// 0 "nick" string; 1 "level", 2 "kind" int.
struct ItemTarget : records::BagRecord {
    ItemTarget() = default;
    explicit ItemTarget(const core::Amf& source);
};

/// Where an item lies: place name to count. isMap is true when the places came from an AMF
/// object with at least one member; otherwise the value's text names the one place of the item
/// (count 1). The default value has no places.
class ItemPlaceType {
public:
    ItemPlaceType() = default;
    explicit ItemPlaceType(const core::Amf& source);
    const std::map<std::string, int>& getPlaces() const { return m_places; }
    bool isMap() const { return m_isMap; }

private:
    std::map<std::string, int> m_places;
    bool m_isMap = false;
};

/// One item instance (plain record). Narrow form: the members read from AMF.
class ItemData {
public:
    ItemData() = default;
    explicit ItemData(const core::Amf& source);

    const std::string& getId() const { return m_id; }
    int getItemTplId() const { return m_itemTplId; }
    int getSlot() const { return m_slot; }
    const ItemPlaceType& getPlaceType() const { return m_place; }
    double getCreateTime() const { return m_createTime; }
    double getExpireTime() const { return m_expireTime; }
    int getDurability() const { return m_durability; }
    bool getBroken() const { return m_broken; }
    bool getBindOnEquip() const { return m_bindOnEquip; }
    bool getTradable() const { return m_tradable; }
    int getTrade() const { return m_trade; }
    int getClanItem() const { return m_clanItem; }
    const EnchantsInfo& getEnchantsInfo() const { return m_enchantsInfo; }
    const ItemTarget& getTarget() const { return m_target; }
    int getCharge() const { return m_charge; }
    bool isEmpty() const { return m_id.empty(); }

private:
    std::string m_id;
    int m_itemTplId = 0;
    int m_slot = 0;
    ItemPlaceType m_place;
    double m_createTime = 0.0;
    double m_expireTime = 0.0;
    int m_durability = 0;
    bool m_broken = false;
    bool m_bindOnEquip = false;
    bool m_tradable = false;
    int m_trade = 0;
    int m_clanItem = 0;
    EnchantsInfo m_enchantsInfo;
    ItemTarget m_target;
    int m_charge = 0;
};

namespace records {
void readItemPlaceType(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readEnchantsInfo(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalItemTarget(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readItemDataMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalItemDataMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
