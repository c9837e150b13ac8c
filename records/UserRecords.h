#pragma once
// The public picture of a player (BaseUser) with its nested records, and the records built on
// it. Bag records: fields by one-byte index, read with PropertyBag::get<T>.

#include "records/FieldReaders.h"
#include "records/ItemRecords.h"
#include "records/OutwardLooks.h"

/// Public user data. Fields: 0 "id" int; 1 "invis" bool; 2 "nick" string; 3 "normNick" string;
/// 4 "level", 5 "rank", 6 "rank2", 7 "gender", 8 "kind", 9 "trend" int; 10 "gag" Gag;
/// 11 "clan" Clan; 12 "injured" bool; 13 "registerLang", 14 "chatColor" string; 15 "leader",
/// 16 "online", 17 "mentor" bool; 18 "areaId" int; 19 "hpT0", 20 "hpT1" double; 21 "maxHp" int;
/// 22 "raidId", 23 "partyId", 24 "fightId" string; 25 "noAssaulted" bool;
/// 26 "gifts" AmfLongMap<BaseUserGift>; 27 "medals", 28 "collections" AmfLongMap<int>;
/// 29 "punishmentMask" int; 30 "buffs" optional<AmfLongMap<BuffData>>; 31 "enterTime" double;
/// 32 "roleId", 33 "clanId" int; 34 "clanRoleId" string; 35 "vote" Vote; 36 "voteAuthority" int;
/// 37 "clanEnterTime" double; 38 "fight" UserFight; 39 "fashionId", 40 "fashionBgId" int;
/// 41 "achievements" AmfLongMap<AchievementData>; 42 "achievementsScore" int.
class BaseUser : public records::BagRecord {
public:
    /// 0 "id" int; 1 "kind" int; 2 "level" int; 3 "title", 4 "icon", 5 "picture" string;
    /// 6 "emblemId" int; 7 "clanAllianceId" string.
    struct Clan : records::BagRecord {
        Clan() = default;
        explicit Clan(const core::Amf& source);
    };
    /// 0 "period" int; 1 "reason", 2 "author" string; 3 "time" double.
    struct Gag : records::BagRecord {
        Gag() = default;
        explicit Gag(const core::Amf& source);
    };
    /// 0 "fightId" string; 1 "assaultId" int.
    struct UserFight : records::BagRecord {
        UserFight() = default;
        explicit UserFight(const core::Amf& source);
    };
    /// 0 "id" int; 1 "nick" string; 2 "level" int.
    struct Vote : records::BagRecord {
        Vote() = default;
        explicit Vote(const core::Amf& source);
    };

    BaseUser() = default;
    explicit BaseUser(const core::Amf& source) { readFromAmf(m_fields, source); }

    /// The "fight" entry; a shared empty one when the record has none.
    const UserFight& getFight() const { return m_fields.get<UserFight>(38); }
    void setId(int value) { m_fields.setInt(0, value); }
    void setLevel(int value) { m_fields.setInt(4, value); }
    void setRank(int value) { m_fields.setInt(5, value); }
    void setRank2(int value) { m_fields.setInt(6, value); }
    void setKind(int value) { m_fields.setInt(8, value); }
    void setTrend(int value) { m_fields.setInt(9, value); }
    void setOnline(bool value) { m_fields[16] = value; }
    /// The nick's colour in the chat's lists ("#006600").
    void setChatColor(const std::string& value) { m_fields[14] = value; }
    /// Starts from an empty bag and reads every field.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
};

/// 0 "id", 1 "giftTplId" int; 2 "createTime", 3 "expireTime" double; 4 "author", 5 "note",
/// 6 "evt" string.
struct BaseUserGift : records::BagRecord {
    BaseUserGift() = default;
    explicit BaseUserGift(const core::Amf& source);
};

/// 0 "id", 1 "itemTplId" int; 2 "createTime", 3 "expireTime" double; 4 "denyDrop" bool;
/// 5 "injuryId" int.
struct BuffData : records::BagRecord {
    BuffData() = default;
    explicit BuffData(const core::Amf& source);
};

/// 0 "id" int; 1 "time" double; 2 "score" int.
struct AchievementData : records::BagRecord {
    AchievementData() = default;
    explicit AchievementData(const core::Amf& source);
};

/// A player: the public bag and the player's items ("items").
class User : public BaseUser {
public:
    User() = default;
    explicit User(const core::Amf& source);
    const AmfMap<ItemData>& getItems() const { return m_items; }
    void setItems(const AmfMap<ItemData>& items) { m_items = items; }

private:
    AmfMap<ItemData> m_items;
};

struct BotTpl;

/// Everything shown about another player: the User part, then the public members below. The
/// bag's field 28 "collections" is always present (empty when the object has none). With
/// "botTplId" naming a known bot template, the template's gender (field 7) and looks replace
/// those read from the object. The active mount is the first buff (ascending id) whose item
/// template has a non-zero "mountId".
class UserFullPubData : public User {
public:
    /// Fields of the "dragon" bag, each an engaged optional when present: 0 "nick" string;
    /// 1 "botTplId", 2 "trend" int; 3 "hpT0", 4 "hpT1" double; 5 "skills" AmfMap<double>;
    /// 6 "buffs" AmfLongMap<BuffData>; 7 "talents" AmfLongMap<int>.
    enum : std::uint8_t { kGender = 7, kCollections = 28 };

    UserFullPubData() = default;
    explicit UserFullPubData(const core::Amf& source);

    /// A value carried with the record; never read from AMF.
    const core::Amf& getExtra() const { return m_extra; }
    void setExtra(const core::Amf& value) { m_extra = value; }
    bool getGhost() const { return m_ghost; }
    void setGhost(bool value) { m_ghost = value; }
    const AmfLongMap<BuffData>& getBuffs() const { return m_buffs; }
    void setBuffs(const AmfLongMap<BuffData>& value) { m_buffs = value; }
    const AmfLongMap<int>& getParts() const { return m_parts; }
    void setParts(const AmfLongMap<int>& value) { m_parts = value; }
    int getHonor() const { return m_honor; }
    void setHonor(int value) { m_honor = value; }
    double getRegisterTime() const { return m_registerTime; }
    void setRegisterTime(double value) { m_registerTime = value; }
    double getLastLoginTime() const { return m_lastLoginTime; }
    void setLastLoginTime(double value) { m_lastLoginTime = value; }
    int getBotTplId() const { return m_botTplId; }
    void setBotTplId(int value) { m_botTplId = value; }
    const BaseUser& getMarried() const { return m_married; }
    void setMarried(const BaseUser& value) { m_married = value; }
    const AmfMap<double>& getSkills() const { return m_skills; }
    void setSkills(const AmfMap<double>& value) { m_skills = value; }
    bool getPunished() const { return m_punished; }
    void setPunished(bool value) { m_punished = value; }
    bool getPrisoner() const { return m_prisoner; }
    void setPrisoner(bool value) { m_prisoner = value; }
    int getLangs() const { return m_langs; }
    void setLangs(int value) { m_langs = value; }
    const PropertyBag& getDragon() const { return m_dragon; }
    void setDragon(const PropertyBag& value) { m_dragon = value; }
    const OutwardLooks& getOutward() const { return m_outward; }
    void setOutward(const OutwardLooks& value) { m_outward = value; }
    const AmfLongMap<int>& getMounts() const { return m_mounts; }
    void setMounts(const AmfLongMap<int>& value) { m_mounts = value; }
    int getMountId() const { return m_mountId; }
    void setMountId(int value) { m_mountId = value; }

private:
    core::Amf m_extra;
    bool m_ghost = false;
    AmfLongMap<BuffData> m_buffs;
    AmfLongMap<int> m_parts;
    int m_honor = 0;
    double m_registerTime = 0.0;
    double m_lastLoginTime = 0.0;
    int m_botTplId = 0;
    BaseUser m_married;
    AmfMap<double> m_skills;
    bool m_punished = false;
    bool m_prisoner = false;
    int m_langs = 0;
    PropertyBag m_dragon;
    OutwardLooks m_outward;
    AmfLongMap<int> m_mounts;
    int m_mountId = 0;
};

/// One player of a dice game: the public bag, then "score", "looser" (the server's spelling),
/// "winner", "prize", "bot", "rolls" and "nextRollDices", each read when its key is present,
/// even with a null value (0, false or an empty map).
class DicePlayer : public BaseUser {
public:
    using Rolls = AmfLongMap<AmfLongMap<int>>;

    DicePlayer() = default;
    explicit DicePlayer(const core::Amf& source);

    int getScore() const { return m_score; }
    void setScore(int value) { m_score = value; }
    bool getLooser() const { return m_looser; }
    void setLooser(bool value) { m_looser = value; }
    bool getWinner() const { return m_winner; }
    void setWinner(bool value) { m_winner = value; }
    int getPrize() const { return m_prize; }
    void setPrize(int value) { m_prize = value; }
    bool getBot() const { return m_bot; }
    void setBot(bool value) { m_bot = value; }
    const boost::optional<Rolls>& getRolls() const { return m_rolls; }
    void setRolls(const boost::optional<Rolls>& value) { m_rolls = value; }
    const boost::optional<AmfLongMap<int>>& getNextRollDices() const { return m_nextRollDices; }
    void setNextRollDices(const boost::optional<AmfLongMap<int>>& value) { m_nextRollDices = value; }

private:
    int m_score = 0;
    bool m_looser = false;
    bool m_winner = false;
    int m_prize = 0;
    bool m_bot = false;
    boost::optional<Rolls> m_rolls;
    boost::optional<AmfLongMap<int>> m_nextRollDices;
};

namespace records {
void readBaseUser(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBaseUser(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserClan(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserGag(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserFight(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserVote(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBaseUserVote(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBaseUserGiftLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBaseUserGiftLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readBuffDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalBuffDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readAchievementDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readUser(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalDicePlayerLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);

/// A dragon's fields, shared by the "dragon" bag of UserFullPubData and the "dragonInfo" event.
extern const FieldSpec kDragonFields[8];

/// The bot template of an id, or null: the world installs its "botTpls" lookup at start-up.
using BotTplLookup = const BotTpl* (*)(int botTplId);
void setBotTplLookup(BotTplLookup lookup);
const BotTpl* lookupBotTpl(int botTplId);
}  // namespace records

/// The player's money bonus ("moneyBonus": "bonus", "expireTime", "limit"); all three 0 when
/// there is none. getValue is the bonus.
class UserMoneyBonus {
public:
    int getValue() const { return m_bonus; }
    void setValue(int value) { m_bonus = value; }
    double getExpireTime() const { return m_expireTime; }
    void setExpireTime(double value) { m_expireTime = value; }
    int getLimit() const { return m_limit; }
    void setLimit(int value) { m_limit = value; }

private:
    int m_bonus = 0;
    double m_expireTime = 0.0;
    int m_limit = 0;
};

/// The fields of the player's queue entry, set by the user model from a QueueData (same
/// indexes).
struct UserQueueBase : records::BagRecord {};

/// One battle queue the player stands in: the queue's fields and its "info" maps (empty when
/// the queue had none).
class UserQueue : public UserQueueBase {
public:
    /// Field indexes: 0 id; 1 joined ("updated"); 2 "teamId"; 3 "startTime"; 4 "queueTplId";
    /// 5 "startPriority"; 6 "minLevel"; 7 "place"; 8 "bid"; 9 "minBid"; 10 "stableBid";
    /// 11 "totalBid"; 12 "teamInfo"; 13 "kindInfo".
    enum Index : PropertyBag::Field {
        kIdIndex = 0,
        kJoinedIndex = 1,
        kTeamIdIndex = 2,
        kStartTimeIndex = 3,
        kQueueTplIdIndex = 4,
        kStartPriorityIndex = 5,
        kMinLevelIndex = 6,
        kPlaceIndex = 7,
        kBidIndex = 8,
        kMinBidIndex = 9,
        kStableBidIndex = 10,
        kTotalBidIndex = 11,
        kTeamInfoIndex = 12,
        kKindInfoIndex = 13,
    };
    int getId() const { return m_fields.getInt(kIdIndex); }
    bool isJoined() const { return m_fields.getBool(kJoinedIndex); }
    int getTeamId() const { return m_fields.getInt(kTeamIdIndex); }
    /// Server seconds; 0 or less while no start is scheduled.
    double getStartTime() const { return m_fields.getDouble(kStartTimeIndex); }
    int getQueueTplId() const { return m_fields.getInt(kQueueTplIdIndex); }
    int getStartPriority() const { return m_fields.getInt(kStartPriorityIndex); }
    int getMinLevel() const { return m_fields.getInt(kMinLevelIndex); }
    int getPlace() const { return m_fields.getInt(kPlaceIndex); }
    int getBid() const { return m_fields.getInt(kBidIndex); }
    int getMinBid() const { return m_fields.getInt(kMinBidIndex); }
    int getStableBid() const { return m_fields.getInt(kStableBidIndex); }
    int getTotalBid() const { return m_fields.getInt(kTotalBidIndex); }
    /// Level group -> team id -> players; empty when absent.
    const AmfLongMap<AmfLongMap<int>>& getTeamInfo() const {
        return m_fields.get<AmfLongMap<AmfLongMap<int>>>(kTeamInfoIndex);
    }
    /// Level group -> player kind -> players; empty when absent.
    const AmfLongMap<AmfLongMap<int>>& getKindInfo() const {
        return m_fields.get<AmfLongMap<AmfLongMap<int>>>(kKindInfoIndex);
    }
    const AmfLongMap<int>& getInfoById() const { return m_infoById; }
    void setInfoById(const AmfLongMap<int>& value) { m_infoById = value; }
    const AmfMap<int>& getInfoByName() const { return m_infoByName; }
    void setInfoByName(const AmfMap<int>& value) { m_infoByName = value; }

private:
    AmfLongMap<int> m_infoById;
    AmfMap<int> m_infoByName;
};
