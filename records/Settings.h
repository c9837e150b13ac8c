#pragma once
// The settings records of the static data: single field bags read from a table's whole value
// (its members are the fields; field lists in TableRecords.cpp). "settings": fields read by the
// client include 34 "changeAreaDelay" int (seconds), 69 "condTeleport" expression, 76
// "pingTimeout" optional<int> (milliseconds).

#include "records/TableRecord.h"

/// "settings" and "Settings.amf": 97 fields.
struct Settings : records::BagRecord {
    enum Field : PropertyBag::Field {
        kInGameClanSupport = 77,  // "inGameClanSupport", optional<string>
    };
    Settings() = default;
    explicit Settings(const core::Amf& source);
    static records::FieldList fieldList();
    /// In-game clan support is offered unless "inGameClanSupport" holds the empty text.
    bool hasInGameClanSupport() const {
        const auto& support = m_fields.get<boost::optional<std::string>>(kInGameClanSupport);
        return !support || !support->empty();
    }
};
QM_TABLE_RECORD(ClanSettings);    // "clanSettings": 30 fields
QM_TABLE_RECORD(DragonSettings);  // "dragonSettings": 11 fields
/// "dragonformSettings": 8 fields.
struct DragonformSettings : records::BagRecord {
    enum Field : PropertyBag::Field {
        kSlotMask = 1,  // "slotMask", AmfMap<int>: slot name -> mask
    };
    DragonformSettings() = default;
    explicit DragonformSettings(const core::Amf& source);
    static records::FieldList fieldList();
};
/// "mobileVersions": 12 fields; 9 "clientMin", 10 "clientCurrent", 11 "clientURL" string.
struct MobileVersions : records::BagRecord {
    enum Field : PropertyBag::Field {
        kClientMin = 9,
        kClientCurrent = 10,
        kClientUrl = 11,
    };
    MobileVersions() = default;
    explicit MobileVersions(const core::Amf& source);
    static records::FieldList fieldList();
};
QM_TABLE_RECORD(PaymentSettings);  // "paymentSettings": 14 fields
QM_TABLE_RECORD(SeaportSettings);  // "seaportSettings": 17 fields
