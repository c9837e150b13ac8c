#pragma once
// Account, item and dragon events.

#include "protocol/events/EventMacros.h"
#include "records/FieldReaders.h"

QM_PLAIN_EVENT(NewLogin, 11);
/// "reset": 0 "dummy" int.
QM_BAG_EVENT(Reset, 12);
/// "guestExceeded": 0 "dummy" int.
QM_BAG_EVENT(GuestExceeded, 191);
/// "itemInfo": 0 "id" string; 1 "itemTplId" int; 2 "slot" int; 3 "place" ItemPlaceType; 4
///     "createTime" double; 5 "expireTime" double; 6 "durability" int; 7 "broken" bool; 8
///     "bindOnEquip" bool; 9 "trade" int; 10 "clanItem" int; 11 "enchantsInfo" EnchantsInfo; 12
///     "charge" int; 13 "target" optional<ItemTarget>; 14 "tradable" bool?.
QM_BAG_EVENT(ItemInfo, 52);

/// A dragon: every field optional. 0 "nick" string?; 1 "botTplId", 2 "trend" int?;
/// 3 "hpT0", 4 "hpT1" double?; 5 "skills" optional<AmfMap<double>>;
/// 6 "buffs" optional<AmfLongMap<BuffData>>; 7 "talents" optional<AmfLongMap<int>>.
struct DragonRecord : records::BagRecord {
    DragonRecord() = default;
    explicit DragonRecord(const core::Amf& source);
};

/// "dragonInfo": the player's dragon, read from the top level of the event object.
class DragonInfo : public BaseEvent {
public:
    static constexpr int kType = 10;
    explicit DragonInfo(const core::Amf& data);
    virtual const DragonRecord& getDragon() const { return m_dragon; }
    virtual void setDragon(const DragonRecord& dragon) { m_dragon = dragon; }

private:
    DragonRecord m_dragon;
};

namespace records {
void readOptionalDragonRecord(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
}
