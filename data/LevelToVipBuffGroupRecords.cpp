// Field lists of the id-keyed tables from "levels" to "vipBuffGroups". Indexes and kinds are
// fixed: other code reads these records by field index.
#include "data/LevelToVipBuffGroupRecords.h"

#include "core/amf/Amf.h"

namespace {

using namespace records;

// A row gives the storage index, the key looked up in the element, and the reader that fixes the
// value's kind: {1, "exp", readString} stores the text found under exp at index 1. In each list of
// this file the indexes run from 0 without gaps, so a new field takes the next number after the
// last one. Here exp, rank and rank2 are text, while kLevelFields reads exp and kRankFields reads
// rank as ints.
const FieldSpec kLeaderboardMobileFields[] = {
    {0, "platformMask", readInt}, {1, "exp", readString}, {2, "rank", readString},
    {3, "rank2", readString},     {4, "rep", readString},
};
// The id at 0 and the level number at 2 are separate ints, so do not use one in place of the
// other. Related fields may lie apart: rankCap is at 4 but rank2Cap at 13, so name the index
// instead of stepping to a neighbour.
const FieldSpec kLevelFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "level", readInt},
    {3, "exp", readInt},
    {4, "rankCap", readInt},
    {5, "money", readInt},
    {6, "link", readString},
    {7, "sharePicture", readString},
    {8, "items", readIntLongMap},
    {9, "expNorm", readDouble},
    {10, "honorNorm", readDouble},
    {11, "honor2Norm", readDouble},
    {12, "instantKillPrice", readInt},
    {13, "rank2Cap", readInt},
    {14, "tutorialUp", readInt},
    {15, "jsEventCall", readBool},
    {16, "sadarNpc", readInt},
    {17, "valorNpc", readInt},
    {18, "gcAchievement", readString},
    {19, "achievementId", readInt},
    {20, "dragonformPrice", readInt},
    {21, "dragonformActionPoints", readInt},
};
const FieldSpec kLevelInfoFields[] = {
    {0, "id", readInt},      {1, "level", readInt},   {2, "icon", readString},
    {3, "text", readString}, {4, "link", readString}, {5, "order", readInt},
};
const FieldSpec kLookFields[] = {
    {0, "id", readInt},           {1, "title", readString},         {2, "picture", readString},
    {3, "swfMobile", readString}, {4, "lookGroupId", readInt},      {5, "gender", readInt},
    {6, "cost", readInt},         {7, "moneyType", readInt},        {8, "skin", readBool},
    {9, "order", readInt},        {10, "rebornRingIndex", readInt},
};
const FieldSpec kLookGroupFields[] = {
    {0, "id", readInt},    {1, "title", readString}, {2, "pictureMobile", readString}, {3, "order", readInt},
    {4, "layer", readInt}, {5, "painted", readBool}, {6, "tinted", readBool},
};
const FieldSpec kMapFields[] = {
    {0, "id", readInt},         {1, "title", readString},          {2, "width", readInt},
    {3, "height", readInt},     {4, "mapBg", readString},          {5, "mapFg", readString},
    {6, "tabIcon", readString}, {7, "publicMap", readBool},        {8, "singleMap", readBool},
    {9, "order", readInt},      {10, "seaRoutesJson", readString}, {11, "isCatacomb", readBool},
};
const FieldSpec kMentorAnswerFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "answer", readString},
};
// Both versions are text, so comparing them as strings orders "10" before "9"; numeric order needs
// the parts converted first.
const FieldSpec kMiniGameFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "engineVersion", readString},
    {3, "addonVersion", readString},
    {4, "swf", readString},
    {5, "width", readInt},
    {6, "height", readInt},
    {7, "description", readString},
    {8, "clientData", readString},
};
const FieldSpec kMoneyTypeFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "code", readInt},
};
// Index 0 is a text type here, not an int id: these fields leave out the table key, so code that
// needs it has to keep it beside the record. The banner value is an int although it follows a
// flag.
const FieldSpec kNotificationFields[] = {
    {0, "type", readString},
    {1, "clientTitle", readString},
    {2, "picture", readString},
    {3, "timeOut", readInt},
    {4, "width", readInt},
    {5, "height", readInt},
    {6, "ignoreShowSetting", readBool},
    {7, "banner", readInt},
    {8, "preloaderId", readInt},
    {9, "confirmActionId", readInt},
};
const FieldSpec kNpcFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "iconMobile", readString},
    {3, "picture", readString},
    {4, "description", readString},
    {5, "helloText", readString},
    {6, "eventId", readInt},
    {7, "sharedPicture", readString},
    {8, "showRing", readBool},
    {9, "shopDescr", readString},
    {10, "locShopSadar", readInt},
    {11, "locShopValor", readInt},
    {12, "isCropPicture", readBool},
    {13, "denyAttr", readString},
};
const FieldSpec kNpcActionFields[] = {
    {0, "id", readInt},
    {1, "npc", readInt},
    {2, "actionText", readString},
    {3, "buyItem", readInt},
    {4, "items", readIntLongMap},
    {5, "minLevel", readInt},
    {6, "maxLevel", readInt},
    {7, "attrActionFinish", readString},
};
const FieldSpec kPartyDropModeFields[] = {
    {0, "dropMode", readInt},
    {1, "description", readString},
    {2, "title", readString},
};
const FieldSpec kPartyRoleFields[] = {
    {0, "id", readInt},   {1, "title", readString},      {2, "partyTplId", readInt},
    {3, "code", readInt}, {4, "iconMobile", readString}, {5, "order", readInt},
};
// maxLevelDiff has its own switch in useLevelDiff, so read 3 along with 4: a limit of 0 with the
// flag set and a limit of 0 with it clear are different settings.
const FieldSpec kPartyTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "maxUserCnt", readInt},
    {3, "useLevelDiff", readBool},
    {4, "maxLevelDiff", readInt},
    {5, "manualMode", readBool},
    {6, "leadershipPrice", readInt},
};
// order is a double in this list, though kProfFields reads it as an int, so a sort must take it as
// a double or 1.2 and 1.7 would tie. The currency at 7 is an int, unlike the text currency of
// kSmsNumberFields.
const FieldSpec kPayTypeFields[] = {
    {0, "id", readInt},
    {1, "order", readDouble},
    {2, "description", readString},
    {3, "testMode", readBool},
    {4, "logo", readString},
    {5, "adapter", readString},
    {6, "mode", readString},
    {7, "currency", readInt},
    {8, "rate", readDouble},
    {9, "ante", readDouble},
    {10, "phone", readBool},
    {11, "phoneZones", readString},
    {12, "additionalTitle", readString},
    {13, "terminal", readBool},
    {14, "hideRealSelect", readBool},
    {15, "canBuyGame", readBool},
    {16, "link", readString},
};
const FieldSpec kPersonalSpellFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "code", readInt},
    {3, "itemTplId", readInt},
};
const FieldSpec kProfFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "type", readString},
    {3, "picture", readString},
    {4, "order", readInt},
    {5, "reputationId", readInt},
    {6, "maxActivePointsFarmId", readInt},
    {7, "activatorTitle", readString},
    {8, "activeDescription", readString},
    {9, "tabPicture", readString},
    {10, "description", readString},
    {11, "descriptionPicture", readString},
    {12, "link", readString},
    {13, "collectionId", readInt},
    {14, "admin", readBool},
    {15, "tabBigPicture", readString},
};
const FieldSpec kPunishmentTypeFields[] = {
    {0, "code", readInt},
    {1, "icon", readString},
    {2, "title", readString},
};
// kind is a flag in this list but an int in kShipTplFields and kShipEquipmentItemFields.
// condVisible holds an expression, not its outcome, so the code that takes 21 has to evaluate it.
// The two times before start are doubles and can carry fractions.
const FieldSpec kQueueTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "startPriority", readInt},
    {4, "instanceTplId", readInt},
    {5, "diceTplId", readInt},
    {6, "description", readString},
    {7, "image", readString},
    {8, "thumbnail", readString},
    {9, "infoUrl", readString},
    {10, "levelGroups", readIntLongMap},
    {11, "kind", readBool},
    {12, "maxTeamSize", readInt},
    {13, "minBidMoneyType", readInt},
    {14, "minBid", readInt},
    {15, "minBidStep", readInt},
    {16, "notAvailableMobile", readBool},
    {17, "showTimeBeforeStart", readDouble},
    {18, "actionTimeBeforeStart", readDouble},
    {19, "userAttribute", readString},
    {20, "queueReminder", readBool},
    {21, "condVisible", readExpression},
};
// infoUrl at 6 is the one field kRank2Fields lacks, and it pushes the last two along:
// achievementId is at 7 and gcAchievement at 8 here, against 6 and 7 there.
const FieldSpec kRankFields[] = {
    {0, "id", readInt},         {1, "rank", readInt},          {2, "honor", readInt},
    {3, "title", readString},   {4, "bigIcon", readString},    {5, "items", readIntLongMap},
    {6, "infoUrl", readString}, {7, "achievementId", readInt}, {8, "gcAchievement", readString},
};
// Indexes 0 to 5 match kRankFields, so code shared by both ranks works up to items and then has to
// branch: index 6 is an int here but text there.
const FieldSpec kRank2Fields[] = {
    {0, "id", readInt},
    {1, "rank", readInt},
    {2, "honor", readInt},
    {3, "title", readString},
    {4, "bigIcon", readString},
    {5, "items", readIntLongMap},
    {6, "achievementId", readInt},
    {7, "gcAchievement", readString},
};
// learnDescription goes through readOptionalString, the one use of that reader in this file, so do
// not assume it treats absent input as description does, which uses readString.
const FieldSpec kRecipeFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "itemTplId", readInt},
    {4, "itemCnt", readInt},
    {5, "recipeGroupId", readInt},
    {6, "profId", readInt},
    {7, "level", readInt},
    {8, "mastery", readInt},
    {9, "price", readInt},
    {10, "moneyType", readInt},
    {11, "process", readDouble},
    {12, "cooldown", readDouble},
    {13, "description", readString},
    {14, "learnDescription", readOptionalString},
    {15, "activatorTplId", readInt},
    {16, "hideMissing", readBool},
    {17, "admin", readBool},
};
// Group order is a double while recipe order is an int. A group at 1.5 sorts between 1 and 2; cut
// to an int it would tie with the group at 1.
const FieldSpec kRecipeGroupFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readDouble},
    {3, "parentGroupId", readInt},
};
const FieldSpec kRecipeIngredientFields[] = {
    {0, "id", readInt},        {1, "recipeId", readInt}, {2, "order", readInt},
    {3, "itemTplId", readInt}, {4, "amount", readInt},
};
const FieldSpec kRecomendedItemFields[] = {
    {0, "itemTplId", readInt},
    {1, "clientData", readString},
    {2, "rightHandLevel", readInt},
};
const FieldSpec kReputationFields[] = {
    {0, "id", readInt},         {1, "title", readString},
    {2, "attr", readString},    {3, "description", readString},
    {4, "icon", readString},    {5, "infoPicture", readString},
    {6, "infoUrl", readString}, {7, "order", readInt},
    {8, "notRep", readBool},    {9, "isClanReputation", readBool},
};
// injuryCnt and holeCnt are doubles despite being counts: a value of 0.5 can be held, and storing
// it in an int would turn it into 0.
const FieldSpec kSeaFightAmmoItemFields[] = {
    {0, "id", readInt},           {1, "title", readString},     {2, "itemTplId", readInt},
    {3, "order", readInt},        {4, "picture", readString},   {5, "description", readString},
    {6, "dmg", readInt},          {7, "injuryCnt", readDouble}, {8, "holeCnt", readDouble},
    {9, "holeStrength", readInt},
};
const FieldSpec kSeaFightTplFields[] = {
    {0, "roundDuration", readDouble}, {1, "firstRoundDuration", readDouble},
    {2, "roundCount", readInt},       {3, "trueAmmo", readBool},
    {4, "defaultAmmo", readInt},      {5, "ammoTplIds", readIntLongMap},
};
const FieldSpec kShipCargoItemFields[] = {
    {0, "id", readInt},
    {1, "itemTplId", readInt},
    {2, "cargoTplId", readInt},
};
const FieldSpec kShipEquipmentItemFields[] = {
    {0, "id", readInt},
    {1, "kind", readInt},
    {2, "quality", readInt},
    {3, "moneyType", readInt},
    {4, "price", readInt},
    {5, "buildDuration", readDouble},
    {6, "skillModifier", readDouble},
};
const FieldSpec kShipEquipmentKindFields[] = {
    {0, "id", readInt},
    {1, "skills", readDoubleMap},
};
// The layout equals kRecipeIngredientFields apart from the key at index 1, shipTplId in place of
// recipeId, so a change to the shared part concerns both lists.
const FieldSpec kShipIngredientFields[] = {
    {0, "id", readInt},        {1, "shipTplId", readInt}, {2, "order", readInt},
    {3, "itemTplId", readInt}, {4, "amount", readInt},
};
// code comes before id here, so index 0 is not the id as it is in kShipTplFields. slotsMask is a
// plain int whose bits have to be tested one by one: a mask of 5 has bits 0 and 2 set.
const FieldSpec kShipKindFields[] = {
    {0, "code", readInt},        {1, "id", readInt},         {2, "title", readString},
    {3, "order", readInt},       {4, "picture", readString}, {5, "tabPicture", readString},
    {6, "sectionsCnt", readInt}, {7, "slotsMask", readInt},
};
const FieldSpec kShipSlotFields[] = {
    {0, "id", readInt},
    {1, "equipmentKind", readInt},
};
// Building and repairing are priced apart: 5 and 6 for the build, 12 and 13 for the repair, each
// an amount with its own money type, so do not add the amounts without comparing the types.
// buildCond is an expression to evaluate, not a stored yes or no.
const FieldSpec kShipTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "minClanLevel", readInt},
    {4, "prevTplId", readInt},
    {5, "moneyType", readInt},
    {6, "price", readInt},
    {7, "buildCond", readExpression},
    {8, "buildDuration", readDouble},
    {9, "kind", readInt},
    {10, "quality", readInt},
    {11, "skills", readDoubleMap},
    {12, "repairMoneyType", readInt},
    {13, "repairPrice", readInt},
    {14, "repairDuration", readDouble},
    {15, "backPictureMobile", readString},
    {16, "picture", readString},
    {17, "seafightWheel", readString},
    {18, "seafightWheelPositionX", readInt},
    {19, "seafightWheelPositionY", readInt},
    {20, "seafightPlayerShip", readString},
    {21, "seafightEnemyShip", readString},
};
const FieldSpec kSkeletonTplFields[] = {
    {0, "gender", readInt},
    {1, "type", readInt},
    {2, "fileAndroid", readString},
};
// color goes through readColor and so differs in kind from the int color of kUserlogActCodeFields.
// order is a double, which leaves room for values such as 2.5 between two tints.
const FieldSpec kSkinTintFields[] = {
    {0, "id", readInt},
    {1, "color", readColor},
    {2, "order", readDouble},
    {3, "defaultColor", readBool},
};
const FieldSpec kSmsCountryFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "flag", readString},
};
// phone and pfx are text, which keeps leading zeros: "0123" read as an int would become 123. price
// is a double, so a decimal such as 0.1 is held inexactly and should not be tested for equality.
const FieldSpec kSmsNumberFields[] = {
    {0, "countryId", readInt},      {1, "pfx", readString},   {2, "phone", readString},
    {3, "real", readDouble},        {4, "price", readDouble}, {5, "currency", readString},
    {6, "description", readString},
};
// Links to other spells are stored as plain ids at 3 and 5, so following them takes further
// lookups. order and orderInFight are separate sort values.
const FieldSpec kSpellFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "dmgType", readInt},
    {3, "firstSpellId", readInt},
    {4, "itemTplId", readInt},
    {5, "nextSpellId", readInt},
    {6, "order", readInt},
    {7, "rank", readInt},
    {8, "orderInFight", readInt},
    {9, "upgradeCost", readIntLongMap},
    {10, "dragonFormSpell", readBool},
};
const FieldSpec kSpellRankFields[] = {
    {0, "rank", readInt},
    {1, "attr", readInt},
    {2, "level", readInt},
};
// underConstruction is a double here but a flag at index 3 of kStatueViewFields, so the two values
// cannot be used interchangeably. Keys are looked up as written, so historyDecr must stay as the
// data spells it.
const FieldSpec kStatueFields[] = {
    {0, "id", readInt},
    {1, "areaId", readInt},
    {2, "description", readString},
    {3, "picture", readString},
    {4, "underConstruction", readDouble},
    {5, "historyDecr", readString},
};
const FieldSpec kStatueViewFields[] = {
    {0, "id", readInt},
    {1, "statueId", readInt},
    {2, "clientData", readString},
    {3, "underConstruction", readBool},
    {4, "picture", readString},
};
const FieldSpec kSubAreaFields[] = {
    {0, "id", readInt},          {1, "title", readString},         {2, "areaId", readInt},
    {3, "swf", readString},      {4, "zones", readString},         {5, "morok", readBool},
    {6, "size", readString},     {7, "flashlight", readBool},      {8, "description", readString},
    {9, "areaBack", readString}, {10, "areaFrontSwf", readString},
};
// Go by the readers, not the key names: eventId at 35 is a map although its name is singular,
// autoOpenNew is an int although autoOpenFinished is a flag, and awards is text. tradableAward and
// notTradableAward are two independent flags, not opposites derived from one value, so read the
// one you need instead of negating the other.
const FieldSpec kTaskFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "type", readInt},
    {3, "groupId", readInt},
    {4, "level", readInt},
    {5, "impactDescription", readString},
    {6, "actualLevel", readInt},
    {7, "npc", readInt},
    {8, "description", readString},
    {9, "finishText", readString},
    {10, "optionalAward", readBool},
    {11, "period", readInt},
    {12, "cancelable", readBool},
    {13, "clan", readBool},
    {14, "important", readBool},
    {15, "icon", readString},
    {16, "awards", readString},
    {17, "additionalImpactDescription", readString},
    {18, "additionalAwards", readString},
    {19, "validity", readDouble},
    {20, "tutorialOpen", readString},
    {21, "brokenAward", readBool},
    {22, "tradableAward", readBool},
    {23, "notTradableAward", readBool},
    {24, "bindOnEquipAward", readBool},
    {25, "showOnTop", readBool},
    {26, "autoOpenNew", readInt},
    {27, "autoOpenFinished", readBool},
    {28, "autoStartFollow", readBool},
    {29, "importantTutorial", readBool},
    {30, "mouseIndicator", readBool},
    {31, "hiddenMobile", readBool},
    {32, "queueId", readInt},
    {33, "clientData", readString},
    {34, "hiddenInTaskList", readBool},
    {35, "eventId", readIntLongMap},
    {36, "sellItems", readIntLongMap},
};
// The extra data comes from the key mobileClientData, not clientData as in kTaskFields, and
// battleRatingAwards is a map while a task's awards is text.
const FieldSpec kTaskGoalFields[] = {
    {0, "id", readInt},
    {1, "order", readInt},
    {2, "taskId", readInt},
    {3, "areaId", readInt},
    {4, "title", readString},
    {5, "description", readString},
    {6, "goalCounterHint", readInt},
    {7, "goalHint", readString},
    {8, "hilights", readString},
    {9, "additionalParams", readString},
    {10, "optional", readBool},
    {11, "price", readInt},
    {12, "moneyType", readInt},
    {13, "noTeleport", readBool},
    {14, "notAvailableMobile", readBool},
    {15, "mobileClientData", readString},
    {16, "battleRatingAwards", readIntLongMap},
};
// spellDmgType is one int but secondarySpellDmgTypes is a map, so looking for a damage type in
// both takes a comparison and a search of the map.
const FieldSpec kTrendFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "code", readInt},
    {3, "antiCode", readInt},
    {4, "primaSkill", readString},
    {5, "spellDmgType", readInt},
    {6, "secondarySpellDmgTypes", readIntLongMap},
    {7, "spellItemTpls", readIntLongMap},
    {8, "dragonformBotTplId", readInt},
    {9, "dragonformWeaponBotTplId", readInt},
    {10, "shortClassDescription", readString},
    {11, "classDescription", readString},
    {12, "classLogo", readString},
    {13, "order", readInt},
    {14, "itemId", readInt},
    {15, "equipment", readIntLongMap},
};
// cond is stored as an expression, so its outcome can differ from one evaluation to the next;
// keeping an outcome in place of the expression would freeze it.
const FieldSpec kUserConditionFields[] = {
    {0, "id", readInt},
    {1, "cond", readExpression},
};
// code comes last, at 3, and index 0 is the title, so code that expects an int in the first slot
// does not fit this record.
const FieldSpec kUserlogActCodeFields[] = {
    {0, "title", readString},
    {1, "text", readString},
    {2, "color", readInt},
    {3, "code", readInt},
};
const FieldSpec kVipBuffGroupFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "condVisible", readExpression},
    {4, "iconMobile", readString},
};

}  // namespace

// Each line ties a record type to its list. The lists are in an unnamed namespace, so other source
// files cannot name them and depend on these definitions. The pairing is by hand: giving Rank the
// list kRank2Fields would put achievementId at 6, where infoUrl belongs.
QM_TABLE_RECORD_FIELDS(LeaderboardMobile, kLeaderboardMobileFields)
QM_TABLE_RECORD_FIELDS(Level, kLevelFields)
QM_TABLE_RECORD_FIELDS(LevelInfo, kLevelInfoFields)
QM_TABLE_RECORD_FIELDS(Look, kLookFields)
QM_TABLE_RECORD_FIELDS(LookGroup, kLookGroupFields)
QM_TABLE_RECORD_FIELDS(Map, kMapFields)
QM_TABLE_RECORD_FIELDS(MentorAnswer, kMentorAnswerFields)
QM_TABLE_RECORD_FIELDS(MiniGame, kMiniGameFields)
QM_TABLE_RECORD_FIELDS(MoneyType, kMoneyTypeFields)
QM_TABLE_RECORD_FIELDS(Notification, kNotificationFields)
QM_TABLE_RECORD_FIELDS(Npc, kNpcFields)
QM_TABLE_RECORD_FIELDS(NpcAction, kNpcActionFields)
QM_TABLE_RECORD_FIELDS(PartyDropMode, kPartyDropModeFields)
QM_TABLE_RECORD_FIELDS(PartyRole, kPartyRoleFields)
QM_TABLE_RECORD_FIELDS(PartyTpl, kPartyTplFields)
QM_TABLE_RECORD_FIELDS(PayType, kPayTypeFields)
QM_TABLE_RECORD_FIELDS(PersonalSpell, kPersonalSpellFields)
QM_TABLE_RECORD_FIELDS(Prof, kProfFields)
QM_TABLE_RECORD_FIELDS(PunishmentType, kPunishmentTypeFields)
QM_TABLE_RECORD_FIELDS(QueueTpl, kQueueTplFields)
QM_TABLE_RECORD_FIELDS(Rank, kRankFields)
QM_TABLE_RECORD_FIELDS(Rank2, kRank2Fields)
QM_TABLE_RECORD_FIELDS(Recipe, kRecipeFields)
QM_TABLE_RECORD_FIELDS(RecipeGroup, kRecipeGroupFields)
QM_TABLE_RECORD_FIELDS(RecipeIngredient, kRecipeIngredientFields)
QM_TABLE_RECORD_FIELDS(RecomendedItem, kRecomendedItemFields)
QM_TABLE_RECORD_FIELDS(Reputation, kReputationFields)
QM_TABLE_RECORD_FIELDS(SeaFightAmmoItem, kSeaFightAmmoItemFields)
QM_TABLE_RECORD_FIELDS(SeaFightTpl, kSeaFightTplFields)
QM_TABLE_RECORD_FIELDS(ShipCargoItem, kShipCargoItemFields)
QM_TABLE_RECORD_FIELDS(ShipEquipmentItem, kShipEquipmentItemFields)
QM_TABLE_RECORD_FIELDS(ShipEquipmentKind, kShipEquipmentKindFields)
QM_TABLE_RECORD_FIELDS(ShipIngredient, kShipIngredientFields)
QM_TABLE_RECORD_FIELDS(ShipKind, kShipKindFields)
QM_TABLE_RECORD_FIELDS(ShipSlot, kShipSlotFields)
QM_TABLE_RECORD_FIELDS(ShipTpl, kShipTplFields)
QM_TABLE_RECORD_FIELDS(SkeletonTpl, kSkeletonTplFields)
QM_TABLE_RECORD_FIELDS(SkinTint, kSkinTintFields)
QM_TABLE_RECORD_FIELDS(SmsCountry, kSmsCountryFields)
QM_TABLE_RECORD_FIELDS(SmsNumber, kSmsNumberFields)
QM_TABLE_RECORD_FIELDS(Spell, kSpellFields)
QM_TABLE_RECORD_FIELDS(SpellRank, kSpellRankFields)
QM_TABLE_RECORD_FIELDS(Statue, kStatueFields)
QM_TABLE_RECORD_FIELDS(StatueView, kStatueViewFields)
QM_TABLE_RECORD_FIELDS(SubArea, kSubAreaFields)
QM_TABLE_RECORD_FIELDS(Task, kTaskFields)
QM_TABLE_RECORD_FIELDS(TaskGoal, kTaskGoalFields)
QM_TABLE_RECORD_FIELDS(Trend, kTrendFields)
QM_TABLE_RECORD_FIELDS(UserCondition, kUserConditionFields)
QM_TABLE_RECORD_FIELDS(UserlogActCode, kUserlogActCodeFields)
QM_TABLE_RECORD_FIELDS(VipBuffGroup, kVipBuffGroupFields)
