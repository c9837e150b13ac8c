#pragma once
// Money, clan summaries, alliances, houses, farm points and the clan records.

#include <string>

#include "records/UserRecords.h"
#include "records/RecordMember.h"

/// Game money (member "1") and real money (member "2").
class Money {
public:
    Money() = default;
    Money(int game, int real) : m_game(game), m_real(real) {}
    explicit Money(const core::Amf& source);
    int getGame() const { return m_game; }
    void setGame(int value) { m_game = value; }
    int getReal() const { return m_real; }
    void setReal(int value) { m_real = value; }

private:
    int m_game = 0;
    int m_real = 0;
};

/// 0 "id" int; 1 "title" string; 2 "level", 3 "kind" int; 4 "icon", 5 "clanAllianceId" string;
/// 6 "emblemId" int.
struct ClanChatData : records::BagRecord {
    ClanChatData() = default;
    explicit ClanChatData(const core::Amf& source);
};

/// Fields 0-6 as ClanChatData; 7 "inWar" ClanChatData; 8 "members" AmfLongMap<BaseUser>.
struct Alliancer : records::BagRecord {
    Alliancer() = default;
    explicit Alliancer(const core::Amf& source);
};

/// 0 "rent", 1 "bought" double; 2 "size" int.
struct UserHouse : records::BagRecord {
    UserHouse() = default;
    explicit UserHouse(const core::Amf& source);
};

/// One farm point: 0 "state", 1 "processTime", 2 "seedId", 3 "botTplId", 4 "seedCnt" int;
/// 5 "watered" bool; 6 "wateringTime", 7 "improveId" int; 8 "improveTime" double;
/// 9 "netItemId" string; 10 "products" AmfLongMap<int>; 11 "quantity" optional<int>;
/// 12 "owner", 13 "pretender" BaseUser; 14 "fightId" string; 15 "teamDefender",
/// 16 "teamPretender" optional<int>.
struct HeroFarmPoint : records::BagRecord {
    HeroFarmPoint() = default;
    explicit HeroFarmPoint(const core::Amf& source) { readFromAmf(m_fields, source); }
    /// Starts from an empty bag and reads the seventeen fields.
    static void readFromAmf(PropertyBag& bag, const core::Amf& source);
};

/// One clan role: 0 "id" string; 1 "title" string; 2 "permissions" AmfMap<bool> (permission name
/// to granted).
struct ClanRole : records::BagRecord {
    ClanRole() = default;
    explicit ClanRole(const core::Amf& source);
};

/// The members of a clan that its full record and its record as another clan sees it share
/// (plain record): both read them alike from the object, all but the alliance assault flag.
class ClanTypeBase {
public:
    QM_PLAIN_MEMBER(int, Id, m_id)
    QM_PLAIN_MEMBER(std::string, Title, m_title)
    QM_PLAIN_MEMBER(int, Level, m_level)
    QM_PLAIN_MEMBER(int, Kind, m_kind)
    QM_PLAIN_MEMBER(int, EmblemId, m_emblemId)
    QM_PLAIN_MEMBER(BaseUser, Leader, m_leader)
    QM_PLAIN_MEMBER(AmfLongMap<BaseUser>, Members, m_members)
    QM_PLAIN_MEMBER(double, DissolveTime, m_dissolveTime)
    QM_PLAIN_MEMBER(AmfMap<ItemData>, Items, m_items)
    QM_PLAIN_MEMBER(AmfLongMap<UserHouse>, Houses, m_houses)
    QM_PLAIN_MEMBER(int, ClanChestSize, m_clanChestSize)
    QM_PLAIN_MEMBER(Money, Money, m_money)
    QM_PLAIN_MEMBER(AmfLongMap<int>, ClanWars, m_clanWars)
    QM_PLAIN_MEMBER(int, ClanDuels, m_clanDuels)
    QM_PLAIN_MEMBER(int, Score, m_score)
    QM_PLAIN_MEMBER(std::string, ClanAllianceId, m_clanAllianceId)
    QM_PLAIN_MEMBER(bool, ClanAllianceAssault, m_clanAllianceAssault)
    QM_PLAIN_MEMBER(AmfLongMap<Alliancer>, Alliance, m_alliance)
    QM_PLAIN_MEMBER(double, ClanWarStartTime, m_clanWarStartTime)
    QM_PLAIN_MEMBER(double, ClanWarFinishTime, m_clanWarFinishTime)
    QM_PLAIN_MEMBER(AmfMap<double>, InstanceAttrs, m_instanceAttrs)
    QM_PLAIN_MEMBER(AmfLongMap<HeroFarmPoint>, AreaFarmPoints, m_areaFarmPoints)
    QM_PLAIN_MEMBER(AmfLongMap<HeroFarmPoint>, FarmPoints, m_farmPoints)

protected:
    ClanTypeBase() = default;
    /// Reads every member but "clanAllianceAssault".
    explicit ClanTypeBase(const core::Amf& source);

    int m_id = 0;
    std::string m_title;
    int m_level = 0;
    int m_kind = 0;
    int m_emblemId = 0;
    BaseUser m_leader;
    AmfLongMap<BaseUser> m_members;
    double m_dissolveTime = 0.0;
    AmfMap<ItemData> m_items;
    AmfLongMap<UserHouse> m_houses;
    int m_clanChestSize = 0;
    Money m_money;
    AmfLongMap<int> m_clanWars;
    int m_clanDuels = 0;
    int m_score = 0;
    std::string m_clanAllianceId;
    bool m_clanAllianceAssault = false;
    AmfLongMap<Alliancer> m_alliance;
    double m_clanWarStartTime = 0.0;
    double m_clanWarFinishTime = 0.0;
    AmfMap<double> m_instanceAttrs;
    AmfLongMap<HeroFarmPoint> m_areaFarmPoints;
    AmfLongMap<HeroFarmPoint> m_farmPoints;
};

/// Another clan as seen from the player's clan: the opponent of a war or its winner (plain
/// record). The two flags are never read from the object.
class OppClanType : public ClanTypeBase {
public:
    OppClanType() = default;
    explicit OppClanType(const core::Amf& source) : ClanTypeBase(source) {}
    OppClanType(const OppClanType&) = default;
    OppClanType& operator=(const OppClanType&) = default;

    /// Back to a default record, both flags included.
    void clear() { *this = OppClanType(); }

    /// True when this record is the current war opponent of the player's clan.
    QM_PLAIN_MEMBER(bool, WarOpponent, m_warOpponent)

private:
    bool m_warOpponent = false;
};

/// The full record of one clan (plain record).
class ClanType : public ClanTypeBase {
public:
    /// Field bag "clanAllianceRequests": 0 "my", 1 "toMe" AmfLongMap<ClanChatData>.
    enum AllianceRequestsField : std::uint8_t { kRequestsMy = 0, kRequestsToMe = 1 };
    /// Field bag "limits": 0 "money" Money (what has been deposited against the limits).
    enum LimitsField : std::uint8_t { kLimitsMoney = 0 };
    /// Field bag "moneyExchange": 0 "moneyType", 1 "amount", 2 "myAmount" int.
    enum MoneyExchangeField : std::uint8_t {
        kExchangeMoneyType = 0,
        kExchangeAmount = 1,
        kExchangeMyAmount = 2
    };

    ClanType() = default;
    /// Reads every member. "inWar" is read whenever the key exists (null included): the
    /// opponent is then marked as the war opponent and the clan is at war. With an alliance,
    /// "clanAllianceId" is that of the alliance clan with the lowest id.
    explicit ClanType(const core::Amf& source);

    QM_PLAIN_MEMBER(double, CreateTime, m_createTime)
    QM_PLAIN_MEMBER(int, Exp, m_exp)
    QM_PLAIN_MEMBER(AmfMap<ClanRole>, Roles, m_roles)
    QM_PLAIN_MEMBER(OppClanType, InWar, m_inWar)
    /// True when the object had an "inWar" member.
    QM_PLAIN_MEMBER(bool, AtWar, m_atWar)
    QM_PLAIN_MEMBER(PropertyBag, ClanAllianceRequests, m_clanAllianceRequests)
    QM_PLAIN_MEMBER(double, ClanAllianceEnterTime, m_clanAllianceEnterTime)
    QM_PLAIN_MEMBER(bool, LeaderVoteStarted, m_leaderVoteStarted)
    QM_PLAIN_MEMBER(double, LeaderVoteStartTime, m_leaderVoteStartTime)
    QM_PLAIN_MEMBER(int, FashionId, m_fashionId)
    QM_PLAIN_MEMBER(int, MaxMemberCnt, m_maxMemberCnt)
    QM_PLAIN_MEMBER(int, MemberCnt, m_memberCnt)
    QM_PLAIN_MEMBER(double, RemoveTime, m_removeTime)
    QM_PLAIN_MEMBER(std::string, Description, m_description)
    QM_PLAIN_MEMBER(bool, HideClanInfo, m_hideClanInfo)
    QM_PLAIN_MEMBER(PropertyBag, Limits, m_limits)
    QM_PLAIN_MEMBER(double, ExchangeRate, m_exchangeRate)
    QM_PLAIN_MEMBER(PropertyBag, MoneyExchange, m_moneyExchange)
    QM_PLAIN_MEMBER(AmfLongMap<BaseUser>, ClanExactions, m_clanExactions)
    QM_PLAIN_MEMBER(double, ClanWarWanted, m_clanWarWanted)
    QM_PLAIN_MEMBER(bool, DeclaredWar, m_declaredWar)

private:
    double m_createTime = 0.0;
    int m_exp = 0;
    AmfMap<ClanRole> m_roles;
    OppClanType m_inWar;
    bool m_atWar = false;
    PropertyBag m_clanAllianceRequests;
    double m_clanAllianceEnterTime = 0.0;
    bool m_leaderVoteStarted = false;
    double m_leaderVoteStartTime = 0.0;
    int m_fashionId = 0;
    int m_maxMemberCnt = 0;
    int m_memberCnt = 0;
    double m_removeTime = 0.0;
    std::string m_description;
    bool m_hideClanInfo = false;
    PropertyBag m_limits;
    double m_exchangeRate = 0.0;
    PropertyBag m_moneyExchange;
    AmfLongMap<BaseUser> m_clanExactions;
    double m_clanWarWanted = 0.0;
    bool m_declaredWar = false;
};

namespace records {
void readMoney(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalMoney(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readClanChatData(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readClanChatDataLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalAlliancerLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalUserHouseLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readHeroFarmPointLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalHeroFarmPointLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readClanTypeLongMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readOptionalClanType(PropertyBag&, const core::Amf&, std::uint8_t, const char*);
void readClanRoleMap(PropertyBag&, const core::Amf&, std::uint8_t, const char*);

/// Field lists shared with the events that read the same fields from their own object.
extern const FieldSpec kClanRoleFields[3];
extern const FieldSpec kLimitsFields[1];
extern const FieldSpec kClanExchangeInfoFields[3];
}  // namespace records
