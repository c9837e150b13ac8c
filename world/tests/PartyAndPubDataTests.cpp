// The party's role queries against the static store and the player's clan, and the full public
// data of a player read against the bot and item templates.
#include <list>
#include <string>
#include <vector>

#include <boost/optional/optional_io.hpp>
#include <gtest/gtest.h>

#include "core/amf/Amf.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "records/ClanRecords.h"
#include "records/ItemTpl.h"
#include "records/PartyRecords.h"
#include "records/UserRecords.h"
#include "tests/support/AmfTestHelpers.h"
#include "tests/support/world/StaticStoreFixture.h"
#include "user/UserVO.h"

namespace qm::test {
namespace {

using core::Amf;

// Shared by the roles, the seaport settings and the party, so that all three agree until a test
// changes the party's template.
constexpr int kCrewTplId = 5;

// An undefined roleId leaves the key out altogether, which is how AssignableRoles builds members
// without a role.
BaseUser crewMember(const std::string& nick, Amf roleId) {
    Amf source = object({{"nick", Amf(nick)}});
    if (!roleId.isUndefined()) source["roleId"] = roleId;
    return BaseUser(source);
}

// Keeps the order of the members, so a comparison with an expected list checks the order as well
// as the names.
std::vector<std::string> nicksOf(const std::vector<const BaseUser*>& members) {
    std::vector<std::string> nicks;
    for (const BaseUser* member : members) nicks.push_back(member->m_fields.getString(2));
    return nicks;
}

// Field 0 is the role's id. Each pointer is dereferenced without a check, so the list must hold no
// null.
std::vector<int> roleIdsOf(const std::vector<const PartyRole*>& roles) {
    std::vector<int> ids;
    for (const PartyRole* role : roles) ids.push_back(role->m_fields.getInt(0));
    return ids;
}

// Crew roles 0, 1 and 2 (code 0) and 3 (code 1, restricted); role 4 belongs to another party
// template. The player "me" holds role 2.
class PartyRoleQueries : public StaticStoreFixture {
protected:
    void SetUp() override {
        AmfLongMap<PartyRole> roles;
        const int codes[] = {0, 0, 0, 1, 0};
        for (int id = 0; id < 5; ++id)
            roles[id] = PartyRole(object(
                {{"id", Amf(id)}, {"partyTplId", Amf(id == 4 ? 9 : kCrewTplId)}, {"code", Amf(codes[id])}}));
        store(&World::setPartyRoles, std::move(roles));
        store(&World::setSeaportSettings, SeaportSettings(object({{"partyTplId", Amf(kCrewTplId)}})));
        user = world->getUserVO();
        // The same text as the nick of the first party member below, which ties the player to role
        // 2.
        user->getData().name = "me";
        party.setTplId(kCrewTplId);
        // Holders at the start: role 0 has d, role 1 has a and b, role 2 has the player, role 3
        // has c. The holder counts in AssignableRoles build on this.
        party.setMembers({crewMember("me", Amf(2)), crewMember("a", Amf(1)), crewMember("b", Amf(1)),
                          crewMember("c", Amf(3)), crewMember("d", Amf(0))});
    }
    // The name and the clan are written into the world's player and not into the fixture, so they
    // are undone here before the base teardown runs.
    void TearDown() override {
        user->getData().name.clear();
        user->getData().m_clan.clear();
        StaticStoreFixture::TearDown();
    }

    /// The player's clan (id 7) with the member "a" and its role "r1" of the given permissions.
    void joinClan(int clanId, Amf memberFields, Amf permissions) {
        // A reference, so the changes below go straight into the player's data.
        ClanVO& clan = user->getData().m_clan;
        clan.setId(clanId);
        // Adds to the members already there; a caller that joins repeatedly has to clear the clan
        // first, as SwapCandidates does.
        clan.addMember(BaseUser(memberFields));
        AmfMap<ClanRole> roles;
        // Role "r1" is created on each call, but it applies only to a member whose "clanRoleId"
        // names it. The leader cases give no such key and pass undefined permissions.
        roles["r1"] = ClanRole(object({{"id", Amf("r1")}, {"permissions", permissions}}));
        clan.setRoles(roles);
    }

    // Points at the player held by the world and is null until SetUp has run.
    UserVO* user = nullptr;
    PartyVO party;
};

TEST_F(PartyRoleQueries, MemberRole) {
    ASSERT_NE(party.getMemberRole("a"), nullptr);
    // Compares addresses: the query returns the store's own record, not a copy.
    EXPECT_EQ(party.getMemberRole("a"), world->getPartyRole(1));
    EXPECT_EQ(party.getMemberRole("d"), nullptr);  // roleId 0, though the table has a role 0
    EXPECT_EQ(party.getMemberRole("nobody"), nullptr);

    // This is a copy, so the added members reach the party only through setMembers.
    auto members = party.getMembers();
    members.push_back(crewMember("a", Amf(2)));   // only the first "a" counts
    members.push_back(crewMember("x", Amf(77)));  // no such role
    party.setMembers(members);
    EXPECT_EQ(party.getMemberRole("a"), world->getPartyRole(1));
    EXPECT_EQ(party.getMemberRole("x"), nullptr);
}

TEST_F(PartyRoleQueries, AssignableRoles) {
    // The player's own role 2 and the restricted role 3 are left out; role 1 has two holders.
    EXPECT_EQ(roleIdsOf(party.getAssignableRoles(nullptr)), (std::vector<int>{0, 1}));
    const BaseUser target = crewMember("a", Amf(1));
    // With a target, the role left out is the target's own role 1 and no longer the player's role
    // 2, which is now offered.
    EXPECT_EQ(roleIdsOf(party.getAssignableRoles(&target)), (std::vector<int>{0, 2}));

    auto members = party.getMembers();
    members.push_back(crewMember("e", Amf(1)));
    party.setMembers(members);
    // With e, role 1 has three holders (a, b, e) and drops out; with two it was still offered.
    EXPECT_EQ(roleIdsOf(party.getAssignableRoles(nullptr)), (std::vector<int>{0}));

    // Members without a role count as holders of role 0.
    members.push_back(crewMember("f", Amf()));
    members.push_back(crewMember("g", Amf()));
    party.setMembers(members);
    // Role 0 now has d, f and g, three holders, and drops out just as role 1 did. The player's own
    // role 2 and the restricted role 3 were out already, so nothing is left.
    EXPECT_EQ(roleIdsOf(party.getAssignableRoles(nullptr)), (std::vector<int>{}));
}

TEST_F(PartyRoleQueries, SwapCandidates) {
    // A separate object and not the party's entry, so the query has to recognise the target by its
    // data and not by its address.
    const BaseUser target = crewMember("a", Amf(1));
    struct Case {
        const char* name;
        int clanId;
        Amf clanMember;  // undefined: the target is no clan member
        Amf permissions;
        // Listed in party order. The target a never appears, nor does d, whose role id 0 gives no
        // role in getMemberRole; b appears although it holds the same role as the target.
        std::vector<std::string> candidates;
    };
    // What varies is whether c, holder of the restricted role 3, is listed. That takes a target
    // who leads the clan or whose clan role has the key "shipwright", whatever its value. With
    // clan id 0 even a leader gains nothing.
    const Case cases[] = {
        {"no clan", 0, Amf(), Amf(), {"me", "b"}},
        {"clan id 0", 0, object({{"nick", "a"}, {"leader", Amf(true)}}), Amf(), {"me", "b"}},
        {"target not in the clan", 7, object({{"nick", "z"}, {"leader", Amf(true)}}), Amf(), {"me", "b"}},
        {"shipwright, even false",
         7,
         object({{"nick", "a"}, {"clanRoleId", "r1"}}),
         object({{"shipwright", Amf(false)}}),
         {"me", "b", "c"}},
        {"other permission",
         7,
         object({{"nick", "a"}, {"clanRoleId", "r1"}}),
         object({{"bank", Amf(true)}}),
         {"me", "b"}},
        {"clan leader", 7, object({{"nick", "a"}, {"leader", Amf(true)}}), Amf(), {"me", "b", "c"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this, members from an earlier case would stay: the leader "a" of the clan id 0
        // case would still be there when the next case expects the target not to be a member.
        user->getData().m_clan.clear();
        if (!c.clanMember.isUndefined()) joinClan(c.clanId, c.clanMember, c.permissions);
        EXPECT_EQ(nicksOf(party.getRoleSwapCandidates(target)), c.candidates);
    }

    // The party's template is now 6, which matches no stored role and differs from the seaport
    // settings. Swap candidates vanish, while the assignable roles stay 0 and 1, so that query
    // does not depend on the party's own template.
    party.setTplId(kCrewTplId + 1);
    EXPECT_TRUE(party.getRoleSwapCandidates(target).empty());
    EXPECT_EQ(roleIdsOf(party.getAssignableRoles(nullptr)), (std::vector<int>{0, 1}));
}

TEST_F(PartyRoleQueries, ClanPermissionOfTheEmptyNickIsThePlayers) {
    joinClan(7, object({{"nick", "me"}, {"clanRoleId", "r1"}}), object({{"shipwright", Amf(true)}}));
    // The empty nick is resolved to the player "me", whose clan role r1 grants the permission.
    EXPECT_TRUE(user->hasClanPermission("", "shipwright"));
    EXPECT_FALSE(user->hasClanPermission("", "bank"));
    // Nicks are compared with case: "Me" is not the member "me" and gets nothing.
    EXPECT_FALSE(user->hasClanPermission("Me", "shipwright"));
}

class PubDataStore : public StaticStoreFixture {
protected:
    void SetUp() override {
        AmfLongMap<BotTpl> bots;
        // The looks are deliberately not in ascending order, so the test can see that their order
        // is kept. The hair colour is sent as text and is read as the number 255.
        bots[10] = BotTpl(object({{"id", Amf(10)},
                                  {"gender", Amf(1)},
                                  {"looks", Amf(std::vector<Amf>{Amf(200), Amf(100)})},
                                  {"hairColor", Amf("255")},
                                  {"skinTint", Amf(4)}}));
        // A real template under id 0 separates a null bot id, which is read as 0 and finds it,
        // from a missing key, which also reports id 0 but uses no template.
        bots[0] = BotTpl(object({{"id", Amf(0)}, {"gender", Amf(2)}}));
        store(&World::setBotTpls, std::move(bots));
        AmfLongMap<ItemTpl> tpls;
        // Pairs of item template id and mount id; mount id 0 on item 30 means that it gives no
        // mount.
        const int mounts[][2] = {{30, 0}, {31, 55}, {32, 12}};
        for (const auto& m : mounts)
            tpls[m[0]] = ItemTpl(object({{"id", Amf(m[0])}, {"mountId", Amf(m[1])}}));
        store(&World::setItemTpls, std::move(tpls));
    }

    // The first argument goes under key 3 and the second under key 9, so ActiveMountFromBuffs can
    // test which of two buffs is preferred.
    static Amf buffs(int first, int second) {
        return object({{"3", object({{"id", Amf(3)}, {"itemTplId", Amf(first)}})},
                       {"9", object({{"id", Amf(9)}, {"itemTplId", Amf(second)}})}});
    }
};

TEST_F(PubDataStore, Collections) {
    const UserFullPubData none(object({{"nick", Amf("p")}}));
    // The field counts as set even though the source has no "collections", so reading it yields an
    // empty map.
    ASSERT_EQ(none.m_fields.count(UserFullPubData::kCollections), 1u);
    EXPECT_TRUE(none.m_fields.get<AmfLongMap<int>>(UserFullPubData::kCollections).empty());
    const UserFullPubData some(object({{"collections", object({{"4", Amf(2)}})}}));
    // The text key "4" of the source becomes the number 4 in the map.
    EXPECT_EQ(some.m_fields.get<AmfLongMap<int>>(UserFullPubData::kCollections).at(4), 2);
}

TEST_F(PubDataStore, BotTemplateAndLooks) {
    // These values differ from those of template 10, so each check shows whether the looks came
    // from the player's data or from the template.
    const Amf outward =
        object({{"looks", Amf(std::vector<Amf>{Amf(7)})}, {"hairColor", Amf(9)}, {"skinTint", Amf(8)}});
    struct Case {
        const char* name;
        Amf botTplId;  // undefined: no key
        int expectedId;
        int gender;
        std::list<int> looks;
        int hairColor;
    };
    // A template that is found replaces the outward data completely. Template 0 has no looks or
    // hair colour, so the null case ends with an empty list and 0, not with 7 and 9. Id 11 finds
    // no template: the id is kept and the outward data stays.
    const Case cases[] = {
        {"no key", Amf(), 0, 2, {7}, 9},
        {"missing template", Amf(11), 11, 2, {7}, 9},
        {"template looks win over outward", Amf(10), 10, 1, {200, 100}, 255},
        {"null is present and looks up template 0", Amf(core::AmfKind::Null), 0, 2, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Amf source = object({{"nick", Amf("bot")}, {"gender", Amf(2)}, {"outward", outward}});
        // Null passes this test and is written as a key; only undefined leaves "botTplId" out.
        if (!c.botTplId.isUndefined()) source["botTplId"] = c.botTplId;
        const UserFullPubData data(source);
        EXPECT_EQ(data.getBotTplId(), c.expectedId);
        EXPECT_EQ(data.m_fields.getInt(UserFullPubData::kGender), c.gender);
        EXPECT_EQ(data.getOutward().getLookIds(), c.looks);
        EXPECT_EQ(data.getOutward().getHairColor(), c.hairColor);
    }
}

TEST_F(PubDataStore, ActiveMountFromBuffs) {
    // Item 30 has mount id 0 and is passed over, so the search goes on to item 31 and gives 55.
    EXPECT_EQ(UserFullPubData(object({{"buffs", buffs(30, 31)}})).getMountId(), 55);
    // Both items have a mount; the buff under the lower key 3 wins, giving 12 and not 55.
    EXPECT_EQ(UserFullPubData(object({{"buffs", buffs(32, 31)}})).getMountId(), 12);
    // Template 99 does not exist and item 30 has no mount, so the search runs out and gives 0
    // without failing.
    EXPECT_EQ(UserFullPubData(object({{"buffs", buffs(99, 30)}})).getMountId(), 0);
    EXPECT_EQ(UserFullPubData(object({})).getMountId(), 0);
}

TEST_F(PubDataStore, PublicMembers) {
    // Some values are sent in another type than the one read back: "honor" is text and is read as
    // 40, and "punished" is the number 1 and is read as true.
    const UserFullPubData data(object({{"nick", Amf("p")},
                                       {"ghost", Amf(true)},
                                       {"parts", object({{"2", Amf(5)}})},
                                       {"honor", Amf("40")},
                                       {"registerTime", Amf(10)},
                                       {"lastLoginTime", Amf(20.5)},
                                       {"married", object({{"nick", Amf("s")}})},
                                       {"skills", object({{"maxHp", Amf(1.5)}})},
                                       {"punished", Amf(1)},
                                       {"prisoner", Amf(true)},
                                       {"langs", Amf(3)},
                                       {"dragon", object({{"nick", Amf("Дракон")}, {"trend", Amf(2)}})},
                                       {"mounts", object({{"6", Amf(1)}})},
                                       {"items", object({{"i1", object({{"itemTplId", Amf(30)}})}})}}));
    EXPECT_EQ(data.m_fields.getString(2), "p");
    // An item nested in the player's data finds its template in the static store just as a single
    // item does.
    EXPECT_EQ(data.getItems().at("i1").getItemTpl(), world->getItemTpl(30));
    EXPECT_TRUE(data.getGhost());
    EXPECT_EQ(data.getParts().at(2), 5);
    EXPECT_EQ(data.getHonor(), 40);
    EXPECT_EQ(data.getRegisterTime(), 10.0);
    EXPECT_EQ(data.getLastLoginTime(), 20.5);
    EXPECT_EQ(data.getMarried().m_fields.getString(2), "s");
    EXPECT_EQ(data.getSkills().at("maxHp"), 1.5);
    EXPECT_TRUE(data.getPunished());
    EXPECT_TRUE(data.getPrisoner());
    EXPECT_EQ(data.getLangs(), 3);
    // The dragon's fields are stored as optionals, so the type given to get must be the optional
    // and not the plain string.
    EXPECT_EQ(data.getDragon().get<boost::optional<std::string>>(0), boost::optional<std::string>("Дракон"));
    EXPECT_EQ(data.getDragon().get<boost::optional<int>>(2), boost::optional<int>(2));
    // Field 1 lies between the nick and the trend, but the source does not send it, so it stays
    // unset and is not filled with a default.
    EXPECT_EQ(data.getDragon().count(1), 0u);
    EXPECT_EQ(data.getMounts().at(6), 1);
    // A missing "extra" stays undefined, unlike "collections", which is filled with an empty map.
    EXPECT_TRUE(data.getExtra().isUndefined());
}

}  // namespace
}  // namespace qm::test
