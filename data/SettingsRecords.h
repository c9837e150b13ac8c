#pragma once
// Settings records of the static data (field bags): party, sea-fight and fight settings, and
// the log constants. Each record's field list comes with its reader.

#include "records/FieldReaders.h"

struct PartySettings : records::BagRecord {};     // "partySettings"
struct SeaFightSettings : records::BagRecord {};  // "seaFightSettings"
struct FightSettings : records::BagRecord {};     // "fightSettings"
/// "logConst"
struct LogConst : records::BagRecord {
    enum Field : PropertyBag::Field {
        kActCode = 0,  // "actCode", AmfMap<int>: action name -> code
    };
};
