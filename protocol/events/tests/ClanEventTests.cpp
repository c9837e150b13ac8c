// Clan member, war, instance-attribute and exaction events, built through the factory.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "protocol/events/tests/AllEvents.h"

using core::Amf;
using qm::test::A;
using qm::test::Null;
using qm::test::O;

namespace {

// The result refers into the event, so the caller must hold the shared pointer for as long as it
// uses the reference. That is why the tests below keep each event in a local variable. A null
// event fails the cast and throws too.
template <class C>
const C& clanEventAs(const std::shared_ptr<BaseEvent>& event) {
    const C* typed = dynamic_cast<const C*>(event.get());
    if (!typed) throw std::runtime_error("wrong class");
    return *typed;
}

// Unlike serverEvent, this adds no "seq", so most events here also show that the factory accepts
// an event without one. A test that needs "seq" passes it among the members.
std::shared_ptr<BaseEvent> makeClanEvent(const char* evt, Amf members) {
    members["evt"] = Amf(evt);
    std::shared_ptr<BaseEvent> event = createServerEvent(members);
    if (!event) throw std::runtime_error("no event");
    return event;
}

// Lists the keys in the map's own iteration order, so a comparison with the result checks the
// order as well as the keys.
std::vector<int> scoreKeys(const AmfLongMap<int>& score) {
    std::vector<int> keys;
    for (const auto& entry : score) keys.push_back(entry.first);
    return keys;
}

TEST(ClanEvents, MemberEvents) {
    auto info = makeClanEvent("clanMemberInfo", O({{"nick", "Ива"}, {"level", 12}, {"seq", 4}}));
    EXPECT_EQ(info->getType(), 119);
    // The member's fields are looked up by slot number: slot 2 holds "nick" and slot 4 holds
    // "level".
    const PropertyBag& member = clanEventAs<ClanMemberInfoEvent>(info).getMember().m_fields;
    EXPECT_EQ(member.getString(2), "Ива");
    EXPECT_EQ(member.getInt(4), 12);

    auto removed = makeClanEvent("clanMemberRemoved", O({{"nick", "Ива"}}));
    EXPECT_EQ(removed->getType(), 120);
    EXPECT_EQ(clanEventAs<ClanMemberRemovedEvent>(removed).getNick(), "Ива");

    // "clanId" arrives as text and must read as the number 15, while the missing "areaId" reads as
    // 0.
    auto online = makeClanEvent("clanMemberOnline", O({{"nick", "a"}, {"clanId", "15"}}));
    EXPECT_EQ(online->getType(), 121);
    const auto& on = clanEventAs<ClanMemberOnlineEvent>(online);
    EXPECT_EQ(on.getNick(), "a");
    EXPECT_EQ(on.getAreaId(), 0);
    EXPECT_EQ(on.getClanId(), 15);

    auto offline = makeClanEvent("clanMemberOffline", O({{"nick", "b"}, {"clanId", 7}, {"areaId", 3}}));
    EXPECT_EQ(offline->getType(), 122);
    EXPECT_EQ(clanEventAs<ClanMemberOfflineEvent>(offline).getNick(), "b");
    EXPECT_EQ(clanEventAs<ClanMemberOfflineEvent>(offline).getClanId(), 7);
}

// The cast to ItemInfo works because the clan event derives from it. The reported number must
// still be 124, not the base class's own.
TEST(ClanEvents, ItemInfoKeepsItsOwnNumber) {
    auto event = makeClanEvent("clanItemInfo", O({{"id", "i9"}, {"itemTplId", 5}}));
    EXPECT_EQ(event->getType(), 124);
    EXPECT_EQ(clanEventAs<ItemInfo>(event).m_fields.getString(0), "i9");
}

TEST(ClanEvents, WarEvents) {
    auto declared = makeClanEvent("clanWarDeclared", O({{"clanWarStartTime", 1000}}));
    EXPECT_EQ(declared->getType(), 126);
    EXPECT_EQ(clanEventAs<ClanWarDeclared>(declared).getClanWarStartTime(), 1000.0);

    // With no "oppClan", "alliance" or "alliancer", the getters must still return usable empty
    // values: a clan with id 0 and no title, an empty map and 0.
    auto bare = makeClanEvent("clanWarStarted", O({{"clanWarFinishTime", 2.5}}));
    EXPECT_EQ(bare->getType(), 127);
    const auto& bareWar = clanEventAs<ClanWarStarted>(bare);
    EXPECT_EQ(bareWar.getClanWarFinishTime(), 2.5);
    EXPECT_EQ(bareWar.getOppClan().getId(), 0);
    EXPECT_EQ(bareWar.getOppClan().getTitle(), "");
    EXPECT_FALSE(bareWar.getOppClan().getWarOpponent());
    EXPECT_TRUE(bareWar.getAlliance().empty());
    EXPECT_EQ(bareWar.getAlliancer(), 0);

    // The ally is stored under 3, taken from its name in "alliance", since the record itself
    // carries no id. "alliancer" holds the same number, so it can be used to look the ally up.
    auto allied = makeClanEvent("clanWarStarted", O({{"oppClan", O({{"id", 70}, {"title", "Орда"}})},
                                                     {"alliance", O({{"3", O({{"title", "Л"}})}})},
                                                     {"alliancer", 3}}));
    const auto& alliedWar = clanEventAs<ClanWarStarted>(allied);
    EXPECT_EQ(alliedWar.getOppClan().getId(), 70);
    EXPECT_EQ(alliedWar.getOppClan().getTitle(), "Орда");
    ASSERT_EQ(alliedWar.getAlliance().count(3), 1u);
    EXPECT_EQ(alliedWar.getAlliance().at(3).m_fields.getString(1), "Л");
    EXPECT_EQ(alliedWar.getAlliancer(), 3);

    // The winner is read as a clan record with its score, and a missing "alliancer" again reads as
    // 0.
    auto finished = makeClanEvent("clanWarFinished", O({{"winner", O({{"id", 8}, {"score", 40}})}}));
    EXPECT_EQ(finished->getType(), 128);
    const auto& end = clanEventAs<ClanWarFinished>(finished);
    EXPECT_EQ(end.getWinner().getId(), 8);
    EXPECT_EQ(end.getWinner().getScore(), 40);
    EXPECT_EQ(end.getAlliancer(), 0);
}

TEST(ClanEvents, WarScoreKeys) {
    struct Case {
        const char* name;
        Amf score;
        std::vector<int> keys;
        std::vector<int> values;
    };
    // An object gives its names as keys, so "12" becomes 12, while an array gives the positions 0
    // and 1 for the same scores. The braced list lives until the loop ends, so the reference c
    // stays valid.
    for (const Case& c : {
             Case{"object", O({{"12", 300}, {"40", 120}}), {12, 40}, {300, 120}},
             Case{"array", A({300, 120}), {0, 1}, {300, 120}},
             Case{"missing", Amf(), {}, {}},
         }) {
        SCOPED_TRACE(c.name);
        // The "missing" case passes an undefined value under "score" instead of leaving the name
        // out, and it must read as an empty map.
        auto event = makeClanEvent("clanWarScoreUpdated", O({{"score", c.score}}));
        EXPECT_EQ(event->getType(), 129);
        const AmfLongMap<int>& score = clanEventAs<ClanWarScoreUpdated>(event).getScore();
        EXPECT_EQ(scoreKeys(score), c.keys);
        std::vector<int> values;
        for (const auto& entry : score) values.push_back(entry.second);
        EXPECT_EQ(values, c.values);
    }
}

// Both events get the same members and must agree. "evt", "seq" and "time" are left out, but
// "status" counts as an attribute and its true becomes 1, just as the text "3" becomes 3.
TEST(ClanEvents, InstanceAddAttrReadsAsAddAttr) {
    const Amf members = O({{"seq", 5}, {"time", 99.5}, {"status", true}, {"a", 10}, {"b", "3"}});
    auto event = makeClanEvent("clanInstanceAddAttr", members);
    EXPECT_EQ(event->getType(), 130);
    const AmfMap<int>& attrs = clanEventAs<ClanInstanceAddAttr>(event).getAttrs();
    const std::map<std::string, int> expected = {{"a", 10}, {"b", 3}, {"status", 1}};
    // Copying into a std::map gives both sides one type and a sorted order, so the comparison
    // depends only on names and values.
    const std::map<std::string, int> read(attrs.begin(), attrs.end());
    EXPECT_EQ(read, expected);
    auto addAttr = makeClanEvent("addAttr", members);
    const AmfMap<int>& added = clanEventAs<AddAttr>(addAttr).getAttrs();
    EXPECT_EQ(read, (std::map<std::string, int>(added.begin(), added.end())));

    // Only "evt" and "seq" are present here, and neither is an attribute, so nothing remains.
    auto plain = makeClanEvent("clanInstanceAddAttr", O({{"seq", 1}}));
    EXPECT_TRUE(clanEventAs<ClanInstanceAddAttr>(plain).getAttrs().empty());
}

TEST(ClanEvents, ExactionUserComesFromTheEventItself) {
    for (const char* evt : {"clanExaction", "clanExactionDeclined"}) {
        SCOPED_TRACE(evt);
        auto withNick = makeClanEvent(evt, O({{"nick", "Борис"}, {"id", 5}}));
        // This event has no "nick" and a null "id", and it must still produce a user.
        auto without = makeClanEvent(evt, O({{"id", Null()}}));
        const bool declined = std::string(evt) == "clanExactionDeclined";
        EXPECT_EQ(withNick->getType(), declined ? 135 : 134);
        // Each event class is cast on its own, since clanEventAs throws when the class does not
        // match the name sent.
        const BaseUser& user = declined ? clanEventAs<ClanExactionDeclinedEvent>(withNick).getUser()
                                        : clanEventAs<ClanExactionEvent>(withNick).getUser();
        EXPECT_EQ(user.m_fields.get<std::string>(2), "Борис");
        EXPECT_EQ(user.m_fields.getInt(0), 5);
        // "evt" is not a BaseUser key.
        EXPECT_EQ(user.m_fields.size(), 2u);
        const BaseUser& nobody = declined ? clanEventAs<ClanExactionDeclinedEvent>(without).getUser()
                                          : clanEventAs<ClanExactionEvent>(without).getUser();
        // A missing "nick" leaves slot 2 absent rather than stored as empty text, yet getString on
        // that slot still returns an empty string. Code that must tell the two apart has to use
        // count.
        EXPECT_EQ(nobody.m_fields.count(2), 0u);
        EXPECT_EQ(nobody.m_fields.getString(2), "");
    }
}

}  // namespace
