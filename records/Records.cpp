/*
 * Turns AMF elements into user, clan, item, farm and task records, in two ways. Field-bag records
 * hand a FieldSpec table to readFields, where a row ties a bag index to an AMF key and a reader;
 * the readers generated first let one record nest inside another. Item, money, action, raid and
 * state records instead pull keys straight into members. ItemData joins both ways: it is built
 * from AMF and can then be updated from a bag through applyItemInfo. It finds its template through
 * a lookup function that has to be installed before items are built.
 */
#include "records/ClanRecords.h"
#include "records/FieldReaders.h"
#include "records/ItemRecords.h"
#include "records/ItemTpl.h"
#include "records/MiscRecords.h"
#include "records/UserRecords.h"

namespace records {

// Makes functions with the signature a FieldSpec row expects, so that a row can name a whole
// record or a map of records as its value. They stay outside the unnamed namespace because other
// source files use them too: the ship table names readItemDataMap and readBuffDataLongMap. They
// come before the tables because the rows refer to them.
QM_READER(readBaseUser, BaseUser)
QM_OPTIONAL_READER(readOptionalBaseUser, BaseUser)
QM_READER(readBaseUserLongMap, AmfLongMap<BaseUser>)
QM_READER(readBaseUserClan, BaseUser::Clan)
QM_READER(readBaseUserGag, BaseUser::Gag)
QM_READER(readBaseUserFight, BaseUser::UserFight)
QM_READER(readBaseUserVote, BaseUser::Vote)
QM_OPTIONAL_READER(readOptionalBaseUserVote, BaseUser::Vote)
QM_READER(readBaseUserGiftLongMap, AmfLongMap<BaseUserGift>)
QM_OPTIONAL_READER(readOptionalBaseUserGiftLongMap, AmfLongMap<BaseUserGift>)
QM_READER(readBuffDataLongMap, AmfLongMap<BuffData>)
QM_OPTIONAL_READER(readOptionalBuffDataLongMap, AmfLongMap<BuffData>)
QM_READER(readAchievementDataLongMap, AmfLongMap<AchievementData>)
QM_READER(readUser, User)
QM_OPTIONAL_READER(readOptionalDicePlayerLongMap, AmfLongMap<DicePlayer>)

QM_READER(readItemPlaceType, ItemPlaceType)
QM_READER(readEnchantsInfo, EnchantsInfo)
QM_OPTIONAL_READER(readOptionalItemTarget, ItemTarget)
QM_READER(readItemDataMap, AmfMap<ItemData>)
QM_OPTIONAL_READER(readOptionalItemDataMap, AmfMap<ItemData>)

QM_READER(readMoney, Money)
QM_OPTIONAL_READER(readOptionalMoney, Money)
QM_READER(readClanChatData, ClanChatData)
QM_READER(readClanChatDataLongMap, AmfLongMap<ClanChatData>)
QM_OPTIONAL_READER(readOptionalAlliancerLongMap, AmfLongMap<Alliancer>)
QM_OPTIONAL_READER(readOptionalUserHouseLongMap, AmfLongMap<UserHouse>)
QM_READER(readHeroFarmPointLongMap, AmfLongMap<HeroFarmPoint>)
QM_OPTIONAL_READER(readOptionalHeroFarmPointLongMap, AmfLongMap<HeroFarmPoint>)
QM_READER(readClanTypeLongMap, AmfLongMap<ClanType>)
QM_OPTIONAL_READER(readOptionalClanType, ClanType)

QM_READER(readAction, Action)
QM_OPTIONAL_READER(readOptionalAction, Action)
QM_OPTIONAL_READER(readOptionalRaidType, RaidType)
QM_OPTIONAL_READER(readOptionalQueueDataLongMap, AmfLongMap<QueueData>)
QM_OPTIONAL_READER(readOptionalGoalDataLongMap, AmfLongMap<GoalData>)
QM_READER(readPartyItemMap, AmfMap<PartyItem>)
QM_READER(readHMState, HMState)
QM_READER(readSimpleTaskGoal, SimpleTaskGoal)
QM_READER(readSubpoint, Subpoint)
QM_READER(readSubpointLongMap, AmfLongMap<Subpoint>)

namespace {

// The number is the bag index and the text is the AMF key, so renumbering a row breaks code that
// asks the bag by number. The reader fixes the type that is stored: "buffs" goes through an
// optional reader and "gifts" does not, so the two have to be fetched as different types. The gag,
// clan, vote and fight rows lead to the smaller tables below.
const FieldSpec kBaseUserFields[] = {
    {0, "id", readInt},
    {1, "invis", readBool},
    {2, "nick", readString},
    {3, "normNick", readString},
    {4, "level", readInt},
    {5, "rank", readInt},
    {6, "rank2", readInt},
    {7, "gender", readInt},
    {8, "kind", readInt},
    {9, "trend", readInt},
    {10, "gag", readBaseUserGag},
    {11, "clan", readBaseUserClan},
    {12, "injured", readBool},
    {13, "registerLang", readString},
    {14, "chatColor", readString},
    {15, "leader", readBool},
    {16, "online", readBool},
    {17, "mentor", readBool},
    {18, "areaId", readInt},
    {19, "hpT0", readDouble},
    {20, "hpT1", readDouble},
    {21, "maxHp", readInt},
    {22, "raidId", readString},
    {23, "partyId", readString},
    {24, "fightId", readString},
    {25, "noAssaulted", readBool},
    {26, "gifts", readBaseUserGiftLongMap},
    {27, "medals", readIntLongMap},
    {28, "collections", readIntLongMap},
    {29, "punishmentMask", readInt},
    {30, "buffs", readOptionalBuffDataLongMap},
    {31, "enterTime", readDouble},
    {32, "roleId", readInt},
    {33, "clanId", readInt},
    {34, "clanRoleId", readString},
    {35, "vote", readBaseUserVote},
    {36, "voteAuthority", readInt},
    {37, "clanEnterTime", readDouble},
    {38, "fight", readBaseUserFight},
    {39, "fashionId", readInt},
    {40, "fashionBgId", readInt},
    {41, "achievements", readAchievementDataLongMap},
    {42, "achievementsScore", readInt},
};
// Indexes hold for this table alone: "title" is 3 here but 1 in kClanChatFields, and "kind" is 1
// here but 3 there. An index constant for one clan record must not be used on the other.
const FieldSpec kClanFields[] = {
    {0, "id", readInt},       {1, "kind", readInt},
    {2, "level", readInt},    {3, "title", readString},
    {4, "icon", readString},  {5, "picture", readString},
    {6, "emblemId", readInt}, {7, "clanAllianceId", readString},
};
const FieldSpec kGagFields[] = {
    {0, "period", readInt},
    {1, "reason", readString},
    {2, "author", readString},
    {3, "time", readDouble},
};
// The two ids differ in type: "fightId" is text, as it is in the user and farm tables, while
// "assaultId" is an int.
const FieldSpec kUserFightFields[] = {{0, "fightId", readString}, {1, "assaultId", readInt}};
const FieldSpec kVoteFields[] = {{0, "id", readInt}, {1, "nick", readString}, {2, "level", readInt}};
const FieldSpec kGiftFields[] = {
    {0, "id", readInt},
    {1, "giftTplId", readInt},
    {2, "createTime", readDouble},
    {3, "expireTime", readDouble},
    {4, "author", readString},
    {5, "note", readString},
    {6, "evt", readString},
};
const FieldSpec kBuffFields[] = {
    {0, "id", readInt},
    {1, "itemTplId", readInt},
    {2, "createTime", readDouble},
    {3, "expireTime", readDouble},
    {4, "denyDrop", readBool},
    {5, "injuryId", readInt},
};
const FieldSpec kAchievementFields[] = {{0, "id", readInt}, {1, "time", readDouble}, {2, "score", readInt}};
const FieldSpec kEnchantsFields[] = {
    {0, "enchants", readIntMap}, {1, "enchants2", readIntMap}, {2, "quality", readInt}};
const FieldSpec kItemTargetFields[] = {{0, "nick", readString}, {1, "level", readInt}, {2, "kind", readInt}};
const FieldSpec kClanChatFields[] = {
    {0, "id", readInt},       {1, "title", readString}, {2, "level", readInt},
    {3, "kind", readInt},     {4, "icon", readString},  {5, "clanAllianceId", readString},
    {6, "emblemId", readInt},
};
// Indexes 0 to 6 repeat kClanChatFields row for row, so a change to the shared part has to be made
// in both tables. "inWar" nests one such clan record, and "members" holds full BaseUser records,
// each read with the user table.
const FieldSpec kAlliancerFields[] = {
    {0, "id", readInt},       {1, "title", readString},       {2, "level", readInt},
    {3, "kind", readInt},     {4, "icon", readString},        {5, "clanAllianceId", readString},
    {6, "emblemId", readInt}, {7, "inWar", readClanChatData}, {8, "members", readBaseUserLongMap},
};
const FieldSpec kHouseFields[] = {{0, "rent", readDouble}, {1, "bought", readDouble}, {2, "size", readInt}};
// "owner" and "pretender" each nest a complete BaseUser record. The quantity and the two team rows
// use optional readers, so a caller can tell a value that was not given from a real 0.
const FieldSpec kFarmPointFields[] = {
    {0, "state", readInt},
    {1, "processTime", readInt},
    {2, "seedId", readInt},
    {3, "botTplId", readInt},
    {4, "seedCnt", readInt},
    {5, "watered", readBool},
    {6, "wateringTime", readInt},
    {7, "improveId", readInt},
    {8, "improveTime", readDouble},
    {9, "netItemId", readString},
    {10, "products", readIntLongMap},
    {11, "quantity", readOptionalInt},
    {12, "owner", readBaseUser},
    {13, "pretender", readBaseUser},
    {14, "fightId", readString},
    {15, "teamDefender", readOptionalInt},
    {16, "teamPretender", readOptionalInt},
};
// "count" and "reached" are optional, which keeps "not given" apart from 0 and false; "taskGoalId"
// is a plain int.
const FieldSpec kGoalFields[] = {
    {0, "taskGoalId", readInt}, {1, "count", readOptionalInt}, {2, "reached", readOptionalBool}};
const FieldSpec kSimpleTaskGoalFields[] = {
    {0, "description", readString}, {1, "hint", readString}, {2, "alt", readString}};
const FieldSpec kSubpointFields[] = {
    {0, "subpointId", readInt}, {1, "order", readInt}, {2, "text", readString}, {3, "key", readString}};

}  // namespace
}  // namespace records

using records::readFields;

// Fills the bag it is given, not a member, and empties it first so that one bag can be reused for
// another user without keeping the previous user's values.
void BaseUser::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    readFields(bag, source, records::kBaseUserFields);
}
// The constructors of this form read into the bag of a new object, which starts empty, so they
// need no clear before readFields.
BaseUser::Clan::Clan(const core::Amf& source) {
    readFields(m_fields, source, records::kClanFields);
}
BaseUser::Gag::Gag(const core::Amf& source) {
    readFields(m_fields, source, records::kGagFields);
}
BaseUser::UserFight::UserFight(const core::Amf& source) {
    readFields(m_fields, source, records::kUserFightFields);
}
BaseUser::Vote::Vote(const core::Amf& source) {
    readFields(m_fields, source, records::kVoteFields);
}
BaseUserGift::BaseUserGift(const core::Amf& source) {
    readFields(m_fields, source, records::kGiftFields);
}
BuffData::BuffData(const core::Amf& source) {
    readFields(m_fields, source, records::kBuffFields);
}
AchievementData::AchievementData(const core::Amf& source) {
    readFields(m_fields, source, records::kAchievementFields);
}
EnchantsInfo::EnchantsInfo(const core::Amf& source) {
    readFields(m_fields, source, records::kEnchantsFields);
}
ItemTarget::ItemTarget(const core::Amf& source) {
    readFields(m_fields, source, records::kItemTargetFields);
}
ClanChatData::ClanChatData(const core::Amf& source) {
    readFields(m_fields, source, records::kClanChatFields);
}
Alliancer::Alliancer(const core::Amf& source) {
    readFields(m_fields, source, records::kAlliancerFields);
}
UserHouse::UserHouse(const core::Amf& source) {
    readFields(m_fields, source, records::kHouseFields);
}

// Clears first for the same reason as the user reader: a reused bag must not show the crop or
// owner of the point it held before.
void HeroFarmPoint::readFromAmf(PropertyBag& bag, const core::Amf& source) {
    bag.clear();
    readFields(bag, source, records::kFarmPointFields);
}

GoalData::GoalData(const core::Amf& source) {
    readFields(m_fields, source, records::kGoalFields);
}

SimpleTaskGoal::SimpleTaskGoal(const core::Amf& source) {
    readFields(m_fields, source, records::kSimpleTaskGoalFields);
}
Subpoint::Subpoint(const core::Amf& source) {
    readFields(m_fields, source, records::kSubpointFields);
}

// The vote sits beside the item's own keys in the same element, so the base class and this member
// both read from one source.
PartyItem::PartyItem(const core::Amf& source) : ItemData(source), m_vote(source.get("vote").toInt()) {}

// Reads only keys that are present; a member whose key is missing keeps the value the class gives
// it.
Action::Action(const core::Amf& source) {
    if (source.hasKey("userInterrupt")) m_userInterrupt = source.get("userInterrupt").toBool();
    // The presence of "title" is what makes the action active, even if its text is empty.
    // "finishTime" is looked at only in that case, so an element holding a finish time without a
    // title stays inactive.
    if (source.hasKey("title")) {
        m_active = true;
        m_title = source.get("title").toString();
        m_finishTime = source.get("finishTime").toServerDouble();
    }
}
// The id is kept as text, as "raidId" is in the user table.
RaidType::RaidType(const core::Amf& source)
    : m_members(source.get("members")), m_id(source.get("id").toString()) {}

// The base class reads the user fields from the same element; "items" is not in kBaseUserFields,
// so it is read here.
User::User(const core::Amf& source) : BaseUser(source), m_items(source.get("items")) {}

// Accepts two shapes. An object {"bag": 2, "body": 1} gives two entries and sets m_isMap; the
// plain text "bag" gives the single entry bag = 1 and leaves m_isMap false.
ItemPlaceType::ItemPlaceType(const core::Amf& source) {
    for (auto it = source.membersBegin(); it != source.membersEnd(); ++it)
        m_places[it->first] = it->second.toInt();
    // Has to be worked out before the fallback below adds its entry, or a single name would also
    // count as a map. An object without members takes the fallback path as well.
    m_isMap = !m_places.empty();
    // A single place given by name ("bag"): one unit there.
    if (!m_isMap) m_places[source.toString()] = 1;
}

// Applies a partial update: a field missing from the bag leaves its member untouched. A bag
// holding only indexes 2 and 6 changes the slot and the durability and nothing else. The numbers
// and the types asked for must match the table that filled the bag.
void ItemData::applyItemInfo(const PropertyBag& fields) {
    auto has = [&](std::uint8_t index) { return fields.count(index) != 0; };
    if (has(0)) m_id = fields.getString(0);
    if (has(1)) m_itemTplId = fields.getInt(1);
    if (has(2)) m_slot = fields.getInt(2);
    // Replaces the whole set of places, so a place missing from the new value is gone afterwards;
    // counts are not merged.
    if (has(3)) m_place = fields.get<ItemPlaceType>(3);
    if (has(4)) m_createTime = fields.getDouble(4);
    if (has(5)) m_expireTime = fields.getDouble(5);
    if (has(6)) m_durability = fields.getInt(6);
    if (has(7)) m_broken = fields.getBool(7);
    if (has(8)) m_bindOnEquip = fields.getBool(8);
    if (has(9)) m_trade = fields.getInt(9);
    if (has(10)) m_clanItem = fields.getInt(10);
    if (has(11)) m_enchantsInfo = fields.get<EnchantsInfo>(11);
    if (has(12)) m_charge = fields.getInt(12);
    // Two tests are needed: the index may be missing, or present with an empty optional. In both
    // cases the old target stays, and the optional is read only once it is known to hold a value.
    if (has(13)) {
        const auto& target = fields.get<boost::optional<ItemTarget>>(13);
        if (target) m_target = *target;
    }
    // An empty optional keeps the current flag. A stored false differs from that and does
    // overwrite it.
    if (has(14)) {
        const auto& tradable = fields.get<boost::optional<bool>>(14);
        if (tradable) m_tradable = *tradable;
    }
}

namespace {
// Holds the one lookup shared by the setter and the reader. As a function-local static it exists
// from its first use, so it can be set while other files are still initialising their globals.
records::ItemTplLookup& itemTplLookup() {
    static records::ItemTplLookup lookup = nullptr;
    return lookup;
}
}  // namespace

// Call this before building items: an ItemData asks for its template once, in its constructor, and
// installing a lookup later does not fill in items that already exist.
void records::setItemTplLookup(ItemTplLookup lookup) {
    itemTplLookup() = lookup;
}
// Gives null while no lookup is installed, and otherwise whatever the lookup returns, so callers
// have to test the result.
const ItemTpl* records::lookupItemTpl(int itemTplId) {
    return itemTplLookup() ? itemTplLookup()(itemTplId) : nullptr;
}

// The template lookup uses m_itemTplId, so that member must stay declared before m_itemTpl:
// members are initialised in declaration order, whatever order is written here. Unlike
// applyItemInfo, this reads the full set of keys and does not skip missing ones.
ItemData::ItemData(const core::Amf& source)
    : m_id(source.get("id").toString()),
      m_itemTplId(source.get("itemTplId").toInt()),
      m_itemTpl(records::lookupItemTpl(m_itemTplId)) {
    m_slot = source.get("slot").toInt();
    m_place = ItemPlaceType(source.get("place"));
    m_createTime = source.get("createTime").toServerDouble();
    m_expireTime = source.get("expireTime").toServerDouble();
    m_durability = source.get("durability").toInt();
    m_charge = source.get("charge").toInt();
    m_broken = source.get("broken").toBool();
    m_bindOnEquip = source.get("bindOnEquip").toBool();
    // A "tradable" key (even null) wins; without it the template decides.
    if (source.hasKey("tradable"))
        m_tradable = source.get("tradable").toBool();
    else
        m_tradable = m_itemTpl && m_itemTpl->m_fields.getBool(ItemTplBase::kTradable);
    m_trade = source.get("trade").toInt();
    m_clanItem = source.get("clanItem").toInt();
    m_enchantsInfo = EnchantsInfo(source.get("enchantsInfo"));
    m_target = ItemTarget(source.get("target"));
}

// Returns 0 both for an unknown place and for one whose stored count is 0. It searches with find
// because operator[] would add an entry.
int ItemData::getPlace(const std::string& place) const {
    auto it = m_place.getPlaces().find(place);
    return it == m_place.getPlaces().end() ? 0 : it->second;
}

// Returns the first place, in the map's order, with a positive count. Entries that have dropped to
// 0 remain in the map and have to be skipped; with no positive entry the result is empty text.
std::string ItemData::getPlaceName() const {
    for (const auto& entry : m_place.getPlaces())
        if (entry.second > 0) return entry.first;
    return std::string();
}

// Adds the place if it is new and overwrites its count if not. A count of 0 keeps the entry, so
// addToPlace can still raise it later.
void ItemData::setPlaceCount(const std::string& place, int count) {
    m_place.getPlaces()[place] = count;
}

// Changes only a place that is already listed. With bag = 3, adding -3 leaves bag = 0 in the map,
// while adding 1 to an unlisted "body" does nothing; setPlaceCount is the call that creates a
// place.
void ItemData::addToPlace(const std::string& place, int delta) {
    auto it = m_place.getPlaces().find(place);
    if (it != m_place.getPlaces().end()) it->second += delta;
}

// The AMF keys are the texts "1" and "2", not array positions.
Money::Money(const core::Amf& source) : m_game(source.get("1").toInt()), m_real(source.get("2").toInt()) {}

// Unpacks two 7-bit numbers, each 0 to 127, from one int. For 300 the low part is 300 & 127 = 44
// and the next is 300 >> 7 = 2. Bits from the fifteenth upward are dropped.
HMState::HMState(const core::Amf& source) {
    const int value = source.toInt();
    m_first = value & 0x7f;
    m_second = (value >> 7) & 0x7f;
}
