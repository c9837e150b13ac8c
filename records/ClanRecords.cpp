/*
 * Builds clan records from AMF objects in two ways: the large records read members into typed
 * fields, while small nested objects go through field tables into property bags. The base
 * constructor reads what a full clan and an opposing clan share, and the full clan's constructor
 * then adds its own members. That order matters, because a later step replaces the alliance id the
 * base has already stored.
 */
#include "records/ClanRecords.h"

#include "records/FieldReaders.h"

namespace records {

QM_READER(readClanRoleMap, AmfMap<ClanRole>)

const FieldSpec kClanRoleFields[3] = {
    {0, "id", readString},
    {1, "title", readString},
    {2, "permissions", readBoolMap},
};
const FieldSpec kLimitsFields[1] = {{0, "money", readMoney}};
// The indexes repeat ClanType's kExchange enumerators as plain numbers: "myAmount" goes under 2,
// which is kExchangeMyAmount, so the two must change together.
const FieldSpec kClanExchangeInfoFields[3] = {
    {0, "moneyType", readInt},
    {1, "amount", readInt},
    {2, "myAmount", readInt},
};

namespace {

// readFields keeps a sorted index of a table under its address and row count, so a table must be
// static and its rows constant; a local array could meet the index of an earlier one.
const FieldSpec kClanAllianceRequestsFields[] = {
    {ClanType::kRequestsMy, "my", readClanChatDataLongMap},
    {ClanType::kRequestsToMe, "toMe", readClanChatDataLongMap},
};

}  // namespace
}  // namespace records

using records::readFields;

ClanRole::ClanRole(const core::Amf& source) {
    readFields(m_fields, source, records::kClanRoleFields);
}

// "clanAllianceAssault" is left out, so an OppClanType keeps false even when its object carries
// that member; ClanType reads it in its own constructor.
ClanTypeBase::ClanTypeBase(const core::Amf& source)
    : m_id(source.get("id").toInt()),
      m_title(source.get("title").toString()),
      m_level(source.get("level").toInt()),
      m_kind(source.get("kind").toInt()),
      m_emblemId(source.get("emblemId").toInt()),
      m_leader(source.get("leader")),
      m_members(source.get("members")),
      m_dissolveTime(source.get("dissolveTime").toServerDouble()),
      m_items(source.get("items")),
      m_houses(source.get("houses")),
      m_clanChestSize(source.get("clanChestSize").toInt()),
      m_money(source.get("money")),
      m_clanWars(source.get("clanWars")),
      m_clanDuels(source.get("clanDuels").toInt()),
      m_score(source.get("score").toInt()),
      m_clanAllianceId(source.get("clanAllianceId").toString()),
      m_alliance(source.get("alliance")),
      m_clanWarStartTime(source.get("clanWarStartTime").toServerDouble()),
      m_clanWarFinishTime(source.get("clanWarFinishTime").toServerDouble()),
      m_instanceAttrs(source.get("instanceAttrs")),
      m_areaFarmPoints(source.get("areaFarmPoints")),
      m_farmPoints(source.get("farmPoints")) {}

ClanType::ClanType(const core::Amf& source) : ClanTypeBase(source) {
    m_createTime = source.get("createTime").toServerDouble();
    m_maxMemberCnt = source.get("maxMemberCnt").toInt();
    m_memberCnt = source.get("memberCnt").toInt();
    m_roles = AmfMap<ClanRole>(source.get("roles"));
    m_clanAllianceAssault = source.get("clanAllianceAssault").toBool();
    // A missing or empty "clanAllianceRequests" stores nothing, so the bag stays empty instead of
    // holding two empty maps.
    readFields(m_clanAllianceRequests, source.get("clanAllianceRequests"),
               records::kClanAllianceRequestsFields);
    m_clanAllianceEnterTime = source.get("clanAllianceEnterTime").toServerDouble();
    m_exp = source.get("exp").toInt();
    m_leaderVoteStarted = source.get("leaderVoteStarted").toBool();
    m_leaderVoteStartTime = source.get("leaderVoteStartTime").toServerDouble();
    m_removeTime = source.get("removeTime").toServerDouble();
    m_description = source.get("description").toString();
    m_fashionId = source.get("fashionId").toInt();
    m_hideClanInfo = source.get("hideClanInfo").toBool();
    readFields(m_limits, source.get("limits"), records::kLimitsFields);
    m_clanWarWanted = source.get("clanWarWanted").toServerDouble();
    m_declaredWar = source.get("declaredWar").toBool();

    // Any "inWar" member, null included, means a war: its opponent is the war opponent.
    if (source.hasKey("inWar")) {
        m_inWar = OppClanType(source.get("inWar"));
        // The flag must be set after the assignment, which copies a whole record whose own flag is
        // false.
        m_inWar.setWarOpponent(true);
        m_atWar = true;
    }
    // The alliance's id is that of its clan with the lowest id.
    if (!m_alliance.empty()) m_clanAllianceId = m_alliance.begin()->second.m_fields.getString(5);

    m_exchangeRate = source.get("exchangeRate").toServerDouble();
    readFields(m_moneyExchange, source.get("moneyExchange"), records::kClanExchangeInfoFields);
    m_clanExactions = AmfLongMap<BaseUser>(source.get("clanExactions"));
}
