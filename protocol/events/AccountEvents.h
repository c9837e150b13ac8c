#pragma once
// Account, item and dragon events.

#include "protocol/events/EventMacros.h"
#include "world/records/FieldReaders.h"

QM_PLAIN_EVENT(NewLogin, 11);
/// "reset": 0 "dummy" Int
QM_BAG_EVENT(Reset, 12);
/// "guestExceeded": 0 "dummy" Int
QM_BAG_EVENT(GuestExceeded, 191);
/// "itemInfo": 0 "id" String; 1 "itemTplId" Int; 2 "slot" Int; 3 "place" ItemPlaceType; 4 "createTime" Double; 5 "expireTime" Double; 6 "durability" Int; 7 "broken" Bool; 8 "bindOnEquip" Bool; 9 "trade" Int; 10 "clanItem" Int; 11 "enchantsInfo" EnchantsInfo; 12 "charge" Int; 13 "target" OptionalItemTarget; 14 "tradable" OptionalBool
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
