#pragma once
// Money, clan summaries, alliances, houses, farm points and the clan records.

#include <string>

#include "records/UserRecords.h"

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

/// The opponent clan of a war (plain record). Narrow form.
class OppClanType {
public:
    OppClanType() = default;
    explicit OppClanType(const core::Amf& source);
    int getId() const { return m_id; }
    const std::string& getTitle() const { return m_title; }
    int getLevel() const { return m_level; }
    int getKind() const { return m_kind; }

private:
    int m_id = 0;
    std::string m_title;
    int m_level = 0;
    int m_kind = 0;
};

/// The record of one clan (plain record). Narrow form: identity, leader, members, houses,
/// treasury and the war opponent; the world's records complete the rest.
class ClanType {
public:
    ClanType() = default;
    explicit ClanType(const core::Amf& source);

    int getId() const { return m_id; }
    const std::string& getTitle() const { return m_title; }
    double getCreateTime() const { return m_createTime; }
    int getLevel() const { return m_level; }
    int getKind() const { return m_kind; }
    int getExp() const { return m_exp; }
    int getEmblemId() const { return m_emblemId; }
    const BaseUser& getLeader() const { return m_leader; }
    const AmfLongMap<BaseUser>& getMembers() const { return m_members; }
    double getDissolveTime() const { return m_dissolveTime; }
    const AmfLongMap<UserHouse>& getHouses() const { return m_houses; }
    const Money& getMoney() const { return m_money; }
    const OppClanType& getInWar() const { return m_inWar; }

private:
    int m_id = 0;
    std::string m_title;
    double m_createTime = 0.0;
    int m_level = 0;
    int m_kind = 0;
    int m_exp = 0;
    int m_emblemId = 0;
    BaseUser m_leader;
    AmfLongMap<BaseUser> m_members;
    double m_dissolveTime = 0.0;
    AmfLongMap<UserHouse> m_houses;
    Money m_money;
    OppClanType m_inWar;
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
}  // namespace records
