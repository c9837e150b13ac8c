// Field lists of the id-keyed tables from "achievements" to the item tables. Indexes and kinds
// are fixed: other code reads these records by field index.
#include "data/AchievementToItemRecords.h"

#include "core/amf/Amf.h"

namespace {

using namespace records;

// Each row gives a field index, the field's name and the reader that sets its kind. In this and
// the lists below the index equals the row's position, from 0 without gaps, here 0 to 16. Keep it
// that way: a row put in the middle shifts the later fields, and code that asks for index 5 would
// no longer get "targetValue". The two conditions at 15 and 16 are read as expressions, not as
// text or flags.
const FieldSpec kAchievementFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "picture", readString},
    {3, "description", readString},
    {4, "progressAttr", readString},
    {5, "targetValue", readInt},
    {6, "impactDescription", readString},
    {7, "subGroupId", readInt},
    {8, "order", readInt},
    {9, "subAchievementsIds", readIntLongMap},
    {10, "tasksIds", readIntLongMap},
    {11, "chained", readBool},
    {12, "score", readInt},
    {13, "admin", readBool},
    {14, "prevAchievement", readInt},
    {15, "condVisible", readExpression},
    {16, "condAvailable", readExpression},
};
// The record has no field for its own id. The three ids it does hold are read as strings, unlike
// the integer ids in most of these lists.
const FieldSpec kAchievementMobileFields[] = {
    {0, "amazonId", readString},
    {1, "googleId", readString},
    {2, "iosId", readString},
};
const FieldSpec kAchievementsGroupFields[] = {
    {0, "id", readInt},         {1, "title", readString},
    {2, "picture", readString}, {3, "description", readString},
    {4, "order", readInt},      {5, "admin", readBool},
};
// The first four rows match the group list above, but "groupId" takes index 4, so "order" moves
// from 4 to 5 and "admin" from 5 to 6. An index meant for one list picks a wrong field in the
// other.
const FieldSpec kAchievementsSubGroupFields[] = {
    {0, "id", readInt},         {1, "title", readString},
    {2, "picture", readString}, {3, "description", readString},
    {4, "groupId", readInt},    {5, "order", readInt},
    {6, "admin", readBool},     {7, "fake", readBool},
};
// Rows 4, 22 and 24 use the optional readers while the rows beside them use plain ones, so a kind
// can't be copied from a neighbouring row. Names mislead too: "kind" and "buffKind" are integers
// but "kindDeathmatch" is a flag, and "subAreaId" is a string.
const FieldSpec kAreaFields[] = {
    {0, "id", readInt},
    {1, "mapId", readInt},
    {2, "parentId", readInt},
    {3, "subAreaId", readString},
    {4, "arenaAndroid", readOptionalString},
    {5, "swf", readString},
    {6, "pictureMapMobile", readString},
    {7, "zones", readString},
    {8, "noAssaults", readBool},
    {9, "kind", readInt},
    {10, "buffKind", readInt},
    {11, "buffItemTplId", readInt},
    {12, "morok", readBool},
    {13, "flashlight", readBool},
    {14, "instanceTplId", readInt},
    {15, "mapTitle", readString},
    {16, "mapTitleOffsetY", readDouble},
    {17, "mapPosX", readDouble},
    {18, "mapPosY", readDouble},
    {19, "soundIntroDesktop", readString},
    {20, "soundAmbientDesktop", readString},
    {21, "fightMusicDesktop", readString},
    {22, "preloader", readOptionalInt},
    {23, "areaBack", readString},
    {24, "areaFrontSwf", readOptionalString},
    {25, "title", readString},
    {26, "deathmatch", readBool},
    {27, "kindDeathmatch", readBool},
    {28, "groupId", readInt},
    {29, "clientData", readString},
    {30, "hideFlag", readBool},
};
// "clientData" is read as one plain string, as in the farm lists, so whatever structure it has is
// not split up at this stage.
const FieldSpec kAreaBotFields[] = {
    {0, "id", readInt},       {1, "areaId", readInt},  {2, "botTplId", readInt},
    {3, "cloneCnt", readInt}, {4, "zone", readString}, {5, "clientData", readString},
};
// Index 0 is "npcId" here. Code that takes field 0 for the record's own id would get the npc's
// instead.
const FieldSpec kAreaLinkConfirmationFields[] = {
    {0, "npcId", readInt},
    {1, "description", readString},
};
// The mobile variant is optional while "swf" is not, so the two need different handling when read.
const FieldSpec kAreaObjectFields[] = {
    {0, "swf", readString},
    {1, "title", readString},
    {2, "swfMobile", readOptionalString},
};
// Screen positions are integers here, while the map positions of an area are doubles. "captions"
// is the one field in these lists read with readStringLongMap.
const FieldSpec kAreaPreloaderFields[] = {
    {0, "swf", readString},     {1, "captions", readStringLongMap}, {2, "posX", readInt},
    {3, "posY", readInt},       {4, "textPosX", readInt},           {5, "textPosY", readInt},
    {6, "buttonPosX", readInt}, {7, "buttonPosY", readInt},         {8, "duration", readDouble},
};
// Two records are bound to this list, AssaultTpl and ClanAssault, so a changed row changes both.
// "order" is a double here, as in the curse and event counter lists; the other lists read it as an
// integer.
const FieldSpec kAssaultTplFields[] = {
    {0, "id", readInt},    {1, "itemTplId", readInt}, {2, "order", readDouble},
    {3, "skill", readInt}, {4, "title", readString},
};
const FieldSpec kBadgeFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "itemTplId", readInt},
    {3, "pictureMobile", readString},
    {4, "pictureBigMobile", readString},
};
// Rows in this layout run left to right, then down. "exp" and both honor fields are doubles,
// whereas "exp" is an integer for clan levels and dragon ranks, so the same name does not promise
// the same kind.
const FieldSpec kBattleRatingAwardFields[] = {
    {0, "id", readInt},        {1, "minLevel", readInt},
    {2, "maxLevel", readInt},  {3, "items", readIntLongMap},
    {4, "exp", readDouble},    {5, "honor", readDouble},
    {6, "honor2", readDouble}, {7, "reputations", readIntLongMap},
};
// "code" comes before "id". Both are integers, so mixing up 0 and 1 gives a plausible but wrong
// number and no mismatch of kinds.
const FieldSpec kBeltPlaceFields[] = {
    {0, "code", readInt},
    {1, "id", readInt},
    {2, "srcType", readInt},
    {3, "place", readString},
};
const FieldSpec kBgPhaseFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "attr", readString},
    {3, "panelType", readString},
};
const FieldSpec kBgRoleFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "icon", readString},
};
const FieldSpec kBgTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "winnerResultIcon", readString},
    {3, "defeatResultIcon", readString},
    {4, "denyDropOrSellItems", readBool},
};
// "condVisible" is at index 3 here, at 15 for achievements and at 12 for collections: an index has
// a meaning just within its own list.
const FieldSpec kBuffItemFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "condVisible", readExpression},
    {4, "articleId", readInt},
    {5, "buffId", readInt},
    {6, "vipBuffGroupsId", readInt},
};
// "mapStamp" is the only string; the size that goes with it is held apart, in "width" and
// "height".
const FieldSpec kCatacombMapFields[] = {
    {0, "id", readInt},     {1, "mapAttribute", readInt}, {2, "width", readInt},
    {3, "height", readInt}, {4, "mapStamp", readString},  {5, "eventId", readInt},
};
// There is no "id", and "channel" and "bit" are two separate integers. "textColor" stays a string,
// unlike the colours of the event counter, and "checkFunction" is stored as text and not read as
// an expression.
const FieldSpec kChatChannelFields[] = {
    {0, "title", readString},        {1, "channel", readInt},          {2, "bit", readInt},
    {3, "textColor", readString},    {4, "iconType", readInt},         {5, "hideInInput", readBool},
    {6, "hideInSettings", readBool}, {7, "checkFunction", readString}, {8, "langDepend", readBool},
};
const FieldSpec kChestFields[] = {
    {0, "title", readString},
    {1, "npcItemId", readInt},
    {2, "backMobile", readString},
};
// "icon" comes before "picture" here, but after it in the fashion lists. Both are strings, so a
// swap shows up as a wrong image and not as a wrong kind.
const FieldSpec kClanEmblemFields[] = {
    {0, "id", readInt},      {1, "unique", readBool},    {2, "order", readInt},
    {3, "icon", readString}, {4, "picture", readString},
};
const FieldSpec kClanLevelFields[] = {
    {0, "id", readInt},          {1, "level", readInt},      {2, "exp", readInt},
    {3, "warWinScore", readInt}, {4, "picture", readString},
};
// "code" stands where most lists have "id", and "order" comes before "title", the reverse of the
// group lists.
const FieldSpec kClanRoleAccessFields[] = {
    {0, "code", readInt},
    {1, "order", readInt},
    {2, "title", readString},
};
// "id" is at index 2, not 0. The first eight rows happen to be in alphabetical order and the other
// seven are not, so sorting the list would break its indexes. "activators" and "items" are the
// only fields here read with readIntMap; map fields elsewhere use readIntLongMap or
// readStringLongMap.
const FieldSpec kCollectionFields[] = {
    {0, "activators", readIntMap},
    {1, "collectionType", readInt},
    {2, "id", readInt},
    {3, "impactDesc", readString},
    {4, "items", readIntMap},
    {5, "targetItem", readInt},
    {6, "targetItemCnt", readInt},
    {7, "title", readString},
    {8, "adminOnly", readBool},
    {9, "description", readString},
    {10, "gcAchievement", readString},
    {11, "achievementId", readInt},
    {12, "condVisible", readExpression},
    {13, "condExchange", readExpression},
    {14, "order", readInt},
};
// "bigPicture" is at 2 and "picture" at 4, with "order" between them, whereas gift types have
// "picture" at 3 and "bigPicture" at 4.
const FieldSpec kCollectionTypeFields[] = {
    {0, "id", readInt},     {1, "title", readString},   {2, "bigPicture", readString},
    {3, "order", readInt},  {4, "picture", readString}, {5, "repId", readInt},
    {6, "url", readString},
};
const FieldSpec kCurrencyFields[] = {
    {0, "code", readInt},
    {1, "format", readString},
};
const FieldSpec kCurseFields[] = {
    {0, "id", readInt},
    {1, "itemTplId", readInt},
    {2, "order", readDouble},
};
// The money type comes before the amount, 2 then 3. In the fashion, gift and item upgrade lists it
// follows the price.
const FieldSpec kDailyBonusFields[] = {
    {0, "id", readInt},    {1, "order", readInt},     {2, "moneyType", readInt},
    {3, "money", readInt}, {4, "itemTplId", readInt}, {5, "itemCnt", readInt},
};
// All fields but the title are integers, "duration" included, although the durations of docks,
// farm seeds and preloaders are doubles.
const FieldSpec kDiceTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "duration", readInt},
    {3, "maxDicesCount", readInt},
    {4, "dicePlanes", readInt},
    {5, "roundsCount", readInt},
    {6, "roundRollsCount", readInt},
    {7, "maxRoundScore", readInt},
};
// The key-like field is "code"; there is no "id". Both colours are plain strings, and the icons
// lie apart at 7 and 11.
const FieldSpec kDmgTypeFields[] = {
    {0, "code", readInt},
    {1, "title", readString},
    {2, "trends", readInt},
    {3, "attr", readString},
    {4, "color", readString},
    {5, "bgColor", readString},
    {6, "substanceItemTplId", readInt},
    {7, "bigIcon", readString},
    {8, "growUpItem", readInt},
    {9, "upItemCapacity", readInt},
    {10, "hiddenInSpellBook", readBool},
    {11, "classIcon", readString},
    {12, "classTitle", readString},
};
const FieldSpec kDockTplFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "buildDuration", readDouble},
    {3, "maxShipsQuantity", readInt},
    {4, "maxSectionsCnt", readInt},
};
// "from" and "to" are neighbours of the same kind, so exchanging their indexes would turn the pair
// round without any other sign.
const FieldSpec kDoubleHandUpgradeFields[] = {
    {0, "id", readInt},
    {1, "upgrade", readInt},
    {2, "from", readInt},
    {3, "to", readInt},
};
const FieldSpec kDragonAttackFields[] = {
    {0, "code", readInt},
    {1, "id", readInt},
    {2, "description", readString},
    {3, "title", readString},
};
// "essences" holds index 0 and "id" follows at 1, as "id" does in the dragon attack list.
const FieldSpec kDragonRankFields[] = {
    {0, "essences", readInt},  {1, "id", readInt},    {2, "exp", readInt},
    {3, "itemTplId", readInt}, {4, "level", readInt}, {5, "firstLevel", readBool},
};
// "cost" is a map and not a single number, so a talent can hold several entries in it. The record
// has no "id"; "groupId" comes first.
const FieldSpec kDragonTalentFields[] = {
    {0, "groupId", readInt},     {1, "rank", readInt},        {2, "itemTplId", readInt},
    {3, "cond", readExpression}, {4, "cost", readIntLongMap},
};
const FieldSpec kDragonTalentGroupFields[] = {
    {0, "title", readString},
    {1, "order", readInt},
    {2, "dmgType", readInt},
};
// The value is read as an expression, so a reader of field 1 does not get a plain number.
// UserValue is bound to the same list.
const FieldSpec kDropValueFields[] = {
    {0, "id", readInt},
    {1, "value", readExpression},
};
// Doubled fields lie side by side, with the second at the first's index plus one: "attr" 6 and 7,
// "label" 8 and 9, "color" 10 and 11. The colours are the only fields here that use readColor, so
// they don't hold the strings that other lists use for colours.
const FieldSpec kEventCounterFields[] = {
    {0, "id", readInt},        {1, "title", readString}, {2, "eventId", readInt},
    {3, "order", readDouble},  {4, "type", readString},  {5, "maxValue", readDouble},
    {6, "attr", readString},   {7, "attr2", readString}, {8, "label", readString},
    {9, "label2", readString}, {10, "color", readColor}, {11, "color2", readColor},
};
// The longest list, with indexes 0 to 55. Three requirements have their message four places on:
// "needToolOnStart" 24 and 28, "needToolOnGather" 25 and 29, "needItemTplId" 26 and 30. The first
// two requirements are flags and the third is an integer id. "improvement" at 27 is a flag as
// well, far from the improve texts that start at 49, and "improvementDuration" at 53 is a double.
const FieldSpec kFarmFields[] = {
    {0, "id", readInt},
    {1, "profId", readInt},
    {2, "resourceFarmId", readInt},
    {3, "toolFarmId", readInt},
    {4, "mapIcon", readString},
    {5, "badIcon", readString},
    {6, "statusWindowCaption", readString},
    {7, "code", readInt},
    {8, "toolsCaption", readString},
    {9, "seedsCaption", readString},
    {10, "netsCaption", readString},
    {11, "improvesCaption", readString},
    {12, "resourcesCaption", readString},
    {13, "onlyMeatCaption", readString},
    {14, "maxActivePointsCnt", readInt},
    {15, "useCntCaption", readString},
    {16, "farmBots", readBool},
    {17, "netStatusIcon", readString},
    {18, "seedStatusIcon", readString},
    {19, "waterStatusIcon", readString},
    {20, "readyStatusIcon", readString},
    {21, "deadStatusIcon", readString},
    {22, "needNet", readBool},
    {23, "watering", readBool},
    {24, "needToolOnStart", readBool},
    {25, "needToolOnGather", readBool},
    {26, "needItemTplId", readInt},
    {27, "improvement", readBool},
    {28, "needToolOnStartMsg", readString},
    {29, "needToolOnGatherMsg", readString},
    {30, "needItemTplMsg", readString},
    {31, "seedAltCaption", readString},
    {32, "seedMouseAction", readString},
    {33, "netAltCaption", readString},
    {34, "netMouseAction", readString},
    {35, "growAltCaption", readString},
    {36, "seedName", readString},
    {37, "readyAltCaption", readString},
    {38, "readyMouseAction", readString},
    {39, "readyItemsCaption", readString},
    {40, "deadAltCaption", readString},
    {41, "deadMouseAction", readString},
    {42, "deadDescription", readString},
    {43, "blockAltCaption", readString},
    {44, "seedItemsCaption", readString},
    {45, "netWindowCaption", readString},
    {46, "seedWindowCaption", readString},
    {47, "seedIcon", readString},
    {48, "seedWindowDescription", readString},
    {49, "improveWindowCaption", readString},
    {50, "improveIcon", readString},
    {51, "improveWindowDescription", readString},
    {52, "currentImproveTitle", readString},
    {53, "improvementDuration", readDouble},
    {54, "attackBotTplId", readInt},
    {55, "condStart", readExpression},
};
// "quality" at 3 and "farmPointTypeId" at 4 have these same indexes in the improve, resource and
// seed lists. Index 2 differs: it is a bot template here and an item template there.
const FieldSpec kFarmBotFields[] = {
    {0, "id", readInt},         {1, "farmId", readInt},          {2, "botTplId", readInt},
    {3, "quality", readInt},    {4, "farmPointTypeId", readInt}, {5, "noHunter", readBool},
    {6, "comment", readString}, {7, "corpseItemTplId", readInt},
};
// Shared by FarmImprove, FarmNet and FarmTool. A field needed by just one of them calls for a list
// of its own, or the other two get it as well.
const FieldSpec kFarmImproveFields[] = {
    {0, "id", readInt},      {1, "farmId", readInt},          {2, "itemTplId", readInt},
    {3, "quality", readInt}, {4, "farmPointTypeId", readInt},
};
// "farmPointTypeId" is at 3 here, not at 4 as in the bot and resource lists. "concurrent" is an
// integer for a point but a flag for a point group, so the two can't be read the same way.
const FieldSpec kFarmPointFields[] = {
    {0, "id", readInt},
    {1, "areaId", readInt},
    {2, "farmId", readInt},
    {3, "farmPointTypeId", readInt},
    {4, "clientData", readString},
    {5, "farmPointGroupId", readInt},
    {6, "place", readInt},
    {7, "resourceId", readInt},
    {8, "concurrent", readInt},
    {9, "eventId", readInt},
    {10, "noShowCapacity", readBool},
};
const FieldSpec kFarmPointGroupFields[] = {
    {0, "id", readInt},     {1, "title", readString},      {2, "areaId", readInt},
    {3, "farmId", readInt}, {4, "clientData", readString}, {5, "concurrent", readBool},
};
const FieldSpec kFarmPointTypeFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "icon", readString},
    {3, "quality", readInt},
};
// "farmResourceTypeId" is a string in spite of its name, while "farmPointTypeId" just before it is
// an integer.
const FieldSpec kFarmResourceFields[] = {
    {0, "id", readInt},
    {1, "farmId", readInt},
    {2, "itemTplId", readInt},
    {3, "quality", readInt},
    {4, "farmPointTypeId", readInt},
    {5, "farmResourceTypeId", readString},
    {6, "mapIconType", readString},
};
// Two template ids with different roles: "itemTplId" at 2 and "resourceTplId" at 6, both integers.
const FieldSpec kFarmSeedFields[] = {
    {0, "id", readInt},
    {1, "farmId", readInt},
    {2, "itemTplId", readInt},
    {3, "quality", readInt},
    {4, "farmPointTypeId", readInt},
    {5, "clientData", readString},
    {6, "resourceTplId", readInt},
    {7, "duration", readDouble},
};
const FieldSpec kFashionBgTplFields[] = {
    {0, "id", readInt},         {1, "title", readString}, {2, "order", readInt}, {3, "unique", readBool},
    {4, "picture", readString}, {5, "icon", readString},  {6, "price", readInt}, {7, "moneyType", readInt},
};
// Starts like the list above, but "avatar" at 5 moves "icon" to 6, and "gender" at 7 moves "price"
// and "moneyType" from 6 and 7 to 8 and 9.
const FieldSpec kFashionTplFields[] = {
    {0, "id", readInt},         {1, "title", readString},  {2, "order", readInt},   {3, "unique", readBool},
    {4, "picture", readString}, {5, "avatar", readString}, {6, "icon", readString}, {7, "gender", readInt},
    {8, "price", readInt},      {9, "moneyType", readInt},
};
// Just an id and a title, which is why three records share it: FightGraph, FightGraphPoint and
// SpellGroup.
const FieldSpec kFightGraphFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
};
const FieldSpec kFightGraphLinkFields[] = {
    {0, "id", readInt},     {1, "title", readString}, {2, "order", readInt},
    {3, "fromId", readInt}, {4, "toId", readInt},     {5, "icon", readString},
};
// A single field still needs an array, since the binding macro is given a list for each record.
const FieldSpec kFightIconFields[] = {
    {0, "urlMobile", readString},
};
const FieldSpec kFightSoundMobileFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "label", readString},
    {3, "fileDesktop", readString},
};
const FieldSpec kFightSoundPackMobileFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "sounds", readIntLongMap},
};
// "bonus" is text here, not an expression like the bonus of an item upgrade.
const FieldSpec kFightStandFields[] = {
    {0, "id", readInt},       {1, "bonus", readString}, {2, "description", readString},
    {3, "title", readString}, {4, "type", readInt},
};
const FieldSpec kGagPeriodFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "period", readDouble},
};
// Same names and indexes as the list above, but "period" is an integer here and a double there, so
// the two can't be merged.
const FieldSpec kGagReasonFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "period", readInt},
};
// The flags are not one unbroken run: 8 and 9 are flags, 10 is the integer "validity", and 11 to
// 15 are flags again. A loop over 8 to 15 that expects flags would hit a number.
const FieldSpec kGiftTplFields[] = {
    {0, "id", readInt},         {1, "title", readString},
    {2, "giftType", readInt},   {3, "description", readString},
    {4, "picture", readString}, {5, "quality", readInt},
    {6, "price", readInt},      {7, "moneyType", readInt},
    {8, "personal", readBool},  {9, "forClan", readBool},
    {10, "validity", readInt},  {11, "anyKind", readBool},
    {12, "denyDrop", readBool}, {13, "denyAnonym", readBool},
    {14, "inf", readBool},      {15, "stacked", readBool},
};
const FieldSpec kGiftTypeFields[] = {
    {0, "id", readInt},           {1, "title", readString},      {2, "order", readInt},
    {3, "picture", readString},   {4, "bigPicture", readString}, {5, "emptyText", readString},
    {6, "hideInStore", readBool}, {7, "clan", readBool},
};
// "quality" comes before "itemTplId", which is therefore at 2; in the curse list it is at 1.
const FieldSpec kHealRankFields[] = {
    {0, "id", readInt},
    {1, "quality", readInt},
    {2, "itemTplId", readInt},
};
// A chapter names its part at index 3, and a section names its chapter at the same index, spelled
// "helpChaptId". The description is at 5 here but at 4 in a section.
const FieldSpec kHelpChapterFields[] = {
    {0, "id", readInt},         {1, "title", readString},   {2, "order", readInt},
    {3, "helpPartId", readInt}, {4, "caption", readString}, {5, "description", readString},
    {6, "icon", readString},
};
const FieldSpec kHelpPartFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
    {3, "picture", readString},
};
const FieldSpec kHelpSectionFields[] = {
    {0, "id", readInt},          {1, "title", readString},       {2, "order", readInt},
    {3, "helpChaptId", readInt}, {4, "description", readString},
};
// "rentMoneyType" follows the rent price, while "buyPrice" has no money type field of its own.
// "linkShownInBoughtRoom" sounds like a flag but is an integer.
const FieldSpec kHouseFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "rentPeriod", readInt},
    {3, "rentPrice", readInt},
    {4, "rentMoneyType", readInt},
    {5, "buyPrice", readInt},
    {6, "areaId", readInt},
    {7, "chest", readString},
    {8, "chestSize", readInt},
    {9, "clan", readBool},
    {10, "itemKinds", readIntLongMap},
    {11, "chestDescription", readString},
    {12, "availableAlways", readBool},
    {13, "linkShownInBoughtRoom", readInt},
};
const FieldSpec kInjuryTplFields[] = {
    {0, "id", readInt},         {1, "title", readString},       {2, "assaultId", readInt},
    {3, "slot", readInt},       {4, "itemTplId", readInt},      {5, "minTime", readDouble},
    {6, "maxTime", readDouble}, {7, "injuryHealK", readDouble},
};
// "instanceBoss" is a map in spite of its singular name, and "enterLocationMap" is a plain integer
// in spite of the word map. The title comes last, at 9, instead of next to the id.
const FieldSpec kInstanceTplFields[] = {
    {0, "id", readInt},          {1, "enterAgil", readInt},        {2, "minLevel", readInt},
    {3, "maxUserCnt", readInt},  {4, "timeToLive", readDouble},    {5, "enterAreaId", readInt},
    {6, "leaveAreaId", readInt}, {7, "enterLocationMap", readInt}, {8, "instanceBoss", readIntLongMap},
    {9, "title", readString},
};
const FieldSpec kItemGroupFields[] = {
    {0, "id", readInt},
    {1, "title", readString},
    {2, "order", readInt},
};
const FieldSpec kItemKindFields[] = {
    {0, "id", readInt},         {1, "title", readString}, {2, "subtypeId", readInt},
    {3, "categoryId", readInt}, {4, "groupId", readInt},
};
// "itemTplId" at 1 and "toItemTplId" at 3 are both item templates, so mixing them up passes
// unnoticed by kind. The craft condition and the bonus are both expressions.
const FieldSpec kItemUpgradeFields[] = {
    {0, "id", readInt},
    {1, "itemTplId", readInt},
    {2, "order", readInt},
    {3, "toItemTplId", readInt},
    {4, "price", readInt},
    {5, "moneyType", readInt},
    {6, "condCraft", readExpression},
    {7, "bonusImpact", readExpression},
    {8, "admin", readBool},
};
// The link runs from the ingredient to its upgrade through "itemUpgradeId"; the upgrade list has
// no field for ingredients, so finding them means going through this table.
const FieldSpec kItemUpgradeIngredientFields[] = {
    {0, "id", readInt},        {1, "itemUpgradeId", readInt}, {2, "order", readInt},
    {3, "itemTplId", readInt}, {4, "amount", readInt},
};
// "code" is a string here, whereas currencies, damage types and farms read it as an integer.
const FieldSpec kKindFields[] = {
    {0, "title", readString},  {1, "code", readString}, {2, "empireTitle", readString},
    {3, "startArea", readInt}, {4, "npcId", readInt},
};

}  // namespace

// Each line ties a record type to its list. The arrays are in the unnamed namespace above and so
// are visible in this source alone: the bindings have to stay here, below the arrays. A pairing
// with a wrong list of the same shape would still look right, so check both names.
QM_TABLE_RECORD_FIELDS(Achievement, kAchievementFields)
QM_TABLE_RECORD_FIELDS(AchievementMobile, kAchievementMobileFields)
QM_TABLE_RECORD_FIELDS(AchievementsGroup, kAchievementsGroupFields)
QM_TABLE_RECORD_FIELDS(AchievementsSubGroup, kAchievementsSubGroupFields)
QM_TABLE_RECORD_FIELDS(Area, kAreaFields)
QM_TABLE_RECORD_FIELDS(AreaBot, kAreaBotFields)
QM_TABLE_RECORD_FIELDS(AreaLinkConfirmation, kAreaLinkConfirmationFields)
QM_TABLE_RECORD_FIELDS(AreaObject, kAreaObjectFields)
QM_TABLE_RECORD_FIELDS(AreaPreloader, kAreaPreloaderFields)
namespace Template {
// The macro is used inside Template because the record name is given without a qualifier. The
// array is still found, as lookup goes on into the enclosing scope.
QM_TABLE_RECORD_FIELDS(AssaultTpl, kAssaultTplFields)
}
namespace Template {
// A second record on the same list, with the same indexes and kinds as AssaultTpl.
QM_TABLE_RECORD_FIELDS(ClanAssault, kAssaultTplFields)
}
QM_TABLE_RECORD_FIELDS(Badge, kBadgeFields)
QM_TABLE_RECORD_FIELDS(BattleRatingAward, kBattleRatingAwardFields)
QM_TABLE_RECORD_FIELDS(BeltPlace, kBeltPlaceFields)
QM_TABLE_RECORD_FIELDS(BgPhase, kBgPhaseFields)
QM_TABLE_RECORD_FIELDS(BgRole, kBgRoleFields)
QM_TABLE_RECORD_FIELDS(BgTpl, kBgTplFields)
QM_TABLE_RECORD_FIELDS(BuffItem, kBuffItemFields)
QM_TABLE_RECORD_FIELDS(CatacombMap, kCatacombMapFields)
QM_TABLE_RECORD_FIELDS(ChatChannel, kChatChannelFields)
QM_TABLE_RECORD_FIELDS(Chest, kChestFields)
QM_TABLE_RECORD_FIELDS(ClanEmblem, kClanEmblemFields)
QM_TABLE_RECORD_FIELDS(ClanLevel, kClanLevelFields)
QM_TABLE_RECORD_FIELDS(ClanRoleAccess, kClanRoleAccessFields)
namespace Template {
// Template also holds CollectionType, InjuryTpl and Kind; a new record has to be bound in the
// namespace that its type belongs to.
QM_TABLE_RECORD_FIELDS(Collection, kCollectionFields)
}
namespace Template {
QM_TABLE_RECORD_FIELDS(CollectionType, kCollectionTypeFields)
}
// Global records again, up to House. Among them are the shared lists: one for DropValue and
// UserValue, one for the three farm records after FarmBot, and one for the two graph records and
// SpellGroup.
QM_TABLE_RECORD_FIELDS(Currency, kCurrencyFields)
QM_TABLE_RECORD_FIELDS(Curse, kCurseFields)
QM_TABLE_RECORD_FIELDS(DailyBonus, kDailyBonusFields)
QM_TABLE_RECORD_FIELDS(DiceTpl, kDiceTplFields)
QM_TABLE_RECORD_FIELDS(DmgType, kDmgTypeFields)
QM_TABLE_RECORD_FIELDS(DockTpl, kDockTplFields)
QM_TABLE_RECORD_FIELDS(DoubleHandUpgrade, kDoubleHandUpgradeFields)
QM_TABLE_RECORD_FIELDS(DragonAttack, kDragonAttackFields)
QM_TABLE_RECORD_FIELDS(DragonRank, kDragonRankFields)
QM_TABLE_RECORD_FIELDS(DragonTalent, kDragonTalentFields)
QM_TABLE_RECORD_FIELDS(DragonTalentGroup, kDragonTalentGroupFields)
QM_TABLE_RECORD_FIELDS(DropValue, kDropValueFields)
QM_TABLE_RECORD_FIELDS(UserValue, kDropValueFields)
QM_TABLE_RECORD_FIELDS(EventCounter, kEventCounterFields)
QM_TABLE_RECORD_FIELDS(Farm, kFarmFields)
QM_TABLE_RECORD_FIELDS(FarmBot, kFarmBotFields)
QM_TABLE_RECORD_FIELDS(FarmImprove, kFarmImproveFields)
QM_TABLE_RECORD_FIELDS(FarmNet, kFarmImproveFields)
QM_TABLE_RECORD_FIELDS(FarmTool, kFarmImproveFields)
QM_TABLE_RECORD_FIELDS(FarmPoint, kFarmPointFields)
QM_TABLE_RECORD_FIELDS(FarmPointGroup, kFarmPointGroupFields)
QM_TABLE_RECORD_FIELDS(FarmPointType, kFarmPointTypeFields)
QM_TABLE_RECORD_FIELDS(FarmResource, kFarmResourceFields)
QM_TABLE_RECORD_FIELDS(FarmSeed, kFarmSeedFields)
QM_TABLE_RECORD_FIELDS(FashionBgTpl, kFashionBgTplFields)
QM_TABLE_RECORD_FIELDS(FashionTpl, kFashionTplFields)
QM_TABLE_RECORD_FIELDS(FightGraph, kFightGraphFields)
QM_TABLE_RECORD_FIELDS(FightGraphPoint, kFightGraphFields)
QM_TABLE_RECORD_FIELDS(SpellGroup, kFightGraphFields)
QM_TABLE_RECORD_FIELDS(FightGraphLink, kFightGraphLinkFields)
QM_TABLE_RECORD_FIELDS(FightIcon, kFightIconFields)
QM_TABLE_RECORD_FIELDS(FightSoundMobile, kFightSoundMobileFields)
QM_TABLE_RECORD_FIELDS(FightSoundPackMobile, kFightSoundPackMobileFields)
QM_TABLE_RECORD_FIELDS(FightStand, kFightStandFields)
QM_TABLE_RECORD_FIELDS(GagPeriod, kGagPeriodFields)
QM_TABLE_RECORD_FIELDS(GagReason, kGagReasonFields)
QM_TABLE_RECORD_FIELDS(GiftTpl, kGiftTplFields)
QM_TABLE_RECORD_FIELDS(GiftType, kGiftTypeFields)
QM_TABLE_RECORD_FIELDS(HealRank, kHealRankFields)
QM_TABLE_RECORD_FIELDS(HelpChapter, kHelpChapterFields)
QM_TABLE_RECORD_FIELDS(HelpPart, kHelpPartFields)
QM_TABLE_RECORD_FIELDS(HelpSection, kHelpSectionFields)
QM_TABLE_RECORD_FIELDS(House, kHouseFields)
namespace Template {
QM_TABLE_RECORD_FIELDS(InjuryTpl, kInjuryTplFields)
}
// The "Tpl" ending does not decide the namespace: InstanceTpl is bound at global scope, InjuryTpl
// just above in Template.
QM_TABLE_RECORD_FIELDS(InstanceTpl, kInstanceTplFields)
QM_TABLE_RECORD_FIELDS(ItemGroup, kItemGroupFields)
QM_TABLE_RECORD_FIELDS(ItemKind, kItemKindFields)
QM_TABLE_RECORD_FIELDS(ItemUpgrade, kItemUpgradeFields)
QM_TABLE_RECORD_FIELDS(ItemUpgradeIngredient, kItemUpgradeIngredientFields)
namespace Template {
// Kind is in Template, unlike ItemKind, and the two lists differ: index 0 is the title here and
// the id there.
QM_TABLE_RECORD_FIELDS(Kind, kKindFields)
}
