#pragma once
// Facts of the clan dock that the generator writes ("dockTpls", "shipKinds", "shipIngredients",
// the shipyard's "seaportSettings" entries, the ship slots) and the double hands to characters
// made with --dock.

#include "devserver/content/ItemFacts.h"
#include "devserver/content/SeaFacts.h"

namespace qm::devcontent {

// ---- the seaport's state tables ----
struct DockStateFacts {
    const char* name;
    int value;
};
constexpr DockStateFacts kDockStates[] = {{"Idle", 0}, {"Constructing", 1}, {"Busy", 2}};
constexpr int kDockIdleState = 0;
/// "actCode": the ship journal's voyage records.
constexpr DockStateFacts kDockActCodes[] = {{"sailStarted", 1}, {"sailFinished", 2}};
/// The ship states the double uses (kShipStates of WorldFacts.h, by name).
constexpr int kShipIdleState = 0;
constexpr int kShipConstructingState = 1;
constexpr int kShipSailingState = 3;

// ---- the ship slots ("seaportSettings" "shipSlots" and their "slots" rows) ----
struct ShipSlotFacts {
    const char* key;
    int slotId;  // the "slots" row id
    int mask;    // the "shipMask"
    const char* title;
    const char* picture;
};
constexpr ShipSlotFacts kShipSlots[] = {
    {"hull", 93401, 1, "Корпус", "static/data/gui/seadock/slot_hull.png"},
    {"sails", 93402, 2, "Паруса", "static/data/gui/seadock/slot_sails.png"},
    {"guns", 93403, 4, "Пушки", "static/data/gui/seadock/slot_guns.png"},
};

// ---- the dock template ----
constexpr int kDockTplId = 1;
constexpr const char* kDockTplTitle = "Причал";
constexpr int kDockSections = 5;
constexpr int kDockMaxShips = 5;

// ---- the ship kinds ("shipKinds"); the sloops hold the ship templates 1 and 2 ----
struct ShipKindFacts {
    int id;
    const char* title;
    const char* picture;
    int sections;
    int slotsMask;
};
/// A sloop takes one section and carries a hull and sails ("slotsMask" 3), a frigate three
/// sections and every slot (7).
constexpr ShipKindFacts kShipKinds[] = {
    {1, "Шлюпы", "static/data/gui/seadock/kind_sloop.png", 1, 3},
    {2, "Фрегаты", "static/data/gui/seadock/kind_frigate.png", 3, 7},
    {3, "Линейные корабли", "static/data/gui/seadock/kind_liner.png", 3, 7},
};
constexpr int kSloopKindId = 1;
constexpr int kFrigateKindId = 2;

// ---- what the shipyard shows of the ship templates of kShipTpls ----
/// The sloop line (1, upgraded to 2) and the frigate line (3, upgraded to 4). The construction
/// list shows the frigate (order 1) before the sloop (order 2).
struct ShipTplDockFacts {
    int id;
    int prevTplId;  // 0: built from nothing
    const char* picture;
    const char* backPicture;
    int moneyType;  // "moneyTypes": 1 game money, 2 real money
    int price;
    int carryingCapacity;
    int maxDurability;
    int order;  // "order": 0 goes after the ordered ones, by id
    int kind;   // "shipKinds"
};
constexpr double kShipBuildSeconds = 7200.0;
constexpr ShipTplDockFacts kShipTplDocks[] = {
    {1, 0, "static/data/gui/seadock/ship_1.png", "static/data/gui/seadock/ship_back_1.png", 1, 500, 100, 60, 2, 1},
    {2, 1, "static/data/gui/seadock/ship_2.png", "static/data/gui/seadock/ship_back_2.png", 1, 600, 160, 800, 0, 1},
    {3, 0, "static/data/gui/seadock/ship_3.png", "static/data/gui/seadock/ship_back_3.png", 2, 40, 300, 1200, 1, 2},
    {4, 3, "static/data/gui/seadock/ship_4.png", "static/data/gui/seadock/ship_back_4.png", 2, 90, 420, 1600, 0, 2},
};
constexpr int kFrigateTplId = 3;
/// The frigate's "buildCond": the character's level, failing with the missing rank ("cond.err").
constexpr int kFrigateRankLevel = 20;
constexpr const char* kFrigateRankText = "Нужно звание «Капитан» (20 уровень персонажа)";
constexpr const ShipTplDockFacts* shipTplDockFacts(int id) {
    for (const ShipTplDockFacts& facts : kShipTplDocks)
        if (facts.id == id) return &facts;
    return nullptr;
}
static_assert(std::size(kShipTplDocks) == std::size(kShipTpls), "every ship template has its shipyard facts");

/// "shipIngredients" of template 2: two without an order (shown by id), one with order 1, all
/// stacked items sold at the global store; of template 1 (the buildable one) a plank and a canvas.
struct ShipIngredientFacts {
    int id;
    int shipTplId;
    int order;
    int itemTplId;
    int amount;
};
constexpr ShipIngredientFacts kShipIngredients[] = {
    {93411, 2, 0, kShipPlankItemTpl, 2},
    {93412, 2, 0, kSeaGrapeShotItemTpl, 5},
    {93413, 2, 1, kSeaFireShotItemTpl, 2},
    {94611, 1, 1, kShipPlankItemTpl, 1},
    {94612, 1, 2, kShipCanvasItemTpl, 1},
};

// ---- the dock of a character made with --dock ----
struct DockShipFacts {
    const char* id;
    const char* title;
    int shipTplId;
    int state;
    double finishAfter;  // seconds after the character's creation; 0: no finish
    int holderFullness;
    int areaTplId;       // the location the ship is in
    bool captained;      // the character is its captain
    int durability;
};
constexpr int kDockId = 1;
/// The dock's location: the port "Гавань", whose way leads into the first (the links bar of the
/// first location lists the ships there that are not at sea).
constexpr int kDockAreaId = kPortAreaId;
constexpr DockShipFacts kDockShips[] = {
    {"s1", "Чайка", 1, kShipIdleState, 0.0, 40, kDockAreaId, true, 45},
    {"s2", "Буревестник", 2, kShipConstructingState, 3600.0, 0, kDockAreaId, true, 0},
    {"s3", "Альбатрос", 1, kShipSailingState, 600.0, 0, kDockAreaId, true, 0},
    {"s4", "Кайра", 1, kShipIdleState, 0.0, 0, kStartAreaId, false, 0},
};

// ---- sightings ----
/// The ships in sight of a dock's character after every entry (--sea_sighting).
struct SightedShipFacts {
    int id;
    int kind;
    int cargoLoaded;
};
constexpr SightedShipFacts kSightedShips[] = {{101, 1, 2}, {102, 2, 3}};

// ---- renaming ----
/// "seaportSettings" "shipRenamePrice", in real money: the start's real money, so one rename
/// leaves none.
constexpr int kShipRenamePrice = kStartRealMoney;
/// The ship name's length bounds, in UTF-16 units (the title trimmed).
constexpr int kShipNameMinUnits = 4;
constexpr int kShipNameMaxUnits = 24;

// ---- building ----
/// The ship templates "startShipBuilding" builds from nothing; the ship takes kShipBuildSeconds.
constexpr int kBuildableShipTplIds[] = {1, kFrigateTplId};

// ---- the ship journal ("getShipJournal") ----
/// A journal record of a dock ship; actor 0 is the asking character. The "actCode" values are
/// kDockActCodes'; the areas are the first two locations.
struct ShipJournalFacts {
    int key;
    const char* shipId;
    int actorUid;
    double time;  // UTC seconds
    int actCode;
    int from;
    int to;
    int holderFullness;
};
constexpr int kJournalSelfActor = 0;
/// The deckhand, whose nick holds markup brackets.
constexpr int kJournalDeckhandUid = 94650;
constexpr const char* kJournalDeckhandNick = "Юнга{b}";
/// A record by a user the reply does not list among the actors.
constexpr int kJournalUnlistedUid = 94651;
/// A code no journal kind has.
constexpr int kJournalOtherActCode = 9;
/// The generated sailor of the "s1" journal.
constexpr int kJournalNavigatorUid = 96410;
constexpr const char* kJournalNavigatorNick = "Штурман";
constexpr ShipJournalFacts kShipJournal[] = {
    {1, "s3", kJournalSelfActor, 1772409570.0, 1, 1, 2, 40},               // 2026-03-01 23:59:30 sailStarted
    {2, "s3", kJournalDeckhandUid, 1772409630.0, 2, 1, 2, 40},             // 2026-03-02 00:00:30 sailFinished
    {3, "s3", kJournalSelfActor, 1772395200.0, kJournalOtherActCode, 1, 2, 0},  // 2026-03-01 20:00:00
    {4, "s3", kJournalUnlistedUid, 1772409600.0, 1, 1, 2, 40},
    // "Чайка": three records on 2026-03-05, one the day before, one by an unlisted actor.
    {5, "s1", kJournalSelfActor, 1772704800.0, 1, 1, 2, 10},     // 2026-03-05 10:00 sailStarted
    {6, "s1", kJournalNavigatorUid, 1772712000.0, 2, 1, 2, 25},  // 2026-03-05 12:00 sailFinished
    {7, "s1", kJournalNavigatorUid, 1772719200.0, 1, 2, 1, 25},  // 2026-03-05 14:00 sailStarted
    {8, "s1", kJournalSelfActor, 1772632800.0, 2, 2, 1, 5},      // 2026-03-04 14:00 sailFinished
    {9, "s1", kJournalUnlistedUid, 1772715600.0, 1, 1, 2, 25},   // 2026-03-05 13:00, not listed
};
/// The ship log's own records (the voyages the double runs) follow the facts' keys from here.
constexpr int kShipLogFirstKey = 1000;

// ---- the shipyard's rules: the right, the clan level, the dock's work ----
/// The clan access building, upgrading and renaming need.
constexpr const char* kShipwrightAccess = "shipwright";
/// The dock's states while it builds a ship and while it upgrades one ("parkedShipId").
constexpr int kDockConstructingState = 1;
constexpr int kDockBusyState = 2;
/// The clan level a template's building or upgrade needs ("minClanLevel"); the double's own clan
/// is at kDevClanLevel, a founded one starts at 1.
struct ShipTplRuleFacts {
    int id;
    int minClanLevel;
};
constexpr ShipTplRuleFacts kShipTplRules[] = {{1, 0}, {2, 3}, {3, 5}, {4, 5}};
constexpr const ShipTplRuleFacts* shipTplRules(int id) {
    for (const ShipTplRuleFacts& rules : kShipTplRules)
        if (rules.id == id) return &rules;
    return nullptr;
}
/// An upgrade takes this long; the ship then takes its next template.
constexpr double kShipUpgradeSeconds = 3600.0;
/// The working states are those of "dockStates".
static_assert(kDockStates[1].value == kDockConstructingState && kDockStates[2].value == kDockBusyState,
              "the dock's working states");

// ---- the seaport's other settings ("seaportSettings") ----
/// Speeding a ship's work up costs this many reals, summoning a ship to the port this much game
/// money; a dismantled ship gives back this percentage of its materials; a trap holds a ship for
/// this many seconds; the ships' buffs are of this group; this link leads to the kraken.
constexpr int kShipSpeedupPrice = 24;
constexpr int kShipSummonPrice = 300;
constexpr int kShipDismantlePercent = 10;
constexpr int kShipTrapSeconds = 20;
constexpr int kShipBuffGroupId = 95501;


// ---- repairs, speed-ups, summons, dismantling and the ships' buffs ----
constexpr int kShipRepairingState = 2;
static_assert(kShipStates[2].value == kShipRepairingState, "the repairing state");
/// What repairing a ship of the template costs ("repairMoneyType", "repairPrice" per missing point)
/// and takes ("repairDuration" seconds per missing point).
struct ShipTplRepairFacts {
    int id;
    int moneyType;  // 1 game money, 2 real money
    int pricePerPoint;
    double secondsPerPoint;
};
constexpr ShipTplRepairFacts kShipTplRepairs[] = {{1, 1, 2, 10.0}, {2, 1, 3, 10.0}, {3, 2, 1, 5.0}, {4, 2, 1, 5.0}};
constexpr const ShipTplRepairFacts* shipTplRepairs(int id) {
    for (const ShipTplRepairFacts& facts : kShipTplRepairs)
        if (facts.id == id) return &facts;
    return nullptr;
}
static_assert(std::size(kShipTplRepairs) == std::size(kShipTplDocks), "every ship template has its repair");

/// The ship buff items (field "buffGroupId" = kShipBuffGroupId): two kinds, three qualities. The
/// fair wind is sold at the global store, the storm wind there only from a level above a new
/// character's, the tar nowhere (a character made with --kit=shipyard holds one).
constexpr int kShipWindKindId = 96301;
constexpr const char* kShipWindKindTitle = "Корабельные ветра";
constexpr int kShipHullKindId = 96302;
constexpr const char* kShipHullKindTitle = "Корабельная обшивка";
struct ShipBuffItemFacts {
    int id;
    const char* title;
    int kindId;
    int quality;
};
constexpr int kShipFairWindItemTpl = 96311;
constexpr int kShipStormWindItemTpl = 96312;
constexpr int kShipTarItemTpl = 96313;
constexpr ShipBuffItemFacts kShipBuffItems[] = {
    {kShipFairWindItemTpl, "Попутный ветер", kShipWindKindId, 1},
    {kShipStormWindItemTpl, "Штормовой ветер", kShipWindKindId, 2},
    {kShipTarItemTpl, "Корабельная смола", kShipHullKindId, 5},
};
constexpr int kShipFairWindOfferId = 49;
constexpr int kShipStormWindOfferId = 50;
constexpr int kShipStormWindMinLevel = 10;
static_assert(kShopOffers[kShipFairWindOfferId - 1].itemTplId == kShipFairWindItemTpl &&
                  kShopOffers[kShipStormWindOfferId - 1].itemTplId == kShipStormWindItemTpl &&
                  kShopOffers[kShipStormWindOfferId - 1].minLevel == kShipStormWindMinLevel,
              "the ship buffs' offers");

/// The buff "Чайка" starts with: of the fair wind, ending this long after the dock is made.
constexpr const char* kStartingBuffShipId = "s1";
constexpr int kStartingShipBuffId = 96321;
constexpr double kStartingShipBuffSeconds = 90.0;

// ---- ship equipment and voyages ----
/// Ship equipment templates ("itemTpls"): one per ship slot of kShipSlots.
struct ShipEquipmentFacts {
    int itemTplId;
    const char* title;
    int slotId;  // the "slots" row of kShipSlots
    int mask;    // that slot's "shipMask"
};
constexpr int kShipHullPlatingItemTpl = 96401;
constexpr int kShipSailsItemTpl = 96402;
constexpr int kShipCannonItemTpl = 96403;
constexpr ShipEquipmentFacts kShipEquipment[] = {
    {kShipHullPlatingItemTpl, "Медная обшивка", 93401, 1},
    {kShipSailsItemTpl, "Шёлковые паруса", 93402, 2},
    {kShipCannonItemTpl, "Корабельная пушка", 93403, 4},
};
/// The ship equipment's item kind; its templates are for any class (no "trend").
constexpr int kShipEquipmentKindId = 97401;
constexpr const char* kShipEquipmentKindTitle = "Корабельное снаряжение";
constexpr const ShipEquipmentFacts* shipEquipmentFacts(int itemTplId) {
    for (const ShipEquipmentFacts& facts : kShipEquipment)
        if (facts.itemTplId == itemTplId) return &facts;
    return nullptr;
}
/// The shipyard kit holds the unsold buff and a plating for the sloops' hull slot.
static_assert(kitSet("shipyard") && kitSet("shipyard")->stacks[0].itemTplId == kShipTarItemTpl &&
                  kitSet("shipyard")->stacks[1].itemTplId == kShipHullPlatingItemTpl &&
                  kitSet("shipyard")->stacks[1].count == 1 && kitSet("shipyard")->stacks[2].itemTplId == 0,
              "the shipyard kit");
static_assert((kShipEquipment[0].mask & kShipKinds[0].slotsMask) == kShipEquipment[0].mask,
              "the kit's plating fits a sloop");
/// A boarded ship sails this long; the kraken's trap springs this far into the voyage.
constexpr double kVoyageSeconds = 120.0;
constexpr double kVoyageTrapAfter = 30.0;

}  // namespace qm::devcontent
