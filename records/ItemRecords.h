#pragma once
// One item instance and the nested item records.

#include <map>
#include <memory>
#include <string>
#include <vector>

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
    std::map<std::string, int>& getPlaces() { return m_places; }
    bool isMap() const { return m_isMap; }
    /// The count in the place, 0 when the place is not listed.
    int getCount(const std::string& place) const {
        auto it = m_places.find(place);
        return it == m_places.end() ? 0 : it->second;
    }
    /// Sets the count of a listed place; an unlisted place is left out.
    void setCount(const std::string& place, int count) {
        auto it = m_places.find(place);
        if (it != m_places.end()) it->second = count;
    }

private:
    std::map<std::string, int> m_places;
    bool m_isMap = false;
};

class ItemInfo;
class ItemTpl;
struct UserHouse;

/// One item instance (plain record): a copy of an item template with its own places, times,
/// durability, flags, enchantments and target. The template pointer points into the world's
/// "itemTpls" table (null when the table has no such template) and is not owned.
class ItemData {
public:
    ItemData() = default;
    explicit ItemData(const core::Amf& source);
    /// The id of the event's item, then updateFromItemInfo.
    explicit ItemData(std::shared_ptr<ItemInfo> info);

    /// Copies an item-info event's fields (all but the id and "trade"); an absent field gives
    /// its default, an absent "target" keeps the target, an absent "tradable" the template's
    /// value (or the current one without a template).
    void updateFromItemInfo(std::shared_ptr<ItemInfo> info);
    /// Back to a default item.
    void reset() { *this = ItemData(); }

    /// Takes the fields of an "itemInfo" event (0 "id", 1 "itemTplId", 2 "slot", 3 "place",
    /// 4 "createTime", 5 "expireTime", 6 "durability", 7 "broken", 8 "bindOnEquip", 9 "trade",
    /// 10 "clanItem", 11 "enchantsInfo", 12 "charge", 13 "target"?, 14 "tradable"?); fields
    /// the event lacks keep their values.
    void applyItemInfo(const PropertyBag& fields);

    const std::string& getId() const { return m_id; }
    void setId(const std::string& value) { m_id = value; }
    int getItemTplId() const { return m_itemTplId; }
    /// Stores the id only; the template pointer stays.
    void setItemTplId(int value) { m_itemTplId = value; }
    int getSlot() const { return m_slot; }
    void setSlot(int value) { m_slot = value; }
    const ItemPlaceType& getPlaceType() const { return m_place; }
    void setPlaceType(const ItemPlaceType& place) { m_place = place; }
    double getCreateTime() const { return m_createTime; }
    void setCreateTime(double value) { m_createTime = value; }
    double getExpireTime() const { return m_expireTime; }
    void setExpireTime(double value) { m_expireTime = value; }
    int getDurability() const { return m_durability; }
    void setDurability(int value) { m_durability = value; }
    bool getBroken() const { return m_broken; }
    void setBroken(bool value) { m_broken = value; }
    bool getBindOnEquip() const { return m_bindOnEquip; }
    void setBindOnEquip(bool value) { m_bindOnEquip = value; }
    bool getTradable() const { return m_tradable; }
    void setTradable(bool value) { m_tradable = value; }
    int getTrade() const { return m_trade; }
    void setTrade(int value) { m_trade = value; }
    int getClanItem() const { return m_clanItem; }
    void setClanItem(int value) { m_clanItem = value; }
    const EnchantsInfo& getEnchantsInfo() const { return m_enchantsInfo; }
    void setEnchantsInfo(const EnchantsInfo& value) { m_enchantsInfo = value; }
    const ItemTarget& getTarget() const { return m_target; }
    void setTarget(const ItemTarget& value) { m_target = value; }
    int getCharge() const { return m_charge; }
    void setCharge(int value) { m_charge = value; }
    bool getCountAdjusted() const { return m_countAdjusted; }
    void setCountAdjusted(bool value) { m_countAdjusted = value; }
    const ItemTpl* getItemTpl() const { return m_itemTpl; }
    void setItemTpl(const ItemTpl* value) { m_itemTpl = value; }
    /// Client-side only (never read from the server): a change of the item's count is awaited
    /// as the answer to this client's own request.
    bool isHeld() const { return m_held; }
    void setHeld(bool value) { m_held = value; }

    bool isEmpty() const { return m_id.empty(); }
    /// The count under the place name; 0 when there is none.
    int getPlace(const std::string& place) const;
    /// The first place (name order) with a positive count; "" when none.
    std::string getPlaceName() const;
    /// Stores the count, adding the place when missing.
    void setPlaceCount(const std::string& place, int count);
    /// Adds delta to an existing place; a missing place is not created.
    void addToPlace(const std::string& place, int delta);
    /// The template's "maxDurability", scaled by the settings' "brokenItemMult" when broken and
    /// rounded half up; 0 without a template.
    int getMaxDurability() const;
    /// The player's houses (ascending id) whose house template's "chest" holds this item with a
    /// positive count; houses without a template are skipped.
    std::vector<const UserHouse*> getHousesHoldingItem() const;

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
    bool m_countAdjusted = false;
    const ItemTpl* m_itemTpl = nullptr;
    bool m_held = false;
};

namespace records {
/// The item template of an id, or null: the world installs its "itemTpls" lookup at start-up
/// (items read before that, or without a world, have no template).
using ItemTplLookup = const ItemTpl* (*)(int itemTplId);
void setItemTplLookup(ItemTplLookup lookup);
const ItemTpl* lookupItemTpl(int itemTplId);

void readItemPlaceType(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readEnchantsInfo(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalItemTarget(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readItemDataMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalItemDataMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}  // namespace records
