#pragma once
// Settings records of the static data: single field bags read from a table's whole value (its
// members are the fields; a value that is not an object gives an empty record). The party,
// sea-fight, fight and log-constant records are built by their tables' parse functions with
// their constructors; the other settings records live beside Settings (records/Settings.h) and
// are read by the readers below. Readers keep no state and touch nothing but their argument.

#include <memory>

#include <boost/any.hpp>

#include "records/Settings.h"
#include "records/TableRecord.h"

/// "partySettings": 0 "minLevel", 1 "maxUserCnt", 2 "maxLevelDiff", 3 "maxRaidUserCnt",
/// 4 "maxMentorsCnt" int; 5 "mentorsTicketTTL" double.
QM_TABLE_RECORD(PartySettings);
/// "seaFightSettings": 0 "roundDuration" double; 1 "roundCount", 2 "shipMaxHp",
/// 3 "boardingFightGraphId", 4 "shipTplId" int.
QM_TABLE_RECORD(SeaFightSettings);
/// "fightSettings": 0 "defaultFightGraphPoint", 1 "percentLowHpAlert", 2 "spellGroupHeal" int;
/// 3 "textDisabledManaButton" string.
QM_TABLE_RECORD(FightSettings);
/// "logConst"
struct LogConst : records::BagRecord {
    enum Field : PropertyBag::Field {
        kActCode = 0,  // "actCode", AmfMap<int>: action name -> code
    };
    LogConst() = default;
    explicit LogConst(const core::Amf& source);
    static records::FieldList fieldList();
};

/// "settings" and the file "Settings.amf".
Settings readSettings(const core::Amf& source);
/// "clanSettings".
ClanSettings readClanSettings(const core::Amf& source);
/// "seaportSettings".
std::shared_ptr<SeaportSettings> readSeaportSettings(const core::Amf& source);
/// "dragonSettings", "dragonformSettings", "paymentSettings" and "mobileVersions": the whole parse
/// step, a boost::any holding std::shared_ptr to the record.
boost::any readDragonSettings(const core::Amf& source);
boost::any readDragonformSettings(const core::Amf& source);
boost::any readPaymentSettings(const core::Amf& source);
boost::any readMobileVersions(const core::Amf& source);

/// The update action of the client-version check: opens "clientURL" of the mobile-versions
/// record (an address without a scheme on the game site) in the browser.
void openClientUpdateUrl();
