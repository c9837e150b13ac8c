#pragma once
// The player's clan as the client knows it: filled from the "clan" record of the user info and
// kept current by the clan events. As an expression object it answers the clan questions of the
// condition language (level, id, kind, war, money, counters, leader, chest).

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/expr/ExpressionQueryObjects.h"
#include "records/ClanRecords.h"
#include "user/UserFarmPointVO.h"

class ItemInfo;

class ClanVO : public ExpressionClan {
public:
    using FarmPoints = std::map<int, std::shared_ptr<UserFarmPointVO>>;

    ClanVO() = default;

    // ---- expression queries ----
    int getLevel() const override { return m_level; }
    int getId() const override { return m_id; }
    int getKind() const override { return m_kind; }
    int isClanInWar() const override { return m_atWar ? 1 : 0; }
    /// The instance counter, 0 when absent.
    double getAttr(const std::string& name) const override;
    int getMoney() const override { return m_money.getGame(); }
    int getReal() const override { return m_money.getReal(); }
    ExpressionObject* getClan() const override { return const_cast<ClanVO*>(this); }
    int getClanId() const override { return m_id; }
    bool isEventActive() const override { return false; }
    const ExpressionObjectData& getData() const override { return m_data; }
    /// Field 2 "nick" of the leader.
    std::string getLeaderNick() const override;
    /// Sum of the place's counts over the chest's items.
    int getItemsPlaceTotal(const std::string& place) const override;

    // ---- building ----
    /// Takes over every member from the user info's clan record; members, exactions and both
    /// farm point maps are refilled in the record's order.
    void assignClanType(const ClanType& clan);
    /// Back to an empty clan.
    void clear() { *this = ClanVO(); }

    // ---- members and exactions (by field 2 "nick") ----
    const BaseUser* findMember(const std::string& nick) const;
    BaseUser* findMember(const std::string& nick);
    void addMember(const BaseUser& member) { m_members.push_back(member); }
    bool removeMember(const std::string& nick);
    /// Appends unless an exaction of that nick is listed.
    void addExaction(const BaseUser& user);
    void removeExaction(const std::string& nick);
    /// Every member's vote (field 35) and vote authority (field 36) emptied.
    void resetVotes();
    const std::vector<BaseUser>& getMembers() const { return m_members; }
    const std::vector<BaseUser>& getClanExactions() const { return m_clanExactions; }

    // ---- roles, chest and counters ----
    void setRole(const ClanRole& role);
    int removeRole(const std::string& roleId);
    void applyItemInfo(const std::shared_ptr<ItemInfo>& event);
    void removeChestItem(const PropertyBag& dropEvent);
    /// Adds to the counter (created at 0) and returns the new value cut to an int.
    int addInstanceAttr(const std::string& name, int delta);

    // ---- alliance ----
    /// Replaces the alliance; a non-empty one sets the alliance id from the first allied clan.
    void setAlliance(const AmfLongMap<Alliancer>& alliance);
    const AmfLongMap<Alliancer>& getAlliance() const { return m_alliance; }
    const Alliancer* findAlly(int clanId) const;
    const BaseUser* findAllyMember(const std::string& nick, int clanId) const;
    BaseUser* findAllyMember(const std::string& nick, int clanId);
    /// Replaces the allied clans only; the alliance id stays as it is.
    void replaceAlliance(const AmfLongMap<Alliancer>& alliance) { m_alliance = alliance; }
    bool isAllyInWar() const;
    bool isAllyInWarWith(int clanId) const;
    bool isAllyInWarWithAlliance(const std::string& allianceId) const;
    void clearAllyWar(int clanId);
    /// which: "my" or "toMe". A new request goes after the existing ones.
    void addAllianceRequest(const std::string& which, const ClanChatData& clan);
    void removeAllianceRequest(const std::string& which, const ClanChatData& clan);

    // ---- relations ----
    /// 1 own clan, 2 at war with it, 3 ally, 4 ally of the clan at war, 5 at war with an ally,
    /// 6 ally of a clan at war with an ally, 0 none.
    int getRelation(int clanId, const std::string& allianceId) const;
    /// The fight picture for relations other than 0, 1 and 3.
    static std::string getRelationIcon(int relation);

    // ---- farm points ----
    std::shared_ptr<UserFarmPointVO> findFarmPoint(int id) const;
    std::shared_ptr<UserFarmPointVO> findAreaFarmPoint(int id) const;
    const FarmPoints& getClanFarmPoints() const { return m_clanFarmPoints; }
    FarmPoints& getClanFarmPoints() { return m_clanFarmPoints; }
    const FarmPoints& getClanAreaFarmPoints() const { return m_clanAreaFarmPoints; }
    FarmPoints& getClanAreaFarmPoints() { return m_clanAreaFarmPoints; }

    // ---- accessors ----
    bool isAtWar() const { return m_atWar; }
    void setAtWar(bool value) { m_atWar = value; }
    void setId(int value) { m_id = value; }
    const std::string& getTitle() const { return m_title; }
    void setTitle(const std::string& value) { m_title = value; }
    const PropertyBag& getLimits() const { return m_limits; }
    void setLimits(const PropertyBag& value) { m_limits = value; }
    double getCreateTime() const { return m_createTime; }
    void setCreateTime(double value) { m_createTime = value; }
    void setLevel(int value) { m_level = value; }
    void setKind(int value) { m_kind = value; }
    int getExp() const { return m_exp; }
    void setExp(int value) { m_exp = value; }
    int getEmblemId() const { return m_emblemId; }
    void setEmblemId(int value) { m_emblemId = value; }
    double getClanWarWanted() const { return m_clanWarWanted; }
    void setClanWarWanted(double value) { m_clanWarWanted = value; }
    bool getDeclaredWar() const { return m_declaredWar; }
    void setDeclaredWar(bool value) { m_declaredWar = value; }
    const BaseUser& getLeader() const { return m_leader; }
    void setLeader(const BaseUser& value) { m_leader = value; }
    const AmfMap<ClanRole>& getRoles() const { return m_roles; }
    void setRoles(const AmfMap<ClanRole>& value) { m_roles = value; }
    double getDissolveTime() const { return m_dissolveTime; }
    void setDissolveTime(double value) { m_dissolveTime = value; }
    int getClanChestSize() const { return m_clanChestSize; }
    void setClanChestSize(int value) { m_clanChestSize = value; }
    const Money& getMoneyAmounts() const { return m_money; }
    void setMoneyAmounts(const Money& value) { m_money = value; }
    const std::set<int>& getClanWars() const { return m_clanWars; }
    void setClanWars(const std::set<int>& value) { m_clanWars = value; }
    int getClanDuels() const { return m_clanDuels; }
    void setClanDuels(int value) { m_clanDuels = value; }
    int getScore() const { return m_score; }
    void setScore(int value) { m_score = value; }
    double getClanWarStartTime() const { return m_clanWarStartTime; }
    void setClanWarStartTime(double value) { m_clanWarStartTime = value; }
    double getClanWarFinishTime() const { return m_clanWarFinishTime; }
    void setClanWarFinishTime(double value) { m_clanWarFinishTime = value; }
    const OppClanType& getInWar() const { return m_inWar; }
    OppClanType& getInWar() { return m_inWar; }
    const std::string& getClanAllianceId() const { return m_clanAllianceId; }
    void setClanAllianceId(const std::string& value) { m_clanAllianceId = value; }
    bool getClanAllianceAssault() const { return m_clanAllianceAssault; }
    void setClanAllianceAssault(bool value) { m_clanAllianceAssault = value; }
    const PropertyBag& getClanAllianceRequests() const { return m_clanAllianceRequests; }
    void setClanAllianceRequests(const PropertyBag& value) { m_clanAllianceRequests = value; }
    double getClanAllianceEnterTime() const { return m_clanAllianceEnterTime; }
    void setClanAllianceEnterTime(double value) { m_clanAllianceEnterTime = value; }
    bool getLeaderVoteStarted() const { return m_leaderVoteStarted; }
    void setLeaderVoteStarted(bool value) { m_leaderVoteStarted = value; }
    double getLeaderVoteStartTime() const { return m_leaderVoteStartTime; }
    void setLeaderVoteStartTime(double value) { m_leaderVoteStartTime = value; }
    int getFashionId() const { return m_fashionId; }
    void setFashionId(int value) { m_fashionId = value; }
    const AmfMap<ItemData>& getItems() const { return m_items; }
    void setItems(const AmfMap<ItemData>& value) { m_items = value; }
    const AmfLongMap<UserHouse>& getHouses() const { return m_houses; }
    void setHouses(const AmfLongMap<UserHouse>& value) { m_houses = value; }
    const AmfMap<double>& getInstanceAttrs() const { return m_instanceAttrs; }
    void setInstanceAttrs(const AmfMap<double>& value) { m_instanceAttrs = value; }
    int getMaxMemberCnt() const { return m_maxMemberCnt; }
    void setMaxMemberCnt(int value) { m_maxMemberCnt = value; }
    int getMemberCnt() const { return m_memberCnt; }
    void setMemberCnt(int value) { m_memberCnt = value; }
    double getRemoveTime() const { return m_removeTime; }
    void setRemoveTime(double value) { m_removeTime = value; }
    const std::string& getDescription() const { return m_description; }
    void setDescription(const std::string& value) { m_description = value; }
    bool getHideClanInfo() const { return m_hideClanInfo; }
    void setHideClanInfo(bool value) { m_hideClanInfo = value; }
    double getExchangeRate() const { return m_exchangeRate; }
    void setExchangeRate(double value) { m_exchangeRate = value; }
    const PropertyBag& getMoneyExchange() const { return m_moneyExchange; }
    void setMoneyExchange(const PropertyBag& value) { m_moneyExchange = value; }

private:
    ExpressionObjectData m_data;  // the base answer: an empty record
    FarmPoints m_clanFarmPoints;
    FarmPoints m_clanAreaFarmPoints;
    bool m_atWar = false;
    int m_id = 0;
    std::string m_title;
    PropertyBag m_limits;
    double m_createTime = 0.0;
    int m_level = 0;
    int m_kind = 0;
    int m_exp = 0;
    int m_emblemId = 0;
    double m_clanWarWanted = 0.0;
    bool m_declaredWar = false;
    BaseUser m_leader;
    AmfMap<ClanRole> m_roles;
    std::vector<BaseUser> m_members;
    double m_dissolveTime = 0.0;
    int m_clanChestSize = 0;
    Money m_money;
    std::set<int> m_clanWars;
    int m_clanDuels = 0;
    int m_score = 0;
    double m_clanWarStartTime = 0.0;
    double m_clanWarFinishTime = 0.0;
    OppClanType m_inWar;
    std::string m_clanAllianceId;
    bool m_clanAllianceAssault = false;
    PropertyBag m_clanAllianceRequests;  // 0 "my", 1 "toMe": AmfLongMap<ClanChatData>
    double m_clanAllianceEnterTime = 0.0;
    bool m_leaderVoteStarted = false;
    double m_leaderVoteStartTime = 0.0;
    int m_fashionId = 0;
    AmfLongMap<Alliancer> m_alliance;
    AmfMap<ItemData> m_items;
    AmfLongMap<UserHouse> m_houses;
    AmfMap<double> m_instanceAttrs;
    int m_maxMemberCnt = 0;
    int m_memberCnt = 0;
    double m_removeTime = 0.0;
    std::string m_description;
    bool m_hideClanInfo = false;
    double m_exchangeRate = 0.0;
    PropertyBag m_moneyExchange;
    std::vector<BaseUser> m_clanExactions;
};
