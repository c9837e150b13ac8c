#pragma once
// The settings records of the static data (field bags). "settings": fields read by the client
// include 34 "changeAreaDelay" int (seconds), 69 "condTeleport" expression, 76 "pingTimeout"
// optional<int> (milliseconds).

#include "records/FieldReaders.h"

struct Settings : records::BagRecord {};
struct ClanSettings : records::BagRecord {};    // "clanSettings"
struct DragonSettings : records::BagRecord {};  // "dragonSettings"
/// "dragonformSettings"
struct DragonformSettings : records::BagRecord {
    enum Field : PropertyBag::Field {
        kSlotMask = 1,  // "slotMask", AmfMap<int>: slot name -> mask
    };
};
struct MobileVersions : records::BagRecord {};   // "mobileVersions"
struct PaymentSettings : records::BagRecord {};  // "paymentSettings"
struct SeaportSettings : records::BagRecord {};  // "seaportSettings"
