#pragma once
// The world's record of static game data: one member per delivered table. World's setters move
// the tables in and its accessors read them.

#include "data/NameKeyedRecords.h"
#include "records/AmfContainers.h"
#include "records/AreaLink.h"
#include "records/ItemRecords.h"
#include "records/Payment.h"
#include "records/Settings.h"
#include "records/Tutorial.h"

struct WorldStaticData {
    Settings settings;                 // "settings"
    AmfLongMap<AreaLink> areaLinks;    // "areaLinks"
    AmfMap<AmfMap<int>> enumTable;     // "enum"
    AmfMap<Payment> mobilePayments;    // "mobilePayments"
    AmfMap<ClientColor> clientColors;  // "clientColors"
    AmfMap<Tutorial> clientTutorials;  // "clientTutorials"
    AmfLongMap<ItemTpl> itemTpls;      // "itemTpls"
    AmfLongMap<ItemKind> itemKinds;    // "itemKinds"
    AmfLongMap<ItemGroup> itemGroups;  // "itemGroups"
    AmfLongMap<Quality> qualities;     // "qualities"
    AmfLongMap<Badge> badges;          // "badges"
};
