/*
 * Exercises ChatUsersProvider as the source of sorted and filtered rows: users go in singly or in
 * bulk, the rows are read back through getRows or getItem, and a listener records the change
 * notifications. Several tests compare incremental edits with a full rebuild, which setShowOffline
 * triggers, so both paths must agree. The later tests also put areas, roles, events and the
 * player's own data into the shared World, which outlives a single test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "data/AchievementToItemRecords.h"
#include "data/LevelToVipBuffGroupRecords.h"
#include "modules/chat/ChatUsersProvider.h"
#include "modules/chat/GUIChatUser.h"
#include "modules/chat/GUIChatUsersList.h"
#include "records/GameEventRecords.h"
#include "tests/support/world/MainScreenWidgetTest.h"
#include "user/UserVO.h"
#include "world/World.h"

namespace {

// Keeps the notifications in order of arrival, so a test can check how many were sent and what
// they carried. In the tests below type 0 reports a row changed in place, 1 a reset of the rows
// and 2 a change of selection.
struct Recorder final : CollectionChangesListener<int> {
    void onCollectionChanged(int type, const std::vector<int>& indices) override {
        calls.emplace_back(type, indices);
    }
    std::vector<std::pair<int, std::vector<int>>> calls;
};

// The tests fill this by position, so the field order matters: {"lead", 1, 0, true, true} means
// nick, level, id, online and leader. A new field belongs at the end, or the existing brace lists
// would shift.
struct Spec {
    std::string nick;
    int level = 1;
    int id = 0;
    bool online = true;
    bool leader = false;
    bool injured = false;
    int area = 0;
    int kind = 0;
    int role = 0;
};

// Every Spec field is written, defaults included, so a user sent again under the same nick carries
// a full record and not just the changed part.
BaseUser user(const Spec& s) {
    BaseUser u;
    u.m_fields.setInt(0, s.id);
    u.m_fields[2] = s.nick;
    u.m_fields.setInt(4, s.level);
    u.m_fields[12] = s.injured;
    u.m_fields[15] = s.leader;
    u.m_fields[16] = s.online;
    u.m_fields.setInt(18, s.area);
    u.m_fields.setInt(8, s.kind);
    u.m_fields.setInt(32, s.role);
    return u;
}

// Returns the nicks in display order after filtering: a user who is stored but hidden is absent
// here, though hasUser still finds them.
std::vector<std::string> nicks(const ChatUsersProvider& provider) {
    std::vector<std::string> out;
    for (const BaseUser& row : provider.getRows()) out.push_back(row.m_fields.getString(2));
    return out;
}

class ChatUsersTest : public qm::test::MainScreenWidgetTest {
protected:
    // Declared before the provider, which takes its address on construction; members are destroyed
    // in reverse, so the list outlives the provider.
    GUIChatUsersList list;
    std::shared_ptr<ChatUsersProvider> provider = std::make_shared<ChatUsersProvider>(&list);
    Recorder recorder;
    void SetUp() override {
        MainScreenWidgetTest::SetUp();
        provider->m_listener = &recorder;
    }
};

TEST_F(ChatUsersTest, OrdersEndInLevelThenUpperCasedNick) {
    struct Case {
        const char* name;
        std::vector<Spec> users;
        bool leaderFirst;
        std::vector<std::string> expected;
    };
    // The folding cases fail under a plain byte comparison: "B" (0x42) sorts before "a" (0x61), so
    // Bob would precede alex at the same level. The two-leader case shows that leaders are ordered
    // among themselves by level, y at 9 before x at 3, and both stay above z at 5.
    const std::vector<Case> cases = {
        {"higher level first", {{"Zed", 10}, {"amy", 30}}, false, {"amy", "Zed"}},
        {"ASCII case folds", {{"Bob", 5}, {"alex", 5}}, false, {"alex", "Bob"}},
        {"Cyrillic case folds", {{"Борис", 5}, {"анна", 5}}, false, {"анна", "Борис"}},
        {"leader first at lowest level",
         {{"a", 50}, {"lead", 1, 0, true, true}, {"b", 40}},
         true,
         {"lead", "a", "b"}},
        {"two leaders keep a strict order",
         {{"x", 3, 0, true, true}, {"y", 9, 0, true, true}, {"z", 5}},
         true,
         {"y", "x", "z"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        provider->clear();
        if (c.leaderFirst)
            provider->sortLeaderFirst();
        else
            provider->sortByLevel();
        // Incremental inserts must agree with a full re-sort.
        for (const Spec& s : c.users) provider->addOrUpdateUser(user(s));
        EXPECT_EQ(nicks(*provider), c.expected);
        // All users here are online, so this filter value cannot change which rows show; the call
        // is made for the full re-sort it causes.
        provider->setShowOffline(true);
        EXPECT_EQ(nicks(*provider), c.expected);
    }
}

TEST_F(ChatUsersTest, FiltersHideOfflineAndCountOnline) {
    provider->setShowOffline(false);
    for (int i = 0; i < 50; ++i)
        provider->addOrUpdateUser(user({"u" + std::to_string(i), i + 1, i + 1, i % 10 == 0}));
    // Only i = 0, 10, 20, 30 and 40 are online, at levels 1, 11, 21, 31 and 41, so five of the
    // fifty pass and the highest level leads.
    EXPECT_EQ(provider->getCount(), 5);
    EXPECT_EQ(provider->countOnline(), 5);
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"u40", "u30", "u20", "u10", "u0"}));

    recorder.calls.clear();
    // u1 has level 2, so its new row belongs between u10 at level 11 and u0 at level 1, not at the
    // end.
    provider->setUserOnline("u1", true);
    EXPECT_EQ(provider->getCount(), 6);
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"u40", "u30", "u20", "u10", "u1", "u0"}));
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, 1);

    // The level and injured filters; clear keeps them for the users fed in next.
    provider->setFilters(10, 20, true, true);
    // u9 to u19 have levels 10 to 20, yet none of them is injured, so nothing passes.
    EXPECT_EQ(provider->getCount(), 0);
    provider->clear();
    // This user is offline, so the row also proves that setFilters lifted the earlier offline
    // filter. The next two each fail one condition: fine is not injured, and low is below level
    // 10.
    provider->addOrUpdateUser(user({"hurt", 15, 1, false, false, true}));
    provider->addOrUpdateUser(user({"fine", 15, 2}));
    provider->addOrUpdateUser(user({"low", 5, 3, true, false, true}));
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"hurt"}));
}

TEST_F(ChatUsersTest, UpdatesMoveOrKeepRows) {
    provider->setAreaFilter(7);
    provider->addOrUpdateUser(user({"a", 30, 1, true, false, false, 7}));
    provider->addOrUpdateUser(user({"b", 20, 2, true, false, false, 7}));
    provider->addOrUpdateUser(user({"c", 10, 3, true, false, false, 7}));
    recorder.calls.clear();

    // A new level moves the row to its sorted place.
    provider->addOrUpdateUser(user({"c", 40, 3, true, false, false, 7}));
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"c", "a", "b"}));

    // A shown user that stays shown: in-place change, same place.
    recorder.calls.clear();
    // Area 7 is both the old value and the filter, so neither visibility nor place changes. The
    // index reported is 1 because a is second in c, a, b.
    provider->setUserArea("a", 7);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0], (std::pair<int, std::vector<int>>{0, {1}}));
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"c", "a", "b"}));

    // Leaving the area filter erases the row with a reset.
    recorder.calls.clear();
    // Area 8 fails the filter, but only the row goes: the user stays stored, as the hasUser check
    // at the end confirms.
    provider->setUserArea("a", 8);
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, 1);
    EXPECT_EQ(nicks(*provider), (std::vector<std::string>{"c", "b"}));
    EXPECT_TRUE(provider->hasUser("a"));
}

TEST_F(ChatUsersTest, RemovalAndSelection) {
    provider->addOrUpdateUser(user({"Ann", 10, 5}));
    provider->addOrUpdateUser(user({"Bob", 20, 0}));
    // An empty nick gets no row, even though level 99 would put it on top.
    provider->addOrUpdateUser(user({"", 99, 6}));
    EXPECT_EQ(provider->getCount(), 2);
    recorder.calls.clear();

    // Id 0 counts as no id: Bob carries it, yet removing by 0 leaves him in place. Id 6 came with
    // the empty nick and finds nobody. Calls that remove nothing must not notify the listener.
    provider->removeUserById(0);
    provider->removeUserById(6);
    provider->removeUserByNick("nobody");
    EXPECT_TRUE(recorder.calls.empty());
    EXPECT_EQ(provider->getCount(), 2);

    // The match ignores case, so "ANN" finds Ann at row 1, below Bob with his higher level. A nick
    // without a row still notifies, with index -1.
    provider->setSelectedNick("ANN");
    provider->setSelectedNick("ghost");
    ASSERT_EQ(recorder.calls.size(), 2u);
    EXPECT_EQ(recorder.calls[0], (std::pair<int, std::vector<int>>{2, {1}}));
    EXPECT_EQ(recorder.calls[1], (std::pair<int, std::vector<int>>{2, {-1}}));

    // Ann goes by id, Bob by nick, since his id of 0 cannot be used to remove him.
    provider->removeUserById(5);
    provider->removeUserByNick("Bob");
    EXPECT_EQ(provider->getCount(), 0);
    EXPECT_FALSE(provider->hasUser("Ann"));
    // A re-added nick with the old id is indexed again.
    provider->addOrUpdateUser(user({"Ann", 10, 5}));
    provider->removeUserById(5);
    EXPECT_EQ(provider->getCount(), 0);
}

TEST_F(ChatUsersTest, RowsCarryWidthAndSelection) {
    list.setInnerWidth(180);
    provider->addOrUpdateUser(user({"Ann", 10, 5}));
    provider->addOrUpdateUser(user({"Bob", 20, 6}));
    // Selected before any row widget is fetched, so Ann's highlight has to come from the selection
    // the provider remembers.
    provider->setSelectedNick("Ann");
    // With two rows the valid indices are 0 and 1; one step outside on either side gives null.
    EXPECT_EQ(provider->getItem(-1), nullptr);
    EXPECT_EQ(provider->getItem(2), nullptr);
    auto bob = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(0));
    auto ann = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(1));
    ASSERT_TRUE(bob && ann);
    EXPECT_EQ(bob->getWidth(), 180);
    EXPECT_EQ(bob->getList(), &list);
    EXPECT_NE(bob->getHighlight(), 1);
    EXPECT_EQ(ann->getHighlight(), 1);
    std::shared_ptr<GUIWidget> row = bob;
    provider->selectItem(row);
    EXPECT_EQ(bob->getHighlight(), 1);
    provider->deselectItem(row);
    EXPECT_EQ(bob->getHighlight(), 0);
}

// Makes 300 pseudo-random single-user edits per sort order and after each one compares the
// incrementally kept rows with a rebuild. A row left out of place, missing or wrongly shown fails
// at the step named in the message.
TEST_F(ChatUsersTest, SingleUserChangesLeaveTheRowsARebuildWouldMake) {
    // Mixed-case and Cyrillic nicks, unique when upper-cased; levels that collide so that the
    // nick breaks ties; the offline filter hides and shows rows.
    std::vector<std::string> names;
    // The index is part of the nick, so all 40 stay distinct after case folding: Ёж0, bob1, ALEX2,
    // Ёж3 and so on.
    for (int i = 0; i < 40; ++i)
        names.push_back((i % 3 == 0 ? "Ёж" : i % 3 == 1 ? "bob" : "ALEX") + std::to_string(i));
    unsigned seed = 7;
    // The fixed seed and wrapping unsigned arithmetic repeat the same sequence on every run, so a
    // failing step can be reproduced. The low eight bits are dropped before the modulo because the
    // low bits of such a generator have short periods.
    const auto next = [&seed](unsigned n) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int>((seed >> 8) % n);
    };
    for (const bool leaderFirst : {false, true}) {
        provider->clear();
        provider->setShowOffline(false);
        if (leaderFirst)
            provider->sortLeaderFirst();
        else
            provider->sortByLevel();
        // Eight users share each of the levels 1 to 5, and those with odd indices start offline
        // and hidden.
        for (int i = 0; i < 40; ++i)
            provider->addOrUpdateUser(user({names[i], 1 + i % 5, i + 1, i % 2 == 0}));
        for (int step = 0; step < 300; ++step) {
            const int i = next(40);
            switch (next(5)) {
                case 0:
                    // Brace lists are evaluated left to right, so the calls to next have a fixed
                    // order here; as ordinary function arguments they would not. In the first pass
                    // leaderFirst is false, so next(8) is not even called.
                    provider->addOrUpdateUser(
                        user({names[i], 1 + next(5), i + 1, next(2) == 0, leaderFirst && next(8) == 0}));
                    break;
                case 1:
                    // The nick may have been removed in an earlier step, so this call and the area
                    // change below also run against users who are not stored.
                    provider->setUserOnline(names[i], next(2) == 0);
                    break;
                case 2:
                    provider->setUserArea(names[i], next(3));
                    break;
                case 3:
                    provider->removeUserByNick(names[i]);
                    break;
                // Like case 0, this brings back users taken out by case 3, so the set does not
                // drain over the steps.
                default:
                    provider->addOrUpdateUser(user({names[i], 1 + next(5), i + 1, true}));
                    break;
            }
            // Copied before the next call, which replaces the incremental rows. Since every step
            // ends with rebuilt rows, a mismatch points to the edit just made and not to an older
            // one.
            const std::vector<std::string> kept = nicks(*provider);
            provider->setShowOffline(false);  // rebuilds the rows from the stored users
            ASSERT_EQ(kept, nicks(*provider)) << "step " << step << (leaderFirst ? ", leader first" : "");
        }
    }
}

TEST_F(ChatUsersTest, AListAddedAtOnceLeavesTheRowsOfOneByOne) {
    // Nicks equal when upper-cased and levels that collide (rows the order finds equal), a nick
    // given twice (the second replaces the first), offline users under the offline filter, a
    // leader, and users held before the list came.
    std::vector<BaseUser> arrivals;
    // The spelling repeats every 4 and the digit every 9, so an exact nick returns after 36: i = 0
    // and i = 36 are both bob0. i = 9 gives BOB0, also at level 1, which the sort cannot tell from
    // bob0.
    for (int i = 0; i < 60; ++i) {
        const std::string nick = (i % 4 == 0 ? "bob" : i % 4 == 1 ? "BOB" : i % 4 == 2 ? "Ёж" : "ёж") +
                                 std::to_string(i % 9);
        arrivals.push_back(user({nick, 1 + i % 3, i + 1, i % 5 != 0, i == 17}));
    }
    // The id is compared along with the nick, because it shows which record won when a nick came
    // twice and how rows that sort as equal were arranged.
    const auto rows = [](const ChatUsersProvider& p) {
        std::vector<std::pair<std::string, int>> out;
        for (const BaseUser& row : p.getRows()) out.emplace_back(row.m_fields.getString(2), row.m_fields.getInt(0));
        return out;
    };
    // Order 0 sets no sort and has to come first: clear is not relied on to restore the default
    // order, and provider is reused while oneByOne is made anew each time.
    for (const int order : {0, 1, 2}) {
        SCOPED_TRACE(order);
        ChatUsersProvider oneByOne(&list);
        for (ChatUsersProvider* p : {provider.get(), &oneByOne}) {
            p->clear();
            p->setShowOffline(false);
            if (order == 1) p->sortLeaderFirst();
            if (order == 2) p->sortByLevel();
            // Both held nicks come again among the arrivals, bob3 at i = 12 and 48 and Ёж5 at i =
            // 14 and 50. The last Ёж5 is offline, so a row shown before the batch has to
            // disappear.
            p->addOrUpdateUser(user({"bob3", 2, 100}));
            p->addOrUpdateUser(user({"Ёж5", 1, 101}));
        }
        provider->addOrUpdateUsers(arrivals);
        for (const BaseUser& arrival : arrivals) oneByOne.addOrUpdateUser(arrival);
        EXPECT_EQ(rows(*provider), rows(oneByOne));
        EXPECT_EQ(provider->getCount(), oneByOne.getCount());
        EXPECT_EQ(provider->countOnline(), oneByOne.countOnline());
    }
}

class ChatUsersWorldTest : public ChatUsersTest {
protected:
    // Each World table and player field that this fixture's tests set is emptied or zeroed here; a
    // test that sets another one must add it, or its value leaks into later tests.
    void TearDown() override {
        World* world = World::getInstance();
        world->setAreas(AmfLongMap<Area>());
        world->setPartyRoles(AmfLongMap<PartyRole>());
        world->setEvents(AmfLongMap<Event>());
        world->setEventCounters(AmfLongMap<EventCounter>());
        UserVO::Data& me = world->getUserVO()->getData();
        me.name.clear();
        me.m_areaId = 0;
        me.m_kind = 0;
        me.m_level = 0;
        ChatUsersTest::TearDown();
    }
};

TEST_F(ChatUsersWorldTest, PartyRoleOrderPutsRolelessLast) {
    AmfLongMap<PartyRole> roles;
    // Slot 5 is the role's rank: role 2 with rank 1 goes ahead of role 1 with rank 2, so the rank
    // decides and not the role's key.
    roles[1].m_fields.setInt(5, 2);
    roles[2].m_fields.setInt(5, 1);
    World::getInstance()->setPartyRoles(std::move(roles));
    provider->sortByPartyRole();
    // Rank outweighs level: "first" leads with level 1, while role 0 and the undefined role 77 end
    // up last despite levels 90 and 99. Within role 1, level 7 precedes level 5.
    for (const Spec& s : std::vector<Spec>{{"none", 90},
                                           {"second", 5, 1, true, false, false, 0, 0, 1},
                                           {"first", 1, 2, true, false, false, 0, 0, 2},
                                           {"alsoSecond", 7, 3, true, false, false, 0, 0, 1},
                                           {"unknownRole", 99, 4, true, false, false, 0, 0, 77}})
        provider->addOrUpdateUser(user(s));
    // Users without a role compare equal: either order among them is right.
    for (int pass = 0; pass < 2; ++pass) {
        const auto rows = nicks(*provider);
        ASSERT_EQ(rows.size(), 5u);
        EXPECT_EQ(std::vector<std::string>(rows.begin(), rows.begin() + 3),
                  (std::vector<std::string>{"first", "alsoSecond", "second"}));
        EXPECT_EQ(std::set<std::string>(rows.begin() + 3, rows.end()),
                  (std::set<std::string>{"none", "unknownRole"}));
        provider->setShowOffline(true);  // a full re-sort agrees
    }
}

TEST_F(ChatUsersWorldTest, PartyRowsShowTheRoleIconOnly) {
    AmfLongMap<PartyRole> roles;
    roles[1].m_fields[4] = std::string("static/data/gui/party/healer.png");
    World::getInstance()->setPartyRoles(std::move(roles));
    provider->addOrUpdateUser(user({"healer", 10, 1, true, false, false, 0, 0, 1}));
    provider->addOrUpdateUser(user({"plain", 5, 2}));
    // The same two users are shown under both kinds, so only the list's kind can make the
    // difference: the icon appears for 3 and not for 1. The user without a role has no picture in
    // either.
    for (int kind : {3, 1}) {
        SCOPED_TRACE(kind);
        list.setKind(kind);
        auto healer = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(0));
        auto plain = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(1));
        ASSERT_TRUE(healer && plain);
        EXPECT_EQ(healer->getPicturePath(), kind == 3 ? "static/data/gui/party/healer.png" : "");
        EXPECT_EQ(healer->getPicture() != nullptr, kind == 3);
        EXPECT_TRUE(plain->getPicturePath().empty());
        EXPECT_FALSE(plain->getPicture());
    }
}

TEST_F(ChatUsersWorldTest, DeathmatchAttackButton) {
    struct Case {
        const char* name;
        bool deathmatch;
        bool kindDeathmatch;
        int listKind;
        std::string nick;
        int userKind;
        const char* expected;  // the last attack call, or "" for none
    };
    // The player is of kind 1 in area 4. Slot 26 of the area opens attacks on anyone, and slot 27
    // narrows them to other kinds, so with both set a foe of kind 1 loses the button and one of
    // kind 2 keeps it. The player's own row and the friends list get none even in a deathmatch.
    const std::vector<Case> cases = {
        {"deathmatch, same kind", true, false, 0, "foe", 1, "showAttackButton"},
        {"deathmatch, other kind", true, false, 0, "foe", 2, "showAttackButton"},
        {"kind deathmatch, same kind", true, true, 0, "foe", 1, "hideAttackButton"},
        {"kind deathmatch, other kind", true, true, 0, "foe", 2, "showAttackButton"},
        {"war list follows the same rule", true, true, 9, "foe", 2, "showAttackButton"},
        {"no deathmatch, no free-assault event", false, false, 0, "foe", 2, "hideAttackButton"},
        {"own row unchanged", true, false, 0, "Me", 2, ""},
        {"friends list unchanged", true, false, 1, "foe", 2, ""},
    };
    UserVO::Data& me = World::getInstance()->getUserVO()->getData();
    me.name = "Me";
    me.m_areaId = 4;
    me.m_kind = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        AmfLongMap<Area> areas;
        areas[4].m_fields[26] = c.deathmatch;
        areas[4].m_fields[27] = c.kindDeathmatch;
        World::getInstance()->setAreas(std::move(areas));
        list.setKind(c.listKind);
        provider->clear();
        provider->addOrUpdateUser(user({c.nick, 10, 1, true, false, false, 0, c.userKind}));
        auto row = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(0));
        ASSERT_TRUE(row);
        // The line's state: an attack button exactly where the list asked for one.
        const bool wanted = std::string(c.expected) == "showAttackButton";
        EXPECT_EQ(row->isAttackWanted(), wanted);
        EXPECT_EQ(row->getAttackButton() != nullptr, wanted);
    }
}

EventInfo eventInfo(int id, boost::optional<bool> active, int minLevel, int maxLevel) {
    EventInfo info;
    info.m_fields.setInt(0, id);
    // The flag is written only when given, so an event without one stays distinct from an event
    // marked inactive.
    if (active) info.m_fields[1] = active;
    AmfMap<int> attrs;
    attrs["minLevel"] = minLevel;
    attrs["maxLevel"] = maxLevel;
    info.m_fields[3] = boost::optional<AmfMap<int>>(attrs);
    return info;
}

TEST_F(ChatUsersWorldTest, FreeAssaultEventsOpenAttacksOutsideDeathmatch) {
    World* world = World::getInstance();
    AmfLongMap<Event> events;
    events[5].setFreeAssaults(true);
    events[6].setFreeAssaults(true);  // no counters: never tracked
    world->setEvents(std::move(events));
    AmfLongMap<EventCounter> counters;
    // Slot 2 ties the counter to event 5; the map key 1 is not an event id. Event 6 gets no
    // counter, which the first check below relies on.
    counters[1].m_fields.setInt(2, 5);
    counters[1].m_fields[3] = 0.0;
    world->setEventCounters(std::move(counters));
    UserVO::Data& me = world->getUserVO()->getData();
    me.name = "Me";
    me.m_kind = 1;
    me.m_level = 20;
    list.setKind(0);

    // Feeds in one user at a time, so row 0 is the one asked about and reflects the current
    // events. If no row comes back, the empty text matches neither expected answer and the check
    // fails.
    const auto attackCall = [this](const Spec& spec) {
        provider->clear();
        provider->addOrUpdateUser(user(spec));
        auto row = std::dynamic_pointer_cast<GUIChatUser>(provider->getItem(0));
        if (!row) return std::string();
        return std::string(row->isAttackWanted() && row->getAttackButton() ? "showAttackButton"
                                                                              : "hideAttackButton");
    };
    // Each user tests one rule against a player of kind 1: foe is of another kind at level 25,
    // inside 10 to 30; high is also of another kind but at level 40, outside it; kin is within the
    // range but of the player's kind.
    const Spec other{"foe", 25, 1, true, false, false, 0, 2};
    const Spec otherHigh{"high", 40, 2, true, false, false, 0, 2};
    const Spec same{"kin", 25, 3, true, false, false, 0, 1};

    // Event 6 is active, allows free assaults and covers both levels, so only the missing counter
    // keeps the attack closed.
    provider->setEventsInfo({{6, eventInfo(6, true, 10, 30)}});
    EXPECT_EQ(attackCall(other), "hideAttackButton");

    provider->setEventsInfo({{5, eventInfo(5, true, 10, 30)}});
    EXPECT_EQ(attackCall(other), "showAttackButton");
    EXPECT_EQ(attackCall(otherHigh), "hideAttackButton");
    EXPECT_EQ(attackCall(same), "hideAttackButton");

    // The event ends: its free-assault entry goes.
    recorder.calls.clear();
    provider->updateEventInfo(eventInfo(5, false, 10, 30));
    // Ending an event can change the button on many rows, so it is announced as a single reset and
    // not row by row.
    ASSERT_EQ(recorder.calls.size(), 1u);
    EXPECT_EQ(recorder.calls[0].first, 1);
    EXPECT_EQ(attackCall(other), "hideAttackButton");

    // The player outside the event's range: the event is tracked but opens nothing.
    me.m_level = 50;
    provider->setEventsInfo({{5, eventInfo(5, true, 10, 30)}});
    // The foe at level 25 is still within 10 to 30, so the range has to hold for the player as
    // well as for the target.
    EXPECT_EQ(attackCall(other), "hideAttackButton");
}

}  // namespace
